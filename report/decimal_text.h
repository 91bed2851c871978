// Decimal text of doubles, both ways, exact: the shortest text that reads
// back to a double, a double's digits rounded to a number of places, and the
// double nearest a decimal number. The digits come from header-only
// libraries and the C library (dragonbox for the shortest, fast_float for
// reading, printf for places), which every target of the program has, unlike
// the floating-point std::to_chars and std::from_chars and std::bit_cast;
// what is ours is the layout. The same bytes on every target.

#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace wedge::report {

// The bits of `x`, and the double of `bits`: copies, nothing converted.
inline std::uint64_t bits_of(double x) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}
inline double double_of(std::uint64_t bits) {
  double x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

// Returns the shortest text that reads back to finite `x`, as the plain
// std::to_chars(first, last, x) writes it: the fewest significant digits
// that identify `x`, the nearest such digits to it (ties to an even last
// digit), in fixed notation ("0.001", "1200") or scientific notation
// ("1e-05", "1.5e+300"), whichever is shorter, fixed when both are as long;
// "-" in front of a negative value, negative zero included.
// REQUIRES: `x` is finite.
std::string shortest_text(double x);

// Returns the exact value of |x| rounded to `decimals` places, ties to even,
// as digits with a point before the last `decimals` of them (none when
// `decimals` is 0), and at least one digit before the point: what printf's
// "%.*f" writes for |x|. REQUIRES: `x` is finite, 0 <= decimals.
std::string fixed_text(double x, int decimals);

// The double nearest a decimal number, or that it overflows.
struct DecimalRead {
  double value = 0.0;
  bool too_large = false;  // beyond the largest double once rounded
};

// Returns the double nearest digits x 10^exponent, ties to even: 0 for a
// value under half the smallest subnormal; too_large for one that rounds
// past the largest double.
// REQUIRES: `digits` is 1 to 801 decimal digits, and the value's order of
// magnitude (exponent + digits.size() - 1) lies between -400 and 400.
DecimalRead nearest_double(std::string_view digits, std::int64_t exponent);

}  // namespace wedge::report
