// The thrust along delta of each plane through the heel against its angle
// above the horizontal, with the critical plane marked. A line load comes
// onto the wedge where the plane passes its point: the curve jumps there,
// and is drawn broken.

#include <algorithm>
#include <cmath>

#include "drawing/wall_parts.h"

namespace wedge::check {

namespace {

// How many evenly spaced planes the curve is drawn through.
constexpr int kCurvePlanes = 360;
// Ground points, strip edges and line loads whose planes are taken beside
// the even ones, at most.
constexpr std::size_t kBreakPlanes = 2000;

struct Sample {
  double plane;
  bool breaks = false;  // the curve jumps just before it
};

// Returns the angle above the horizontal of the plane from the heel to q,
// in the wall's degrees.
double plane_to(const WallSheet& s, Point q) {
  return std::atan2(q.y, q.x) / s.w.radians_per_degree;
}

std::vector<Sample> samples(const WallSheet& s, double span) {
  std::vector<Sample> out;
  for (int i = 1; i < kCurvePlanes; ++i) {
    out.push_back({span * i / kCurvePlanes});
  }
  const auto add = [&](double plane) {
    if (plane > 0.0 && plane < span && out.size() < kCurvePlanes + kBreakPlanes)
      out.push_back({plane});
  };
  for (std::size_t k = 1; k < s.ground.size(); ++k) {
    add(plane_to(s, s.ground[k]));
  }
  for (const solver::StripLoad& strip : s.w.strips) {
    for (const double x : {s.C.x + strip.from, s.C.x + strip.to}) {
      if (std::isfinite(x)) add(plane_to(s, {x, s.ground_height(x)}));
    }
  }
  // Through a line load's point the load counts; a hair steeper it does not.
  const double hair = 1e-7 * span;
  for (const solver::LineLoad& line : s.w.lines) {
    const double x = s.C.x + line.at;
    if (!std::isfinite(x) || !(line.load > 0.0)) continue;
    const double at = plane_to(s, {x, s.ground_height(x)});
    if (at > 0.0 && at + hair < span &&
        out.size() + 1 < kCurvePlanes + kBreakPlanes) {
      out.push_back({at});
      out.push_back({at + hair, true});
    }
  }
  add(s.a.PLANE);
  std::stable_sort(
      out.begin(), out.end(),
      [](const Sample& a, const Sample& b) { return a.plane < b.plane; });
  return out;
}

// The curve's points: (plane, thrust) of each sample, a run broken where the
// thrust jumps or does not exist, and the least and greatest thrust met
// (both start at 0, so the range always holds the axis).
struct ThrustRuns {
  std::vector<std::vector<Point>> runs{1};
  double low = 0.0, high = 0.0;
};

ThrustRuns thrust_runs(const WallSheet& s, double span) {
  ThrustRuns out;
  for (const Sample& q : samples(s, span)) {
    const double P = solver::wall_plane_thrust(s.w, q.plane);
    if (!std::isfinite(P)) {
      if (!out.runs.back().empty()) out.runs.emplace_back();
      continue;
    }
    if (q.breaks && !out.runs.back().empty()) out.runs.emplace_back();
    out.runs.back().push_back({q.plane, P});
    out.low = std::min(out.low, P);
    out.high = std::max(out.high, P);
  }
  return out;
}

constexpr const char* kJumpStroke =
    "stroke=\"#117a65\" stroke-width=\"1.2\" stroke-dasharray=\"3,2\"";

// Draws the runs as the curve, and the jumps between runs that meet at one
// plane; returns whether a jump was drawn.
bool draw_thrust_runs(Canvas& c, const Panel& v,
                      const std::vector<std::vector<Point>>& runs,
                      double span) {
  const Look curve{"thrust-curve", "stroke=\"#222\" stroke-width=\"1.5\""};
  bool jumped = false;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const std::vector<Point>& run = runs[r];
    for (const std::vector<Point>& piece : shown_runs(v, run)) {
      c.polyline(piece, curve);
      c.keep_off(piece);
    }
    // A jump of a line load: the curve falls straight down between runs.
    if (r + 1 < runs.size() && !run.empty() && !runs[r + 1].empty() &&
        runs[r + 1].front().x - run.back().x < 1e-6 * span) {
      if (const auto jump = clip(v, run.back(), runs[r + 1].front())) {
        jumped = true;
        c.line(v.page(jump->first), v.page(jump->second),
               {"thrust-jump", kJumpStroke});
      }
    }
  }
  return jumped;
}

// The places tried for the MAX_P label beside the dot at, off its line:
// right of it, then left, then across.
std::vector<Spot> spots_beside(Point at) {
  std::vector<Spot> spots;
  for (const double dy : {-9.0, 17.0, -23.0, 31.0}) {
    spots.push_back({{at.x + 9.0, at.y + dy}, Anchor::Start});
  }
  for (const double dy : {-9.0, 17.0, -23.0, 31.0}) {
    spots.push_back({{at.x - 9.0, at.y + dy}, Anchor::End});
  }
  for (const double dy : {-9.0, 17.0}) {
    spots.push_back({{at.x, at.y + dy}, Anchor::Middle});
  }
  return spots;
}

// Marks the critical plane: its upright line, the dot at MAX_P and the
// label; nothing when the plane is not found or not on the panel.
void mark_critical_plane(const WallSheet& s, const Panel& v) {
  if (!std::isfinite(s.a.PLANE) || !v.shows({s.a.PLANE, s.a.MAX_P})) return;
  Canvas& c = s.canvas;
  const Point at = v.page({s.a.PLANE, s.a.MAX_P});
  c.line({at.x, v.box.bottom}, {at.x, v.box.top},
         {"critical-theta", std::string(kLargestStroke) + " opacity=\"0.6\""});
  c.keep_off({at.x, v.box.bottom}, {at.x, v.box.top});
  c.circle(at, 4.5,
           {"critical-dot", std::string("stroke=\"") + kLargestColour +
                                "\" stroke-width=\"2\" fill=\"" +
                                kLargestColour + "\""});
  c.keep_clear({at.x - 6.0, at.y - 6.0, at.x + 6.0, at.y + 6.0});
  const std::string text =
      "MAX_P " + value_text(s.a.MAX_P, 4) + " " + std::string(s.u.thrust);
  c.label(spots_beside(at), text, kLabelSize,
          {"critical-dot-label", filled(kLargestColour).attributes},
          {v.box.left, v.box.top - 6, v.box.right + 18, v.box.bottom});
}

}  // namespace

void draw_wall_thrust_curve(const WallSheet& s) {
  Canvas& c = s.canvas;
  panel_title(c, kCurveBox.left - kTickStrip, "thrust of each plane");
  if (s.a.no_check != solver::NoCheck::None) {
    panel_note(c, kCurveBox,
               "no thrust curve:", solver::no_check_reason(s.a.no_check));
    return;
  }
  const double span = 90.0 - s.w.batter;
  ThrustRuns t = thrust_runs(s, span);
  if (std::isfinite(s.a.MAX_P)) t.high = std::max(t.high, s.a.MAX_P);
  if (!(t.high > 0.0)) {
    panel_note(c, kCurveBox, "no thrust curve:", "no plane needs holding");
    return;
  }
  // Planes that hold nothing dip below 0; a little of that is shown.
  const Panel v{kCurveBox, 0.0, span, std::max(t.low, -0.1 * t.high),
                t.high + 0.12 * t.high};
  if (!v.usable()) {
    panel_note(c, kCurveBox,
               "no thrust curve:", "too large or too small to draw");
    return;
  }
  draw_axes(c, v);
  axis_titles(c, v, "thrust along delta, " + std::string(s.u.thrust),
              "PLANE above the horizontal, " + std::string(s.u.angle));
  const bool jumped = draw_thrust_runs(c, v, t.runs, span);
  mark_critical_plane(s, v);
  if (jumped) {
    s.legend.line("thrust-jump", kJumpStroke,
                  "thrust curve: jumps where the plane passes a line load's "
                  "point, the load on the wedge for the flatter planes");
  }
}

}  // namespace wedge::check
