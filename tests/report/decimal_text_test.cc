// The decimal conversions against the standard library's floating-point
// std::to_chars and std::from_chars, which this library has: the same text,
// the same doubles, on edge values and on many random ones.

#include "report/decimal_text.h"

#include <gmp.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace wedge::report {
namespace {

constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kMinNormal = std::numeric_limits<double>::min();
constexpr double kMinSubnormal = std::numeric_limits<double>::denorm_min();

std::string library_shortest(double x) {
  char text[64];
  return {text, std::to_chars(text, text + sizeof text, x).ptr};
}

std::string library_fixed(double x, int decimals) {
  std::string text(2000, '\0');
  const auto r = std::to_chars(text.data(), text.data() + text.size(), x,
                               std::chars_format::fixed, decimals);
  text.resize(static_cast<std::size_t>(r.ptr - text.data()));
  return text;
}

// from_chars of digits x 10^exponent; GCC's reports a value that rounds to
// zero as out of range, and one that overflows too, leaving `value` alone.
DecimalRead library_read(const std::string& digits, std::int64_t exponent) {
  const std::string text = digits + "e" + std::to_string(exponent);
  double value = -1.0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  if (r.ec == std::errc::result_out_of_range) {
    const std::int64_t magnitude =
        exponent + static_cast<std::int64_t>(digits.size()) - 1;
    return magnitude > 0 ? DecimalRead{0.0, true} : DecimalRead{0.0, false};
  }
  return {value, false};
}

// Edge values of every kind, both signs.
std::vector<double> edge_values() {
  std::vector<double> values = {0.0,
                                kMinSubnormal,
                                2 * kMinSubnormal,
                                kMinNormal,
                                kMinNormal - kMinSubnormal,
                                kMax,
                                std::nextafter(kMax, 0.0),
                                1.0,
                                std::nextafter(1.0, 2.0),
                                std::nextafter(1.0, 0.0),
                                0.1,
                                0.3,
                                1e-5,
                                1e-4,
                                0.001,
                                123456.0,
                                1e15,
                                1e16,
                                1e21,
                                1e22,
                                1e23,
                                9007199254740993.0,
                                5e-324,
                                2.2250738585072011e-308,
                                1.7976931348623157e308,
                                16.375,
                                static_cast<double>(0.11f),
                                static_cast<double>(26.5651f),
                                4.35,
                                0.125,
                                2.5,
                                1e300,
                                123456789012345680000.0};
  for (int e = -1074; e <= 1023; ++e) values.push_back(std::ldexp(1.0, e));
  for (int e = -323; e <= 308; ++e) values.push_back(std::pow(10.0, e));
  const std::size_t n = values.size();
  for (std::size_t i = 0; i < n; ++i) values.push_back(-values[i]);
  return values;
}

// Random doubles: any bit pattern, and decimals of a few digits as the
// program's inputs and results are.
std::vector<double> random_values(std::size_t count) {
  std::mt19937_64 random(20240611);
  std::vector<double> values;
  while (values.size() < count) {
    const double any = std::bit_cast<double>(random());
    if (std::isfinite(any)) values.push_back(any);
    const double digits = static_cast<double>(random() % 10000000);
    const int places = static_cast<int>(random() % 12);
    values.push_back(digits / std::pow(10.0, places));
    std::uniform_real_distribution<double> ordinary(-100.0, 100.0);
    values.push_back(ordinary(random));
  }
  return values;
}

TEST(ShortestText, WritesWhatToCharsWrites) {
  std::vector<double> values = edge_values();
  const std::vector<double> random = random_values(300000);
  values.insert(values.end(), random.begin(), random.end());
  int failures = 0;
  for (const double x : values) {
    const std::string expected = library_shortest(x);
    const std::string got = shortest_text(x);
    if (got != expected && ++failures <= 10) {
      ADD_FAILURE() << std::hexfloat << x << ": " << got << " not " << expected;
    }
  }
  EXPECT_EQ(failures, 0);
}

TEST(FixedText, WritesTheExactDigitsToCharsWrites) {
  struct Case {
    double x;
    int decimals;
    const char* expected;
  };
  const Case cases[] = {
      {0.125, 2, "0.12"},      // a tie goes to the even digit
      {0.375, 2, "0.38"},      // and up when that is even
      {2.5, 0, "2"},           // ties at the point too
      {1.00005, 4, "1.0001"},  // stored a little above the half
      {0.0, 3, "0.000"},
      {kMinSubnormal, 3, "0.000"},
      {1e22, 1, "10000000000000000000000.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " to " << c.decimals);
    EXPECT_EQ(fixed_text(c.x, c.decimals), c.expected);
  }
  std::vector<double> values = edge_values();
  const std::vector<double> random = random_values(30000);
  values.insert(values.end(), random.begin(), random.end());
  std::mt19937 places(7);
  int failures = 0;
  for (const double x : values) {
    if (std::fabs(x) > 1e40) continue;  // too wide for any field
    for (const int d : {0, 1, 4, static_cast<int>(places() % 30), 340}) {
      const std::string expected = library_fixed(std::fabs(x), d);
      const std::string got = fixed_text(x, d);
      if (got != expected && ++failures <= 10) {
        ADD_FAILURE() << std::hexfloat << x << " to " << d << ": " << got
                      << " not " << expected;
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

// The exact decimal digits of (2m + 1) x 2^(e - 1), the point halfway
// between m x 2^e and the next double, and the power of ten of their last.
std::pair<std::string, std::int64_t> halfway_digits(double x) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
  const int biased = static_cast<int>(bits >> 52);
  std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
  int e = -1074;
  if (biased != 0) {
    m |= std::uint64_t{1} << 52;
    e = biased - 1075;
  }
  mpz_t n;
  mpz_init(n);
  const std::uint64_t odd = 2 * m + 1;
  mpz_import(n, 1, 1, sizeof odd, 0, 0, &odd);
  std::int64_t exponent = 0;
  const int two = e - 1;
  if (two >= 0) {
    mpz_mul_2exp(n, n, static_cast<mp_bitcnt_t>(two));
  } else {
    // 2^-k = 5^k x 10^-k.
    mpz_t five;
    mpz_init(five);
    mpz_ui_pow_ui(five, 5, static_cast<unsigned long>(-two));
    mpz_mul(n, n, five);
    mpz_clear(five);
    exponent = two;
  }
  std::string digits(mpz_sizeinbase(n, 10) + 2, '\0');
  mpz_get_str(digits.data(), 10, n);
  digits.resize(digits.find('\0'));
  mpz_clear(n);
  return {digits, exponent};
}

void expect_same_read(const std::string& digits, std::int64_t exponent,
                      int& failures) {
  const DecimalRead expected = library_read(digits, exponent);
  const DecimalRead got = nearest_double(digits, exponent);
  if ((got.too_large != expected.too_large ||
       std::bit_cast<std::uint64_t>(got.value) !=
           std::bit_cast<std::uint64_t>(expected.value)) &&
      ++failures <= 10) {
    ADD_FAILURE() << digits.substr(0, 40) << "... (" << digits.size()
                  << " digits) e" << exponent << ": " << std::hexfloat
                  << got.value << (got.too_large ? " too large" : "") << " not "
                  << expected.value << (expected.too_large ? " too large" : "");
  }
}

TEST(NearestDouble, ReadsWhatFromCharsReads) {
  int failures = 0;
  // The shortest texts of edge and random values, and 17 digits of each.
  std::vector<double> values = edge_values();
  const std::vector<double> random = random_values(100000);
  values.insert(values.end(), random.begin(), random.end());
  for (const double x : values) {
    if (x <= 0) continue;
    char text[64];
    const auto r = std::to_chars(text, text + sizeof text, x,
                                 std::chars_format::scientific, 16);
    const std::string s(text, r.ptr);
    const std::size_t e = s.find('e');
    const std::string digits = s.substr(0, 1) + s.substr(2, e - 2);
    expect_same_read(digits, std::stoll(s.substr(e + 1)) - 16, failures);
  }
  // Exact ties between neighbouring doubles, and a unit of the last of
  // their hundreds of digits either side.
  std::mt19937_64 bits(99);
  for (int i = 0; i < 3000; ++i) {
    double x = std::bit_cast<double>(bits() >> 1);
    if (i % 3 == 0) x = std::ldexp(static_cast<double>(bits() >> 11), -1100);
    if (!std::isfinite(x) || x >= kMax) continue;
    auto [digits, exponent] = halfway_digits(x);
    expect_same_read(digits, exponent, failures);
    std::string above = digits + "1";
    expect_same_read(above, exponent - 1, failures);
    std::string below = digits;
    std::size_t at = below.size();
    while (below[--at] == '0') below[at] = '9';
    --below[at];
    below += "9";
    if (below.front() != '0') expect_same_read(below, exponent - 1, failures);
  }
  // Overflow, underflow and the ties at their edges.
  const auto [max_half, max_exponent] = halfway_digits(kMax);
  expect_same_read(max_half, max_exponent, failures);
  expect_same_read(
      max_half.substr(0, 30),
      max_exponent + static_cast<std::int64_t>(max_half.size()) - 30, failures);
  for (const char* digits : {"1", "24703282292062327", "24703282292062328", "5",
                             "17976931348623157", "17976931348623159"}) {
    for (const std::int64_t exponent : {-340, -324, -341, 292, 308, 309}) {
      expect_same_read(digits, exponent, failures);
    }
  }
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace wedge::report
