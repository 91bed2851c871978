// What one drawing shows: the problem, its second opinion and the labels of
// its units, as every part of the drawing reads them.

#pragma once

#include <string_view>

#include "check/second_opinion.h"
#include "check/unit_system.h"
#include "solver/wedge_solver.h"

namespace wedge::check {

// What one drawing shows. Borrows everything: the drawing is made before
// any of it goes.
struct Drawing {
  std::string_view file;   // the input file as named, or "--values"
  int number = 0;          // the problem's number in it, from 1; 0: none
  std::string_view title;  // the problem's title record; may be empty
  const solver::PROBLEM& problem;
  const SecondOpinion& opinion;
  const UnitLabels& units;
};

}  // namespace wedge::check
