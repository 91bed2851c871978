#include "drawing/wall_parts.h"

#include <algorithm>
#include <cmath>

namespace wedge::check {

namespace {

double cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }

// Twice the signed area of a polygon.
double area2(const std::vector<Point>& poly) {
  double sum = 0.0;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    sum += cross(poly[i], poly[(i + 1) % poly.size()]);
  }
  return sum;
}

// The part of a polygon below the level y, or above it.
std::vector<Point> cut_at_level(const std::vector<Point>& poly, double y,
                                bool below) {
  std::vector<Point> out;
  const auto inside = [&](Point q) { return below ? q.y < y : q.y >= y; };
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const Point a = poly[i], b = poly[(i + 1) % poly.size()];
    if (inside(a)) out.push_back(a);
    if (inside(a) != inside(b)) {
      const double t = (y - a.y) / (b.y - a.y);
      out.push_back({a.x + t * (b.x - a.x), y});
    }
  }
  return out;
}

}  // namespace

WallSheet::WallSheet(Canvas& c, const WallDrawing& d, Legend& l)
    : canvas(c),
      drawing(d),
      legend(l),
      w(d.wall),
      a(d.analysis),
      u(d.units),
      ft(d.units.length) {
  const double H = w.height;
  const double batter = w.batter * w.radians_per_degree;
  C = {H * std::tan(batter), H};
  drawable = std::isfinite(H) && H > 0.0 && std::isfinite(w.batter) &&
             std::fabs(w.batter) < 90.0 && std::isfinite(C.x);
  ground.push_back(C);
  for (const solver::GroundPoint& g : w.ground) {
    const Point q{C.x + g.x, C.y + g.y};
    if (!std::isfinite(q.x) || !std::isfinite(q.y)) drawable = false;
    ground.push_back(q);
  }
}

double WallSheet::ground_height(double x) const {
  double y = ground[0].y;
  for (std::size_t k = 1; k < ground.size(); ++k) {
    const Point p = ground[k - 1], q = ground[k];
    if (q.x <= x) {
      y = q.y;
      continue;
    }
    if (p.x <= x) y = p.y + (x - p.x) / (q.x - p.x) * (q.y - p.y);
    break;
  }
  return y;
}

std::optional<Point> WallSheet::critical_point() const {
  const Point B{C.x + a.PLANE_X, C.y + a.PLANE_Y};
  if (!std::isfinite(B.x) || !std::isfinite(B.y)) return std::nullopt;
  return B;
}

double WallSheet::delta() const {
  if (!w.wall_friction_is_slope) return w.wall_friction;
  if (w.ground.empty()) return 0.0;
  return std::atan2(w.ground[0].y, w.ground[0].x) / w.radians_per_degree;
}

bool WallSheet::wet() const {
  return w.water.present && std::isfinite(w.water.depth) &&
         w.water.depth < w.height;
}

std::vector<std::vector<Point>> shown_runs(const Panel& v,
                                           const std::vector<Point>& points) {
  std::vector<std::vector<Point>> runs;
  bool open = false;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const auto part = clip(v, points[i - 1], points[i]);
    if (!part) {
      open = false;
      continue;
    }
    if (!open) runs.push_back({v.page(part->first)});
    runs.back().push_back(v.page(part->second));
    open = v.shows(points[i]);
  }
  return runs;
}

WedgeForces wedge_forces(const WallSheet& s, Point B) {
  WedgeForces f;
  f.polygon = {{0.0, 0.0}, s.C};
  // The ground points above the plane, up to the first on or below it.
  for (std::size_t k = 1; k < s.ground.size(); ++k) {
    if (!(cross(B, s.ground[k]) > 0.0)) break;
    f.polygon.push_back(s.ground[k]);
  }
  f.polygon.push_back(B);
  // The polygon runs clockwise: A up the back, along the ground, back down.
  const double total = -0.5 * area2(f.polygon);
  double below = 0.0;
  if (s.wet()) {
    below = -0.5 * area2(cut_at_level(f.polygon, s.water_level(), true));
  }
  const double gamma = s.w.soil.unit_weight;
  const double sat = std::isnan(s.w.soil.saturated_unit_weight)
                         ? gamma
                         : s.w.soil.saturated_unit_weight;
  f.soil_mass = gamma * (total - below) + sat * below;
  for (const solver::StripLoad& strip : s.w.strips) {
    const double length =
        std::min(s.C.x + strip.to, B.x) - std::max(s.C.x + strip.from, s.C.x);
    if (length > 0.0) f.loads += strip.pressure * length;
  }
  for (const solver::LineLoad& line : s.w.lines) {
    if (s.C.x + line.at <= B.x + 1e-12 * (std::fabs(B.x) + s.w.height)) {
      f.loads += line.load;
    }
  }
  const solver::SeismicLoad& q = s.w.seismic;
  if (q.present) {
    f.seismic = q.kh * (f.soil_mass + (q.load_inertia ? f.loads : 0.0));
  }
  // The centroid of the soil.
  double cx = 0.0, cy = 0.0, twice = 0.0;
  for (std::size_t i = 0; i < f.polygon.size(); ++i) {
    const Point p = f.polygon[i], r = f.polygon[(i + 1) % f.polygon.size()];
    const double k = cross(p, r);
    twice += k;
    cx += (p.x + r.x) * k;
    cy += (p.y + r.y) * k;
  }
  f.centroid = {cx / (3.0 * twice), cy / (3.0 * twice)};
  return f;
}

std::optional<PressureDiagram> pressure_diagram(const WallSheet& s, int steps) {
  const double H = s.w.height;
  PressureDiagram d;
  for (int i = 0; i <= steps; ++i) d.depth.push_back(H * i / steps);
  d.depth.back() = H;
  if (s.wet() && s.w.water.depth > 0.0) d.depth.push_back(s.w.water.depth);
  std::sort(d.depth.begin(), d.depth.end());
  d.depth.erase(std::unique(d.depth.begin(), d.depth.end()), d.depth.end());
  // Depths lost in the rounding of H leave no steps to draw.
  if (d.depth.size() < static_cast<std::size_t>(steps) + 1) return std::nullopt;
  solver::Wall top = s.w;
  for (std::size_t i = 0; i < d.depth.size(); ++i) {
    // The thrust the top of the wall keeps as z tends to 0 stands for P(0).
    top.height = i == 0 ? H * 1e-9 : d.depth[i];
    const solver::WallAnalysis a =
        i + 1 == d.depth.size() ? s.a : solver::thrust_by_planes(top);
    if (a.no_check != solver::NoCheck::None || !std::isfinite(a.MAX_PAH)) {
      return std::nullopt;
    }
    d.thrust.push_back(a.MAX_PAH);
  }
  d.top_force = d.thrust[0];
  for (std::size_t i = 0; i + 1 < d.depth.size(); ++i) {
    const double p =
        (d.thrust[i + 1] - d.thrust[i]) / (d.depth[i + 1] - d.depth[i]);
    if (!std::isfinite(p)) return std::nullopt;
    d.step.push_back(p);
  }
  for (const double z : d.depth) {
    d.water.push_back(s.wet() ? s.w.water.unit_weight *
                                    std::max(0.0, z - s.w.water.depth)
                              : 0.0);
  }
  return d;
}

}  // namespace wedge::check
