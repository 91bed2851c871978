#include "io/field_parsing.h"

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <limits>

#include "report/decimal_text.h"

namespace wedge::io {

namespace {

using Kind = report::FieldItem::Kind;

// Significant digits handed to the conversion. A double, or the midpoint
// between two neighbouring doubles, has at most 767 significant decimal
// digits, so digits beyond these decide the rounding only by whether any of
// them is nonzero; that is kept as one trailing 1.
constexpr std::size_t kKeptDigits = 800;

// Integers of up to 15 decimal digits, and the powers of ten up to 10^22,
// are exact doubles.
constexpr std::int64_t kExactDigits = 15;
constexpr double kExactPowers[] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Exponents written in a field saturate here. Every field is far shorter
// than this, so a saturated exponent still lies far outside the range of a
// double once the digit counts are added, and the int64 sums cannot wrap.
constexpr std::int64_t kExponentCap = std::int64_t{1} << 50;

// Powers of ten of the leading digit outside these bounds need no
// conversion: from 10^309 on every value overflows, and below 10^-324 every
// value is under half the smallest subnormal and rounds to zero.
constexpr std::int64_t kLargestMagnitude = 308;
constexpr std::int64_t kSmallestMagnitude = -324;

bool is_leading_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_exponent_letter(char c) {
  return c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q';
}

FieldRead fault(FieldFault kind, std::size_t at) { return {0.0, kind, at}; }

FieldRead signed_value(double magnitude, bool negative) {
  return {negative ? -magnitude : magnitude, FieldFault::None, 0};
}

// The rest of a field from `start`, which holds I or N after the sign:
// INF, INFINITY or NAN in any case, blanks anywhere, nothing else.
FieldRead convert_word(std::string_view field, std::size_t start,
                       bool negative) {
  char word[9];
  std::size_t length = 0;
  for (std::size_t i = start; i < field.size(); ++i) {
    char c = field[i];
    if (c == ' ') continue;
    if (length == sizeof word) return fault(FieldFault::NotAWord, start);
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    word[length++] = c;
  }
  const std::string_view text(word, length);
  if (text == "INF" || text == "INFINITY") {
    return signed_value(std::numeric_limits<double>::infinity(), negative);
  }
  if (text == "NAN")
    return signed_value(std::numeric_limits<double>::quiet_NaN(), false);
  return fault(FieldFault::NotAWord, start);
}

// The digits of a mantissa, and the counts that place its decimal point.
// All counts are bounded by the field's length.
struct Mantissa {
  // The significant digits (leading zeros dropped) kept up to kKeptDigits,
  // with room for a trailing 1.
  char text[kKeptDigits + 1];
  std::size_t kept = 0;
  std::int64_t significant = 0;  // significant digits, kept or not
  std::uint64_t leading = 0;     // the first kExactDigits of them
  std::int64_t after_point = 0;  // digits after the point, zeros included
  bool any_digit = false;
  bool point = false;
  bool dropped_nonzero = false;

  void add_digit(char c) {
    any_digit = true;
    if (point) ++after_point;
    if (significant == 0 && c == '0') return;
    if (significant++ < kExactDigits) leading = leading * 10 + (c - '0');
    if (kept < kKeptDigits) {
      text[kept++] = c;
    } else if (c != '0') {
      dropped_nonzero = true;
    }
  }
};

// Reads digits, points and blanks from `i` into `m` and moves `i` to the
// first other byte. Returns the offset of a second point, or npos.
std::size_t scan_mantissa(std::string_view field, std::size_t& i, Mantissa& m) {
  for (; i < field.size(); ++i) {
    const char c = field[i];
    if (is_digit(c)) {
      m.add_digit(c);
    } else if (c == '.') {
      if (m.point) return i;
      m.point = true;
    } else if (c != ' ') {
      break;
    }
  }
  return std::string_view::npos;
}

// What follows a mantissa: nothing, or an exponent letter with an optional
// sign, or a sign alone, then digits, blanks skipped anywhere.
struct Exponent {
  std::int64_t value = 0;  // signed, saturated
  FieldFault fault = FieldFault::None;
  std::size_t at = 0;
};

Exponent scan_exponent(std::string_view field, std::size_t i) {
  Exponent e;
  if (i == field.size()) return e;
  if (is_exponent_letter(field[i])) {
    ++i;
    while (i < field.size() && field[i] == ' ') ++i;
  }
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
    negative = field[i] == '-';
    ++i;
  } else if (i < field.size() && !is_digit(field[i])) {
    return {0, FieldFault::UnexpectedCharacter, i};
  }
  std::int64_t magnitude = 0;
  for (; i < field.size(); ++i) {
    const char c = field[i];
    if (is_digit(c)) {
      if (magnitude < kExponentCap) magnitude = magnitude * 10 + (c - '0');
    } else if (c != ' ') {
      return {0, FieldFault::UnexpectedCharacter, i};
    }
  }
  e.value = negative ? -magnitude : magnitude;
  return e;
}

// The double nearest m x 10^(exponent - scale), where `scale` counts the
// digits after the written or implied point. `start` is where the number
// begins, for a value too large.
FieldRead nearest_double(Mantissa& m, std::int64_t exponent, std::int64_t scale,
                         bool negative, std::size_t start) {
  if (m.significant <= kExactDigits) {
    // The digits and the power of ten are both exact doubles, so the one
    // operation rounds the decimal value correctly.
    const std::int64_t power = exponent - scale;
    const auto digits = static_cast<double>(m.leading);
    if (power >= 0 && power < std::ssize(kExactPowers)) {
      return signed_value(digits * kExactPowers[power], negative);
    }
    if (power < 0 && -power < std::ssize(kExactPowers)) {
      return signed_value(digits / kExactPowers[-power], negative);
    }
  }

  std::size_t kept = m.kept;
  if (m.dropped_nonzero) m.text[kept++] = '1';
  while (m.text[kept - 1] == '0') --kept;

  // value = text x 10^power: every significant digit not in `text` lifts the
  // power by one, every digit after the point (or implied) lowers it.
  const std::int64_t power =
      exponent + (m.significant - static_cast<std::int64_t>(kept)) - scale;
  const std::int64_t magnitude = power + static_cast<std::int64_t>(kept) - 1;
  if (magnitude > kLargestMagnitude) return fault(FieldFault::TooLarge, start);
  if (magnitude < kSmallestMagnitude) return signed_value(0.0, negative);

  const report::DecimalRead read =
      report::nearest_double(std::string_view(m.text, kept), power);
  if (read.too_large) return fault(FieldFault::TooLarge, start);
  return signed_value(read.value, negative);
}

}  // namespace

FieldRead convert_fixed(std::string_view field, int decimals) {
  std::size_t i = 0;
  while (i < field.size() && is_leading_space(field[i])) ++i;
  const std::size_t start = i;

  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
    negative = field[i] == '-';
    ++i;
  }
  while (i < field.size() && field[i] == ' ') ++i;
  if (i < field.size() && (field[i] == 'I' || field[i] == 'i' ||
                           field[i] == 'N' || field[i] == 'n')) {
    return convert_word(field, i, negative);
  }

  Mantissa m;
  if (const std::size_t second = scan_mantissa(field, i, m);
      second != std::string_view::npos) {
    return fault(FieldFault::SecondPoint, second);
  }
  const Exponent exponent = scan_exponent(field, i);
  if (exponent.fault != FieldFault::None) {
    return fault(exponent.fault, exponent.at);
  }
  if (!m.any_digit) return {0.0, FieldFault::None, 0, true};
  if (m.significant == 0) return signed_value(0.0, negative);
  const std::int64_t scale = m.point ? m.after_point : decimals;
  return nearest_double(m, exponent.value, scale, negative, start);
}

RecordParse parse_fields(std::string_view record, FieldLayout layout,
                         std::span<const Destination> destinations) {
  std::size_t column = 0;
  std::size_t next = 0;
  std::uint64_t blank = 0;
  for (const report::FieldItem& item : layout) {
    const auto width = static_cast<std::size_t>(item.width);
    for (int r = 0; r < item.repeat; ++r) {
      const Destination& to = destinations[next++];
      // Columns past the end of the record are blanks: the cut text stops
      // there, which converts as blanks would.
      std::string_view text;
      if (column < record.size()) text = record.substr(column, width);
      if (item.kind == Kind::Character) {
        *to.character = text.size() == width ? text.back() : ' ';
        column += width;
        continue;
      }
      const std::size_t first = column;
      const std::size_t comma = text.find(',');
      if (comma == std::string_view::npos) {
        column += width;
      } else {
        text = text.substr(0, comma);
        column += comma + 1;
      }
      const FieldRead read = convert_fixed(text, item.decimals);
      if (read.fault != FieldFault::None) {
        const std::size_t at = first + read.at;
        return {read.fault, at + 1, at < record.size() ? record[at] : ' ',
                blank};
      }
      *to.real = read.value;
      if (read.blank) blank |= std::uint64_t{1} << (next - 1);
    }
  }
  return {FieldFault::None, 0, ' ', blank};
}

std::size_t columns_read(FieldLayout layout) {
  std::size_t columns = 0;
  for (const report::FieldItem& item : layout) {
    columns += static_cast<std::size_t>(item.repeat) *
               static_cast<std::size_t>(item.width);
  }
  return columns;
}

std::string describe_fault(const RecordParse& parse) {
  switch (parse.fault) {
    case FieldFault::SecondPoint:
      return "a second decimal point";
    case FieldFault::NotAWord:
      return "letters that are not INF, INFINITY or NAN";
    case FieldFault::TooLarge:
      return "a value beyond 1.7976931348623157e+308, the largest the program "
             "holds";
    case FieldFault::UnexpectedCharacter:
    case FieldFault::None:
      break;
  }
  const auto byte = static_cast<unsigned char>(parse.byte);
  char text[48];
  if (byte > ' ' && byte < 0x7f) {
    std::snprintf(text, sizeof text, "unexpected character '%c'", byte);
  } else {
    std::snprintf(text, sizeof text, "unexpected byte 0x%02X", byte);
  }
  return text;
}

}  // namespace wedge::io
