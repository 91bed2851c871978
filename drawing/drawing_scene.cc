#include "drawing/drawing_scene.h"

#include <cmath>
#include <string>

#include "drawing/drawing_parts.h"
#include "drawing/drawing_text.h"
#include "drawing/geometry_panel.h"
#include "drawing/heading.h"
#include "drawing/pressure_panel.h"
#include "drawing/thrust_panel.h"

namespace wedge::check {

namespace {

// Returns the problem's values, each with its unit.
std::string inputs_text(const solver::PROBLEM& p, const UnitLabels& u) {
  const std::string ft(u.length), deg(u.angle);
  return "YC " + input_text(p.YC) + " " + ft + "  XG " + input_text(p.XG) +
         " " + ft + "  YG " + input_text(p.YG) + " " + ft + "  GAMMA " +
         input_text(p.GAMMA) + " " + std::string(u.unit_weight) + "  PHI " +
         input_text(p.PHI) + " " + deg + "  BETA " + input_text(p.BETA) + " " +
         deg + "  WSC " + input_text(p.WSC) + " " + std::string(u.pressure);
}

// Says in the legend what of wedge's answer and of the check is not drawn.
void note_missing(const Sheet& s) {
  if (!s.o.converged) {
    s.legend.note(
        "wedge's plane: none, its search ended without converging: PAH and "
        "MOT do not exist");
  }
  if (!std::isfinite(s.o.largest.PAH)) {
    s.legend.note("largest thrust: none, " + no_thrust_reason(s.p));
  } else if (!std::isfinite(s.o.largest.THETA)) {
    s.legend.note("largest thrust " + value_text(s.o.largest.PAH, 4) + " " +
                  std::string(s.u.thrust) +
                  ": no plane cuts off any soil or surcharge");
  }
}

// Whether the wall and the ground have a shape to draw, and if not, why.
const char* nothing_to_draw(const solver::PROBLEM& p) {
  if (!std::isfinite(p.YC) || !std::isfinite(p.XG) || !std::isfinite(p.YG)) {
    return "the wall or the ground is not finite";
  }
  return p.YC > 0.0 ? nullptr : "the wall has no height (YC <= 0)";
}

}  // namespace

Scene drawing_scene(const Drawing& d) {
  Canvas canvas(kPageWidth, kPageHeight);
  Legend legend;
  const Sheet sheet{canvas, d, legend, d.problem, d.opinion, d.units};
  draw_heading(canvas, {d.file, "problem", d.number, d.title,
                        flag_names(d.opinion.flags), nullptr,
                        inputs_text(d.problem, d.units)});
  if (const char* why = nothing_to_draw(d.problem)) {
    return nothing_drawn(canvas, why);
  }
  // The panels first, so that their labels have the first pick of places.
  draw_geometry(sheet);
  draw_pressure(sheet);
  draw_thrust_curve(sheet);
  note_missing(sheet);
  legend.draw(canvas);
  return canvas.scene();
}

}  // namespace wedge::check
