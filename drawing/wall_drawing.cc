#include "drawing/wall_drawing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "drawing/drawing_text.h"
#include "drawing/svg_output.h"
#include "drawing/wall_parts.h"

namespace wedge::check {

namespace {

constexpr std::size_t kHeadingRoom = 120;  // columns of the widest line

void draw_heading(Canvas& c, const WallDrawing& d) {
  const std::string number =
      d.number > 0 ? ", wall " + std::to_string(d.number) : "";
  const std::string file = clean_text(d.file);
  c.label({{{20, 28}, Anchor::Start}},
          shorten_front(file, std::max<std::size_t>(
                                  20, kHeadingRoom * kHeadingSize / kTitleSize -
                                          number.size())) +
              number,
          kTitleSize, {"heading", "font-weight=\"bold\""});
  const std::string title = clean_text(d.title);
  if (!title.empty()) {
    c.label({{{20, 50}, Anchor::Start}}, shorten(title, kHeadingRoom),
            kHeadingSize, {"title", ""});
  }
  if (d.analysis.no_check != solver::NoCheck::None) {
    c.label({{{20, 71}, Anchor::Start}},
            shorten(std::string("no-check: ") +
                        solver::no_check_reason(d.analysis.no_check),
                    kHeadingRoom),
            kHeadingSize, {"no-check", "fill=\"#b03a2e\""});
    return;
  }
  const std::string flags = clean_text(d.flags);
  c.label({{{20, 71}, Anchor::Start}},
          shorten("flags: " + (flags.empty() ? std::string("none") : flags),
                  kHeadingRoom),
          kHeadingSize,
          {"flags", flags.empty() ? "fill=\"#2e7d32\"" : "fill=\"#b03a2e\""});
}

void draw_inputs(const WallSheet& s) {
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
  s.canvas.label({{{20, 92}, Anchor::Start}},
                 shorten(text, kHeadingRoom * kHeadingSize / 12), 12,
                 {"inputs", ""});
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
  draw_heading(canvas, d);
  draw_inputs(sheet);
  if (!sheet.drawable) {
    canvas.label({{{20, 140}, Anchor::Start}},
                 "nothing to draw: the wall or the ground is not finite, or "
                 "the wall has no height",
                 kHeadingSize, {"note", kNoteFill});
    canvas.set_height(170.0);
    return canvas.scene();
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
