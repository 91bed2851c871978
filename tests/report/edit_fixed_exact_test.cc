// Fixed-point editing against an independent exact method: the stored value
// of each double is taken apart into its integer significand and power of
// two, and the rounding to d places is done on GMP integers.

#include <gmp.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "report/field_editing.h"

namespace wedge::report {
namespace {

// The decimal digits of |x| * 10^d rounded to an integer, nearest with ties
// to even, computed exactly. REQUIRES: x finite.
std::string rounded_digits(double x, int d) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  std::uint64_t significand = bits & ((std::uint64_t{1} << 52) - 1);
  int exponent = -1074;  // |x| = significand * 2^exponent
  if (biased != 0) {
    significand |= std::uint64_t{1} << 52;
    exponent = biased - 1075;
  }

  mpz_t n, q, r, half;
  mpz_inits(n, q, r, half, nullptr);
  mpz_import(n, 1, 1, sizeof significand, 0, 0, &significand);
  mpz_t ten_d;
  mpz_init(ten_d);
  mpz_ui_pow_ui(ten_d, 10, static_cast<unsigned long>(d));
  mpz_mul(n, n, ten_d);
  if (exponent >= 0) {
    mpz_mul_2exp(q, n, static_cast<mp_bitcnt_t>(exponent));
  } else {
    const mp_bitcnt_t shift = static_cast<mp_bitcnt_t>(-exponent);
    mpz_fdiv_q_2exp(q, n, shift);
    mpz_fdiv_r_2exp(r, n, shift);
    mpz_set_ui(half, 1);
    mpz_mul_2exp(half, half, shift - 1);
    const int side = mpz_cmp(r, half);
    if (side > 0 || (side == 0 && mpz_odd_p(q))) {
      mpz_add_ui(q, q, 1);
    }
  }
  std::string digits(mpz_sizeinbase(q, 10) + 2, '\0');
  mpz_get_str(digits.data(), 10, q);
  digits.resize(digits.find('\0'));
  mpz_clears(n, q, r, half, ten_d, nullptr);
  return digits;
}

// The Fw.d field of finite `x`, built from the exact digits.
std::string exact_field(double x, int w, int d) {
  std::string digits = rounded_digits(x, d);
  const bool zero = digits == "0";
  if (digits.size() < static_cast<std::size_t>(d) + 1) {
    digits.insert(0, static_cast<std::size_t>(d) + 1 - digits.size(), '0');
  }
  std::string integer = digits.substr(0, digits.size() - d);
  const std::string fraction = digits.substr(digits.size() - d);
  const std::string sign = std::signbit(x) && !zero ? "-" : "";
  if (integer == "0" && sign.size() + 1 + d >= static_cast<std::size_t>(w)) {
    integer.clear();
  }
  const std::string text = sign + integer + "." + fraction;
  if (text.size() > static_cast<std::size_t>(w)) {
    return std::string(w, '*');
  }
  return std::string(w - text.size(), ' ') + text;
}

class ExactEditing : public testing::Test {
 protected:
  void check(double x, int w, int d) {
    const std::string expected = exact_field(x, w, d);
    const std::string edited = edit_fixed(x, w, d);
    if (edited != expected) {
      ADD_FAILURE() << std::hexfloat << x << " F" << w << "." << d
                    << ": edited \"" << edited << "\", exact \"" << expected
                    << "\"";
      ++failures_;
    }
    ASSERT_LT(failures_, 10) << "stopping after ten mismatches";
  }

  int uniform(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random_);
  }
  double sign() { return uniform(0, 1) == 0 ? 1.0 : -1.0; }
  std::uint64_t significand() {
    return std::uniform_int_distribution<std::uint64_t>(
        0, (std::uint64_t{1} << 53) - 1)(random_);
  }

  std::mt19937_64 random_{20080610};
  int failures_ = 0;
};

TEST_F(ExactEditing, AnyBitPattern) {
  // Every exponent equally likely: mostly asterisks or zeros, through the
  // quick magnitude test and the subnormals.
  for (int i = 0; i < 4000; ++i) {
    const double x = std::bit_cast<double>(random_());
    if (!std::isfinite(x)) continue;
    const int w = uniform(1, 40);
    check(x, w, uniform(0, w));
  }
}

TEST_F(ExactEditing, ValuesWhoseDigitsShow) {
  for (int i = 0; i < 20000; ++i) {
    const double x = sign() * std::ldexp(static_cast<double>(significand()),
                                         uniform(-110, 10));
    const int d = uniform(0, 20);
    check(x, uniform(d + 1, d + 24), d);
  }
}

TEST_F(ExactEditing, ExactTies) {
  // An odd multiple of 2^-(d+1) lies exactly halfway between two values of
  // d places.
  for (int i = 0; i < 5000; ++i) {
    const int d = uniform(0, 12);
    const double m = static_cast<double>(significand() >> uniform(20, 52) | 1);
    const double x = sign() * std::ldexp(m, -(d + 1));
    check(x, uniform(d + 1, d + 22), d);
  }
}

TEST_F(ExactEditing, EdgesOfTheIntegerRoom) {
  // Near 10^k, where rounding and the sign decide whether the text fits.
  for (int i = 0; i < 5000; ++i) {
    const int k = uniform(0, 20);
    const int d = uniform(0, 6);
    const double step = std::pow(10.0, -d);
    const double x = sign() * (std::pow(10.0, k) - step * uniform(-2, 2) / 2.0);
    const double nudged = std::nextafter(x, uniform(0, 1) == 0 ? 0.0 : x * 2);
    check(uniform(0, 1) == 0 ? x : nudged, k + d + uniform(1, 3), d);
  }
}

TEST_F(ExactEditing, WideFieldsShowSubnormalDigits) {
  for (int i = 0; i < 300; ++i) {
    const double x = sign() * std::ldexp(static_cast<double>(significand()),
                                         uniform(-1126, -1000));
    const int d = uniform(300, 380);
    check(x, d + uniform(1, 20), d);
  }
  check(std::ldexp(1.0, -1074), 400, 390);
  check(1.7976931348623157e308, 320, 5);  // the largest double, every digit
  check(1.7976931348623157e308, 314, 5);  // a column too few
}

// Values at the edges of exact integer editing with `d` places: exact ties
// and one ulp either side, the largest values it takes, subnormals, zeros
// and values that round up into one more integer digit.
std::vector<double> integer_path_edges(int d) {
  double scale = 1.0;  // 10^d, exact while d <= 22
  for (int i = 0; i < d; ++i) scale *= 10.0;
  std::vector<double> centres = {
      0.0,
      5e-324,
      0x1.ffffffffffffep-1023,
      0x1p-1022,
      0.9995,
      9.99995,
      99999.99995,
      999.99995,
      std::ldexp(1.0, 53) / scale,  // the integer reaches 2^53
      std::ldexp(1.0, 64) / scale,  // the integer leaves 64 bits
      std::ldexp(1.0, 53 - d),  // the scaled value's exponent turns positive
      std::ldexp(1.0, 52 - d)};
  for (const int shift : {64, 65, 116, 117}) {
    // Its predecessor is the largest significand whose scaled product has
    // `shift` bits below the point.
    centres.push_back(std::ldexp(1.0, 53 - shift - d));
  }
  for (const double odd :
       {1.0, 3.0, 5.0, 7.0, 0x1p20 + 1, 0x1p40 - 1, 0x1p52 - 1, 0x1p53 - 1}) {
    centres.push_back(std::ldexp(odd, -(d + 1)));  // exactly halfway
  }
  for (double power = 1.0; power <= 1e16; power *= 10.0) {
    // Half a unit of the last place below a power of ten: 9.5, 99.95, ...
    centres.push_back(power - 0.5 / scale);
  }
  std::vector<double> values;
  for (const double c : centres) {
    for (const double x :
         {c, std::nextafter(c, 0.0), std::nextafter(c, 2 * c + 1)}) {
      values.push_back(x);
      values.push_back(-x);
    }
  }
  return values;
}

TEST_F(ExactEditing, EdgesOfIntegerEditing) {
  // Every width from 1 to 30 for the decimals up to 8, which takes in the
  // program's F9.4, F10.4 and F5.3; a few wider fields for more decimals.
  for (int d = 0; d <= 8; ++d) {
    const std::vector<double> values = integer_path_edges(d);
    for (int w = 1; w <= 30; ++w) {
      for (const double x : values) check(x, w, d);
    }
  }
  for (const int d : {12, 19, 20, 22, 26, 27, 28}) {
    const std::vector<double> values = integer_path_edges(d);
    for (const int w : {d, d + 1, d + 2, d + 8, d + 22}) {
      for (const double x : values) check(x, w, d);
    }
  }
}

}  // namespace
}  // namespace wedge::report
