// Text cut to a number of bytes that should still end on a whole UTF-8
// character. Pure: no I/O.

#pragma once

#include <string_view>

namespace wedge::io {

// Returns `text` without the UTF-8 character that its end cuts short: a
// lead byte followed by fewer continuation bytes than it announces. Every
// other byte, valid UTF-8 or not, stays as it is.
std::string_view without_cut_character(std::string_view text);

}  // namespace wedge::io
