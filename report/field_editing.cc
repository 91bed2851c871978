#include "report/field_editing.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>

#include "report/decimal_text.h"

namespace wedge::report {

namespace {

void fill_asterisks(std::span<char> field) {
  std::fill(field.begin(), field.end(), '*');
}

// `text` from the left of `field`, padded with blanks or cut off.
void put_left(std::span<char> field, std::string_view text) {
  const std::size_t n = std::min(text.size(), field.size());
  std::copy_n(text.data(), n, field.data());
  std::fill(field.begin() + n, field.end(), ' ');
}

// `text` against the right of `field`, blanks in front.
// REQUIRES: text.size() <= field.size().
void put_right(std::span<char> field, std::string_view text) {
  const std::size_t blanks = field.size() - text.size();
  std::fill_n(field.data(), blanks, ' ');
  std::copy_n(text.data(), text.size(), field.data() + blanks);
}

// Edits NaN and the infinities, which have fixed forms. Returns false for
// any other value, leaving `field` alone.
bool edit_special(std::span<char> field, double x) {
  if (std::isnan(x)) {
    if (field.size() < 3) {
      fill_asterisks(field);
    } else {
      put_left(field, " NaN");
    }
    return true;
  }
  if (std::isinf(x)) {
    put_left(field, x < 0 ? " -Infinity" : " Infinity");
    return true;
  }
  return false;
}

// Whether finite `x` certainly has more integer digits than `integer_room`,
// whatever its rounding. |x| >= 2^e for its binary exponent e, and when 2^e
// is at least 10^integer_room the integer part is too long. 0.30102 is just
// below log10(2), so the test never rejects a value that fits; it spares a
// huge value the hundreds of digits of its expansion. Subnormals and zero,
// taken with the smallest exponent, always pass.
bool certainly_too_wide(double x, int integer_room) {
  const int biased_exponent = static_cast<int>(bits_of(std::fabs(x)) >> 52);
  const long binary_exponent = std::max(biased_exponent, 1) - 1023;
  return binary_exponent * 30102L >= integer_room * 100000L;
}

// Places the digits `text` of |x| rounded to `d` places (the integer digits,
// then for d > 0 the point and d digits) into `field` by the rules of the
// Fw.d edit: sign, the leading "0" only where there is room, right-justified,
// or asterisks.
void place_fixed(std::span<char> field, std::string_view text, bool negative,
                 std::size_t d) {
  const std::size_t width = field.size();
  const std::size_t integer_length = d == 0 ? text.size() : text.size() - d - 1;
  const std::string_view fraction = text.substr(text.size() - d);
  const bool zero_integer = integer_length == 1 && text.front() == '0';
  const bool zero =
      zero_integer && fraction.find_first_not_of('0') == std::string_view::npos;
  const bool minus = negative && !zero;

  std::size_t length = (minus ? 1 : 0) + 1 + d;
  const bool show_integer = !zero_integer || length < width;
  if (show_integer) {
    length += integer_length;
  }
  if (length > width) {
    fill_asterisks(field);
    return;
  }
  // The digits, point and fraction as the conversion wrote them, less a
  // dropped "0"; with no decimals the point comes after them.
  const std::string_view body = show_integer ? text : text.substr(1);
  char* out = field.data();
  out = std::fill_n(out, width - length, ' ');
  if (minus) {
    *out++ = '-';
  }
  out = std::copy_n(body.data(), body.size(), out);
  if (d == 0) {
    *out = '.';
  }
}

// 5^d for every d whose power of five fits in 63 bits.
constexpr std::array<std::uint64_t, 28> kPowersOfFive = [] {
  std::array<std::uint64_t, 28> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& p : powers) {
    p = power;
    power *= 5;
  }
  return powers;
}();

__extension__ using Uint128 = unsigned __int128;

// Returns p / 2^s rounded to nearest, ties to even, for an unsigned integer
// type U of W bits. Shifted to the top of a word, the dropped bits have the
// half at the top bit alone; with the lowest bit of the quotient added they
// exceed it exactly when they are above the half, or at the half with an odd
// quotient. Their lowest bit is clear, so the sum cannot overflow.
// REQUIRES: 1 <= s < W.
template <typename U>
U shift_to_nearest_even(U p, int s) {
  constexpr int kWidth = static_cast<int>(sizeof(U)) * CHAR_BIT;
  constexpr U kHalf = U{1} << (kWidth - 1);
  const U quotient = p >> s;
  const U dropped = p << (kWidth - s);
  return quotient + ((dropped + (quotient & 1)) > kHalf ? 1 : 0);
}

// Returns |x| * 10^d rounded to an integer, to nearest with ties to even,
// when that takes integer arithmetic alone and the result fits in 64 bits;
// otherwise nothing.
//
// Why this is exact: finite |x| is m * 2^k with integer m < 2^53, so
// |x| * 10^d = m * 5^d * 2^(k + d). The product m * 5^d is below
// 2^53 * 2^63 and is held whole in 128 bits. When k + d <= 0 the value is
// that product over 2^s, s = -(k + d), and shift_to_nearest_even rounds it
// from the exact remainder: nothing is rounded before that decision. When
// k + d > 0, |x| * 10^d is at least 2^53 and is left to the conversion.
std::optional<std::uint64_t> scale_exactly(double x, std::size_t d) {
  if (d >= kPowersOfFive.size()) {
    return std::nullopt;
  }
  const std::uint64_t bits = bits_of(x);
  const int biased_exponent = static_cast<int>((bits >> 52) & 0x7ff);
  std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased_exponent != 0) {
    m |= std::uint64_t{1} << 52;
  }
  const int k = std::max(biased_exponent, 1) - 1075;
  const int s = -(k + static_cast<int>(d));
  if (s < 0) {
    return std::nullopt;
  }
  const Uint128 product = Uint128{m} * kPowersOfFive[d];
  Uint128 n = 0;
  // The usual fields have few decimals and values far from the extremes:
  // their product and shift fit 64-bit arithmetic, which is cheaper. Past
  // 116 bits of shift the quotient is below a half and rounds to 0.
  if (s == 0) {
    n = product;
  } else if ((product >> 64) == 0 && s < 64) {
    n = shift_to_nearest_even(static_cast<std::uint64_t>(product), s);
  } else if (s <= 116) {
    n = shift_to_nearest_even(product, s);
  }
  if ((n >> 64) != 0) {
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(n);
}

// 10^i for every i whose power of ten fits in 64 bits.
constexpr std::array<std::uint64_t, 20> kPowersOfTen = [] {
  std::array<std::uint64_t, 20> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& p : powers) {
    p = power;
    power *= 10;
  }
  return powers;
}();

// Stores the four decimal digits of `v` from `out`, worked out side by side
// in one word: v / 100 by a multiply and shift that are exact below 43699,
// then both two-digit halves / 10 at once by a multiply and shift exact below
// 179, whose products stay inside their 16-bit lanes. REQUIRES: v < 10^4.
void put_four_digits(char* out, std::uint32_t v) {
  const std::uint32_t high = (v * 5243) >> 19;
  const std::uint32_t halves = high | ((v - 100 * high) << 16);
  const std::uint32_t tens = ((halves * 103) >> 10) & 0x000f000f;
  const std::uint32_t digits = tens | ((halves - 10 * tens) << 8);
  const std::uint32_t text = digits | 0x30303030;
  for (int i = 0; i < 4; ++i) {
    out[i] = static_cast<char>(text >> (8 * i));
  }
}

// Writes the last `count` decimal digits of `n` in the columns before `out`,
// removes them from `n` and returns the first column written.
char* put_last_digits(char* out, std::uint64_t& n, std::size_t count) {
  for (; count >= 4; count -= 4) {
    out -= 4;
    put_four_digits(out, static_cast<std::uint32_t>(n % 10000));
    n /= 10000;
  }
  for (; count > 0; --count) {
    *--out = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  return out;
}

// "00" to "99": a division by 100 gives two digits at once.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// Writes every decimal digit of `n` in the columns before `out` and returns
// the first column written. REQUIRES: n > 0.
char* put_all_digits(char* out, std::uint64_t n) {
  for (; n >= 100; n /= 100) {
    out -= 2;
    std::copy_n(&kDigitPairs[2 * (n % 100)], 2, out);
  }
  if (n >= 10) {
    out -= 2;
    std::copy_n(&kDigitPairs[2 * n], 2, out);
  } else {
    *--out = static_cast<char>('0' + n);
  }
  return out;
}

// Stores `n` blanks from `out`. The blanks in front of a field's text are
// few, and a handful of stores costs less than a call to memset; the stores
// may overlap but never leave the `n` columns.
void put_blanks(char* out, std::size_t n) {
  constexpr char kBlanks[] = "        ";
  if (n >= 8) {
    for (std::size_t i = 0; i + 8 < n; i += 8) {
      std::memcpy(out + i, kBlanks, 8);
    }
    std::memcpy(out + n - 8, kBlanks, 8);
  } else if (n >= 4) {
    std::memcpy(out, kBlanks, 4);
    std::memcpy(out + n - 4, kBlanks, 4);
  } else if (n > 0) {
    out[0] = ' ';
    out[n / 2] = ' ';
    out[n - 1] = ' ';
  }
}

// Writes `n` / 10^d, |x| already rounded to d places, into `field` by the
// rules of the Fw.d edit, from the right: d digits, the point, the integer
// digits or the "0" where there is room for it, the sign, blanks; or
// asterisks. REQUIRES: d < field.size().
void place_scaled(std::span<char> field, std::uint64_t n, std::size_t d,
                  bool negative) {
  const bool minus = negative && n != 0;
  char* const first = field.data();
  char* out = put_last_digits(first + field.size(), n, d);
  *--out = '.';
  // Columns left for the integer digits once the sign has its own.
  const std::ptrdiff_t room = (out - first) - (minus ? 1 : 0);
  if (room < 0 ||
      (n != 0 && static_cast<std::size_t>(room) < kPowersOfTen.size() &&
       n >= kPowersOfTen[static_cast<std::size_t>(room)])) {
    fill_asterisks(field);
    return;
  }
  if (n != 0) {
    out = put_all_digits(out, n);
  } else if (room > 0) {
    *--out = '0';
  }
  if (minus) {
    *--out = '-';
  }
  put_blanks(first, static_cast<std::size_t>(out - first));
}

// Edits finite `x` by the general decimal conversion, for the values that
// scale_exactly leaves. Kept out of line: its buffers would otherwise weigh
// on every call of the common path.
// REQUIRES: d < field.size().
[[gnu::noinline]] void edit_fixed_by_conversion(std::span<char> field, double x,
                                                std::size_t d) {
  const std::size_t width = field.size();
  if (certainly_too_wide(x, static_cast<int>(width - d - 1))) {
    fill_asterisks(field);
    return;
  }
  // The values that pass have at most two integer digits more than the field
  // has room for. The conversion rounds the exact binary value to nearest,
  // ties to even.
  const std::string text = fixed_text(x, static_cast<int>(d));
  // Too wide even once a leading "0" is dropped.
  if (text.size() > width + 1) {
    fill_asterisks(field);
    return;
  }
  place_fixed(field, text, std::signbit(x), d);
}

}  // namespace

void edit_fixed_into(std::span<char> field, double x, int decimals) {
  if (edit_special(field, x)) {
    return;
  }
  // Every text has the point and its `decimals` digits.
  const std::size_t d = static_cast<std::size_t>(decimals);
  if (d >= field.size()) {
    fill_asterisks(field);
    return;
  }
  if (const std::optional<std::uint64_t> n = scale_exactly(x, d)) {
    place_scaled(field, *n, d, std::signbit(x));
  } else {
    edit_fixed_by_conversion(field, x, d);
  }
}

void edit_integer_into(std::span<char> field, std::int32_t n) {
  char digits[16];
  const std::to_chars_result converted =
      std::to_chars(digits, digits + sizeof digits, n);
  const std::string_view text(digits,
                              static_cast<std::size_t>(converted.ptr - digits));
  if (text.size() > field.size()) {
    fill_asterisks(field);
  } else {
    put_right(field, text);
  }
}

void edit_character_into(std::span<char> field, std::string_view text) {
  if (field.size() > text.size()) {
    put_right(field, text);
  } else {
    std::copy_n(text.data(), field.size(), field.data());
  }
}

std::string edit_fixed(double x, int width, int decimals) {
  std::string field(static_cast<std::size_t>(width), ' ');
  edit_fixed_into(field, x, decimals);
  return field;
}

std::string edit_integer(std::int32_t n, int width) {
  std::string field(static_cast<std::size_t>(width), ' ');
  edit_integer_into(field, n);
  return field;
}

std::string edit_character(std::string_view text, int width) {
  std::string field(static_cast<std::size_t>(width), ' ');
  edit_character_into(field, text);
  return field;
}

}  // namespace wedge::report
