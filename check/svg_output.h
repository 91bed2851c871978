// The drawing of --svg for one problem, as a standalone SVG document: on
// the left the wall, the ground and the surcharge to scale, with wedge's
// converged plane and the plane of the largest thrust; on the right the
// horizontal thrust against THETA with both planes marked.

#pragma once

#include <string>

#include "check/second_opinion.h"

namespace wall::check {

// Returns the SVG document for `problem` and its `opinion`. Whatever does
// not exist or is not finite is left out of the drawing; a problem with
// nothing to draw gives a document that says so.
std::string svg_drawing(const solver::PROBLEM& problem,
                        const SecondOpinion& opinion);

}  // namespace wall::check
