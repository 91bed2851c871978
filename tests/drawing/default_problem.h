// The problem that wedge solves when its first value typed is zero, shared
// by the tests of the drawing.

#pragma once

#include "solver/wedge_solver.h"

namespace wedge::check {

// Returns the default problem, with its two single-precision constants.
inline solver::PROBLEM default_problem() {
  return {16.375, 3.75,
          18.25,  static_cast<double>(0.11f),
          28.0,   static_cast<double>(26.5651f),
          1.5};
}

}  // namespace wedge::check
