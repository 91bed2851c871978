// Every record the program reads: the two file names, the seven values of a
// problem as typed at the keyboard and as held in an input file, and the
// answer to the overwrite question; their layouts, and the reads that fill
// the program's own records from them.

#pragma once

#include <array>
#include <string_view>

#include "io/record_reader.h"
#include "report/field_layout.h"
#include "solver/wedge_solver.h"

namespace wall::run {

// A file name as read: 24 characters, blanks included.
constexpr int kNameLength = 24;
using NameRecord = std::array<char, kNameLength>;

// The name record: 24 one-character fields in columns 1 to 24.
extern const report::FieldLayout kNameRecord;
// The seven values typed at the keyboard, YC to WSC in columns 1 to 46:
// widths 7, 7, 7, 5, 7, 7, 6; YC, XG and YG with no implied decimals.
extern const report::FieldLayout kKeyboardValues;
// The same seven fields in an input file, YC, XG and YG with 3 implied
// decimals.
extern const report::FieldLayout kFileValues;
// The answer to the overwrite question: one character in column 1.
extern const report::FieldLayout kAnswerRecord;

// Returns the seven destinations of `problem` in field order.
std::array<io::Destination, 7> problem_destinations(solver::PROBLEM& problem);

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

}  // namespace wall::run
