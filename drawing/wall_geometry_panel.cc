// The wall to scale: the battered back, the ground line through every
// point, the strips and line loads, the water table, the critical plane
// with the thrust at its point along delta, and the seismic force on the
// wedge.

#include <algorithm>
#include <cmath>

#include "drawing/drawing_text.h"
#include "drawing/wall_parts.h"

namespace wedge::check {

namespace {

// Loads drawn and named one by one; those past it are counted in a note.
constexpr std::size_t kLoadsDrawn = 24;
// Loads of each kind that the legend names one by one; the page has room
// for no more rows.
constexpr std::size_t kLoadsNamed = 4;

// What the legend says of the loads of one kind past those it names.
struct Unnamed {
  std::size_t drawn = 0, not_drawn = 0;

  void note(Legend& legend, const char* kind) const {
    if (drawn + not_drawn == 0) return;
    legend.note(std::to_string(drawn + not_drawn) + " more " + kind + ": " +
                std::to_string(drawn) + " drawn, " + std::to_string(not_drawn) +
                " not drawn");
  }
};

// The part of the wall's frame the panel shows: the wall and the critical
// plane, and the ground points and loads that lie near them. Nothing may
// stretch the view so far that the wall turns into a dot: at most 6.5 wall
// heights ahead of the heel, 3 behind, 5 up and 3 down.
Panel shown_panel(const WallSheet& s) {
  constexpr double kNear = 2.5;  // this many wedge sizes out is shown
  const double H = s.w.height;
  Extent e;
  e.take({0.0, 0.0});
  e.take(s.C);
  if (const std::optional<Point> B = s.critical_point()) e.take(*B);
  const double reach = std::max({H, e.x_high - e.x_low, e.y_high - e.y_low});
  const auto near = [&](double x) {
    return std::fabs(x - s.C.x) <= kNear * reach;
  };
  for (const Point& q : s.ground) {
    if (near(q.x) && std::fabs(q.y - s.C.y) <= kNear * reach) e.take(q);
  }
  for (const solver::StripLoad& strip : s.w.strips) {
    const double x = s.C.x + strip.from;
    if (near(x)) e.take({x, s.ground_height(x)});
  }
  for (const solver::LineLoad& line : s.w.lines) {
    const double x = s.C.x + line.at;
    if (near(x)) e.take({x, s.ground_height(x)});
  }
  e.x_high = std::max(e.x_high + 0.25 * reach, 0.8 * H);
  e.x_low = std::max(e.x_low, -3.0 * H);
  e.x_high = std::min(e.x_high, 6.5 * H);
  for (const double x : {e.x_high, s.C.x}) e.take({x, s.ground_height(x)});
  e.y_low = std::max(e.y_low, -3.0 * H);
  e.y_high = std::min(e.y_high, 5.0 * H);

  return to_scale(e, 0.2);
}

void draw_soil_and_wall(const WallSheet& s, const Panel& v) {
  std::vector<Point> soil{{0.0, v.y0}, {0.0, 0.0}};
  soil.insert(soil.end(), s.ground.begin(), s.ground.end());
  const double far = std::max(v.x1, s.ground.back().x);
  soil.push_back({far, s.ground.back().y});
  soil.push_back({far, v.y0});
  s.canvas.polygon(clip_polygon(v, std::move(soil)),
                   {"soil", "fill=\"#f4ecd8\" stroke=\"none\""});
  const Point A = v.page({0.0, 0.0}), C = v.page(s.C);
  s.canvas.polygon({A, C, {C.x - 12.0, C.y}, {A.x - 12.0, A.y}},
                   {"wall",
                    "fill=\"#bfbfbf\" stroke=\"#444\" "
                    "stroke-width=\"1\""});
  s.canvas.line(A, C, {"wall-back", "stroke=\"#222\" stroke-width=\"2.5\""});
  s.canvas.keep_off(A, C);
  s.canvas.label({{{A.x - 16, A.y + 14}, Anchor::End},
                  {{A.x + 5, A.y + 14}, Anchor::Start},
                  {{A.x - 16, A.y - 2}, Anchor::End},
                  {{A.x + 6, A.y - 4}, Anchor::Start}},
                 "A", kLabelSize, {}, v.box);
  s.canvas.label({{{C.x - 15, C.y + 4}, Anchor::End},
                  {{C.x - 15, C.y - 6}, Anchor::End},
                  {{C.x + 5, C.y + 14}, Anchor::Start}},
                 "C", kLabelSize, {}, v.box);
  const std::string batter =
      input_text(s.w.batter) + " " + std::string(s.u.angle);
  s.legend.line("wall-back", "stroke=\"#222\" stroke-width=\"2.5\"",
                "back of the wall: heel A (0, 0) to C " +
                    point_text(s.C, s.ft) + ", H " + input_text(s.w.height) +
                    " " + s.ft + ", batter " + batter + " from the vertical");
}

void draw_ground(const WallSheet& s, const Panel& v) {
  std::vector<Point> line = s.ground;
  if (s.ground.back().x < v.x1) line.push_back({v.x1, s.ground.back().y});
  for (const std::vector<Point>& run : shown_runs(v, line)) {
    s.canvas.polyline(run, {"ground", kGroundStroke});
    s.canvas.keep_off(run);
  }
  std::size_t dots = 0;
  for (std::size_t k = 1; k < s.ground.size() && dots < 400; ++k) {
    if (!v.shows(s.ground[k])) continue;
    s.canvas.circle(v.page(s.ground[k]), 2.5,
                    {"ground-point", "fill=\"#6b4f1d\""});
    ++dots;
  }
  std::string text = "ground: level from C";
  if (s.ground.size() > 1) {
    text = "ground: from C through";
    for (std::size_t k = 0; k < s.w.ground.size() && text.size() < 200; ++k) {
      text += k == 0 ? " " : ", ";
      text += point_text({s.w.ground[k].x, s.w.ground[k].y}, "");
      text.pop_back();
    }
    text += " " + s.ft + " from C, level beyond the last point";
  }
  s.legend.line("ground", kGroundStroke, text);
}

// Returns the page x of the horizontal place x, held to the panel.
double page_x_within(const Panel& v, double x) {
  return std::clamp(v.page_x(x), v.box.left, v.box.right);
}

// Returns the page points on the ground under a strip from `from` to `to`
// (horizontal places from the heel) where its arrows land: evenly spaced,
// one each 16 page units or so, only those with room for an arrow above.
std::vector<Point> strip_feet(const WallSheet& s, const Panel& v, double from,
                              double to) {
  const double left = std::max(page_x_within(v, from), v.box.left + 4.0);
  const double right = std::min(page_x_within(v, to), v.box.right - 4.0);
  std::vector<Point> feet;
  if (left <= right && to >= v.x0 && from <= v.x1) {
    const int count =
        std::clamp(static_cast<int>((right - left) / 16.0), 1, 40);
    for (int i = 0; i <= count; ++i) {
      const double x = left + (right - left) * i / count;
      const double y = v.page_y(s.ground_height(
          v.x0 + (x - v.box.left) / v.box.width() * (v.x1 - v.x0)));
      if (y >= v.box.top + 20.0 && y <= v.box.bottom) feet.push_back({x, y});
    }
  }
  return feet;
}

// Draws the n-th strip's arrows down onto its feet, joined at their tails,
// and labels it above them; feet is not empty.
void draw_strip_arrows(const WallSheet& s, const Panel& v,
                       const std::vector<Point>& feet, std::size_t n,
                       const std::string& label) {
  const double rise = 16.0 + 6.0 * static_cast<double>((n - 1) % 3);
  s.canvas.open_group({"strip", kSurchargeStyle});
  std::vector<Point> tails;
  for (const Point& f : feet) {
    s.canvas.arrow({f.x, f.y - rise}, f, {});
    tails.push_back({f.x, f.y - rise});
  }
  if (tails.size() > 1) s.canvas.polyline(tails, {});
  s.canvas.close_group();
  double top = feet.front().y;
  for (const Point& f : feet) {
    s.canvas.keep_clear({f.x - 4.0, f.y - rise - 1.0, f.x + 4.0, f.y});
    top = std::min(top, f.y - rise);
  }
  const double mid = (feet.front().x + feet.back().x) / 2.0;
  s.canvas.label({{{mid, top - 5.0}, Anchor::Middle},
                  {{feet.front().x, top - 5.0}, Anchor::Start},
                  {{feet.back().x, top - 5.0}, Anchor::End},
                  {{mid, top - 18.0}, Anchor::Middle},
                  {{feet.front().x, top - 18.0}, Anchor::Start}},
                 label, kLabelSize, {"strip-label", "fill=\"#7d3c98\""},
                 {v.box.left, v.box.top - 24.0, v.box.right, v.box.bottom});
}

void draw_strips(const WallSheet& s, const Panel& v) {
  const std::string unit(s.u.pressure);
  std::size_t n = 0;
  Unnamed unnamed;
  for (const solver::StripLoad& strip : s.w.strips) {
    const double from = s.C.x + strip.from, to = s.C.x + strip.to;
    if (!(strip.pressure > 0.0) || !std::isfinite(strip.pressure) ||
        std::isnan(from) || std::isnan(to)) {
      continue;
    }
    ++n;
    const std::string text = "strip " + std::to_string(n) + " " +
                             input_text(strip.pressure) + " " + unit;
    if (n > kLoadsDrawn) {
      ++unnamed.not_drawn;
      continue;
    }
    const std::vector<Point> feet = strip_feet(s, v, from, to);
    const std::string where = "from " + input_text(strip.from) + " to " +
                              input_text(strip.to) + " " + s.ft + " from C";
    if (feet.empty()) {
      if (n <= kLoadsNamed) {
        s.legend.note(text + " " + where + ": beyond the part drawn");
      } else {
        ++unnamed.not_drawn;
      }
      continue;
    }
    draw_strip_arrows(s, v, feet, n, input_text(strip.pressure) + " " + unit);
    if (n <= kLoadsNamed) {
      s.legend.arrows("strip", kSurchargeStyle, text + " " + where);
    } else {
      ++unnamed.drawn;
    }
  }
  unnamed.note(s.legend, "strips");
}

void draw_line_loads(const WallSheet& s, const Panel& v) {
  const std::string unit(s.u.thrust);
  std::size_t n = 0;
  Unnamed unnamed;
  for (const solver::LineLoad& line : s.w.lines) {
    const double x = s.C.x + line.at;
    if (!std::isfinite(x) || !std::isfinite(line.load)) continue;
    ++n;
    const std::string text = "line load " + std::to_string(n) + " " +
                             input_text(line.load) + " " + unit + " at " +
                             input_text(line.at) + " " + s.ft + " from C";
    if (n > kLoadsDrawn) {
      ++unnamed.not_drawn;
      continue;
    }
    const Point foot = v.page({x, s.ground_height(x)});
    if (!v.shows({x, s.ground_height(x)}) || foot.y < v.box.top + 34.0) {
      if (n <= kLoadsNamed) {
        s.legend.note(text + ": beyond the part drawn");
      } else {
        ++unnamed.not_drawn;
      }
      continue;
    }
    const Point tail{foot.x, foot.y - 32.0};
    s.canvas.arrow(tail, foot, {"line-load", kLineLoadStyle});
    s.canvas.keep_clear({foot.x - 5.0, tail.y, foot.x + 5.0, foot.y});
    s.canvas.label({{{foot.x, tail.y - 5.0}, Anchor::Middle},
                    {{foot.x + 6.0, tail.y + 8.0}, Anchor::Start},
                    {{foot.x - 6.0, tail.y + 8.0}, Anchor::End},
                    {{foot.x, tail.y - 18.0}, Anchor::Middle}},
                   input_text(line.load) + " " + unit, kLabelSize,
                   {"line-load-label", "fill=\"#117a65\""},
                   {v.box.left, v.box.top - 24.0, v.box.right, v.box.bottom});
    if (n <= kLoadsNamed) {
      s.legend.arrows("line-load", kLineLoadStyle, text);
    } else {
      ++unnamed.drawn;
    }
  }
  unnamed.note(s.legend, "line loads");
}

void draw_water(const WallSheet& s, const Panel& v) {
  const solver::WaterTable& water = s.w.water;
  if (!water.present) return;
  const double y = s.water_level();
  const std::string depth =
      "water table " + input_text(water.depth) + " " + s.ft + " below C, " +
      input_text(water.unit_weight) + " " + std::string(s.u.unit_weight);
  if (!std::isfinite(y) || !(y >= v.y0 && y <= v.y1)) {
    s.legend.note(depth + ": below the part drawn");
    return;
  }
  const double batter = s.w.batter * s.w.radians_per_degree;
  const Point from = v.page({std::max(y, 0.0) * std::tan(batter), y});
  const Point to{v.box.right, from.y};
  if (!(from.x < to.x)) return;
  s.canvas.line(from, to, {"water-table", kWaterStroke});
  s.canvas.keep_off(from, to);
  const double tx = to.x - 24.0;
  s.canvas.polygon(
      {{tx - 6.0, from.y - 9.0}, {tx + 6.0, from.y - 9.0}, {tx, from.y - 1.0}},
      {"water-mark", std::string("fill=\"") + kWaterColour + "\""});
  s.canvas.keep_clear({tx - 7.0, from.y - 10.0, tx + 7.0, from.y});
  s.canvas.label({{{tx - 10.0, from.y - 4.0}, Anchor::End},
                  {{tx - 10.0, from.y + 14.0}, Anchor::End},
                  {{from.x + 16.0, from.y + 14.0}, Anchor::Start}},
                 "water " + input_text(water.depth) + " " + s.ft + " below C",
                 kLabelSize, {"water-label", filled(kWaterColour).attributes},
                 v.box);
  s.legend.line("water-table", kWaterStroke,
                depth + (s.wet() ? "" : ": at or below the heel"));
}

// Returns the text of a thrust in the units of thrust.
std::string thrust_text(const WallSheet& s, double x) {
  return value_text(x, 4) + " " + std::string(s.u.thrust);
}

// The thrust's arrow onto the back at `head`, and its label.
void draw_thrust_arrow(const WallSheet& s, const Panel& v, Point tail,
                       Point head, const std::string& text) {
  s.canvas.arrow(tail, head, {"thrust", kThrustStyle});
  s.canvas.keep_off(tail, head);
  s.canvas.label({{{tail.x + 4, tail.y - 4}, Anchor::Start},
                  {{tail.x + 4, tail.y + 12}, Anchor::Start},
                  {{tail.x, tail.y - 16}, Anchor::Middle}},
                 text, kLabelSize,
                 {"thrust-label", filled(kLargestColour).attributes}, v.box);
}

// Draws the critical plane from a to b on the page, with B marked where
// the panel shows it, its label, and its line in the legend.
void draw_critical_plane(const WallSheet& s, const Panel& v, Point B, Point a,
                         Point b) {
  s.canvas.line(a, b, {"critical-plane", kLargestStroke});
  s.canvas.keep_off(a, b);
  if (v.shows(B)) {
    s.canvas.circle(b, 3.0,
                    {"critical-point", filled(kLargestColour).attributes});
    s.canvas.label({{{b.x + 5, b.y + 14}, Anchor::Start},
                    {{b.x - 5, b.y + 14}, Anchor::End},
                    {{b.x + 6, b.y - 6}, Anchor::Start}},
                   "B", kLabelSize, {}, v.box);
  }
  const std::string deg = " " + std::string(s.u.angle);
  const std::string plane = "PLANE " + value_text(s.a.PLANE, 2) + deg;
  std::vector<Spot> spots;
  for (const double f : {0.55, 0.7, 0.4, 0.85}) {
    const Point at{a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
    spots.push_back({{at.x + 6, at.y + 14}, Anchor::Start});
    spots.push_back({{at.x - 6, at.y - 6}, Anchor::End});
  }
  s.canvas.label(spots, plane, kLabelSize,
                 {"critical-plane-label", filled(kLargestColour).attributes},
                 v.box);
  s.legend.line("critical-plane", kLargestStroke,
                "critical plane: " + plane + " from the horizontal, B " +
                    point_text(B, s.ft) + " from A; MAX_P " +
                    thrust_text(s, s.a.MAX_P) + ", MAX_PAH " +
                    thrust_text(s, s.a.MAX_PAH) + ", MAX_PAV " +
                    thrust_text(s, s.a.MAX_PAV));
}

// The thrust on the back at ARM, along delta to the back's normal: the
// arrow where the panel holds one, and its line in the legend.
void draw_thrust_on_back(const WallSheet& s, const Panel& v) {
  if (!std::isfinite(s.a.ARM)) return;
  const double batter = s.w.batter * s.w.radians_per_degree;
  const double omega = (s.delta() - s.w.batter) * s.w.radians_per_degree;
  const Point head = v.page({s.a.ARM * std::tan(batter), s.a.ARM});
  // As long an arrow as the panel holds, down to a short one.
  std::optional<Point> tail;
  for (const double length : {56.0, 40.0, 28.0, 18.0}) {
    const Point t{head.x + length * std::cos(omega),
                  head.y - length * std::sin(omega)};
    if (!tail && v.box.contains(t) && v.box.contains(head)) tail = t;
  }
  const std::string text = "MAX_P " + thrust_text(s, s.a.MAX_P);
  if (tail) draw_thrust_arrow(s, v, *tail, head, text);
  s.legend.arrows(
      "thrust", kThrustStyle,
      "thrust on the back: " + text + " at ARM " + value_text(s.a.ARM, 4) +
          " " + s.ft + " above A, " + "at delta " + input_text(s.delta()) +
          " " + std::string(s.u.angle) + " to the back's normal; MAX_MOT " +
          value_text(s.a.MAX_MOT, 4) + " " + std::string(s.u.moment));
}

// The seismic force on the wedge under the plane to B, at its centroid,
// toward the wall: the arrow where the panel holds it, and its line in the
// legend; nothing without a horizontal seismic coefficient.
void draw_seismic_force(const WallSheet& s, const Panel& v, Point B) {
  const solver::SeismicLoad& q = s.w.seismic;
  if (!q.present || !(q.kh > 0.0)) return;
  const WedgeForces f = wedge_forces(s, B);
  const Point at = v.page(f.centroid);
  const std::string text = "kh W " + thrust_text(s, f.seismic);
  const Point tail{at.x + 22.0, at.y}, head{at.x - 22.0, at.y};
  if (std::isfinite(f.seismic) && v.box.contains(tail) &&
      v.box.contains(head)) {
    s.canvas.arrow(tail, head, {"seismic", kSeismicStyle});
    s.canvas.keep_off(tail, head);
    s.canvas.label({{{at.x, at.y - 7}, Anchor::Middle},
                    {{at.x, at.y + 16}, Anchor::Middle},
                    {{tail.x + 4, at.y + 4}, Anchor::Start},
                    {{tail.x + 4, at.y - 9}, Anchor::Start},
                    {{tail.x + 4, at.y + 17}, Anchor::Start}},
                   text, kLabelSize,
                   {"seismic-label", filled("#d35400").attributes}, v.box);
  }
  s.legend.arrows("seismic", kSeismicStyle,
                  "seismic force on the wedge: " + text + " at its centroid, " +
                      "kh " + input_text(q.kh) + ", kv " + input_text(q.kv) +
                      (q.load_inertia ? ", loads shake with the soil"
                                      : ", loads without inertia"));
}

// The critical plane, the thrust on the back and the seismic force;
// nothing when there is no critical point or its plane is off the panel.
void draw_plane_and_forces(const WallSheet& s, const Panel& v) {
  const std::optional<Point> B = s.critical_point();
  if (!B) return;
  const auto part = clip(v, {0.0, 0.0}, *B);
  if (!part) return;
  draw_critical_plane(s, v, *B, v.page(part->first), v.page(part->second));
  draw_thrust_on_back(s, v);
  draw_seismic_force(s, v, *B);
}

}  // namespace

void draw_wall_geometry(const WallSheet& s) {
  panel_title(s.canvas, kGeometryBox.left, "wall and ground, to scale");
  const Panel v = shown_panel(s);
  if (!v.usable()) {
    panel_note(s.canvas, v.box, "nothing drawn to scale:",
               "the lengths are too large or too small");
    s.legend.note(
        "wall and ground: not drawn, the lengths are too large or too small "
        "for the page");
    return;
  }
  draw_soil_and_wall(s, v);
  draw_ground(s, v);
  draw_water(s, v);
  draw_strips(s, v);
  draw_line_loads(s, v);
  draw_plane_and_forces(s, v);
  draw_scale_bar(s.canvas, v, s.ft);
}

}  // namespace wedge::check
