#include "io/whole_characters.h"

#include <algorithm>
#include <iterator>

#include "io/character_widths.h"

namespace wedge::io {

namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The bytes of the character that `lead` begins, or 0 for a byte that
// begins none.
std::size_t character_length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The range of the byte after `lead`, which shuts out overlong forms,
// surrogates and code points above U+10FFFF.
struct ByteRange {
  unsigned char low, high;
};
ByteRange second_byte_range(unsigned char lead) {
  switch (lead) {
    case 0xE0:
      return {0xA0, 0xBF};
    case 0xED:
      return {0x80, 0x9F};
    case 0xF0:
      return {0x90, 0xBF};
    case 0xF4:
      return {0x80, 0x8F};
    default:
      return {0x80, 0xBF};
  }
}

template <std::size_t N>
bool in(const CodeRange (&ranges)[N], char32_t code) {
  const CodeRange* after = std::upper_bound(
      std::begin(ranges), std::end(ranges), code,
      [](char32_t c, const CodeRange& r) { return c < r.first; });
  return after != std::begin(ranges) && code <= (after - 1)->last;
}

}  // namespace

Utf8Character decode_character(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return {lead, 1, true};
  const std::size_t length = character_length(lead);
  if (length == 0) return {};
  const ByteRange second = second_byte_range(lead);
  char32_t code = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if (at + k >= text.size()) return {kReplacementCharacter, k, false};
    const auto b = static_cast<unsigned char>(text[at + k]);
    const bool fits =
        k == 1 ? b >= second.low && b <= second.high : is_continuation(b);
    if (!fits) return {kReplacementCharacter, k, false};
    code = code << 6 | (b & 0x3F);
  }
  return {code, length, true};
}

std::size_t columns_of(char32_t code) {
  // Below both tables (ASCII, Latin-1, the digits of every number) there is
  // nothing to look up.
  if (code < std::min(kNoColumn[0].first, kTwoColumns[0].first)) return 1;
  if (in(kNoColumn, code)) return 0;
  return in(kTwoColumns, code) ? 2 : 1;
}

std::size_t width_in_columns(std::string_view text) {
  std::size_t columns = 0;
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Character c = decode_character(text, at);
    columns += columns_of(c.code);
    at += c.length;
  }
  return columns;
}

std::string_view without_cut_character(std::string_view text) {
  // A character is at most 4 bytes: its lead is among the last 4.
  std::size_t lead = text.size();
  while (lead > 0 && text.size() - lead < 4 &&
         is_continuation(static_cast<unsigned char>(text[lead - 1]))) {
    --lead;
  }
  if (lead == 0) return text;
  --lead;
  const std::size_t length =
      character_length(static_cast<unsigned char>(text[lead]));
  if (length > text.size() - lead) return text.substr(0, lead);
  return text;
}

}  // namespace wedge::io
