// A panel of a problem's drawing: the pressure on the wall that goes with the
// largest thrust, with the resultants of both thrusts at their heights.

#pragma once

#include "drawing/drawing_parts.h"

namespace wedge::check {

// Draws the panel in its box, its legend entries included, or a note in the
// box that says why it is empty.
void draw_pressure(const Sheet& sheet);

}  // namespace wedge::check
