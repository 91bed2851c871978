// The answers the page asks the core for, as JSON texts: one problem typed
// in the form, and the parts that a file's rows share with it. Everything
// here composes the programs' own code (the field reader, the solver's
// lines on a sink in memory, the second opinion and its table cells, CSV and
// drawing); nothing computes a number of its own.

#pragma once

#include <array>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/second_opinion.h"
#include "check/unit_system.h"

namespace wedge::web {

// The browser's local clock: year, month 1-12, day, hour, minute, second.
using Clock = std::array<int, 6>;

// `clock` as the C library's broken-down time.
std::tm broken_down(const Clock& clock);

// The unit system named "us" or "si"; nothing for any other name.
std::optional<check::UnitSystem> unit_system_named(std::string_view name);

// A number typed in a form field: blanks around it, an optional sign,
// digits with at most one point, an optional exponent (e or E, an optional
// sign, digits). No implied decimals and no comma: those are the rules of
// the keyboard dialogue's and the input file's columns.
struct FormNumber {
  double value = 0.0;
  std::string error;  // why the text is not a number; "" when it is
};
FormNumber read_form_number(std::string_view text);

// The JSON answer for one problem typed in the form: `fields` are the seven
// values YC XG YG GAMMA PHI BETA WSC as typed, in the units of `units`;
// the answer holds the field errors alone when any value does not read,
// else the values in the program's units (exact, and to 6 significant
// digits), the screen lines and the report
// bytes wedge writes for the problem typed at its keyboard (stamped with
// `clock`), the second opinion as wedge-check --values gives it in `units`,
// and its drawing. A YC of 0 gives wedge's default problem, as at its
// keyboard: every part of the answer is then of that problem, in the
// program's units, and the answer says so.
std::string solve_form(const std::vector<std::string>& fields,
                       check::UnitSystem units, std::string_view title,
                       const Clock& clock);

// The figures of a second opinion as wedge-check's table prints them,
// trimmed, as a JSON object: PAH, MAX_PAH, PAH_SHARE (in %), MOT, MAX_MOT
// and ARM, "-" for one that does not exist.
std::string figures_json(const check::SecondOpinion& opinion);

// The names of the set flags as a JSON array of strings.
std::string flag_names_json(const check::SecondOpinion& opinion);

// The names of the seven values and the labels of each system, as the
// page's form and table show them: {"names": [...], "us": {...}, "si":
// {...}}, each system's labels "length", "weight", "pressure", "force" and
// "moment" as in solve_form's answer, and "values", those of the seven
// values in field order.
std::string value_labels_json();

}  // namespace wedge::web
