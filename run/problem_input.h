// The reads that fill the program's own records from its units, by the
// layouts of run/input_layouts.h.

#pragma once

#include <string_view>

#include "io/record_reader.h"
#include "run/input_layouts.h"

namespace wedge::run {

// Reads a name record from `unit`. End of input ends the run (error 24).
NameRecord read_name(int unit);

// Reads the seven values of one problem from `unit` by `layout` into
// `problem`. Returns EndOfFile only with `branch` With, leaving `problem`
// as it was.
io::ReadResult read_problem(int unit, report::FieldLayout layout,
                            io::EndOfFileBranch branch,
                            solver::PROBLEM& problem);

// Reads the answer to the overwrite question from its own unit (-4): the
// first character of the record, a blank for an empty one.
char read_answer();

// The name as text, blanks included.
std::string_view as_text(const NameRecord& name);

}  // namespace wedge::run
