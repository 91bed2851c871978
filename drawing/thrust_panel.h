// A panel of a problem's drawing: the horizontal thrust of each plane against
// THETA, with wedge's plane and the plane of the largest thrust marked.

#pragma once

#include "drawing/drawing_parts.h"

namespace wedge::check {

// Draws the panel in its box, its legend entries included, or a note in the
// box that says why it is empty.
void draw_thrust_curve(const Sheet& sheet);

}  // namespace wedge::check
