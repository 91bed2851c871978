// The table wedge-check prints on standard output: a heading, one aligned
// row per problem, and a summary line. Every row has the same columns
// whatever the problems, so rows are printed as they come.

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "check/second_opinion.h"

namespace wall::check {

// Column widths: the file column is as wide as the longest file name.
class Table {
 public:
  explicit Table(std::size_t file_width);

  // The heading line, with its line end.
  std::string heading() const;

  // The row of problem `number` of `file`, with its line end: PAH, the
  // largest PAH, PAH as a share of it in %, MOT, the largest MOT (four
  // decimals, rounded as wedge's report rounds them), and the flags. A value
  // that does not exist shows as "-".
  std::string row(std::string_view file, int number,
                  const SecondOpinion& opinion) const;

 private:
  std::size_t file_width_;
};

// The summary line: "3 problems, 1 flagged", and ", 1 not read" when some
// value records could not be read.
std::string summary_line(int problems, int flagged, int not_read);

}  // namespace wall::check
