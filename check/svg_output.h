// The drawing of --svg for one problem, as a standalone SVG document: on
// the left the wall, the ground and the surcharge to scale, with wedge's
// converged plane and the plane of the largest thrust; on the right the
// horizontal thrust against THETA with both planes marked.

#pragma once

#include <string>
#include <string_view>

#include "check/second_opinion.h"
#include "check/unit_system.h"

namespace wall::check {

// What one drawing shows. Borrows everything: the drawing is made before
// any of it goes.
struct Drawing {
  std::string_view file;   // the input file as named, or "--values"
  int number = 0;          // the problem's number in it, from 1
  std::string_view title;  // the problem's title record; may be empty
  const solver::PROBLEM& problem;
  const SecondOpinion& opinion;
  const UnitLabels& units;
};

// Returns the SVG document for one problem. Whatever does not exist or is
// not finite is left out of the drawing; a problem with nothing to draw
// gives a document that says so.
std::string svg_drawing(const Drawing& drawing);

}  // namespace wall::check
