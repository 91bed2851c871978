#include "solver/general_wall.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

#include "solver/gauss_kronrod.h"
#include "solver/largest_thrust.h"
#include "solver/problem.h"

namespace wedge::solver {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kPi = std::numbers::pi;

// Thrusts this close count as equal; the steeper plane keeps the tie.
constexpr double kTie = 1e-12;

struct Point {
  double x = 0.0;
  double y = 0.0;
};

double cross(const Point& a, const Point& b) { return a.x * b.y - a.y * b.x; }

// A wall made ready for its planes: the ground in the heel's frame, the
// loads at their abscissae, the unit weights and the angle terms.
struct Model {
  double H = 0.0;
  double rho_lo = 0.0;  // the flattest plane that can need holding
  double rho_hi = 0.0;  // the back
  double cos_phi = 0.0, sin_phi = 0.0;
  double cos_phi_omega = 0.0, sin_phi_omega = 0.0;
  std::vector<Point> pts;     // C, then the ground points
  std::vector<double> area2;  // twice the area of A, C, ..., pts[k]
  std::vector<double> top;    // the highest y of pts[0..k]
  std::vector<double> strip_from, strip_to, strip_pressure;
  std::vector<double> line_at, line_load;
  bool wet = false;  // a water table above the heel
  double yw = 0.0;
  double gamma = 0.0, gamma_b = 0.0, gamma_sat = 0.0;
  double kh = 0.0, kv = 0.0;
  bool load_inertia = true;
};

// One plane: its thrust along delta and where it meets the ground.
struct Plane {
  double P = -kInfinity;
  double rho = kNaN;
  double bx = kNaN;
  double by = kNaN;
  std::int64_t kind = -1;  // which candidate of `largest` it is
};

// The helpers of a plane's thrust (area2_below, meet_ground, soil_weights,
// loads_on) are inlined into each instance of plane_with_terms: the search
// spends most of its time in them, and with two callers the compiler would
// otherwise leave them out of line.
//
// Twice the area of the part below y = yw of the polygon A, B, pts[last],
// ..., pts[0], clipped edge by edge against the half-plane.
[[gnu::always_inline]] inline double area2_below(const Model& m, const Point& B,
                                                 std::size_t last) {
  double sum = 0.0;
  bool have = false;
  Point first, prev;
  const auto emit = [&](const Point& p) {
    if (have) {
      sum += cross(prev, p);
    } else {
      first = p;
      have = true;
    }
    prev = p;
  };
  const auto vertex = [&](std::size_t i) -> Point {
    if (i == 0) return Point{};
    if (i == 1) return B;
    return m.pts[last - (i - 2)];
  };
  const std::size_t n = last + 3;
  Point a = vertex(n - 1);
  for (std::size_t i = 0; i < n; ++i) {
    const Point b = vertex(i);
    const bool in_a = a.y < m.yw, in_b = b.y < m.yw;
    if (in_a != in_b) {
      const double t = (m.yw - a.y) / (b.y - a.y);
      emit({a.x + t * (b.x - a.x), m.yw});
    }
    if (in_b) emit(b);
    a = b;
  }
  if (have) sum += cross(prev, first);
  return sum;
}

// Where the plane at angle rho (s = sin rho, c = cos rho) through the heel
// meets the ground: B on the segment that reaches the first ground point on
// or below the plane's line, or on the level ground beyond the last point,
// and the index of the last point of the ground above the plane. Returns
// false where the plane runs above all ground.
[[gnu::always_inline]] inline bool meet_ground(const Model& m, double s,
                                               double c, Point& B,
                                               std::size_t& last) {
  const std::size_t n = m.pts.size();
  double side_prev = c * m.pts[0].y - s * m.pts[0].x;
  for (std::size_t k = 1; k < n; ++k) {
    const double side = c * m.pts[k].y - s * m.pts[k].x;
    if (side <= 0.0) {
      const double t = side_prev / (side_prev - side);
      const Point& p = m.pts[k - 1];
      const Point& q = m.pts[k];
      B = {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
      last = k - 1;
      return true;
    }
    side_prev = side;
  }
  last = n - 1;
  const double y_end = m.pts[n - 1].y;
  if (!(y_end > 0.0)) return false;
  B = {y_end * (c / s), y_end};
  return true;
}

// The wedge's soil above the plane to B: its area with the part below the
// water table, its static weight (buoyant below the table) and its mass as
// weight (saturated below the table).
struct SoilWeights {
  double area;
  double below;
  double static_weight;
  double mass;
};

[[gnu::always_inline]] inline SoilWeights soil_weights(const Model& m,
                                                       const Point& B,
                                                       std::size_t last) {
  const double total = 0.5 * (cross(B, m.pts[last]) + m.area2[last]);
  double below = 0.0;
  if (m.wet) {
    below = std::max(B.y, m.top[last]) <= m.yw ? total
                                               : 0.5 * area2_below(m, B, last);
  }
  const double above = total - below;
  return {total, below, m.gamma * above + m.gamma_b * below,
          m.gamma * above + m.gamma_sat * below};
}

// The length of strip i on the wedge whose top ends at bx; 0 or less where
// the strip lies off it.
double strip_length(const Model& m, std::size_t i, double bx) {
  return std::min(m.strip_to[i], bx) - std::max(m.strip_from[i], m.pts[0].x);
}

// How far a line load's point may lie past bx and still be counted: a plane
// through a load's point counts it whatever the last bit of B.
double line_reach(const Model& m, double bx) {
  return bx + 1e-12 * (std::fabs(bx) + m.H);
}

// The strips' and line loads' weight on the wedge whose top ends at B.x.
[[gnu::always_inline]] inline double loads_on(const Model& m, const Point& B) {
  double loads = 0.0;
  for (std::size_t i = 0; i < m.strip_from.size(); ++i) {
    const double length = strip_length(m, i, B.x);
    if (length > 0.0) loads += m.strip_pressure[i] * length;
  }
  const double reach = line_reach(m, B.x);
  for (std::size_t i = 0; i < m.line_at.size(); ++i) {
    if (m.line_at[i] <= reach) loads += m.line_load[i];
  }
  return loads;
}

// The terms of one plane's thrust, for a checker: where the plane meets the
// ground, its wedge's soil, the loads on it, V and Hs, and the angle terms.
struct WedgeForces {
  Point B;
  std::size_t last = 0;
  SoilWeights soil{};
  double loads = 0.0;
  double V = 0.0, Hs = 0.0;
  double sin_rp = 0.0, cos_rp = 0.0, den = 0.0;
};

// The thrust of the plane at rho, the one computation of it: the search
// weighs every plane by plane_at, and wall_plane_forces reads the terms of
// one through `terms`, called with them wherever the plane meets the ground
// (a template, so that the search's own instance does nothing more).
template <class Terms>
Plane plane_with_terms(const Model& m, double rho, Terms&& terms) {
  Plane out;
  out.rho = rho;
  const double s = std::sin(rho), c = std::cos(rho);
  Point B;
  std::size_t last = 0;
  if (!meet_ground(m, s, c, B, last)) return out;
  out.bx = B.x;
  out.by = B.y;
  const SoilWeights soil = soil_weights(m, B, last);
  const double loads = loads_on(m, B);
  const double V = (1.0 - m.kv) * soil.static_weight +
                   (m.load_inertia ? 1.0 - m.kv : 1.0) * loads;
  const double Hs = m.kh * (soil.mass + (m.load_inertia ? loads : 0.0));
  const double sin_rp = s * m.cos_phi - c * m.sin_phi;
  const double cos_rp = c * m.cos_phi + s * m.sin_phi;
  const double den = c * m.cos_phi_omega + s * m.sin_phi_omega;
  terms(WedgeForces{B, last, soil, loads, V, Hs, sin_rp, cos_rp, den});
  if (!(den > 0.0)) return out;
  out.P = (V * sin_rp + Hs * cos_rp) / den;
  return out;
}

Plane plane_at(const Model& m, double rho) {
  return plane_with_terms(m, rho, [](const WedgeForces&) {});
}

// The height of the ground at the abscissa x (the last of a vertical step).
double ground_height(const Model& m, double x) {
  double y = m.pts[0].y;
  for (std::size_t k = 1; k < m.pts.size(); ++k) {
    const Point& p = m.pts[k - 1];
    const Point& q = m.pts[k];
    if (q.x < x) {
      y = q.y;
      continue;
    }
    if (q.x == x) {
      y = q.y;
      continue;
    }
    if (p.x <= x) y = p.y + (x - p.x) / (q.x - p.x) * (q.y - p.y);
    break;
  }
  return y;
}

// Golden-section search for the top of the thrust on [a, b], to a bracket
// `width` radians wide.
Plane golden(const Model& m, double a, double b, double width) {
  constexpr double kRatio = 0.6180339887498949;
  double x1 = b - kRatio * (b - a), x2 = a + kRatio * (b - a);
  Plane f1 = plane_at(m, x1), f2 = plane_at(m, x2);
  while (b - a > width) {
    if (f1.P < f2.P) {
      a = x1;
      x1 = x2;
      f1 = f2;
      x2 = a + kRatio * (b - a);
      f2 = plane_at(m, x2);
    } else {
      b = x2;
      x2 = x1;
      f2 = f1;
      x1 = b - kRatio * (b - a);
      f1 = plane_at(m, x1);
    }
  }
  return f1.P >= f2.P ? f1 : f2;
}

// Which pieces `largest` searches for a top: all of them, or only those of
// two candidates, a piece by the kind of its top and a breakpoint by the
// two pieces beside it; every breakpoint is weighed either way.
struct Pieces {
  bool all = true;
  std::int64_t only[2] = {-1, -1};
  // The width of the bracket left around a top. Sought only for which
  // candidate wins, a top is close enough at 1e-6 radian: its thrust is then
  // a relative 1e-12 or so below the top, where candidates tie.
  double width = 1e-9;
  bool wanted(std::int64_t piece, std::int64_t hi, std::int64_t lo) const {
    if (all) return true;
    for (const std::int64_t k : only) {
      if (k >= 0 && (k == piece || k == hi || k == lo)) return true;
    }
    return false;
  }
};

// A breakpoint of the thrust as a function of the plane: its angle and the
// feature it comes from.
struct Cut {
  double rho;
  std::int64_t id;
};

// The breakpoints strictly between the flattest plane and the back, steepest
// first and each angle once, with the back at the front and the flattest
// plane at the end. The features are numbered in a fixed order (the ground
// vertices, each strip's two edges, the line loads, the ground segments'
// crossings of the water table, then the back and the flattest plane),
// whether or not they give a breakpoint; `features` is set to how many
// there are.
std::vector<Cut> breakpoints(const Model& m, std::int64_t& features) {
  std::vector<Cut> cuts;
  cuts.reserve(m.pts.size() + 2 * m.strip_from.size() + m.line_at.size() +
               m.pts.size() + 2);
  std::int64_t id = 0;
  const auto cut_at = [&](double x, double y) {
    const std::int64_t feature = id++;
    if (!(y > 0.0)) return;
    const double rho = std::atan2(y, x);
    if (rho > m.rho_lo && rho < m.rho_hi) cuts.push_back({rho, feature});
  };
  for (std::size_t k = 1; k < m.pts.size(); ++k) cut_at(m.pts[k].x, m.pts[k].y);
  const auto edge_at = [&](double x) {
    if (std::isfinite(x) && x >= m.pts[0].x) {
      cut_at(x, ground_height(m, x));
    } else {
      ++id;
    }
  };
  for (std::size_t i = 0; i < m.strip_from.size(); ++i) {
    edge_at(m.strip_from[i]);
    edge_at(m.strip_to[i]);
  }
  for (const double x : m.line_at) edge_at(x);
  for (std::size_t k = 1; k < m.pts.size(); ++k) {
    const Point& p = m.pts[k - 1];
    const Point& q = m.pts[k];
    if (m.wet && (p.y < m.yw) != (q.y < m.yw)) {
      const double t = (m.yw - p.y) / (q.y - p.y);
      cut_at(p.x + t * (q.x - p.x), m.yw);
    } else {
      ++id;
    }
  }
  // Steepest first, so that ties keep the steeper plane.
  std::sort(cuts.begin(), cuts.end(),
            [](const Cut& a, const Cut& b) { return a.rho > b.rho; });
  cuts.erase(
      std::unique(cuts.begin(), cuts.end(),
                  [](const Cut& a, const Cut& b) { return a.rho == b.rho; }),
      cuts.end());
  features = id + 2;
  cuts.insert(cuts.begin(), {m.rho_hi, features - 2});
  cuts.push_back({m.rho_lo, features - 1});
  return cuts;
}

// The best plane weighed so far: a plane replaces it only by holding more
// than a tie; a thrust that is not a number on the way is remembered.
struct Best {
  Plane plane;
  bool lost = false;

  void weigh(const Plane& p) {
    if (std::isnan(p.P)) lost = true;
    if (p.P > plane.P &&
        (plane.P == -kInfinity || p.P - plane.P > kTie * std::fabs(plane.P))) {
      plane = p;
    }
  }
};

// Weighs the tops of the smooth piece from the edge `hi` down to the edge
// `lo` (the planes at its breakpoints), found from a grid and refined to a
// bracket `width` wide; each top carries the piece's kind.
void weigh_tops(const Model& m, const Plane& hi, const Plane& lo,
                std::int64_t piece, double width, Best& best) {
  constexpr int kGrid = 12;
  Plane grid[kGrid + 2];
  const double step = (hi.rho - lo.rho) / (kGrid + 1);
  grid[0] = hi;
  grid[kGrid + 1] = lo;
  for (int j = 1; j <= kGrid; ++j) grid[j] = plane_at(m, hi.rho - step * j);
  // A top between the last sample and an edge that holds more than the
  // sample is sought as well: the edge may be a kink past a top.
  for (int j = 0; j <= kGrid + 1; ++j) {
    if (std::isnan(grid[j].P)) best.lost = true;
    const bool over_before = j == 0 || grid[j].P >= grid[j - 1].P;
    const bool over_after = j == kGrid + 1 || grid[j].P >= grid[j + 1].P;
    if (over_before && over_after && std::isfinite(grid[j].P)) {
      Plane top = golden(m, grid[std::min(j + 1, kGrid + 1)].rho,
                         grid[std::max(j - 1, 0)].rho, width);
      top.kind = piece;
      best.weigh(top);
    }
  }
}

// The plane of largest thrust: every breakpoint (a ground vertex, a strip's
// edge, a line load's point, a crossing of the water table) and the top of
// each smooth piece between them, found from a grid and refined. The plane
// returned carries which candidate it is: a breakpoint by its feature, a
// top by the features that bound its piece. Searched over fewer pieces, the
// plane is the same, bit for bit, wherever the full search's plane is of a
// piece searched or a breakpoint.
Plane largest(const Model& m, const Pieces& pieces = {}) {
  std::int64_t features = 0;
  const std::vector<Cut> cuts = breakpoints(m, features);
  Best best;
  std::vector<Plane> edges(cuts.size());
  for (std::size_t i = 0; i < cuts.size(); ++i) {
    edges[i] = plane_at(m, cuts[i].rho);
    edges[i].kind = cuts[i].id;
    if (i > 0 && i + 1 < cuts.size()) best.weigh(edges[i]);
  }
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    const std::int64_t piece = features * (1 + cuts[i].id) + cuts[i + 1].id;
    if (!pieces.wanted(piece, cuts[i].id, cuts[i + 1].id)) continue;
    weigh_tops(m, edges[i], edges[i + 1], piece, pieces.width, best);
  }
  if (best.lost) best.plane.P = kNaN;
  return best.plane;
}

bool finite_all(std::initializer_list<double> values) {
  for (const double v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

double delta_of(const Wall& w) {
  if (!w.wall_friction_is_slope) return w.wall_friction * w.radians_per_degree;
  if (w.ground.empty()) return 0.0;
  return std::atan2(w.ground[0].y, w.ground[0].x);
}

// The unit weight below the water table: the saturated one, or where none
// is given the unit weight above.
double saturated_of(const Wall& w) {
  return std::isnan(w.soil.saturated_unit_weight)
             ? w.soil.unit_weight
             : w.soil.saturated_unit_weight;
}

// Whether every number of the wall is finite, but a strip's end, which may
// be +inf; NoCheck::NotFinite where one is not.
NoCheck check_finite(const Wall& w, double H) {
  if (!finite_all({H, w.batter, w.soil.unit_weight, saturated_of(w),
                   w.soil.friction_angle, w.radians_per_degree}) ||
      (!w.wall_friction_is_slope && !std::isfinite(w.wall_friction))) {
    return NoCheck::NotFinite;
  }
  for (const GroundPoint& g : w.ground) {
    if (!finite_all({g.x, g.y})) return NoCheck::NotFinite;
  }
  for (const StripLoad& s : w.strips) {
    if (!finite_all({s.from, s.pressure}) || std::isnan(s.to) ||
        s.to == -kInfinity) {
      return NoCheck::NotFinite;
    }
  }
  for (const LineLoad& l : w.lines) {
    if (!finite_all({l.at, l.load})) return NoCheck::NotFinite;
  }
  if (w.water.present && !finite_all({w.water.depth, w.water.unit_weight})) {
    return NoCheck::NotFinite;
  }
  if (w.seismic.present && !finite_all({w.seismic.kh, w.seismic.kv})) {
    return NoCheck::NotFinite;
  }
  return NoCheck::None;
}

// The seismic coefficients of the wall, 0 without an earthquake.
double kh_of(const Wall& w) { return w.seismic.present ? w.seismic.kh : 0.0; }
double kv_of(const Wall& w) { return w.seismic.present ? w.seismic.kv : 0.0; }

// Whether the wall's finite numbers lie in the domain, checked in a fixed
// order; the first reason it does not, or NoCheck::None.
NoCheck check_domain(const Wall& w, double H) {
  const double rpd = w.radians_per_degree;
  if (!(H > 0.0)) return NoCheck::Height;
  const double b = w.batter * rpd;
  if (!(std::fabs(b) < 0.5 * kPi)) return NoCheck::Batter;
  if (!(w.soil.unit_weight > 0.0)) return NoCheck::UnitWeight;
  const double phi = w.soil.friction_angle * rpd;
  if (!(phi >= 0.0 && phi < 0.5 * kPi)) return NoCheck::Friction;
  const double delta = delta_of(w);
  const double omega = delta - b;
  if (!(delta > -phi && delta < 0.5 * kPi && omega < 0.5 * kPi)) {
    return NoCheck::WallFriction;
  }
  double x_before = 0.0;
  for (const GroundPoint& g : w.ground) {
    if (!(g.x >= x_before)) return NoCheck::Ground;
    x_before = g.x;
  }
  for (const StripLoad& s : w.strips) {
    if (!(s.from >= 0.0 && s.to >= s.from && s.pressure >= 0.0)) {
      return NoCheck::Strip;
    }
  }
  for (const LineLoad& l : w.lines) {
    if (!(l.at >= 0.0 && l.load >= 0.0)) return NoCheck::LineLoad;
  }
  const double sat = saturated_of(w);
  if (w.water.present && !(w.water.depth >= 0.0 && w.water.unit_weight > 0.0 &&
                           sat > w.water.unit_weight)) {
    return NoCheck::Water;
  }
  const double kh = kh_of(w), kv = kv_of(w);
  if (!(kh >= 0.0 && kv > -1.0 && kv < 1.0)) return NoCheck::Seismic;
  return NoCheck::None;
}

// Empties m, keeping the storage of its vectors: P(z) makes a model at
// every height.
void clear_keeping_storage(Model& m) {
  Model fresh;
  for (auto [to, from] : {std::pair{&fresh.area2, &m.area2},
                          {&fresh.top, &m.top},
                          {&fresh.strip_from, &m.strip_from},
                          {&fresh.strip_to, &m.strip_to},
                          {&fresh.strip_pressure, &m.strip_pressure},
                          {&fresh.line_at, &m.line_at},
                          {&fresh.line_load, &m.line_load}}) {
    to->swap(*from);
    to->clear();
  }
  fresh.pts.swap(m.pts);
  fresh.pts.clear();
  m = std::move(fresh);
}

// Fills an empty m with the wall, in the domain, cut to the height H: the
// angle terms, the ground and the loads from the heel, the unit weights,
// the water table and the seismic coefficients.
void fill_model(const Wall& w, double H, Model& m) {
  const double rpd = w.radians_per_degree;
  const double b = w.batter * rpd;
  const double phi = w.soil.friction_angle * rpd;
  const double omega = delta_of(w) - b;
  m.H = H;
  m.cos_phi = std::cos(phi);
  m.sin_phi = std::sin(phi);
  m.cos_phi_omega = std::cos(phi + omega);
  m.sin_phi_omega = std::sin(phi + omega);
  const Point C{H * std::tan(b), H};
  m.pts.reserve(w.ground.size() + 1);
  m.pts.push_back(C);
  for (const GroundPoint& g : w.ground) m.pts.push_back({C.x + g.x, C.y + g.y});
  m.area2.assign(m.pts.size(), 0.0);
  m.top.assign(m.pts.size(), C.y);
  for (std::size_t k = 1; k < m.pts.size(); ++k) {
    m.area2[k] = m.area2[k - 1] + cross(m.pts[k], m.pts[k - 1]);
    m.top[k] = std::max(m.top[k - 1], m.pts[k].y);
  }
  for (const StripLoad& s : w.strips) {
    m.strip_from.push_back(C.x + s.from);
    m.strip_to.push_back(C.x + s.to);
    m.strip_pressure.push_back(s.pressure);
  }
  for (const LineLoad& l : w.lines) {
    m.line_at.push_back(C.x + l.at);
    m.line_load.push_back(l.load);
  }
  const double sat = saturated_of(w);
  m.gamma = w.soil.unit_weight;
  m.gamma_sat = sat;
  m.gamma_b = sat;
  if (w.water.present) {
    m.yw = H - w.water.depth;
    m.wet = m.yw > 0.0;
    m.gamma_b = sat - w.water.unit_weight;
  }
  m.kh = kh_of(w);
  m.kv = kv_of(w);
  m.load_inertia = w.seismic.load_inertia;
}

// Sets the range of planes of the filled m: from the back down to the
// flattest plane that can need holding. The ground must stand under the
// earthquake: on a slope at BETA the pseudo-static resultant leans
// theta = atan(kh / (1 - kv)) from the vertical (with the saturated mass
// over the buoyant weight below the water table), and beyond
// theta > PHI - BETA no wedge is in equilibrium: NoCheck::NoActiveWedge.
NoCheck bound_planes(const Wall& w, Model& m) {
  const double rpd = w.radians_per_degree;
  const double b = w.batter * rpd;
  const double phi = w.soil.friction_angle * rpd;
  const double kh = m.kh, kv = m.kv;
  const double theta_dry = std::atan2(kh, 1.0 - kv);
  const double theta_wet = std::atan2(kh * m.gamma_sat, (1.0 - kv) * m.gamma_b);
  double theta_max = theta_dry;
  if (kh > 0.0) {
    const auto wet_below = [&](double y) { return m.wet && y < m.yw; };
    for (std::size_t k = 1; k <= m.pts.size(); ++k) {
      const Point& p = m.pts[k - 1];
      const bool tail = k == m.pts.size();
      const Point q = tail ? Point{p.x + 1.0, p.y} : m.pts[k];
      if (!(q.x > p.x)) continue;  // a step: a block, not a slope
      const double slope = std::atan2(q.y - p.y, q.x - p.x);
      const double theta =
          wet_below(std::min(p.y, q.y)) ? theta_wet : theta_dry;
      theta_max = std::max(theta_max, theta);
      if (theta > phi - slope) return NoCheck::NoActiveWedge;
    }
  }
  if (m.wet) theta_max = std::max(theta_max, theta_wet);
  m.rho_hi = 0.5 * kPi - b;
  m.rho_lo = std::max(phi - theta_max, 1e-7);
  if (!(m.rho_lo < m.rho_hi)) m.rho_lo = 1e-7;
  return NoCheck::None;
}

// Checks the wall and, inside the domain, fills `m` for the wall cut to the
// height H (the heel raised along the back).
NoCheck make_model(const Wall& w, double H, Model& m) {
  if (const NoCheck c = check_finite(w, H); c != NoCheck::None) return c;
  if (const NoCheck c = check_domain(w, H); c != NoCheck::None) return c;
  clear_keeping_storage(m);
  fill_model(w, H, m);
  return bound_planes(w, m);
}

// The integral over z in [0, H] of the largest horizontal thrust on the top
// z of the wall, adaptive. P(z) has corners where its critical plane changes
// candidate: a grid of full searches finds where the winner changes, and
// bisection narrows each change to a corner, its first halvings by full
// searches and the rest by searches over the breakpoints and the pieces
// of the two candidates that meet there; full searches on both sides of
// each corner confirm it, or the grid step is bisected by full searches.
// Between corners one candidate wins, so each P(z) there is the search over the
// breakpoints and that candidate's pieces alone: the full search's value, bit
// for bit, wherever the candidate still wins. The centre of every panel is
// searched in full; where another candidate wins there, or a breakpoint beats
// the candidate anywhere, or the part does not converge, the part is made of
// full searches after all.
class HeightIntegral {
 public:
  HeightIntegral(const Wall& w, double cos_omega)
      : w_(w), cos_omega_(cos_omega) {}

  double integrate(double H) {
    constexpr int kGrid = 16;
    double estimate = 0.0;
    double z_before = 1e-6 * H;
    Plane before = at(z_before, Pieces{true, {-1, -1}, kWhich});
    const std::int64_t kind_first = before.kind;
    double P_before = 0.0;
    for (int i = 1; i <= kGrid; ++i) {
      const double z = H * (static_cast<double>(i) / kGrid);
      const Plane now = at(z, Pieces{true, {-1, -1}, kWhich});
      const int corners = corners_;
      find_corners(z_before, before.kind, z, now.kind, 0);
      if (unconfirmed_) {  // that grid step's corners by full searches
        corners_ = corners;
        full_ = true;
        find_corners(z_before, before.kind, z, now.kind, 0);
        full_ = false;
        unconfirmed_ = false;
      }
      estimate += 0.5 * (P_before + pah(now)) * (H / kGrid);
      z_before = z;
      before = now;
      P_before = pah(now);
    }
    const std::int64_t kind_last = before.kind;
    if (!(estimate > 0.0) || !std::isfinite(estimate)) return kNaN;
    // Each part's error estimate is held to its share of 1e-10 of the
    // whole, far inside the 1e-6 promised for ARM: Gauss-Kronrod's estimate
    // is pessimistic on smooth parts but must also catch a corner the grid
    // missed.
    tolerance_per_length_ = 1e-10 * estimate / H;
    std::sort(corner_, corner_ + corners_,
              [](const Corner& a, const Corner& b) { return a.z < b.z; });
    double total = 0.0;
    double from = 0.0;
    std::int64_t kind_from = kind_first;
    for (int i = 0; i <= corners_; ++i) {
      const double to = i < corners_ ? corner_[i].z : H;
      const std::int64_t kind_to = i < corners_ ? corner_[i].left : kind_last;
      // Corners that were not all found leave a part of two candidates.
      const std::int64_t kind = kind_from == kind_to ? kind_from : -1;
      const int panels = panels_left_;
      double part = refine(from, to, kMaxDepth, kind);
      if (panels_left_ < 0 && kind >= 0) {
        // The candidate did not win all through: full searches there.
        panels_left_ = panels;
        part = refine(from, to, kMaxDepth, -1);
      }
      total += part;
      from = to;
      if (i < corners_) kind_from = corner_[i].right;
    }
    return panels_left_ < 0 ? kNaN : total;
  }

 private:
  static constexpr int kMaxCorners = 64;
  static constexpr int kMaxDepth = 40;
  // A corner left inside a part of width w costs about w^2 times its jump
  // in slope: twenty halvings of a grid step leave w below H / 10^7.
  static constexpr int kCornerDepth = 20;
  // The halvings of a grid step made by full searches: a candidate that
  // wins only inside the last of them (H / 4096 wide) is left unseen.
  static constexpr int kFullHalvings = 8;
  // A candidate found winning unseen by more than this, relative, sends its
  // part back to full searches (less is a tie, or a top's last bits).
  static constexpr double kUnseen = 1e-10;
  // The bracket of a top where only which candidate wins is sought: the
  // grid, whose thrusts serve only for the tolerance, and the corners.
  static constexpr double kWhich = 1e-6;

  // Where the winning candidate changes: `left` wins just below z, `right`
  // just above.
  struct Corner {
    double z = 0.0;
    std::int64_t left = -1;
    std::int64_t right = -1;
  };

  Plane at(double z, const Pieces& pieces) {
    if (make_model(w_, z, model_) != NoCheck::None) return Plane{kNaN};
    return largest(model_, pieces);
  }

  // The largest thrust at z, where `kind` (-1 for none known) should win.
  Plane at_kind(double z, std::int64_t kind) {
    if (kind < 0) return at(z, Pieces{});
    if (make_model(w_, z, model_) != NoCheck::None) return Plane{kNaN};
    const Plane p = largest(model_, Pieces{false, {kind, -1}});
    return p.kind == kind ? p : largest(model_);
  }

  double pah(const Plane& p) const { return std::max(p.P, 0.0) * cos_omega_; }

  // Bisects [lo, hi] for the heights where the winning candidate changes:
  // P(z) is smooth while the same one wins.
  void find_corners(double lo, std::int64_t kind_lo, double hi,
                    std::int64_t kind_hi, int halvings) {
    if (kind_lo == kind_hi || corners_ == kMaxCorners) return;
    const double mid = lo + 0.5 * (hi - lo);
    if (halvings == kCornerDepth) {
      // A corner the smaller searches found is held to the full search on
      // both sides: a third candidate may win up to it unseen.
      if (!full_ && (at(lo, Pieces{true, {-1, -1}, kWhich}).kind != kind_lo ||
                     at(hi, Pieces{true, {-1, -1}, kWhich}).kind != kind_hi)) {
        unconfirmed_ = true;
      }
      corner_[corners_++] = {mid, kind_lo, kind_hi};
      return;
    }
    const Pieces pieces = full_ || halvings < kFullHalvings
                              ? Pieces{true, {-1, -1}, kWhich}
                              : Pieces{false, {kind_lo, kind_hi}, kWhich};
    const std::int64_t kind_mid = at(mid, pieces).kind;
    find_corners(lo, kind_lo, mid, kind_mid, halvings + 1);
    find_corners(mid, kind_mid, hi, kind_hi, halvings + 1);
  }

  double refine(double lo, double hi, int depth, std::int64_t kind) {
    if (--panels_left_ < 0) return kNaN;
    const double half = 0.5 * (hi - lo);
    const double centre = lo + half;
    // The centre of each panel by the full search: a candidate that wins
    // there unseen sends the part back to full searches.
    const Plane centre_plane = at(centre, Pieces{});
    if (kind >= 0 && centre_plane.kind != kind &&
        centre_plane.P - at_kind(centre, kind).P >
            kUnseen * std::fabs(centre_plane.P)) {
      panels_left_ = -1;
      return kNaN;
    }
    const double mid = pah(centre_plane);
    const auto [kronrod, gauss] = panel_sums(
        centre, half, mid, [&](double z) { return pah(at_kind(z, kind)); });
    const double error = std::fabs(kronrod - gauss) * half;
    if (error <= tolerance_per_length_ * (hi - lo)) return kronrod * half;
    if (depth == 0) {
      panels_left_ = -1;
      return kNaN;
    }
    return refine(lo, centre, depth - 1, kind) +
           refine(centre, hi, depth - 1, kind);
  }

  const Wall& w_;
  const double cos_omega_;
  Model model_;
  Corner corner_[kMaxCorners] = {};
  int corners_ = 0;
  bool full_ = false;         // every halving by the full search
  bool unconfirmed_ = false;  // a corner the full search did not confirm
  double tolerance_per_length_ = 0.0;
  int panels_left_ = 4000;
};

// The ground is one plane through C: level, or its points on one line.
// Returns its inclination, or NaN where it is broken.
double plane_ground_slope(const Wall& w) {
  if (w.ground.empty()) return 0.0;
  const GroundPoint& end = w.ground.back();
  if (!(end.x > 0.0)) return kNaN;
  for (const GroundPoint& g : w.ground) {
    const double off = g.y * end.x - g.x * end.y;
    if (std::fabs(off) >
        1e-12 * (std::fabs(g.y * end.x) + std::fabs(g.x * end.y)))
      return kNaN;
  }
  return std::atan2(end.y, end.x);
}

bool has_loads(const Wall& w) {
  for (const StripLoad& s : w.strips) {
    if (s.pressure != 0.0) return true;
  }
  for (const LineLoad& l : w.lines) {
    if (l.load != 0.0) return true;
  }
  return false;
}

// The closed form of the wall, where one applies, given the critical plane
// the search found (a closed form of a plane slope holds for a finite slope
// only where its plane meets the slope).
void closed_form(const Wall& w, WallAnalysis& a) {
  if (has_loads(w)) return;
  const double rpd = w.radians_per_degree;
  const double H = w.height;
  const double gamma = w.soil.unit_weight;
  const double phi = w.soil.friction_angle * rpd;
  const double delta = delta_of(w);
  const double slope = plane_ground_slope(w);
  if (std::isnan(slope)) return;
  const bool seismic =
      w.seismic.present && (w.seismic.kh != 0.0 || w.seismic.kv != 0.0);
  const bool wet = w.water.present && w.water.depth < H;
  if (wet) {
    if (slope != 0.0 || delta != 0.0 || w.batter != 0.0 || seismic) return;
    const double sat = std::isnan(w.soil.saturated_unit_weight)
                           ? gamma
                           : w.soil.saturated_unit_weight;
    const double hw = H - w.water.depth;
    const double Ka = (1.0 - std::sin(phi)) / (1.0 + std::sin(phi));
    a.closed_form = ClosedForm::Rankine;
    a.CLOSED_PAH =
        0.5 * Ka *
        (gamma * (H * H - hw * hw) + (sat - w.water.unit_weight) * hw * hw);
    return;
  }
  if (slope != 0.0 && !(a.PLANE_X <= w.ground.back().x)) return;
  const double kv = seismic ? w.seismic.kv : 0.0;
  const double psi = seismic ? std::atan2(w.seismic.kh, 1.0 - kv) : 0.0;
  // theta, the back's angle from the vertical, positive with the heel
  // under the soil: the opposite of the batter.
  const double theta = -w.batter * rpd;
  const double c_theta = std::cos(theta);
  const double root =
      std::sqrt(std::sin(phi + delta) * std::sin(phi - slope - psi) /
                (std::cos(delta + theta + psi) * std::cos(slope - theta)));
  const double K =
      std::cos(phi - theta - psi) * std::cos(phi - theta - psi) /
      (std::cos(psi) * c_theta * c_theta * std::cos(delta + theta + psi) *
       (1.0 + root) * (1.0 + root));
  a.closed_form = seismic ? ClosedForm::MononobeOkabe : ClosedForm::Coulomb;
  a.CLOSED_PAH = 0.5 * gamma * H * H * (1.0 - kv) * K * std::cos(delta + theta);
}

void add_water(const Wall& w, WallAnalysis& a) {
  a.WATER_PAH = 0.0;
  if (w.water.present && w.water.depth < w.height) {
    const double hw = w.height - w.water.depth;
    a.WATER_PAH = 0.5 * w.water.unit_weight * hw * hw;
    a.WATER_ARM = hw / 3.0;
  }
  a.TOTAL_PAH = a.MAX_PAH + a.WATER_PAH;
  a.TOTAL_MOT =
      a.MAX_MOT + (a.WATER_PAH > 0.0 ? a.WATER_PAH * a.WATER_ARM : 0.0);
}

// The fixed-column problem a wall is, if it is one: what wall_of gives.
bool fixed_column_problem(const Wall& w, PROBLEM& p) {
  if (w.radians_per_degree != 1.0 / DPR || w.batter != 0.0 ||
      w.wall_friction_is_slope || !w.lines.empty() || w.water.present ||
      w.seismic.present || w.ground.size() > 1 || w.strips.size() > 1) {
    return false;
  }
  if (!std::isnan(w.soil.saturated_unit_weight) &&
      w.soil.saturated_unit_weight != w.soil.unit_weight) {
    return false;
  }
  p.YC = w.height;
  p.XG = w.ground.empty() ? 0.0 : w.ground[0].x;
  p.YG = w.ground.empty() ? w.height : w.height + w.ground[0].y;
  p.GAMMA = w.soil.unit_weight;
  p.PHI = w.soil.friction_angle;
  p.BETA = w.wall_friction;
  p.WSC = 0.0;
  if (!w.strips.empty()) {
    const StripLoad& s = w.strips[0];
    if (s.from != p.XG || s.to != kInfinity) return false;
    p.WSC = s.pressure;
  }
  return true;
}

NoCheck no_check_of(Domain d) {
  switch (d) {
    case Domain::Inside:
      return NoCheck::None;
    case Domain::NotFinite:
      return NoCheck::NotFinite;
    case Domain::WallHeight:
      return NoCheck::Height;
    case Domain::SlopeEnd:
      return NoCheck::Ground;
    case Domain::UnitWeight:
      return NoCheck::UnitWeight;
    case Domain::Surcharge:
      return NoCheck::Strip;
    case Domain::Friction:
      return NoCheck::Friction;
    case Domain::WallFriction:
      return NoCheck::WallFriction;
  }
  return NoCheck::NotFinite;
}

// `t` and `ARM` are maximize_thrust(p) and find_resultant_height(p), which
// are only read inside the domain.
WallAnalysis analyse_fixed_column(const Wall& w, const PROBLEM& p,
                                  const LARGEST_THRUST& t, double ARM) {
  WallAnalysis a;
  a.no_check = no_check_of(domain_of(p));
  if (a.no_check != NoCheck::None) return a;
  if (std::isnan(t.PAH)) {
    a.no_check = NoCheck::TooLarge;
    return a;
  }
  const double beta = p.BETA / DPR;
  a.MAX_PAH = t.PAH;
  a.MAX_P = t.PAH / std::cos(beta);
  a.MAX_PAV = a.MAX_P * std::sin(beta);
  if (!std::isnan(t.THETA)) a.PLANE = p.PHI + t.THETA;
  a.PLANE_X = t.XB;
  if (!std::isnan(t.XB)) {
    a.PLANE_Y = p.XG > 0.0 && t.XB <= p.XG ? (p.YG - p.YC) * (t.XB / p.XG)
                                           : p.YG - p.YC;
  }
  a.ARM = ARM;
  a.MAX_MOT = t.PAH > 0.0 ? t.PAH * a.ARM : kNaN;
  add_water(w, a);
  closed_form(w, a);
  return a;
}

}  // namespace

Wall wall_of(const PROBLEM& p) {
  Wall w;
  w.height = p.YC;
  w.wall_friction = p.BETA;
  w.soil.unit_weight = p.GAMMA;
  w.soil.friction_angle = p.PHI;
  w.radians_per_degree = 1.0 / DPR;
  if (p.XG != 0.0 || p.YG != p.YC) {
    // The height of G from C, chosen so that C plus it is YG again.
    double y = p.YG - p.YC;
    for (int i = 0; i < 4 && p.YC + y != p.YG; ++i) {
      y = std::nextafter(y, p.YC + y < p.YG ? kInfinity : -kInfinity);
    }
    w.ground.push_back({p.XG, y});
  }
  w.strips.push_back({p.XG, kInfinity, p.WSC});
  return w;
}

const char* no_check_reason(NoCheck why) {
  switch (why) {
    case NoCheck::None:
      return "";
    case NoCheck::NotFinite:
      return "a value is not a finite number";
    case NoCheck::Height:
      return "height is not above 0";
    case NoCheck::Batter:
      return "batter is not inside (-90, 90)";
    case NoCheck::UnitWeight:
      return "unit_weight is not above 0";
    case NoCheck::Friction:
      return "friction_angle is not inside [0, 90)";
    case NoCheck::WallFriction:
      return "wall_friction is not inside (-friction_angle, 90), or its "
             "angle less the batter is not below 90";
    case NoCheck::Ground:
      return "a ground point's x is below 0 or below the point before";
    case NoCheck::Strip:
      return "a strip's from is below 0, its to below its from, or its "
             "pressure below 0";
    case NoCheck::LineLoad:
      return "a line load's at or load is below 0";
    case NoCheck::Water:
      return "water depth below 0, unit_weight not above 0, or "
             "saturated_unit_weight not above the water's";
    case NoCheck::Seismic:
      return "kh below 0 or kv not inside (-1, 1)";
    case NoCheck::NoActiveWedge:
      return "no active wedge in equilibrium: atan(kh / (1 - kv)) exceeds "
             "friction_angle less the slope of some ground";
    case NoCheck::TooLarge:
      return "the thrust does not fit a double";
  }
  return "";
}

const char* closed_form_name(ClosedForm form) {
  switch (form) {
    case ClosedForm::None:
      return "";
    case ClosedForm::Coulomb:
      return "Coulomb";
    case ClosedForm::MononobeOkabe:
      return "Mononobe-Okabe";
    case ClosedForm::Rankine:
      return "Rankine";
  }
  return "";
}

WallAnalysis analyse_by_planes(const Wall& w) {
  WallAnalysis a = thrust_by_planes(w);
  if (a.MAX_PAH > 0.0) {
    const double omega = delta_of(w) - w.batter * w.radians_per_degree;
    const double ARM =
        HeightIntegral(w, std::cos(omega)).integrate(w.height) / a.MAX_PAH;
    a.ARM = std::isfinite(ARM) ? ARM : kNaN;
    a.MAX_MOT = a.MAX_PAH * a.ARM;
    add_water(w, a);
  }
  return a;
}

WallAnalysis thrust_by_planes(const Wall& w) {
  WallAnalysis a;
  Model m;
  a.no_check = make_model(w, w.height, m);
  if (a.no_check != NoCheck::None) return a;
  const Plane best = largest(m);
  if (!std::isfinite(best.P)) {
    a.no_check = NoCheck::TooLarge;
    return a;
  }
  const double omega = delta_of(w) - w.batter * w.radians_per_degree;
  const double cos_omega = std::cos(omega);
  if (best.P > 0.0) {
    a.MAX_P = best.P;
    a.PLANE = best.rho / w.radians_per_degree;
    a.PLANE_X = best.bx - m.pts[0].x;
    a.PLANE_Y = best.by - m.pts[0].y;
  } else {
    a.MAX_P = 0.0;
  }
  a.MAX_PAH = a.MAX_P * cos_omega;
  a.MAX_PAV = a.MAX_P * std::sin(omega);
  add_water(w, a);
  closed_form(w, a);
  return a;
}

WallAnalysis analyse(const Wall& w) {
  PROBLEM p;
  if (fixed_column_problem(w, p)) {
    if (domain_of(p) != Domain::Inside) {
      return analyse_fixed_column(w, p, LARGEST_THRUST{}, kNaN);
    }
    return analyse_fixed_column(w, p, maximize_thrust(p),
                                find_resultant_height(p));
  }
  return analyse_by_planes(w);
}

WallAnalysis analyse_problem(const PROBLEM& problem,
                             const LARGEST_THRUST& largest, double ARM) {
  const Wall w = wall_of(problem);
  PROBLEM p;
  if (!fixed_column_problem(w, p)) return analyse_by_planes(w);
  return analyse_fixed_column(w, p, largest, ARM);
}

double wall_plane_thrust(const Wall& w, double PLANE) {
  Model m;
  if (make_model(w, w.height, m) != NoCheck::None) return kNaN;
  const double rho = PLANE * w.radians_per_degree;
  if (!(rho > 0.0 && rho < m.rho_hi)) return kNaN;
  const Plane p = plane_at(m, rho);
  return p.P == -kInfinity ? kNaN : p.P;
}

PlaneForces wall_plane_forces(const Wall& w, double PLANE) {
  PlaneForces f;
  Model m;
  f.no_check = make_model(w, w.height, m);
  if (f.no_check != NoCheck::None) return f;
  const double rho = PLANE * w.radians_per_degree;
  if (!(rho > 0.0 && rho < m.rho_hi)) return f;
  WedgeForces e;
  const Plane p =
      plane_with_terms(m, rho, [&e](const WedgeForces& t) { e = t; });
  if (std::isnan(p.bx)) return f;
  const double rpd = w.radians_per_degree;
  f.PLANE = PLANE;
  f.PLANE_X = e.B.x - m.pts[0].x;
  f.PLANE_Y = e.B.y - m.pts[0].y;
  f.ground_before = e.last;
  f.area = e.soil.area;
  f.area_below = e.soil.below;
  f.unit_weight_below = m.gamma_b;
  f.mass_unit_weight_below = m.gamma_sat;
  f.W = e.soil.static_weight;
  f.M = e.soil.mass;
  for (std::size_t i = 0; i < m.strip_from.size(); ++i) {
    f.strip_lengths.push_back(std::max(strip_length(m, i, e.B.x), 0.0));
  }
  const double reach = line_reach(m, e.B.x);
  for (std::size_t i = 0; i < m.line_at.size(); ++i) {
    f.lines_counted.push_back(m.line_at[i] <= reach);
  }
  f.L = e.loads;
  f.V = e.V;
  f.Hs = e.Hs;
  f.delta = delta_of(w) / rpd;
  f.omega = (delta_of(w) - w.batter * rpd) / rpd;
  f.sin_rp = e.sin_rp;
  f.cos_rp = e.cos_rp;
  f.cos_rpo = e.den;
  f.P = p.P == -kInfinity ? kNaN : p.P;
  return f;
}

}  // namespace wedge::solver
