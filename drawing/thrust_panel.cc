#include "drawing/thrust_panel.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace wedge::check {

namespace {

// How many planes the thrust curve is drawn through.
constexpr int kCurvePlanes = 360;

// Returns the THETA of the steepest plane: the vertical, a hair past
// 90 - PHI since angles become radians by DPR. The largest thrust may lie
// on it.
double steepest_theta(const Sheet& s) {
  double span = 90.0 - s.p.PHI;
  if (std::isfinite(s.o.largest.THETA)) {
    span = std::max(span, s.o.largest.THETA);
  }
  return span;
}

// Returns the points (THETA, PAH) of the thrust curve up to `span`, where
// the thrust is finite: evenly spaced planes, the plane through G, where
// the curve has a corner, and both planes of the check.
std::vector<Point> thrust_curve(const Sheet& s, double span) {
  const solver::PROBLEM& p = s.p;
  std::vector<double> thetas;
  if (std::isfinite(span) && span > 0.0) {
    for (int i = 1; i <= kCurvePlanes; ++i) {
      thetas.push_back(span * i / kCurvePlanes);
    }
    thetas.push_back(std::atan2(p.YG, p.XG) * solver::DPR - p.PHI);
    thetas.push_back(s.o.largest.THETA);
    if (s.o.converged) thetas.push_back(s.o.converged->THETA);
    // A plane the check lacks is NaN, which has no place in the order.
    std::erase_if(thetas, [](double t) { return std::isnan(t); });
    std::sort(thetas.begin(), thetas.end());
  }
  std::vector<Point> curve;
  for (const double THETA : thetas) {
    const double PAH = solver::plane_thrust(p, THETA);
    if (std::isfinite(PAH)) curve.push_back({THETA, PAH});
  }
  return curve;
}

// Returns the panel that holds the curve and both thrusts of the check.
Panel curve_view(const Sheet& s, const std::vector<Point>& curve, double span) {
  double low = 0.0, high = 0.0;
  for (const Point& q : curve) {
    low = std::min(low, q.y);
    high = std::max(high, q.y);
  }
  for (const double x : {s.o.largest.PAH, s.o.resultant.PAH}) {
    if (std::isfinite(x)) high = std::max(high, x);
  }
  if (!(high > low)) high = low + 1.0;
  return {kCurveBox, 0.0, span, low, high + 0.12 * (high - low)};
}

void draw_curve(Canvas& c, const Panel& v, const std::vector<Point>& curve) {
  std::vector<Point> page_curve;
  for (const Point& q : curve) page_curve.push_back(v.page(q));
  c.polyline(page_curve,
             {"thrust-curve", "stroke=\"#222\" stroke-width=\"1.5\""});
  c.keep_off(page_curve);
}

// One plane marked on the curve: a line at its THETA, a dot at its thrust
// and a label beside the dot.
struct Mark {
  double THETA, PAH;
  const char* names;
  const char* colour;
  const char* stroke;
  std::string text;
  bool hollow;
};

constexpr double kDotRadius = 4.5;
// Half the side of the square round a dot that no label may enter: the
// dot, its stroke and half a pixel.
constexpr double kDotClear = 6.0;

// Draws the line and the dot of `m` and keeps labels off the dot.
void draw_mark(Canvas& c, const Panel& v, const Mark& m, Point at) {
  c.line({at.x, v.box.bottom}, {at.x, v.box.top},
         {std::string(m.names) + "-theta",
          std::string(m.stroke) + " opacity=\"0.6\""});
  c.keep_off({at.x, v.box.bottom}, {at.x, v.box.top});
  c.circle(at, kDotRadius,
           {m.names, std::string("stroke=\"") + m.colour +
                         "\" stroke-width=\"2\" fill=\"" +
                         (m.hollow ? "white" : m.colour) + "\""});
  c.keep_clear(
      {at.x - kDotClear, at.y - kDotClear, at.x + kDotClear, at.y + kDotClear});
}

// Returns the distance from `q` to the nearest point of `box`.
double distance(const Box& box, Point q) {
  const double dx = std::max({box.left - q.x, 0.0, q.x - box.right});
  const double dy = std::max({box.top - q.y, 0.0, q.y - box.bottom});
  return std::hypot(dx, dy);
}

// Returns the places for the label of the dot at `at`, nearest first and
// on the side away from the dot at `other` before the side toward it,
// leaving out every place nearer the other dot than its own: a label read
// beside the wrong dot would name the wrong plane.
std::vector<Spot> label_spots(const std::string& text, Point at,
                              std::optional<Point> other) {
  const bool right = !other || other->x <= at.x;
  const double away = right ? 1.0 : -1.0;
  const Anchor away_anchor = right ? Anchor::Start : Anchor::End;
  const Anchor toward_anchor = right ? Anchor::End : Anchor::Start;
  std::vector<Spot> all;
  // Baselines above the dot, level with it and below it, near and farther.
  for (const double dy : {-9.0, 4.0, 17.0, -23.0, 31.0}) {
    all.push_back({{at.x + away * 9.0, at.y + dy}, away_anchor});
    if (dy != 4.0) all.push_back({{at.x, at.y + dy}, Anchor::Middle});
    all.push_back({{at.x - away * 9.0, at.y + dy}, toward_anchor});
  }
  std::vector<Spot> spots;
  for (const Spot& spot : all) {
    const Box box = text_box(spot, text, kLabelSize);
    if (!other || distance(box, at) <= distance(box, *other)) {
      spots.push_back(spot);
    }
  }
  return spots;
}

void label_mark(Canvas& c, const Panel& v, const Mark& m, Point at,
                std::optional<Point> other) {
  const Box bounds{v.box.left, v.box.top - 6, v.box.right, v.box.bottom};
  c.label(label_spots(m.text, at, other), m.text, kLabelSize,
          {std::string(m.names) + "-label",
           std::string("fill=\"") + m.colour + "\""},
          bounds);
}

// The marks of the plane of the largest thrust and of wedge's plane, where
// they exist and the panel shows them.
std::vector<Mark> marks_of(const Sheet& s) {
  const std::string thrust(s.u.thrust);
  std::vector<Mark> marks;
  if (std::isfinite(s.o.largest.PAH) && std::isfinite(s.o.largest.THETA)) {
    marks.push_back({s.o.largest.THETA, s.o.largest.PAH, "max-point",
                     kLargestColour, kLargestStroke,
                     "MAX_PAH " + value_text(s.o.largest.PAH, 4) + " " + thrust,
                     !std::isfinite(s.o.largest.XB)});
  }
  if (s.o.converged && std::isfinite(s.o.resultant.PAH)) {
    marks.push_back({s.o.converged->THETA, s.o.resultant.PAH, "wedge-point",
                     kWedgeColour, kWedgeStroke,
                     "PAH " + value_text(s.o.resultant.PAH, 4) + " " + thrust,
                     false});
  }
  return marks;
}

// Both dots are drawn before either label is asked for, so that neither
// label covers the other's dot.
void mark_planes(const Sheet& s, const Panel& v) {
  std::vector<Mark> marks = marks_of(s);
  // wedge's THETA may lie beyond the panel.
  marks.erase(std::remove_if(marks.begin(), marks.end(),
                             [&](const Mark& m) {
                               return !v.shows({m.THETA, m.PAH});
                             }),
              marks.end());
  std::vector<Point> dots;
  for (const Mark& m : marks) {
    dots.push_back(v.page({m.THETA, m.PAH}));
    draw_mark(s.canvas, v, m, dots.back());
  }
  for (std::size_t i = 0; i < marks.size(); ++i) {
    std::optional<Point> other;
    if (marks.size() == 2) other = dots[1 - i];
    label_mark(s.canvas, v, marks[i], dots[i], other);
  }
  if (!marks.empty() && marks[0].hollow) {
    s.legend.dot("max-point",
                 std::string("stroke=\"") + kLargestColour +
                     "\" stroke-width=\"2\" fill=\"white\"",
                 "largest thrust, approached as the plane nears the PHI "
                 "line (no plane attains it): " +
                     marks[0].text);
  }
}

}  // namespace

void draw_thrust_curve(const Sheet& s) {
  Canvas& c = s.canvas;
  panel_title(c, kCurveBox.left - kTickStrip, "thrust of each plane");
  const double span = steepest_theta(s);
  const std::vector<Point> curve = thrust_curve(s, span);
  if (curve.empty()) {
    panel_note(c, kCurveBox, "no thrust curve:", no_thrust_reason(s.p));
    return;
  }
  const Panel v = curve_view(s, curve, span);
  if (!v.usable()) {
    panel_note(c, kCurveBox,
               "no thrust curve:", "too large or too small to draw");
    return;
  }
  draw_axes(c, v);
  axis_titles(c, v, "horizontal thrust, " + std::string(s.u.thrust),
              "THETA above the PHI line, " + std::string(s.u.angle));
  draw_curve(c, v, curve);
  mark_planes(s, v);
}

}  // namespace wedge::check
