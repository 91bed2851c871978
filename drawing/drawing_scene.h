// The drawing of one problem as a scene (scene.h), in page pixels: a
// heading with the problem's file, title, flags and values; three panels
// side by side (the wall, the ground and the surcharge to scale, with
// wedge's converged plane and the plane of the largest thrust; the pressure
// on the wall; the horizontal thrust against THETA with both planes
// marked); and below them a legend that names what is drawn and says what
// is not. Portable: the standard library only.

#pragma once

#include "drawing/drawing.h"
#include "drawing/scene.h"

namespace wedge::check {

// Returns the scene of one problem. Whatever does not exist or is not
// finite is left out; a problem with nothing to draw gives a scene that
// says so.
Scene drawing_scene(const Drawing& drawing);

}  // namespace wedge::check
