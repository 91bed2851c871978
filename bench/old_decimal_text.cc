#include "bench/old_decimal_text.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace old_text {

namespace {

__extension__ using Uint128 = unsigned __int128;

// A nonnegative integer of up to kLimbs 32-bit limbs, least significant
// first. Every operation works on the limbs in use only, so that the small
// numbers of ordinary values cost little; the capacity holds the largest
// products the conversions below make (a double times 10^1200 and its
// scalings by powers of two).
class BigInt {
 public:
  static constexpr std::size_t kLimbs = 224;

  BigInt() = default;
  // Copies only the limbs in use.
  BigInt(const BigInt& other) : size_(other.size_) {
    std::copy_n(other.limb_.begin(), size_, limb_.begin());
  }
  BigInt& operator=(const BigInt& other) {
    size_ = other.size_;
    std::copy_n(other.limb_.begin(), size_, limb_.begin());
    return *this;
  }
  explicit BigInt(std::uint64_t v) {
    while (v != 0) {
      limb_[size_++] = static_cast<std::uint32_t>(v);
      v >>= 32;
    }
  }

  bool is_zero() const { return size_ == 0; }

  void multiply(std::uint64_t factor) {
    if (factor == 0) {
      size_ = 0;
      return;
    }
    Uint128 carry = 0;
    for (std::size_t i = 0; i < size_; ++i) {
      const Uint128 t = Uint128{limb_[i]} * factor + carry;
      limb_[i] = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    while (carry != 0) {
      limb_[size_++] = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
  }

  void add(std::uint32_t a) {
    std::uint64_t carry = a;
    for (std::size_t i = 0; i < size_ && carry != 0; ++i) {
      const std::uint64_t t = std::uint64_t{limb_[i]} + carry;
      limb_[i] = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    if (carry != 0) limb_[size_++] = static_cast<std::uint32_t>(carry);
  }

  // Multiplies by 5^n, 27 factors of five at a time (5^27 < 2^63).
  void multiply_by_power_of_five(int n) {
    constexpr std::uint64_t kFive27 = 7450580596923828125u;
    for (; n >= 27; n -= 27) multiply(kFive27);
    std::uint64_t rest = 1;
    for (; n > 0; --n) rest *= 5;
    multiply(rest);
  }

  void shift_left(int bits) {
    if (size_ == 0 || bits == 0) return;
    const std::size_t limbs = static_cast<std::size_t>(bits) / 32;
    const int rest = bits % 32;
    if (rest != 0) {
      std::uint32_t carry = 0;
      for (std::size_t i = 0; i < size_; ++i) {
        const std::uint32_t next = limb_[i] >> (32 - rest);
        limb_[i] = (limb_[i] << rest) | carry;
        carry = next;
      }
      if (carry != 0) limb_[size_++] = carry;
    }
    if (limbs != 0) {
      std::memmove(&limb_[limbs], &limb_[0], size_ * sizeof(std::uint32_t));
      std::fill_n(limb_.begin(), limbs, 0u);
      size_ += limbs;
    }
  }

  void shift_right(int bits) {
    const std::size_t limbs = static_cast<std::size_t>(bits) / 32;
    if (limbs >= size_) {
      size_ = 0;
      return;
    }
    std::memmove(&limb_[0], &limb_[limbs],
                 (size_ - limbs) * sizeof(std::uint32_t));
    size_ -= limbs;
    const int rest = bits % 32;
    if (rest != 0) {
      for (std::size_t i = 0; i < size_; ++i) {
        const std::uint32_t high = i + 1 < size_ ? limb_[i + 1] : 0;
        limb_[i] = (limb_[i] >> rest) | (high << (32 - rest));
      }
    }
    trim();
  }

  // Bit `i`, from 0 for the least significant.
  bool bit(int i) const {
    const std::size_t limb = static_cast<std::size_t>(i) / 32;
    return limb < size_ && ((limb_[limb] >> (i % 32)) & 1) != 0;
  }

  // Whether any bit below bit `i` is set.
  bool any_below(int i) const {
    const std::size_t limb = static_cast<std::size_t>(i) / 32;
    for (std::size_t j = 0; j < std::min(limb, size_); ++j) {
      if (limb_[j] != 0) return true;
    }
    const int rest = i % 32;
    return limb < size_ && rest != 0 &&
           (limb_[limb] & ((std::uint32_t{1} << rest) - 1)) != 0;
  }

  friend int compare(const BigInt& a, const BigInt& b) {
    if (a.size_ != b.size_) return a.size_ < b.size_ ? -1 : 1;
    for (std::size_t i = a.size_; i-- > 0;) {
      if (a.limb_[i] != b.limb_[i]) return a.limb_[i] < b.limb_[i] ? -1 : 1;
    }
    return 0;
  }

  // The sum `a` + `b` compared with `c`.
  friend int compare_sum(const BigInt& a, const BigInt& b, const BigInt& c) {
    BigInt sum = a;
    sum.add(b);
    return compare(sum, c);
  }

  void add(const BigInt& b) {
    const std::size_t n = std::max(size_, b.size_);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint64_t t = std::uint64_t{i < size_ ? limb_[i] : 0u} +
                              (i < b.size_ ? b.limb_[i] : 0u) + carry;
      limb_[i] = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    size_ = n;
    if (carry != 0) limb_[size_++] = static_cast<std::uint32_t>(carry);
  }

  // REQUIRES: *this >= b.
  void subtract(const BigInt& b) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < size_; ++i) {
      std::int64_t t = std::int64_t{limb_[i]} - borrow -
                       (i < b.size_ ? std::int64_t{b.limb_[i]} : 0);
      borrow = t < 0 ? 1 : 0;
      if (t < 0) t += std::int64_t{1} << 32;
      limb_[i] = static_cast<std::uint32_t>(t);
    }
    trim();
  }

  // Divides by `divisor` and returns the remainder.
  std::uint32_t divide(std::uint32_t divisor) {
    std::uint64_t rest = 0;
    for (std::size_t i = size_; i-- > 0;) {
      const std::uint64_t t = (rest << 32) | limb_[i];
      limb_[i] = static_cast<std::uint32_t>(t / divisor);
      rest = t % divisor;
    }
    trim();
    return static_cast<std::uint32_t>(rest);
  }

  // The decimal digits, without leading zeros; "0" for zero.
  std::string decimal() const {
    if (size_ == 0) return "0";
    BigInt n = *this;
    std::string reversed;
    while (!n.is_zero()) {
      std::uint32_t chunk = n.divide(1000000000);
      for (int i = 0; i < 9; ++i) {
        reversed += static_cast<char>('0' + chunk % 10);
        chunk /= 10;
      }
    }
    while (reversed.size() > 1 && reversed.back() == '0') reversed.pop_back();
    return {reversed.rbegin(), reversed.rend()};
  }

 private:
  void trim() {
    while (size_ > 0 && limb_[size_ - 1] == 0) --size_;
  }

  std::size_t size_ = 0;
  std::array<std::uint32_t, kLimbs> limb_;
};

// The same operations on a 128-bit integer, for the numbers of the many
// values whose digit generation never needs more bits.
class SmallInt {
 public:
  explicit SmallInt(std::uint64_t v = 0) : v_(v) {}
  void multiply(std::uint64_t factor) { v_ *= factor; }
  void multiply_by_power_of_five(int n) {
    for (; n > 0; --n) v_ *= 5;
  }
  void shift_left(int bits) { v_ <<= bits; }
  void subtract(const SmallInt& b) { v_ -= b.v_; }
  friend int compare(const SmallInt& a, const SmallInt& b) {
    return a.v_ < b.v_ ? -1 : a.v_ > b.v_ ? 1 : 0;
  }
  friend int compare_sum(const SmallInt& a, const SmallInt& b,
                         const SmallInt& c) {
    const Uint128 sum = a.v_ + b.v_;
    return sum < c.v_ ? -1 : sum > c.v_ ? 1 : 0;
  }

 private:
  Uint128 v_;
};

// The same operations on a 64-bit integer, for the values of ordinary
// magnitude, whose numbers stay within 64 bits.
class TinyInt {
 public:
  explicit TinyInt(std::uint64_t v = 0) : v_(v) {}
  void multiply(std::uint64_t factor) { v_ *= factor; }
  void multiply_by_power_of_five(int n) {
    for (; n > 0; --n) v_ *= 5;
  }
  void shift_left(int bits) { v_ <<= bits; }
  friend int compare(const TinyInt& a, const TinyInt& b) {
    return a.v_ < b.v_ ? -1 : a.v_ > b.v_ ? 1 : 0;
  }
  friend int compare_sum(const TinyInt& a, const TinyInt& b, const TinyInt& c) {
    const std::uint64_t sum = a.v_ + b.v_;
    return sum < c.v_ ? -1 : sum > c.v_ ? 1 : 0;
  }
  // Divides by `s`, leaving the remainder; returns the quotient.
  friend int take_digit(TinyInt& r, const TinyInt& s) {
    const auto digit = static_cast<int>(r.v_ / s.v_);
    r.v_ %= s.v_;
    return digit;
  }

 private:
  std::uint64_t v_;
};

// Divides `r` by `s`, leaving the remainder, and returns the quotient.
// REQUIRES: r < 10 s.
template <typename Int>
int take_digit(Int& r, const Int& s) {
  int digit = 0;
  while (compare(r, s) >= 0) {
    r.subtract(s);
    ++digit;
  }
  return digit;
}

constexpr int kMantissaBits = 52;
constexpr std::uint64_t kHidden = std::uint64_t{1} << kMantissaBits;
constexpr int kSmallestExponent = -1074;  // of the last bit of a subnormal

// A finite nonnegative double as mantissa x 2^exponent.
struct Binary {
  std::uint64_t mantissa;
  int exponent;
};

Binary binary_of(double x) {
  const std::uint64_t bits = bits_of(x) & ~(std::uint64_t{1} << 63);
  const int biased = static_cast<int>(bits >> kMantissaBits);
  const std::uint64_t fraction = bits & (kHidden - 1);
  if (biased == 0) return {fraction, kSmallestExponent};
  return {fraction | kHidden, biased - 1075};
}

// The shortest digits of positive finite `x` and the power of ten k with
// x = 0.d1d2... x 10^k, by free-format digit generation with exact
// integers: r / s is the value still to write, m_minus and m_plus the
// distances to the ends of the interval of decimals that read back to `x`
// (closed when the mantissa is even, since the reader rounds ties to even).
struct Digits {
  std::string digits;
  int k;
};

// An estimate of ceil(log10(x)) for x = mantissa x 2^exponent that is right
// or one too small: 0.30102999566398114 is just below log10(2).
int decimal_exponent_estimate(const Binary& b) {
  int bit_length = 0;
  for (std::uint64_t m = b.mantissa; m != 0; m >>= 1) ++bit_length;
  const double estimate =
      (b.exponent + bit_length - 1) * 0.30102999566398114 - 1e-10;
  int k = static_cast<int>(estimate);
  if (static_cast<double>(k) < estimate) ++k;
  return k;
}

template <typename Int>
Digits generate_digits(const Binary& b, int k) {
  const bool even = (b.mantissa & 1) == 0;
  // The interval below a power of two is half as wide as above it.
  const bool unequal_gaps =
      b.mantissa == kHidden && b.exponent > kSmallestExponent;
  Int r(b.mantissa);
  Int s(1);
  Int m_plus(1);
  Int m_minus(1);
  if (b.exponent >= 0) {
    r.shift_left(b.exponent + (unequal_gaps ? 2 : 1));
    s.shift_left(unequal_gaps ? 2 : 1);
    m_plus.shift_left(b.exponent + (unequal_gaps ? 1 : 0));
    m_minus.shift_left(b.exponent);
  } else {
    r.shift_left(unequal_gaps ? 2 : 1);
    s.shift_left(-b.exponent + (unequal_gaps ? 2 : 1));
    if (unequal_gaps) m_plus.shift_left(1);
  }
  if (k >= 0) {
    s.multiply_by_power_of_five(k);
    s.shift_left(k);
  } else {
    for (Int* n : {&r, &m_plus, &m_minus}) {
      n->multiply_by_power_of_five(-k);
      n->shift_left(-k);
    }
  }
  const auto high_reached = [&](const Int& rest) {
    const int c = compare_sum(rest, m_plus, s);
    return even ? c >= 0 : c > 0;
  };
  if (high_reached(r)) {
    s.multiply(10);
    ++k;
  }
  Digits out{{}, k};
  for (;;) {
    r.multiply(10);
    m_plus.multiply(10);
    m_minus.multiply(10);
    int digit = take_digit(r, s);
    const int low_compare = compare(r, m_minus);
    const bool low = even ? low_compare <= 0 : low_compare < 0;
    const bool high = high_reached(r);
    if (!low && !high) {
      out.digits += static_cast<char>('0' + digit);
      continue;
    }
    if (low && high) {
      // Both ends are in reach: the nearer digit, an even one on a tie.
      Int twice = r;
      twice.multiply(2);
      const int c = compare(twice, s);
      if (c > 0 || (c == 0 && digit % 2 == 1)) ++digit;
    } else if (high) {
      ++digit;
    }
    out.digits += static_cast<char>('0' + digit);
    break;
  }
  // A last digit rounded up to ten carries into the digits before it.
  while (!out.digits.empty() && out.digits.back() == '0' + 10) {
    out.digits.pop_back();
    if (out.digits.empty()) {
      out.digits.push_back('1');
      ++out.k;
      break;
    }
    ++out.digits.back();
  }
  while (out.digits.size() > 1 && out.digits.back() == '0') {
    out.digits.pop_back();
  }
  return out;
}

Digits shortest_digits(double x) {
  const Binary b = binary_of(x);
  const int k = decimal_exponent_estimate(b);
  // The largest of r, s and the distances, ten times over, in bits (a
  // power of ten counted as four bits): within 64 or 128 bits the work
  // needs no long integers.
  const int s_bits =
      (b.exponent >= 0 ? 2 : 2 - b.exponent) + 4 * std::max(k, 0);
  const int r_bits = 55 + std::max(b.exponent, 0) + 4 * std::max(-k, 0);
  if (std::max(s_bits, r_bits) + 8 <= 64) {
    return generate_digits<TinyInt>(b, k);
  }
  if (std::max(s_bits, r_bits) + 8 <= 128) {
    return generate_digits<SmallInt>(b, k);
  }
  return generate_digits<BigInt>(b, k);
}

std::string exponent_text(int e) {
  std::string text(1, e < 0 ? '-' : '+');
  const int magnitude = e < 0 ? -e : e;
  if (magnitude < 10) text += '0';
  text += std::to_string(magnitude);
  return text;
}

// The double m x 2^e as one number of two parts, for midpoints.
struct Scaled {
  std::uint64_t m;
  int e;
};

// The point halfway between two neighbouring nonnegative doubles.
Scaled midpoint(double low, double high) {
  const Binary a = binary_of(low);
  const Binary b = binary_of(high);
  const int e = std::min(a.exponent, b.exponent);
  const std::uint64_t sum =
      (a.mantissa << (a.exponent - e)) + (b.mantissa << (b.exponent - e));
  return {sum, e - 1};
}

// digits x 10^p, exactly, for comparisons with m x 2^e.
class DecimalValue {
 public:
  DecimalValue(std::string_view digits, int p) : p_(p) {
    for (std::size_t i = 0; i < digits.size(); i += 9) {
      const std::string_view chunk = digits.substr(i, 9);
      std::uint32_t v = 0;
      std::uint32_t scale = 1;
      for (const char c : chunk) {
        v = v * 10 + static_cast<std::uint32_t>(c - '0');
        scale *= 10;
      }
      value_.multiply(scale);
      value_.add(v);
    }
    if (p >= 0) {
      value_.multiply_by_power_of_five(p);
    } else {
      five_.multiply_by_power_of_five(-p);
    }
  }

  // The sign of digits x 10^p - m x 2^e.
  int compare_with(const Scaled& point) const {
    // digits x 5^p x 2^p against m x 2^e, or digits against
    // m x 5^-p x 2^(e-p): both sides whole numbers once the smaller power
    // of two is divided out.
    BigInt left = value_;
    BigInt right = five_;
    right.multiply(point.m);
    const int left_two = p_ >= 0 ? p_ : 0;
    const int right_two = p_ >= 0 ? point.e : point.e - p_;
    if (left_two > right_two) {
      left.shift_left(left_two - right_two);
    } else {
      right.shift_left(right_two - left_two);
    }
    return compare(left, right);
  }

 private:
  int p_;
  BigInt value_;
  BigInt five_{1};
};

// 10^n as a double, for the first guess of a conversion: exact up to 10^22,
// within a few ulps beyond.
double scale_by_power_of_ten(double x, int n) {
  constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  for (; n > 22; n -= 22) x *= 1e22;
  for (; n < -22; n += 22) x /= 1e22;
  return n >= 0 ? x * kPowers[n] : x / kPowers[-n];
}

}  // namespace

std::uint64_t bits_of(double x) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

double double_of(std::uint64_t bits) {
  double x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

std::string shortest_text(double x) {
  std::string text = (bits_of(x) >> 63) != 0 ? "-" : "";
  if (x == 0) {
    text += '0';
    return text;
  }
  const Digits d = shortest_digits(x < 0 ? -x : x);
  const int n = static_cast<int>(d.digits.size());
  const int e = d.k - 1;  // the exponent of scientific notation
  std::string scientific(1, d.digits[0]);
  if (n > 1) {
    scientific += '.';
    scientific.append(d.digits, 1);
  }
  scientific += 'e';
  scientific += exponent_text(e);
  std::string fixed;
  if (e >= n - 1) {
    // A whole number is written with all its digits, as printf's "%.0f"
    // writes them, not the shortest ones padded with zeros.
    fixed = fixed_text(x, 0);
  } else if (e >= 0) {
    fixed.assign(d.digits, 0, static_cast<std::size_t>(e + 1));
    fixed += '.';
    fixed.append(d.digits, static_cast<std::size_t>(e + 1));
  } else {
    fixed = "0.";
    fixed.append(static_cast<std::size_t>(-e - 1), '0');
    fixed += d.digits;
  }
  text += fixed.size() <= scientific.size() ? fixed : scientific;
  return text;
}

std::string fixed_text(double x, int decimals) {
  const Binary b = binary_of(x);
  // Every double times 10^1074 is a whole number: past 1074 places the
  // digits are zeros, and no rounding is left to do.
  const int d = std::min(decimals, -kSmallestExponent);
  BigInt n(b.mantissa);
  n.multiply_by_power_of_five(d);
  const int shift = b.exponent + d;
  if (shift >= 0) {
    n.shift_left(shift);
  } else {
    const int s = -shift;
    const bool half = n.bit(s - 1);
    const bool beyond_half = n.any_below(s - 1);
    n.shift_right(s);
    if (half && (beyond_half || n.bit(0))) n.add(1u);
  }
  std::string digits = n.decimal();
  digits.append(static_cast<std::size_t>(decimals - d), '0');
  const auto places = static_cast<std::size_t>(decimals);
  if (digits.size() <= places) {
    digits.insert(0, places + 1 - digits.size(), '0');
  }
  if (places > 0) digits.insert(digits.size() - places, 1, '.');
  return digits;
}

DecimalRead nearest_double(std::string_view digits, std::int64_t exponent) {
  const DecimalValue value(digits, static_cast<int>(exponent));
  // A first guess from the leading digits, then the exact comparisons with
  // the midpoints on either side move it to the nearest double.
  const std::size_t lead = std::min<std::size_t>(digits.size(), 19);
  std::uint64_t leading = 0;
  for (std::size_t i = 0; i < lead; ++i) {
    leading = leading * 10 + static_cast<std::uint64_t>(digits[i] - '0');
  }
  const int rest = static_cast<int>(digits.size() - lead);
  double x = scale_by_power_of_ten(static_cast<double>(leading),
                                   static_cast<int>(exponent) + rest);
  constexpr double kLargest = 1.7976931348623157e308;
  if (!(x <= kLargest)) x = kLargest;
  for (;;) {
    const std::uint64_t bits = bits_of(x);
    if (x < kLargest) {
      const double up = double_of(bits + 1);
      const int c = value.compare_with(midpoint(x, up));
      if (c > 0 || (c == 0 && (bits & 1) != 0)) {
        x = up;
        continue;
      }
    } else {
      // Past the largest double the next step would be 2^1024, and a
      // value at or above the halfway point to it rounds there.
      const int c = value.compare_with({(std::uint64_t{1} << 54) - 1, 970});
      if (c >= 0) return {0.0, true};
    }
    if (x > 0) {
      const double down = double_of(bits - 1);
      const int c = value.compare_with(midpoint(down, x));
      if (c < 0 || (c == 0 && (bits & 1) != 0)) {
        x = down;
        continue;
      }
    }
    return {x, false};
  }
}

}  // namespace old_text
