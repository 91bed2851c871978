// The drawing of one problem as a scene (scene.h), in page pixels: a
// heading with the problem's file, title, flags and values; three panels
// side by side (the wall, the ground and the surcharge to scale, with
// wedge's converged plane and the plane of the largest thrust; the pressure
// on the wall; the horizontal thrust against THETA with both planes
// marked); and below them a legend that names what is drawn and says what
// is not. Portable: the standard library only.

#pragma once

#include <string_view>

#include "check/scene.h"
#include "check/second_opinion.h"
#include "check/unit_system.h"

namespace wall::check {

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

// Returns the scene of one problem. Whatever does not exist or is not
// finite is left out; a problem with nothing to draw gives a scene that
// says so.
Scene drawing_scene(const Drawing& drawing);

}  // namespace wall::check
