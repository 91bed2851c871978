#include "drawing/drawing_scene.h"

#include <cmath>
#include <string>

#include "drawing/drawing_parts.h"
#include "drawing/drawing_text.h"
#include "drawing/geometry_panel.h"
#include "drawing/pressure_panel.h"
#include "drawing/thrust_panel.h"

namespace wedge::check {

namespace {

constexpr std::size_t kHeadingRoom = 120;  // columns of the widest line

void draw_file_and_number(Canvas& c, const Drawing& d) {
  const std::string number =
      d.number > 0 ? ", problem " + std::to_string(d.number) : "";
  const std::string file = clean_text(d.file);
  c.label({{{20, 28}, Anchor::Start}},
          shorten_front(file, std::max<std::size_t>(
                                  20, kHeadingRoom * kHeadingSize / kTitleSize -
                                          number.size())) +
              number,
          kTitleSize, {"heading", "font-weight=\"bold\""});
}

void draw_title(Canvas& c, const Drawing& d) {
  const std::string title = clean_text(d.title);
  if (!title.empty()) {
    c.label({{{20, 50}, Anchor::Start}}, shorten(title, kHeadingRoom),
            kHeadingSize, {"title", ""});
  }
}

void draw_flags(Canvas& c, const SecondOpinion& o) {
  const std::string flags = flag_names(o.flags);
  c.label({{{20, 71}, Anchor::Start}},
          shorten("flags: " + (flags.empty() ? std::string("none") : flags),
                  kHeadingRoom),
          kHeadingSize,
          {"flags", flags.empty() ? "fill=\"#2e7d32\"" : "fill=\"#b03a2e\""});
}

void draw_inputs(const Sheet& s) {
  const solver::PROBLEM& p = s.p;
  const std::string ft(s.u.length), deg(s.u.angle);
  s.canvas.label(
      {{{20, 92}, Anchor::Start}},
      shorten("YC " + input_text(p.YC) + " " + ft + "  XG " + input_text(p.XG) +
                  " " + ft + "  YG " + input_text(p.YG) + " " + ft +
                  "  GAMMA " + input_text(p.GAMMA) + " " +
                  std::string(s.u.unit_weight) + "  PHI " + input_text(p.PHI) +
                  " " + deg + "  BETA " + input_text(p.BETA) + " " + deg +
                  "  WSC " + input_text(p.WSC) + " " +
                  std::string(s.u.pressure),
              kHeadingRoom * kHeadingSize / 12),
      12, {"inputs", ""});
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
  draw_file_and_number(canvas, d);
  draw_title(canvas, d);
  draw_flags(canvas, d.opinion);
  draw_inputs(sheet);
  if (const char* why = nothing_to_draw(d.problem)) {
    canvas.label({{{20, 140}, Anchor::Start}},
                 std::string("nothing to draw: ") + why, kHeadingSize,
                 {"note", kNoteFill});
    canvas.set_height(170.0);
    return canvas.scene();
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
