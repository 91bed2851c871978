#include "report/field_editing.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>

namespace wall::report {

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
  const int biased_exponent =
      static_cast<int>(std::bit_cast<std::uint64_t>(std::fabs(x)) >> 52);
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

}  // namespace

void edit_fixed_into(std::span<char> field, double x, int decimals) {
  if (edit_special(field, x)) {
    return;
  }
  // Every text has the point and its `decimals` digits.
  const std::size_t width = field.size();
  const std::size_t d = static_cast<std::size_t>(decimals);
  if (d >= width || certainly_too_wide(x, static_cast<int>(width - d - 1))) {
    fill_asterisks(field);
    return;
  }
  // The values that pass have at most two integer digits more than the field
  // has room for, so their digit strings take at most width + 2 characters. The
  // conversion rounds the exact binary value to nearest, ties to even.
  std::array<char, 128> small;
  std::string large;
  std::span<char> digits = small;
  if (width + 2 > small.size()) {
    large.resize(width + 2);
    digits = large;
  }
  const std::to_chars_result converted =
      std::to_chars(digits.data(), digits.data() + digits.size(), std::fabs(x),
                    std::chars_format::fixed, decimals);
  const std::string_view text(
      digits.data(), static_cast<std::size_t>(converted.ptr - digits.data()));
  // Too wide even once a leading "0" is dropped.
  if (converted.ec != std::errc() || text.size() > width + 1) {
    fill_asterisks(field);
    return;
  }
  place_fixed(field, text, std::signbit(x), d);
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

}  // namespace wall::report
