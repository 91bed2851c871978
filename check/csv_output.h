// The CSV file of --csv: RFC 4180, one header row, then one row per problem,
// every row ended by CR LF. A numeric cell holds a number in the shortest
// text that reads back to the same double, an infinity as inf or -inf and
// a NaN read from an input as nan, as CSV readers take them back; a figure
// that does not exist is an empty cell.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "check/second_opinion.h"

namespace wedge::check {

// The header row, CR LF included.
std::string csv_header();

// Returns `text` as one CSV field: as it stands, or in double quotes with
// each quote doubled when it holds a comma, a quote, CR or LF.
std::string csv_field(std::string_view text);

// Returns `text` as one CSV field (csv_field) that a spreadsheet shows as
// the text it is: where it begins with '=', '+', '-', '@', a tab or a CR,
// which would make a spreadsheet take it for a formula, a single quote
// goes before it.
std::string csv_text_field(std::string_view text);

// Returns the text of any `x`: for a finite one the shortest that reads
// back to it (report::shortest_text), "inf" and "-inf" for the infinities,
// "nan" for any NaN whatever its sign.
std::string number_text(double x);

// The texts of the numbers of one row, each worked out once: a row may
// carry a number twice (TOTAL_PAH is MAX_PAH where no water presses).
class RowNumbers {
 public:
  // Appends to `row`, the same row at each call, a comma, then `x` as
  // number_text writes it, or nothing more where `x` is NaN (a figure
  // that does not exist).
  void append_figure(std::string& row, double x);
  // The same, taking the text of a number that append_figure wrote.
  void append_again(std::string& row, double x);

 private:
  // A number written already, and where its text stands in the row.
  struct Known {
    std::uint64_t bits;
    std::size_t at;
    std::size_t length;
  };
  static constexpr std::size_t kKept = 16;
  std::array<Known, kKept> known_;
  std::size_t count_ = 0;
};

// The row of problem `number` of `file`, CR LF included: the values as
// read (every one a number, inf, -inf or nan), wedge's trial and results
// and the largest thrust's (empty where NaN: they do not exist), the flags,
// the reason of no-check, the names of the values read from blank fields
// (joined by ';'), the problem's title (csv_text_field), and then the
// figures of the problem as a wall (fixed_column_wall_names).
std::string csv_row(std::string_view file, int number, std::string_view title,
                    const solver::PROBLEM& problem,
                    const SecondOpinion& opinion);

}  // namespace wedge::check
