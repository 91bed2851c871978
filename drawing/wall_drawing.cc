#include "drawing/wall_drawing.h"

#include <cmath>
#include <string>

#include "drawing/drawing_text.h"
#include "drawing/heading.h"
#include "drawing/svg_output.h"
#include "drawing/wall_parts.h"

namespace wedge::check {

namespace {

// Returns the wall's values, each with its unit, and what is there of
// water and earthquake.
std::string inputs_text(const WallSheet& s) {
  const solver::Wall& w = s.w;
  std::string text;
  const auto add = [&text](std::string_view name, double x,
                           std::string_view unit) {
    if (!text.empty()) text += "  ";
    text += name;
    text += ' ';
    text += input_text(x);
    if (!unit.empty()) {
      text += ' ';
      text += unit;
    }
  };
  add("H", w.height, s.u.length);
  add("batter", w.batter, s.u.angle);
  add("delta", s.delta(), s.u.angle);
  if (w.wall_friction_is_slope) text += " (slope)";
  add("GAMMA", w.soil.unit_weight, s.u.unit_weight);
  if (w.water.present && !std::isnan(w.soil.saturated_unit_weight)) {
    add("GAMMA_SAT", w.soil.saturated_unit_weight, s.u.unit_weight);
  }
  add("PHI", w.soil.friction_angle, s.u.angle);
  if (w.water.present) add("water", w.water.depth, s.u.length);
  if (w.seismic.present) {
    add("kh", w.seismic.kh, "");
    add("kv", w.seismic.kv, "");
  }
  return text;
}

// Says in the legend what of the figures is not drawn.
void note_missing(const WallSheet& s) {
  const solver::WallAnalysis& a = s.a;
  if (a.no_check != solver::NoCheck::None) {
    s.legend.note(std::string("no figures: ") +
                  solver::no_check_reason(a.no_check));
    return;
  }
  if (!std::isfinite(a.PLANE)) {
    s.legend.note("MAX_PAH " + value_text(a.MAX_PAH, 4) + " " +
                  std::string(s.u.thrust) + ": no plane needs holding");
  }
  if (a.closed_form != solver::ClosedForm::None) {
    s.legend.note(std::string("closed form: ") +
                  solver::closed_form_name(a.closed_form) + ", CLOSED_PAH " +
                  value_text(a.CLOSED_PAH, 4) + " " + std::string(s.u.thrust));
  }
}

}  // namespace

Scene wall_drawing_scene(const WallDrawing& d) {
  Canvas canvas(kPageWidth, kPageHeight);
  Legend legend;
  const WallSheet sheet(canvas, d, legend);
  Heading heading{.file = d.file,
                  .kind = "wall",
                  .number = d.number,
                  .title = d.title,
                  .inputs = inputs_text(sheet)};
  if (d.analysis.no_check == solver::NoCheck::None) {
    heading.flags = clean_text(d.flags);
  } else {
    heading.no_check = solver::no_check_reason(d.analysis.no_check);
  }
  draw_heading(canvas, heading);
  if (!sheet.drawable) {
    return nothing_drawn(canvas,
                         "the wall or the ground is not finite, or the wall "
                         "has no height");
  }
  // The panels first, so that their labels have the first pick of places.
  draw_wall_geometry(sheet);
  draw_wall_pressure(sheet);
  draw_wall_thrust_curve(sheet);
  note_missing(sheet);
  legend.draw(canvas);
  return canvas.scene();
}

std::string svg_wall_drawing(const WallDrawing& d) {
  return svg_document(wall_drawing_scene(d));
}

}  // namespace wedge::check
