// The CSV file of --csv: RFC 4180, one row per problem under a fixed
// header, every row ended by CR LF. Numbers are written in the shortest text
// that reads back to the same double; a value that does not exist is an
// empty cell.

#pragma once

#include <string>
#include <string_view>

#include "check/second_opinion.h"

namespace wall::check {

// The header row, CR LF included.
std::string csv_header();

// Returns `text` as one CSV field: as it stands, or in double quotes with
// each quote doubled when it holds a comma, a quote, CR or LF.
std::string csv_field(std::string_view text);

// Returns the shortest text that reads back to `x`; "" for NaN.
std::string shortest_text(double x);

// The row of problem `number` of `file`, CR LF included. The values as read
// are written as they are, a NaN as "nan"; a result that does not exist is
// an empty cell.
std::string csv_row(std::string_view file, int number,
                    const solver::PROBLEM& problem,
                    const SecondOpinion& opinion);

}  // namespace wall::check
