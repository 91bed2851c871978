// What wedge-check writes for a wall of a wall file: its flags, its row of
// the table and its CSV row; and the wall figures that the CSV rows of
// fixed-column problems carry at their end.
//
// Of the second opinion's flags, a wall has only those that do not compare
// with wedge's own answer, which a wall file has not: unstable-slope (some
// ground segment, rising or falling, is steeper than friction_angle) and
// no-check (the wall's values lie outside the domain of a thrust, for the
// reason solver::no_check_reason gives).

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "check/csv_output.h"
#include "check/second_opinion.h"
#include "check/unit_system.h"
#include "solver/general_wall.h"

namespace wedge::check {

// The flags of `wall`, whose figures are `analysis`: unstable_slope and
// no_check only.
Flags wall_flags(const solver::Wall& wall,
                 const solver::WallAnalysis& analysis);

// The CSV header of a wall file, CR LF included: file, wall, the figures
// of WallAnalysis by their names, closed_form, flags, no_check and title.
std::string wall_csv_header();

// The CSV row of wall `number` (from 1) of `file`, CR LF included: the
// figures in the shortest text that reads back to the same double (empty
// where NaN), the closed form's name (empty where none), the flags joined
// by ';', the no-check reason and the title (csv_text_field).
std::string wall_csv_row(std::string_view file, int number,
                         std::string_view title,
                         const solver::WallAnalysis& analysis,
                         const Flags& flags);

// The names of the wall figures that a fixed-column CSV row adds at its
// end, each after a comma: those of WallAnalysis that the row does not
// carry already (it has MAX_PAH, ARM and MAX_MOT), and closed_form.
std::string_view fixed_column_wall_names();

// Appends to `row` the cells of fixed_column_wall_names, each after a comma.
// `numbers` holds the texts of the row's numbers so far.
void append_fixed_column_wall_cells(std::string& row,
                                    const solver::WallAnalysis& analysis,
                                    RowNumbers& numbers);

// The table of a wall file: a heading with a line of the file's units under
// it, then one row per wall.
class WallTable {
 public:
  // `file_width` is the width of the file column in columns; `titles` adds
  // the title column.
  WallTable(std::size_t file_width, const UnitLabels& units, bool titles);

  // The heading line and the units line, with their line ends.
  std::string heading() const;

  // The row of wall `number` of `file`, with its line end: MAX_P, MAX_PAH,
  // MAX_PAV, PLANE, PLANE_X, PLANE_Y, ARM, MAX_MOT, WATER_PAH, WATER_ARM,
  // TOTAL_PAH, TOTAL_MOT, CLOSED_PAH, the closed form's name, and the flags
  // with the no-check reason in parentheses. A figure that does not exist
  // shows as "-".
  std::string row(std::string_view file, int number, std::string_view title,
                  const solver::WallAnalysis& analysis,
                  const Flags& flags) const;

 private:
  std::size_t file_width_;
  const UnitLabels& units_;
  bool titles_;
};

}  // namespace wedge::check
