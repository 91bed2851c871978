// A panel of a problem's drawing: the wall, the ground and the surcharge to
// scale, with the PHI line and both planes, each to where it meets the ground.

#pragma once

#include "drawing/drawing_parts.h"

namespace wedge::check {

// Draws the panel in its box, its legend entries included, or a note in the
// box that says why it is empty.
void draw_geometry(const Sheet& sheet);

}  // namespace wedge::check
