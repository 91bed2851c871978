#include "report/decimal_text.h"

#include <dragonbox/dragonbox.h>
#include <fast_float/fast_float.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace wedge::report {

namespace {

// "e+05", "e-300": the exponent of scientific notation, at least two digits.
void append_exponent(std::string& text, int e) {
  text += e < 0 ? "e-" : "e+";
  const int magnitude = e < 0 ? -e : e;
  if (magnitude < 10) text += '0';
  char digits[8];
  text.append(digits,
              std::to_chars(digits, digits + sizeof digits, magnitude).ptr);
}

}  // namespace

std::string shortest_text(double x) {
  std::string text = (bits_of(x) >> 63) != 0 ? "-" : "";
  if (x == 0) {
    text += '0';
    return text;
  }
  // The shortest digits that read back to x, nearest to it, as
  // significand x 10^exponent with no trailing zeros in the significand.
  // The compact table of powers gives the same digits as the full one in
  // some 4 ns more, and leaves the page 9 KB smaller.
  const auto shortest = jkj::dragonbox::to_decimal(
      std::fabs(x), jkj::dragonbox::policy::cache::compact);
  char buffer[24];
  const char* const end =
      std::to_chars(buffer, buffer + sizeof buffer, shortest.significand).ptr;
  const std::string_view digits(buffer, static_cast<std::size_t>(end - buffer));
  const int n = static_cast<int>(digits.size());
  const int e = shortest.exponent + n - 1;  // of scientific notation
  std::string scientific(1, digits[0]);
  if (n > 1) {
    scientific += '.';
    scientific.append(digits.substr(1));
  }
  append_exponent(scientific, e);
  std::string fixed;
  if (e >= n - 1) {
    // A whole number is written with all its digits, as printf's "%.0f"
    // writes them, not the shortest ones padded with zeros.
    fixed = fixed_text(x, 0);
  } else if (e >= 0) {
    const auto integer = static_cast<std::size_t>(e + 1);
    fixed.assign(digits.substr(0, integer));
    fixed += '.';
    fixed.append(digits.substr(integer));
  } else {
    fixed = "0.";
    fixed.append(static_cast<std::size_t>(-e - 1), '0');
    fixed.append(digits);
  }
  text += fixed.size() <= scientific.size() ? fixed : scientific;
  return text;
}

std::string fixed_text(double x, int decimals) {
  // The largest double has 309 integer digits; the point and the C
  // library's closing NUL take two more columns.
  std::string text(static_cast<std::size_t>(decimals) + 311, '\0');
  const int length =
      std::snprintf(text.data(), text.size(), "%.*f", decimals, std::fabs(x));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

DecimalRead nearest_double(std::string_view digits, std::int64_t exponent) {
  // digits "e" exponent: the longest digits and exponents fit.
  char text[840];
  std::memcpy(text, digits.data(), digits.size());
  char* end = text + digits.size();
  *end++ = 'e';
  end = std::to_chars(end, text + sizeof text, exponent).ptr;
  double value = 0.0;
  fast_float::from_chars(text, end, value);
  // A value past the largest double once rounded reads as infinity.
  if (std::isinf(value)) return {0.0, true};
  return {value, false};
}

}  // namespace wedge::report
