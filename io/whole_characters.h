// Whole UTF-8 characters: the one decoder of the program's text, the
// columns a terminal gives it, and text cut to a number of bytes that
// should still end on a whole character. Pure: no I/O.

#pragma once

#include <cstddef>
#include <string_view>

namespace wedge::io {

// The byte-order mark, which an editor may write at the head of a file.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// One character of UTF-8 text: its code point and its bytes, or, where the
// bytes form no character, U+FFFD standing for the longest start of a
// well-formed character there (at least one byte), as a terminal shows
// one replacement character for it.
struct Utf8Character {
  char32_t code = kReplacementCharacter;
  std::size_t length = 1;
  bool valid = false;
};

// Decodes the character of `text` that begins at byte `at`. Overlong
// forms, surrogates and code points above U+10FFFF are not well formed.
// REQUIRES: at < text.size().
Utf8Character decode_character(std::string_view text, std::size_t at);

// The columns a terminal gives `code`: none for a combining mark or a
// format character (the byte-order mark among them), two for a wide or
// fullwidth East Asian character (emoji among them), else one.
std::size_t columns_of(char32_t code);

// The columns that the UTF-8 `text` takes on a terminal, each malformed
// sequence taking one as its replacement character.
std::size_t width_in_columns(std::string_view text);

// Returns `text` without the UTF-8 character that its end cuts short: a
// lead byte followed by fewer continuation bytes than it announces. Every
// other byte, valid UTF-8 or not, stays as it is.
std::string_view without_cut_character(std::string_view text);

}  // namespace wedge::io
