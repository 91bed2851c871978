// The decimal conversions of report/decimal_text.h against the routines they
// replace: the same text and the same doubles on edge values and on millions
// of random ones, per conversion. Builds for both targets: natively, and
// with em++ for node. Prints one line per conversion and the first values
// that differ; the status is 1 when any does.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/old_decimal_text.h"
#include "report/decimal_text.h"

namespace {

using wall::report::bits_of;
using wall::report::double_of;

constexpr double kMax = 1.7976931348623157e308;

std::mt19937_64 random_bits(20270102);

// A finite double of any bit pattern.
double any_double() {
  for (;;) {
    const double x = double_of(random_bits());
    if (std::isfinite(x)) return x;
  }
}

// Decimals of up to 7 digits and 11 places, as inputs and results are, and
// values of ordinary size with all their bits, of either sign.
double ordinary_double() {
  const std::uint64_t r = random_bits();
  const double sign = (r & 1) != 0 ? -1.0 : 1.0;
  if ((r & 2) != 0) {
    double x = static_cast<double>((r >> 8) % 10000000);
    for (int places = static_cast<int>((r >> 40) % 12); places > 0; --places) {
      x /= 10;
    }
    return sign * x;
  }
  return sign * std::ldexp(static_cast<double>(random_bits() >> 11),
                           static_cast<int>((r >> 8) % 80) - 93);
}

std::vector<double> edge_values() {
  std::vector<double> values = {0.0,
                                5e-324,
                                1e-323,
                                2.2250738585072014e-308,
                                kMax,
                                1.0,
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
                                16.375,
                                4.35,
                                0.125,
                                2.5,
                                1e300,
                                9007199254740993.0};
  for (int e = -1074; e <= 1023; ++e) values.push_back(std::ldexp(1.0, e));
  for (int e = -323; e <= 308; ++e) values.push_back(std::pow(10.0, e));
  for (std::uint64_t n = 1; n < 100000; ++n) {
    values.push_back(static_cast<double>(n));
    values.push_back(double_of(n));  // subnormals
    values.push_back(double_of(bits_of(kMax) - n));
    values.push_back(static_cast<double>((std::uint64_t{1} << 53) - n));
  }
  const std::size_t n = values.size();
  for (std::size_t i = 0; i < n; ++i) {
    const double x = values[i];
    values.push_back(-x);
    if (x > 0 && x < kMax) values.push_back(std::nextafter(x, kMax));
    if (x > 0) values.push_back(std::nextafter(x, 0.0));
  }
  return values;
}

struct Tally {
  const char* name;
  long tried = 0;
  long differ = 0;

  void check(bool same, const std::string& what) {
    ++tried;
    if (same) return;
    if (++differ <= 5) std::printf("  %s differs: %s\n", name, what.c_str());
  }
  void print() const {
    std::printf("%-9s %9ld values, %ld differ\n", name, tried, differ);
  }
};

std::string hex(double x) {
  char text[40];
  std::snprintf(text, sizeof text, "%a", x);
  return text;
}

void compare_shortest(Tally& tally, double x) {
  const std::string now = wall::report::shortest_text(x);
  const std::string before = old_text::shortest_text(x);
  tally.check(now == before, hex(x) + ": " + now + " not " + before);
}

void compare_fixed(Tally& tally, double x, int d) {
  const std::string now = wall::report::fixed_text(x, d);
  const std::string before = old_text::fixed_text(x, d);
  tally.check(now == before, hex(x) + " to " + std::to_string(d) + ": " +
                                 now.substr(0, 60) + " not " +
                                 before.substr(0, 60));
}

void compare_read(Tally& tally, const std::string& digits,
                  std::int64_t exponent) {
  const wall::report::DecimalRead now =
      wall::report::nearest_double(digits, exponent);
  const old_text::DecimalRead before =
      old_text::nearest_double(digits, exponent);
  tally.check(bits_of(now.value) == bits_of(before.value) &&
                  now.too_large == before.too_large,
              digits.substr(0, 40) + "... (" + std::to_string(digits.size()) +
                  " digits) e" + std::to_string(exponent) + ": " +
                  hex(now.value) + " not " + hex(before.value));
}

// The 17 significant digits of positive `x` and the power of ten of the last.
void seventeen_digits(double x, std::string& digits, std::int64_t& exponent) {
  char text[40];
  std::snprintf(text, sizeof text, "%.16e", x);
  const std::string s = text;
  const std::size_t e = s.find('e');
  digits = s.substr(0, 1) + s.substr(2, e - 2);
  exponent = std::stoll(s.substr(e + 1)) - 16;
}

// The exact digits of the point halfway between positive `x` and the next
// double up, from the exact digits of both: their sum, halved.
void halfway_digits(double x, std::string& digits, std::int64_t& exponent) {
  constexpr int kPlaces = 1075;
  std::string low = wall::report::fixed_text(x, kPlaces);
  std::string high =
      wall::report::fixed_text(std::nextafter(x, 2 * kMax), kPlaces);
  low.erase(low.find('.'), 1);
  high.erase(high.find('.'), 1);
  if (low.size() < high.size()) low.insert(0, high.size() - low.size(), '0');
  std::string sum(high.size() + 1, '0');
  int carry = 0;
  for (std::size_t i = high.size(); i-- > 0;) {
    const int t = (low[i] - '0') + (high[i] - '0') + carry;
    sum[i + 1] = static_cast<char>('0' + t % 10);
    carry = t / 10;
  }
  sum[0] = static_cast<char>('0' + carry);
  int rest = 0;
  for (char& c : sum) {
    const int t = rest * 10 + (c - '0');
    c = static_cast<char>('0' + t / 2);
    rest = t % 2;
  }
  // The sum is even in its last place: both ends have at most 1074 places
  // and so a zero at the 1075th.
  exponent = -kPlaces;
  while (sum.back() == '0') {
    sum.pop_back();
    ++exponent;
  }
  digits = sum.substr(sum.find_first_not_of('0'));
}

}  // namespace

int main() {
  const std::vector<double> edges = edge_values();

  Tally shortest{"shortest"};
  for (const double x : edges) compare_shortest(shortest, x);
  for (int i = 0; i < 1000000; ++i) {
    compare_shortest(shortest, any_double());
    compare_shortest(shortest, ordinary_double());
  }
  shortest.print();

  Tally fixed{"fixed"};
  constexpr int kPlaces[] = {0, 1, 2, 3, 4, 6, 9, 17, 25, 40};
  for (const double x : edges) {
    if (std::fabs(x) > 1e40) continue;
    for (const int d : kPlaces) compare_fixed(fixed, x, d);
  }
  for (int i = 0; i < 200000; ++i) {
    const double x = i % 2 == 0 ? ordinary_double() : any_double();
    for (const int d : kPlaces) compare_fixed(fixed, x, d);
  }
  for (int i = 0; i < 4000; ++i) {
    const double x = i % 2 == 0 ? ordinary_double() : any_double();
    for (const int d : {100, 340, 767, 1074, 1100}) compare_fixed(fixed, x, d);
  }
  fixed.print();

  Tally read{"reading"};
  std::string digits;
  std::int64_t exponent = 0;
  for (const double x : edges) {
    if (x <= 0) continue;
    seventeen_digits(x, digits, exponent);
    compare_read(read, digits, exponent);
  }
  for (int i = 0; i < 1000000; ++i) {
    const double x = std::fabs(i % 2 == 0 ? ordinary_double() : any_double());
    if (x == 0) continue;
    seventeen_digits(x, digits, exponent);
    compare_read(read, digits, exponent);
    // A decimal of 1 to 20 digits, the first not 0, of any size.
    std::string d(1, static_cast<char>('1' + random_bits() % 9));
    for (int n = static_cast<int>(random_bits() % 20); n > 0; --n) {
      d += static_cast<char>('0' + random_bits() % 10);
    }
    compare_read(read, d,
                 static_cast<std::int64_t>(random_bits() % 700) - 350 -
                     static_cast<std::int64_t>(d.size()));
  }
  // Exact ties between neighbouring doubles, and a unit of the last of their
  // hundreds of digits either side.
  for (int i = 0; i < 120000; ++i) {
    double x = std::fabs(any_double());
    if (i % 3 == 0) {
      x = std::ldexp(static_cast<double>(random_bits() >> 11), -1100);
    }
    if (x == 0 || x >= kMax) continue;
    halfway_digits(x, digits, exponent);
    compare_read(read, digits, exponent);
    compare_read(read, digits + "1", exponent - 1);
    std::string below = digits;
    std::size_t at = below.size();
    while (below[--at] == '0') below[at] = '9';
    --below[at];
    if (below.front() != '0') compare_read(read, below + "9", exponent - 1);
  }
  // Overflow and underflow and the ties at their edges.
  for (const char* d : {"1", "24703282292062327", "24703282292062328", "5",
                        "17976931348623157", "17976931348623159"}) {
    for (const std::int64_t e : {-340, -324, -341, 292, 308, 309}) {
      compare_read(read, d, e);
    }
  }
  read.print();
  return shortest.differ + fixed.differ + read.differ == 0 ? 0 : 1;
}
