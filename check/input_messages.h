// What wedge-check says about an input it could not read whole: the texts
// after "wedge-check: ", for the program's standard error and the page alike.

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "io/field_parsing.h"

namespace wedge::check {

// "NAME:LINE: column N: reason" for a value record that is not seven
// numbers.
std::string bad_record_message(std::string_view name, std::uint64_t line,
                               const io::RecordParse& fault);

// "NAME: no problem found", with why when the file's lines end in CR alone.
std::string no_problem_message(std::string_view name, bool lone_cr);

// "NAME:LINE: column N: a NUL byte, ...; read no further".
std::string not_text_message(std::string_view name, std::uint64_t line,
                             std::uint64_t column);

}  // namespace wedge::check
