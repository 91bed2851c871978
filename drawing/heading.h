// The heading of a drawing, the same for a problem and a wall: the file
// and the number in it, the title, the flags (or why there are no figures)
// and the values drawn, a line each above the panels; and the short page
// of a drawing with nothing to draw below its heading. Used by
// drawing_scene and wall_drawing only.

#pragma once

#include <string>
#include <string_view>

#include "drawing/scene.h"

namespace wedge::check {

// What a heading says.
struct Heading {
  std::string_view file;   // the input as named
  std::string_view kind;   // what `number` counts: "problem", "wall"
  int number = 0;          // from 1; 0: none
  std::string_view title;  // may be empty
  // The names of the flags, clean, empty for none; where `no_check` is
  // given instead, why there are no figures stands in their place.
  std::string flags = {};
  const char* no_check = nullptr;
  std::string inputs = {};  // the values drawn, clean, on one line
};

// Draws the heading at the top of the page, each line cut to the page.
void draw_heading(Canvas& c, const Heading& h);

// Returns the scene of a drawing that has nothing to draw below its
// heading: the heading, a note that says so and why, and a page cut short.
Scene nothing_drawn(Canvas& c, std::string_view why);

}  // namespace wedge::check
