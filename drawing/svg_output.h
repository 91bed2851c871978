// The drawing of --svg for one problem, as a standalone SVG document: the
// scene of drawing_scene.h written out as SVG text.

#pragma once

#include <string>

#include "drawing/drawing_scene.h"
#include "drawing/scene.h"

namespace wedge::check {

// Returns `scene` as an SVG document of its size, on a white page. Every
// text is escaped; each shape's look goes into its element as it is.
std::string svg_document(const Scene& scene);

// Returns the elements of `scene` alone, one a line, for a document that
// places the scene itself; the drawing's font and its white edge round
// every letter are the placing document's to give.
std::string svg_elements(const Scene& scene);

// Returns the SVG document for one problem: svg_document of its
// drawing_scene.
std::string svg_drawing(const Drawing& drawing);

}  // namespace wedge::check
