// Fuzzes the field reader against a plain restatement of the field rules:
// the field's blanks are squeezed out, the words and the shape of the number
// are checked on what is left, and the value comes from the C library's
// strtod on the same number rewritten in C syntax. Any disagreement, crash or
// hang is a finding.
//
// Input: byte 0 picks what is read, 0 a single field (byte 1 gives its
// implied decimals), 1 a keyboard value record, 2 a file value record, 3 a
// name record and an answer record; the bytes after that are the field or
// the record.

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <array>
#include <bit>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

#include "io/field_parsing.h"

namespace {

using wedge::io::Destination;
using wedge::io::FieldFault;
using wedge::io::FieldRead;
using wedge::io::RecordParse;
using wedge::report::A;
using wedge::report::F;
using wedge::report::FieldItem;
using wedge::report::FieldLayout;

// The value layouts of the keyboard and of an input file, and the name and
// answer records.
constexpr FieldItem kKeyboardValues[] = {F(3, 7, 0), F(5, 3), F(2, 7, 4),
                                         F(6, 3)};
constexpr FieldItem kFileValues[] = {F(3, 7, 3), F(5, 3), F(2, 7, 4), F(6, 3)};
constexpr FieldItem kNameRecord[] = {A(24, 1)};
constexpr FieldItem kAnswerRecord[] = {A(1)};

struct Expected {
  bool error = false;
  double value = 0.0;
};

[[noreturn]] void mismatch(std::string_view field, int decimals,
                           const char* what) {
  fprintf(stderr, "field \"%.*s\" (%zu bytes), d = %d: %s\n",
          static_cast<int>(field.size()), field.data(), field.size(), decimals,
          what);
  abort();
}

bool all_digits(std::string_view s) {
  for (const char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

Expected reference_value(std::string_view field, int decimals) {
  std::size_t i = 0;
  while (i < field.size() &&
         std::string_view(" \t\n\v\f\r", 6).find(field[i]) !=
             std::string_view::npos) {
    ++i;
  }
  std::string s;  // the rest, blanks squeezed out, letters in upper case
  for (; i < field.size(); ++i) {
    const char c = field[i];
    if (c == ' ') continue;
    s += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  }

  std::string sign;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    sign = s.substr(0, 1);
    s.erase(0, 1);
  }
  if (s == "INF" || s == "INFINITY") {
    const double inf = std::numeric_limits<double>::infinity();
    return {false, sign == "-" ? -inf : inf};
  }
  if (s == "NAN") return {false, std::numeric_limits<double>::quiet_NaN()};

  const std::size_t split = s.find_first_not_of("0123456789.");
  const std::string mantissa = s.substr(0, split);
  const std::string tail = split == std::string::npos ? "" : s.substr(split);
  std::size_t points = 0;
  std::size_t digits = 0;
  for (const char c : mantissa) (c == '.' ? points : digits) += 1;
  if (points > 1) return {true, 0.0};

  std::string exponent;  // in C syntax: "e", a sign, digits
  if (!tail.empty()) {
    std::size_t k = 0;
    if (tail[0] == 'E' || tail[0] == 'D' || tail[0] == 'Q') k = 1;
    std::string exponent_sign = "+";
    if (k < tail.size() && (tail[k] == '+' || tail[k] == '-')) {
      exponent_sign = tail.substr(k, 1);
      ++k;
    } else if (k == 0) {
      return {true, 0.0};
    }
    if (!all_digits(tail.substr(k))) return {true, 0.0};
    if (k < tail.size()) exponent = "e" + exponent_sign + tail.substr(k);
  }
  if (digits == 0) return {false, 0.0};

  std::string c_text = sign;
  if (points == 1) {
    c_text += mantissa;
  } else {
    const std::string padded = std::string(decimals, '0') + mantissa;
    const std::size_t cut = padded.size() - static_cast<std::size_t>(decimals);
    c_text += padded.substr(0, cut) + "." + padded.substr(cut);
  }
  c_text += exponent;
  char* end = nullptr;
  const double value = strtod(c_text.c_str(), &end);
  if (end != c_text.c_str() + c_text.size()) {
    mismatch(field, decimals, "the reference could not read its own text");
  }
  if (isinf(value)) return {true, 0.0};  // too large
  return {false, value};
}

void check_field(std::string_view field, int decimals, const FieldRead& got) {
  const Expected want = reference_value(field, decimals);
  if (want.error != (got.fault != FieldFault::None)) {
    mismatch(field, decimals, "error");
  }
  if (want.error) {
    if (got.at >= field.size()) {
      mismatch(field, decimals, "fault outside the field");
    }
    return;
  }
  if (isnan(want.value) != isnan(got.value)) mismatch(field, decimals, "NaN");
  if (!isnan(want.value) && std::bit_cast<uint64_t>(want.value) !=
                                std::bit_cast<uint64_t>(got.value)) {
    mismatch(field, decimals, "value");
  }
}

// A value no field can give: a signalling NaN with a payload.
const double kUntouched = std::bit_cast<double>(uint64_t{0x7ff4000000000123});

void check_values(std::string_view record, FieldLayout layout) {
  std::array<double, 7> values;
  values.fill(kUntouched);
  std::array<Destination, 7> to;
  for (std::size_t i = 0; i < to.size(); ++i) to[i].real = &values[i];
  const RecordParse result = wedge::io::parse_fields(record, layout, to);

  // Cut the fields again: w columns, blanks past the record's end, the
  // field ending before a comma that is then passed over.
  std::size_t column = 0;
  std::size_t index = 0;
  bool failed = false;
  for (const FieldItem& f : layout) {
    for (int r = 0; r < f.repeat; ++r, ++index) {
      std::string cut;
      std::size_t used = 0;
      while (used < static_cast<std::size_t>(f.width)) {
        const std::size_t at = column + used;
        const char c = at < record.size() ? record[at] : ' ';
        ++used;
        if (c == ',') break;
        cut += c;
      }
      column += used;
      const uint64_t bits = std::bit_cast<uint64_t>(values[index]);
      if (failed) {
        if (bits != std::bit_cast<uint64_t>(kUntouched)) {
          mismatch(cut, f.decimals, "a field after the bad one was written");
        }
        continue;
      }
      const Expected want = reference_value(cut, f.decimals);
      if (want.error) {
        failed = true;
        if (bits != std::bit_cast<uint64_t>(kUntouched)) {
          mismatch(cut, f.decimals, "the bad field was written");
        }
        continue;
      }
      check_field(cut, f.decimals, {values[index], FieldFault::None, 0});
    }
  }
  if ((result.fault != FieldFault::None) != failed) {
    mismatch(record, -1, "record result");
  }
}

void check_characters(std::string_view record, FieldLayout layout,
                      std::size_t count) {
  std::string got(count, '\x7f');
  std::array<Destination, 24> to;
  for (std::size_t i = 0; i < count; ++i) to[i].character = &got[i];
  const RecordParse result = wedge::io::parse_fields(
      record, layout, std::span<const Destination>(to.data(), count));
  if (result.fault != FieldFault::None) {
    mismatch(record, -1, "character record result");
  }
  for (std::size_t i = 0; i < count; ++i) {
    const char want = i < record.size() ? record[i] : ' ';
    if (got[i] != want) mismatch(record, -1, "character");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string_view rest = input.substr(1);
  switch (data[0] % 4) {
    case 0: {
      if (rest.empty()) return 0;
      const int decimals = static_cast<unsigned char>(rest[0]) % 8;
      const std::string_view field = rest.substr(1);
      check_field(field, decimals, wedge::io::convert_fixed(field, decimals));
      break;
    }
    case 1:
      check_values(rest, kKeyboardValues);
      break;
    case 2:
      check_values(rest, kFileValues);
      break;
    case 3:
      check_characters(rest, kNameRecord, 24);
      check_characters(rest, kAnswerRecord, 1);
      break;
  }
  return 0;
}
