// The drawing of one wall as engineers draw it (solver/general_wall.h) as a
// scene (scene.h), in page pixels, in the style of a problem's drawing: a
// heading with the file, the wall's number, its title and its flags or why
// it has no figures; three panels side by side (the wall to scale with its
// battered back, the ground line, the strips, the line loads, the water
// table, the seismic force on the wedge, the critical plane and the thrust
// at its point along delta; the pressure of the soil and of the water on
// the back; the thrust against the plane's angle with the critical plane
// marked); and below them a legend that names what is drawn and says what
// is not. Portable: the standard library only.

#pragma once

#include <string>
#include <string_view>

#include "check/unit_system.h"
#include "drawing/scene.h"
#include "solver/general_wall.h"

namespace wedge::check {

// What one wall's drawing shows. Borrows everything: the drawing is made
// before any of it goes.
struct WallDrawing {
  std::string_view file;   // the wall file as named
  int number = 0;          // the wall's number in it, from 1; 0: none
  std::string_view title;  // the wall's title; may be empty
  const solver::Wall& wall;
  const solver::WallAnalysis& analysis;  // analyse(wall)
  const UnitLabels& units;               // labels_of(the file's units)
  // The names of the wall's flags, as the table writes them; empty for
  // none. Not read under a no-check, whose reason the heading gives.
  std::string_view flags = {};
};

// Returns the scene of one wall. Whatever does not exist or is not finite
// is left out; a wall with nothing to draw gives a scene that says so.
Scene wall_drawing_scene(const WallDrawing& drawing);

// Returns the SVG document of one wall: svg_document of its scene.
std::string svg_wall_drawing(const WallDrawing& drawing);

}  // namespace wedge::check
