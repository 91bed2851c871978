#include "io/whole_characters.h"

#include <cstddef>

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

}  // namespace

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
