#include "drawing/geometry_panel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace wedge::check {

namespace {

// The panel in hand: the sheet, where the problem goes on the page and
// whether G lies in it.
struct View {
  const Sheet& s;
  Panel v;
  bool g_shown = false;
  std::string ft;
};

// The part of the problem the wall-and-ground panel shows. It holds the
// wall and both planes; G and the level ground beyond it only while G lies
// near them. Nothing may stretch the view so far that the wall turns into
// a dot: at most 6.5 wall heights ahead of it, 3 behind, 5 up and 3 down,
// which keeps the wall some 40 pixels tall at the least.
Extent shown_extent(const solver::PROBLEM& p, const SecondOpinion& o,
                    bool& g_shown) {
  constexpr double kNear = 2.5;  // G this many wedge sizes out is shown
  const double H = p.YC;
  Extent e{0.0, 0.0, 0.0, H};
  for (const std::optional<Point>& b : {wedge_point(o), largest_point(p, o)}) {
    if (b) e.take(*b);
  }
  const double reach = std::max({H, e.x_high, e.y_high - e.y_low});
  g_shown = std::fabs(p.XG) <= kNear * reach &&
            std::fabs(p.YG - p.YC) <= kNear * reach;
  if (g_shown) {
    e.take({p.XG, p.YG});
    e.x_high = std::max(e.x_high, p.XG + 0.3 * reach);
  } else {
    e.x_high = std::max(e.x_high * 1.15, 0.8 * H);
  }
  e.x_low = std::max(e.x_low, -3.0 * H);
  e.x_high = std::min(e.x_high, 6.5 * H);
  // The ground within the view is part of the picture.
  for (const double x : {e.x_high, std::clamp(p.XG, e.x_low, e.x_high)}) {
    if (x >= 0.0) e.take({x, ground_height(p, x)});
  }
  e.y_low = std::max(e.y_low, -3.0 * H);
  e.y_high = std::min(e.y_high, 5.0 * H);
  return e;
}

// Draws `a` to `b` as far as the view shows it and keeps labels off it;
// when `b` lies outside, `mark` goes beside the line near where it leaves
// the view. Returns whether any of it was drawn.
bool draw_segment(Canvas& c, const Panel& v, Point a, Point b, Look look,
                  const std::string& mark) {
  const auto part = clip(v, a, b);
  if (!part) return false;
  const Point from = v.page(part->first), to = v.page(part->second);
  c.line(from, to, std::move(look));
  c.keep_off(from, to);
  if (!v.shows(b) && !mark.empty()) {
    std::vector<Spot> spots;
    for (const double f : {1.0, 0.8, 0.6, 0.4}) {
      const Point at{from.x + (to.x - from.x) * f,
                     from.y + (to.y - from.y) * f};
      spots.push_back({{at.x - 6, at.y - 6}, Anchor::End});
      spots.push_back({{at.x - 6, at.y + 15}, Anchor::End});
      spots.push_back({{at.x + 6, at.y + 15}, Anchor::Start});
      spots.push_back({{at.x + 6, at.y - 6}, Anchor::Start});
    }
    c.label(spots, mark, kLabelSize, {"mark", kNoteFill}, v.box);
  }
  return true;
}

// The soil as far as the view goes: the level ground and the soil end at
// its edges, since no length past them need hold in a double.
void draw_soil(const View& w) {
  const solver::PROBLEM& p = w.s.p;
  const double x_far = w.v.x1, y_deep = w.v.y0;
  w.s.canvas.polygon(clip_polygon(w.v, {{0.0, y_deep},
                                        {0.0, p.YC},
                                        {p.XG, p.YG},
                                        {x_far, p.YG},
                                        {x_far, y_deep}}),
                     {"soil", "fill=\"#f4ecd8\" stroke=\"none\""});
}

void draw_wall(const View& w) {
  Canvas& c = w.s.canvas;
  const Point A = w.v.page({0.0, 0.0}), C = w.v.page({0.0, w.s.p.YC});
  c.rect({A.x - 12.0, C.y, A.x, A.y},
         {"wall", "fill=\"#bfbfbf\" stroke=\"#444\" stroke-width=\"1\""});
  c.line(A, C, {"wall-back", "stroke=\"#222\" stroke-width=\"2.5\""});
  c.keep_off(A, C);
}

// Where G lies beyond the view, a mark where the ground leaves it says
// where the ground goes on.
void mark_ground_going_on(const View& w, Point exit) {
  Canvas& c = w.s.canvas;
  c.circle(exit, 3.0, {"ground-goes-on", "fill=\"#6b4f1d\""});
  std::vector<Spot> spots;
  for (const double dy : {-8.0, 16.0, 30.0, 44.0, 58.0, 72.0, -22.0}) {
    spots.push_back({{exit.x - 6, exit.y + dy}, Anchor::End});
    spots.push_back({{exit.x + 6, exit.y + dy}, Anchor::Start});
  }
  // The strip above the panel is free for it too.
  const Box bounds{w.v.box.left, w.v.box.top - 30.0, w.v.box.right,
                   w.v.box.bottom};
  c.label(spots,
          "ground goes on to G " + point_text({w.s.p.XG, w.s.p.YG}, w.ft),
          kLabelSize, {"mark", kNoteFill}, bounds);
}

// The ground: C to G, and the level ground on to the edge where G lies
// before it.
void draw_ground(const View& w) {
  const solver::PROBLEM& p = w.s.p;
  const Point G{p.XG, p.YG};
  std::vector<Point> ground;
  std::optional<Point> exit;
  std::vector<std::pair<Point, Point>> pieces{{{0.0, p.YC}, G}};
  if (p.XG < w.v.x1) pieces.push_back({G, {w.v.x1, p.YG}});
  for (const auto& [a, b] : pieces) {
    const auto part = clip(w.v, a, b);
    if (!part) continue;
    if (ground.empty()) ground.push_back(w.v.page(part->first));
    ground.push_back(w.v.page(part->second));
    if (!exit && !w.v.shows(b)) exit = w.v.page(part->second);
  }
  w.s.canvas.polyline(ground, {"ground", kGroundStroke});
  w.s.canvas.keep_off(ground);
  if (!w.v.shows(G) && exit) mark_ground_going_on(w, *exit);
  w.s.legend.line("ground", kGroundStroke,
                  "ground: from C (0, " + input_text(p.YC) + ") " + w.ft +
                      " straight to G " + point_text(G, w.ft) +
                      ", level beyond G");
}

// The surcharge stands on the level ground from G on, and from the wall
// back on where XG is 0.
void draw_surcharge(const View& w) {
  const solver::PROBLEM& p = w.s.p;
  if (!(p.WSC > 0.0 && std::isfinite(p.WSC))) return;
  Canvas& c = w.s.canvas;
  const std::string wsc =
      "WSC " + input_text(p.WSC) + " " + std::string(w.s.u.pressure);
  const double y = w.v.page_y(p.YG);
  // Arrows some 22 pixels apart across the panel at most, whatever the
  // page x of G.
  const double left = std::max(w.v.page_x(std::max(p.XG, 0.0)), w.v.box.left);
  const double right = w.v.box.right - 4.0;
  std::vector<double> xs;
  if (y >= w.v.box.top + 24.0 && y <= w.v.box.bottom && left < right) {
    const int n = std::max(1, static_cast<int>((right - left) / 22.0));
    for (int i = 0; i <= n; ++i) xs.push_back(left + (right - left) * i / n);
  }
  if (xs.empty()) {
    w.s.legend.note("surcharge " + wsc +
                    " stands beyond the part of the ground drawn");
    return;
  }
  c.open_group({"surcharge", kSurchargeStyle});
  for (const double x : xs) c.arrow({x, y - 18.0}, {x, y}, {});
  c.line({xs.front(), y - 18.0}, {xs.back(), y - 18.0}, {});
  c.close_group();
  c.keep_clear({xs.front() - 4.0, y - 19.0, xs.back() + 4.0, y});
  const double mid = (xs.front() + xs.back()) / 2.0;
  c.label({{{mid, y - 23.0}, Anchor::Middle},
           {{xs.front(), y - 23.0}, Anchor::Start},
           {{xs.back(), y - 23.0}, Anchor::End},
           {{mid, y + 15.0}, Anchor::Middle}},
          wsc, kLabelSize, {"", "fill=\"#7d3c98\""}, w.v.box);
  w.s.legend.arrows("surcharge", kSurchargeStyle,
                    "surcharge " + wsc + " on the level ground beyond G");
}

// The ground of wedge's own search, where G lies off it.
void draw_wedge_ground(const View& w) {
  const solver::PROBLEM& p = w.s.p;
  if (!(w.s.o.flags.ground_mismatch && p.XG > 0.0)) return;
  const double rise = std::tan(p.BETA / solver::DPR);
  const Point end{p.XG, p.YC + rise * p.XG};
  if (std::isfinite(end.y) &&
      draw_segment(w.s.canvas, w.v, {0.0, p.YC}, end,
                   {"wedge-ground", kWedgeGroundStroke}, "")) {
    w.s.legend.line("wedge-ground", kWedgeGroundStroke,
                    "ground of wedge's search: from C at BETA " +
                        input_text(p.BETA) + " " + std::string(w.s.u.angle) +
                        " to x = XG; G lies off it (ground-mismatch)");
  }
}

// Returns how far along the PHI line, whose direction is (c, s), the heel
// lies from where the line first meets the ground; infinity where it never
// does.
double phi_line_length(const solver::PROBLEM& p, double c, double s) {
  if (p.XG > 0.0) {
    // The line starts below C and gains on the slope CG at this rate.
    const double gain = s - ((p.YG - p.YC) / p.XG) * c;
    if (gain > 0.0) {
      const double t = p.YC / gain;
      if (t * c <= p.XG) return t;
    }
  }
  if (s > 0.0 && p.YG > 0.0) {
    const double t = p.YG / s;
    if (t * c >= p.XG) return t;
  }
  return std::numeric_limits<double>::infinity();
}

// The PHI line, from the heel to the ground, or out of the view where it
// meets no ground.
void draw_phi_line(const View& w) {
  const solver::PROBLEM& p = w.s.p;
  if (!(p.PHI >= 0.0 && p.PHI < 90.0)) return;
  const Panel& v = w.v;
  const double phi = p.PHI / solver::DPR;
  const double c = std::cos(phi), s = std::sin(phi);
  const double reach =
      std::min(phi_line_length(p, c, s), 2.0 * ((v.x1 - v.x0) + (v.y1 - v.y0)));
  const Point end{reach * c, reach * s};
  if (!draw_segment(w.s.canvas, v, {0.0, 0.0}, end, {"phi-line", kPhiStroke},
                    "")) {
    return;
  }
  const auto part = clip(v, {0.0, 0.0}, end);
  const Point from = v.page(part->first), to = v.page(part->second);
  std::vector<Spot> spots{{{to.x - 6, to.y + 20}, Anchor::End},
                          {{to.x - 6, to.y - 6}, Anchor::End}};
  // Nothing else lies below the PHI line.
  for (const double f : {0.9, 0.75, 0.6, 0.45}) {
    const Point at{from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f};
    spots.push_back({{at.x + 4, at.y + 14}, Anchor::Start});
  }
  w.s.canvas.label(spots, "PHI line", kLabelSize, filled("#7f8c8d"), v.box);
  w.s.legend.line("phi-line", kPhiStroke,
                  "PHI line: " + input_text(p.PHI) + " " +
                      std::string(w.s.u.angle) + " above the horizontal");
}

// The two planes, each from the heel to where it meets the ground. The
// dashes of wedge's plane go over the plane of the largest thrust, which it
// often nearly hides.
void draw_planes(const View& w) {
  const Sheet& s = w.s;
  const std::string theta_unit = std::string(" ").append(s.u.angle);
  const std::string thrust(s.u.thrust);
  if (const std::optional<Point> B = largest_point(s.p, s.o)) {
    if (draw_segment(s.canvas, w.v, {0.0, 0.0}, *B,
                     {"plane-largest", kLargestStroke},
                     "B of the largest thrust " + point_text(*B, w.ft))) {
      s.legend.line("plane-largest", kLargestStroke,
                    "plane of the largest thrust: THETA " +
                        value_text(s.o.largest.THETA, 2) + theta_unit + ", B " +
                        point_text(*B, w.ft) + "; MAX_PAH " +
                        value_text(s.o.largest.PAH, 4) + " " + thrust +
                        " at ARM " + value_text(s.o.ARM, 4) + " " + w.ft);
    }
  }
  if (const std::optional<Point> B = wedge_point(s.o)) {
    if (draw_segment(s.canvas, w.v, {0.0, 0.0}, *B,
                     {"plane-wedge", kWedgeStroke},
                     "wedge's B " + point_text(*B, w.ft))) {
      s.legend.line("plane-wedge", kWedgeStroke,
                    "wedge's converged plane: THETA " +
                        value_text(s.o.converged->THETA, 2) + theta_unit +
                        ", B " + point_text(*B, w.ft) + "; PAH " +
                        value_text(s.o.resultant.PAH, 4) + " " + thrust +
                        " at YC/3 = " + value_text(s.o.resultant.ARM, 4) + " " +
                        w.ft);
    }
  }
}

// The names of A, C and G beside their points.
void name_points(const View& w) {
  Canvas& c = w.s.canvas;
  const Panel& v = w.v;
  const Point A = v.page({0.0, 0.0}), C = v.page({0.0, w.s.p.YC});
  c.label({{{A.x - 16, A.y + 14}, Anchor::End},
           {{A.x + 5, A.y + 14}, Anchor::Start},
           {{A.x + 5, A.y - 5}, Anchor::Start}},
          "A", kLabelSize, {}, v.box);
  c.label({{{C.x - 15, C.y + 4}, Anchor::End},
           {{C.x - 15, C.y - 6}, Anchor::End},
           {{C.x + 5, C.y + 14}, Anchor::Start}},
          "C", kLabelSize, {}, v.box);
  const Point G{w.s.p.XG, w.s.p.YG};
  if (!v.shows(G)) return;
  const Point g = v.page(G);
  c.circle(g, 2.5, {"", "fill=\"#6b4f1d\""});
  c.label({{{g.x + 3, g.y + 14}, Anchor::Start},
           {{g.x - 3, g.y + 14}, Anchor::End},
           {{g.x + 5, g.y - 5}, Anchor::Start},
           {{g.x - 5, g.y - 5}, Anchor::End},
           {{g.x + 3, g.y + 28}, Anchor::Start}},
          "G", kLabelSize, {}, v.box);
}

}  // namespace

void draw_geometry(const Sheet& s) {
  View w{s, {}, false, std::string(s.u.length)};
  w.v = to_scale(shown_extent(s.p, s.o, w.g_shown), 0.14);
  panel_title(s.canvas, w.v.box.left,
              w.g_shown ? "wall and ground, to scale"
                        : "wall and ground near the wall, to scale");
  if (!w.v.usable()) {
    panel_note(s.canvas, w.v.box, "nothing drawn to scale:",
               "the lengths are too large or too small");
    s.legend.note(
        "wall and ground: not drawn, the lengths are too large or "
        "too small for the page");
    return;
  }
  draw_soil(w);
  draw_wall(w);
  draw_ground(w);
  draw_surcharge(w);
  draw_wedge_ground(w);
  draw_phi_line(w);
  draw_planes(w);
  name_points(w);
  draw_scale_bar(s.canvas, w.v, w.ft);
}

}  // namespace wedge::check
