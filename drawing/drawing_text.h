// Text as the drawing sets it: made safe for any document from whatever
// bytes it came from, and measured in columns of a monospaced face, so that
// its box follows from its size and its length alone.

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace wedge::check {

// The face every text is set in, and the advance of one column of it in em
// (DejaVu Sans Mono: 1233 / 2048, rounded up).
inline constexpr std::string_view kFontFamily = "DejaVu Sans Mono, monospace";
inline constexpr double kColumnWidth = 0.61;

// Returns `bytes` as UTF-8 that XML 1.0 accepts, not yet escaped: bytes
// that form no character (the longest well-formed start there, at least
// one byte), a control character and a character XML forbids each become
// U+FFFD; a tab or a line end becomes a blank.
std::string clean_text(std::string_view bytes);

// Whether an escape writes a double quote as &quot;, as a text that may
// stand in an attribute needs.
enum class Quotes { Kept, Escaped };

// Returns `clean` with &, < and > (and " where `quotes` says so) written as
// XML's references.
std::string xml_escaped(std::string_view clean, Quotes quotes);

// Returns the columns `clean` takes in a monospaced face, as a terminal
// gives them (io::width_in_columns): two for a wide East Asian character or
// an emoji, none for a combining mark or a format character, else one.
std::size_t columns(std::string_view clean);

// Returns `clean` cut to at most `count` columns: whole when it fits, else
// its first characters followed by "...". REQUIRES: count >= 3.
std::string shorten(std::string_view clean, std::size_t count);

// Returns `clean` cut to at most `count` columns keeping its end: "..."
// followed by its last characters. REQUIRES: count >= 3.
std::string shorten_front(std::string_view clean, std::size_t count);

}  // namespace wedge::check
