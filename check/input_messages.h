// What wedge-check says about an input it could not read whole: the texts
// after kMessagePrefix, for the program's standard error and the page alike.

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "io/field_parsing.h"

namespace wedge::check {

// What begins every message of wedge-check, on its standard error and the
// page alike.
inline constexpr std::string_view kMessagePrefix = "wedge-check: ";

// The name that stands for --values, the option of one problem given on
// the command line, in the file column and the CSV; the option's own name.
inline constexpr std::string_view kValuesName = "--values";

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
