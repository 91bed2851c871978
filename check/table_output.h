// The table wedge-check prints on standard output: a heading with a line
// of units under it, one aligned row per problem, and a summary line. Every
// row has the same columns whatever the problems, so rows are printed as
// they come, and no two cells ever run together: each number stands in its
// column with at least one blank before it, in an exponent form where its
// fixed form would not fit.

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "check/second_opinion.h"
#include "check/unit_system.h"
#include "io/whole_characters.h"

namespace wedge::check {

// The width of the title column of --titles, in columns: a longer title
// shows its first characters and "...".
inline constexpr std::size_t kTitleColumn = 24;

class Table {
 public:
  // `file_width` is the width of the file column in columns, at least that
  // of the longest file name; `titles` adds the title column.
  Table(std::size_t file_width, const UnitLabels& units, bool titles);

  // The heading line and the units line, with their line ends.
  std::string heading() const;

  // The row of problem `number` of `file`, with its line end: the title
  // (with `titles`), PAH, the largest PAH, PAH as a share of it in %, MOT,
  // the largest MOT (four decimals, rounded as wedge's report rounds them),
  // and the flags, no-check with its reason and blank-value with the names
  // of the values read from blank fields. A value that does not exist shows
  // as "-".
  std::string row(std::string_view file, int number, std::string_view title,
                  const SecondOpinion& opinion) const;

 private:
  std::size_t file_width_;
  const UnitLabels& units_;
  bool titles_;
};

// What a run checked, and of which kinds of file it began.
struct Checked {
  int problems = 0;
  int walls = 0;
  bool fixed_column_files = false;  // or --values
  bool wall_files = false;
};

// What a run checked: "3 problems", "2 walls", or "3 problems and 2 walls"
// where it read both kinds of file. A run that checked nothing names the
// kinds of file it began: "0 walls" where they were wall files only, "0
// problems and 0 walls" where both, else "0 problems".
std::string checked_count(const Checked& checked);

// The summary line: checked_count, ", 1 flagged", then ", 1 not read" when
// some value records could not be read and ", 1 input failed" when some
// input files could not be opened or read to their end or held no problem.
std::string summary_line(const Checked& checked, int flagged, int not_read,
                         int failed_inputs);

// The title cell of --titles: two blanks, then `title` (printable) in
// kTitleColumn columns, cut to its first characters and "..." where longer.
std::string title_cell(std::string_view title);

// The columns that the UTF-8 `text` takes on a terminal: the width rule of
// every output, the table's as the drawing's.
using io::width_in_columns;

// `text` with every control byte (below 32, and 127) shown as '?', so that
// a name or a title cannot break a line of the table or drive a terminal,
// and without byte-order marks (U+FEFF).
std::string printable(std::string_view text);

// `x` right-justified in `width` columns with `decimals` places, with at
// least one blank in front: "-" where it does not exist, "inf" or "-inf"
// for an infinity, and the exponent form -d.dde+NNN, with as many digits as
// fit, where the fixed form would not.
// REQUIRES: width >= 10.
std::string number_cell(double x, int width, int decimals);

// The figures of a problem's row as its cells print them, without the
// blanks in front: PAH, MAX_PAH, PAH as a share of it in %, MOT and MAX_MOT;
// and ARM, which is no column of the table, as MOT prints.
struct RowFigures {
  std::string PAH, MAX_PAH, PAH_SHARE, MOT, MAX_MOT, ARM;
};
RowFigures row_figures(const SecondOpinion& opinion);

}  // namespace wedge::check
