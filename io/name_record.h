// The file name that a name record holds, as text. Pure: no I/O; the making
// of a path from it is the units' (io/units.h).

#pragma once

#include <string_view>

namespace wedge::io {

// Returns the name in `name_record`, a record read in full (a shorter line
// is blanks to the record's last column): a UTF-8 character that the
// record's end cuts short left out, then leading blanks and trailing blanks
// and NULs. An all-blank record gives "".
std::string_view name_in_record(std::string_view name_record);

}  // namespace wedge::io
