// The layouts of every record the program reads: the two file names, the
// seven values of a problem as typed at the keyboard and as held in an input
// file, and the answer to the overwrite question; and the destinations that
// put a problem's values in its record.

#pragma once

#include <array>
#include <string_view>

#include "io/field_parsing.h"
#include "report/field_layout.h"
#include "solver/wedge_solver.h"

namespace wedge::run {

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

// The problem solved when the keyboard gives YC equal to zero. GAMMA and
// BETA are single-precision constants, widened.
constexpr solver::PROBLEM kDefaultProblem = {
    16.375, 3.75,
    18.25,  static_cast<double>(0.11f),
    28.0,   static_cast<double>(26.5651f),
    1.5};

// The names of the seven values of a problem, in field order.
inline constexpr std::array<std::string_view, 7> kValueNames = {
    "YC", "XG", "YG", "GAMMA", "PHI", "BETA", "WSC"};

// Returns the seven values of `problem` in field order.
std::array<double, 7> problem_values(const solver::PROBLEM& problem);

// Returns the seven destinations of `problem` in field order.
std::array<io::Destination, 7> problem_destinations(solver::PROBLEM& problem);

}  // namespace wedge::run
