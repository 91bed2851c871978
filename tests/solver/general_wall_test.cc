#include "solver/general_wall.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "solver/largest_thrust.h"

namespace wedge::solver {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kRad = std::numbers::pi / 180.0;

// A dry wall of height 10 on ground `slope` degrees from C for 1e4 heights
// (so far that no critical plane reaches its end), level beyond.
Wall plane_wall(double PHI, double delta, double slope, double batter) {
  Wall w;
  w.height = 10.0;
  w.batter = batter;
  w.wall_friction = delta;
  w.soil.unit_weight = 0.12;
  w.soil.friction_angle = PHI;
  if (slope != 0.0) {
    const double L = 1e5;
    w.ground.push_back({L, L * std::tan(slope * kRad)});
  }
  return w;
}

// Mononobe-Okabe's horizontal thrust for a back at `batter` from the
// vertical (positive with the top over the soil), ground at BETA, written
// from the back's inclination; kh = kv = 0 is Coulomb's.
double mononobe_okabe_pah(double H, double gamma, double PHI, double delta,
                          double BETA, double batter, double kh, double kv) {
  const double phi = PHI * kRad, d = delta * kRad, i = BETA * kRad;
  const double b = batter * kRad;
  const double psi = std::atan(kh / (1.0 - kv));
  const double root = std::sqrt(std::sin(phi + d) * std::sin(phi - i - psi) /
                                (std::cos(d - b + psi) * std::cos(i + b)));
  const double num = std::cos(phi + b - psi);
  const double K = num * num /
                   (std::cos(psi) * std::cos(b) * std::cos(b) *
                    std::cos(d - b + psi) * (1.0 + root) * (1.0 + root));
  return 0.5 * gamma * H * H * (1.0 - kv) * K * std::cos(d - b);
}

TEST(GeneralWall, MatchesCoulombOverPhiDeltaSlopeAndBatter) {
  for (const double PHI : {20.0, 30.0, 40.0}) {
    for (const double delta_share : {-0.3, 0.0, 0.5, 1.0}) {
      for (const double BETA : {-15.0, 0.0, 10.0, 18.0}) {
        for (const double batter : {-15.0, 0.0, 12.0}) {
          const double delta = delta_share * PHI;
          SCOPED_TRACE(testing::Message()
                       << "PHI " << PHI << " delta " << delta << " BETA "
                       << BETA << " batter " << batter);
          const Wall w = plane_wall(PHI, delta, BETA, batter);
          const WallAnalysis a = thrust_by_planes(w);
          ASSERT_EQ(a.no_check, NoCheck::None);
          const double expected = mononobe_okabe_pah(10.0, 0.12, PHI, delta,
                                                     BETA, batter, 0.0, 0.0);
          EXPECT_NEAR(a.MAX_PAH, expected, 1e-9 * expected);
          EXPECT_EQ(a.closed_form, ClosedForm::Coulomb);
          EXPECT_NEAR(a.CLOSED_PAH, expected, 1e-12 * expected);
          // The figures agree with each other and with the plane they name.
          const double omega = (delta - batter) * kRad;
          EXPECT_NEAR(a.MAX_PAV, a.MAX_P * std::sin(omega), 1e-12 * a.MAX_P);
          EXPECT_NEAR(wall_plane_thrust(w, a.PLANE), a.MAX_P, 1e-12 * a.MAX_P);
          EXPECT_NEAR(a.PLANE_Y, a.PLANE_X * std::tan(BETA * kRad),
                      1e-9 * w.height);
        }
      }
    }
  }
}

TEST(GeneralWall, SlopeAsWallFrictionIsTheFirstSegmentsAngle) {
  // A broken slope: 20 degrees to the first point, then 5.
  Wall by_slope = plane_wall(32.0, 0.0, 0.0, 0.0);
  const double x1 = 4.0, y1 = x1 * std::tan(20.0 * kRad);
  by_slope.ground = {{x1, y1}, {30.0, y1 + 26.0 * std::tan(5.0 * kRad)}};
  by_slope.wall_friction = 3.0;  // not read
  by_slope.wall_friction_is_slope = true;
  Wall by_value = by_slope;
  by_value.wall_friction_is_slope = false;
  by_value.wall_friction = std::atan2(y1, x1) / kRad;
  const WallAnalysis a = thrust_by_planes(by_slope);
  const WallAnalysis b = thrust_by_planes(by_value);
  ASSERT_EQ(a.no_check, NoCheck::None);
  EXPECT_NEAR(a.MAX_PAH, b.MAX_PAH, 1e-13 * b.MAX_PAH);
  EXPECT_NEAR(a.MAX_PAV, b.MAX_PAV, 1e-13 * b.MAX_PAH);
  // Level from C, the slope is 0.
  Wall level = plane_wall(32.0, 10.0, 0.0, 0.0);
  level.wall_friction_is_slope = true;
  EXPECT_EQ(thrust_by_planes(level).MAX_PAV, 0.0);
}

TEST(GeneralWall, MatchesMononobeOkabeOverKhAndKv) {
  for (const double kh : {0.05, 0.15, 0.3}) {
    for (const double kv : {-0.1, 0.0, 0.1}) {
      for (const double BETA : {0.0, 8.0}) {
        for (const double batter : {0.0, 10.0}) {
          SCOPED_TRACE(testing::Message()
                       << "kh " << kh << " kv " << kv << " BETA " << BETA
                       << " batter " << batter);
          Wall w = plane_wall(36.0, 18.0, BETA, batter);
          w.seismic = {true, kh, kv, true};
          const WallAnalysis a = thrust_by_planes(w);
          ASSERT_EQ(a.no_check, NoCheck::None);
          const double expected =
              mononobe_okabe_pah(10.0, 0.12, 36.0, 18.0, BETA, batter, kh, kv);
          EXPECT_NEAR(a.MAX_PAH, expected, 1e-9 * expected);
          EXPECT_EQ(a.closed_form, ClosedForm::MononobeOkabe);
          EXPECT_NEAR(a.CLOSED_PAH, expected, 1e-12 * expected);
        }
      }
    }
  }
}

// Restrained water: with the table at the ground, the wedge weighs its
// buoyant weight and shakes with its saturated mass, so Mononobe-Okabe holds
// with the buoyant unit weight and tan(psi) = gamma_sat kh / (gamma_b (1 -
// kv)).
TEST(GeneralWall, SubmergedBackfillUnderAnEarthquakeHasRestrainedWater) {
  const double sat = 0.13, gw = 0.0624, gb = sat - gw;
  for (const double kh : {0.05, 0.12}) {
    for (const double kv : {0.0, 0.08}) {
      SCOPED_TRACE(testing::Message() << "kh " << kh << " kv " << kv);
      Wall w = plane_wall(36.0, 18.0, 0.0, 0.0);
      w.soil.saturated_unit_weight = sat;
      w.water = {true, 0.0, gw};
      w.seismic = {true, kh, kv, true};
      const WallAnalysis a = analyse(w);
      ASSERT_EQ(a.no_check, NoCheck::None);
      const double expected =
          mononobe_okabe_pah(10.0, gb, 36.0, 18.0, 0.0, 0.0, kh * sat / gb, kv);
      EXPECT_NEAR(a.MAX_PAH, expected, 1e-9 * expected);
      EXPECT_NEAR(a.WATER_PAH, 0.5 * gw * 100.0, 1e-15);
      EXPECT_EQ(a.closed_form, ClosedForm::None);
    }
  }
}

TEST(GeneralWall, NoActiveWedgeWhereTheGroundCannotStandTheEarthquake) {
  struct Case {
    double kh, kv, BETA;
    std::vector<GroundPoint> ground;
    NoCheck expected;
  };
  // PHI 30: on level ground atan(kh / (1 - kv)) may reach 30 degrees, on a
  // 10-degree slope 20; a broken slope fails by its steepest part.
  const Case cases[] = {
      {0.57, 0.0, 0.0, {}, NoCheck::None},
      {0.58, 0.0, 0.0, {}, NoCheck::NoActiveWedge},
      {0.35, 0.0, 10.0, {{50.0, 50.0 * std::tan(10.0 * kRad)}}, NoCheck::None},
      {0.37,
       0.0,
       10.0,
       {{50.0, 50.0 * std::tan(10.0 * kRad)}},
       NoCheck::NoActiveWedge},
      {0.33,
       0.1,
       10.0,
       {{50.0, 50.0 * std::tan(10.0 * kRad)}},
       NoCheck::NoActiveWedge},
      {0.2,
       0.0,
       0.0,
       {{5.0, 1.0}, {8.0, 4.0}, {20.0, 4.0}},
       NoCheck::NoActiveWedge},  // the middle part rises at 45
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "kh " << c.kh << " kv " << c.kv << " BETA " << c.BETA);
    Wall w = plane_wall(30.0, 15.0, 0.0, 0.0);
    w.ground = c.ground;
    w.seismic = {true, c.kh, c.kv, true};
    const WallAnalysis a = analyse(w);
    EXPECT_EQ(a.no_check, c.expected);
    EXPECT_EQ(std::isnan(a.MAX_PAH), c.expected != NoCheck::None);
  }
}

TEST(GeneralWall, MatchesRankineLayeredWithWater) {
  const double H = 12.0, gamma = 0.11, sat = 0.13, gw = 0.0624, PHI = 32.0;
  const double Ka = (1.0 - std::sin(PHI * kRad)) / (1.0 + std::sin(PHI * kRad));
  for (const double depth : {0.0, 0.5, 4.0, 9.0, 12.0, 20.0}) {
    SCOPED_TRACE(testing::Message() << "depth " << depth);
    Wall w = plane_wall(PHI, 0.0, 0.0, 0.0);
    w.height = H;
    w.soil.unit_weight = gamma;
    w.soil.saturated_unit_weight = sat;
    w.water = {true, depth, gw};
    const WallAnalysis a = analyse(w);
    ASSERT_EQ(a.no_check, NoCheck::None);
    // Effective vertical stress gamma z above the table, then buoyant.
    const double hw = std::max(H - depth, 0.0), d = H - hw;
    const double soil = Ka * (gamma * d * d / 2.0 + gamma * d * hw +
                              (sat - gw) * hw * hw / 2.0);
    const double water = gw * hw * hw / 2.0;
    EXPECT_NEAR(a.MAX_PAH, soil, 1e-9 * soil);
    EXPECT_NEAR(a.WATER_PAH, water, 1e-15);
    EXPECT_NEAR(a.TOTAL_PAH, soil + water, 1e-9 * soil);
    // The resultant of Ka sigma'_v, by its moment about the heel.
    const double moment =
        Ka * (gamma * d * d / 2.0 * (hw + d / 3.0) + gamma * d * hw * hw / 2.0 +
              (sat - gw) * hw * hw / 2.0 * hw / 3.0);
    EXPECT_NEAR(a.ARM, moment / soil, 1e-6);
    if (hw > 0.0) {
      EXPECT_DOUBLE_EQ(a.WATER_ARM, hw / 3.0);
      EXPECT_EQ(a.closed_form, ClosedForm::Rankine);
    } else {
      EXPECT_TRUE(std::isnan(a.WATER_ARM));
      EXPECT_EQ(a.closed_form, ClosedForm::Coulomb);
    }
    EXPECT_NEAR(a.CLOSED_PAH, soil, 1e-12 * soil);
  }
}

TEST(GeneralWall, StripOverTheWholeGroundIsAUniformSurcharge) {
  struct Case {
    double delta, kh, kv;
  };
  const Case cases[] = {{0.0, 0.0, 0.0}, {20.0, 0.0, 0.0}, {20.0, 0.2, 0.05}};
  const double H = 10.0, gamma = 0.12, q = 0.8;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "delta " << c.delta << " kh " << c.kh);
    Wall w = plane_wall(30.0, c.delta, 0.0, 0.0);
    w.strips.push_back({0.0, kInf, q});
    if (c.kh != 0.0) w.seismic = {true, c.kh, c.kv, true};
    const WallAnalysis a = analyse(w);
    ASSERT_EQ(a.no_check, NoCheck::None);
    // The surcharge acts as soil of the weight q H per unit width of wedge:
    // the same coefficient on gamma H^2 / 2 + q H.
    const double per_soil =
        mononobe_okabe_pah(H, gamma, 30.0, c.delta, 0.0, 0.0, c.kh, c.kv) /
        (0.5 * gamma * H * H);
    const double expected = per_soil * (0.5 * gamma * H * H + q * H);
    EXPECT_NEAR(a.MAX_PAH, expected, 1e-9 * expected);
    const double ARM = H * (gamma * H / 6.0 + q / 2.0) / (gamma * H / 2.0 + q);
    EXPECT_NEAR(a.ARM, ARM, 1e-6);
    EXPECT_EQ(a.closed_form, ClosedForm::None);  // no closed form with loads
  }
}

// The line load Q at `a` from a vertical back on level ground: the largest of
// the soil's own critical plane where it passes short of the load, the plane
// through the load's point, and the critical plane of soil and load together
// where it passes beyond. With c = cot(RHO) the thrust along delta is
//   P(c) = W(c) (cos PHI - sin PHI c) / (sin(PHI + delta) + cos(PHI + delta) c)
// over sin-free terms, W = gamma H^2 c / 2 (+ Q beyond the load).
enum class LinePlane { Soil, Through, Beyond };

struct LineLoadThrust {
  double PAH = 0.0;
  double XB = 0.0;
  LinePlane plane = LinePlane::Soil;
};

LineLoadThrust line_load_closed_form(double H, double gamma, double PHI,
                                     double delta, double a, double Q) {
  const double s = std::sin(PHI * kRad), c = std::cos(PHI * kRad);
  const double s2 = std::sin((PHI + delta) * kRad);
  const double c2 = std::cos((PHI + delta) * kRad);
  const double alpha = 0.5 * gamma * H * H;
  const auto pah = [&](double ct, double W) {
    return W * (c - s * ct) / (s2 + c2 * ct) * std::cos(delta * kRad);
  };
  // The stationary plane of W = alpha c + R: the positive root of
  //   s c2 c^2 + 2 s s2 c + (R / alpha) cos(delta) - c s2 = 0.
  const auto critical = [&](double R) {
    const double q0 = R / alpha * std::cos(delta * kRad) - c * s2;
    return (-s * s2 + std::sqrt(s * s * s2 * s2 - s * c2 * q0)) / (s * c2);
  };
  LineLoadThrust best;
  const auto weigh = [&](double ct, double W, LinePlane plane) {
    const double P = pah(ct, W);
    if (P > best.PAH) best = {P, ct * H, plane};
  };
  const double soil = critical(0.0), both = critical(Q), at = a / H;
  if (soil < at) weigh(soil, alpha * soil, LinePlane::Soil);
  weigh(at, alpha * at + Q, LinePlane::Through);
  if (both >= at) weigh(both, alpha * both + Q, LinePlane::Beyond);
  return best;
}

TEST(GeneralWall, LineLoadOnLevelGroundMatchesItsClosedForm) {
  struct Case {
    double delta, at, Q;
    LinePlane wins;
  };
  const Case cases[] = {
      {0.0, 30.0, 2.0, LinePlane::Soil},    // a far load
      {0.0, 2.0, 1.0, LinePlane::Beyond},   // a near load
      {0.0, 1.0, 6.0, LinePlane::Through},  // near and heavy: no top beyond
      {0.0, 6.5, 3.0, LinePlane::Through},  {20.0, 12.0, 0.5, LinePlane::Soil},
      {20.0, 6.0, 1.5, LinePlane::Through}, {20.0, 2.0, 2.0, LinePlane::Beyond},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "delta " << c.delta << " at " << c.at << " Q " << c.Q);
    const double H = 10.0, gamma = 0.12, PHI = 30.0;
    Wall w = plane_wall(PHI, c.delta, 0.0, 0.0);
    w.lines.push_back({c.at, c.Q});
    const WallAnalysis a = analyse(w);
    ASSERT_EQ(a.no_check, NoCheck::None);
    const LineLoadThrust e =
        line_load_closed_form(H, gamma, PHI, c.delta, c.at, c.Q);
    ASSERT_EQ(e.plane, c.wins);  // the table holds each of the three
    EXPECT_NEAR(a.MAX_PAH, e.PAH, 1e-9 * e.PAH);
    // The plane through the load is one of the candidates, not approached.
    EXPECT_NEAR(a.PLANE_X, e.XB,
                (c.wins == LinePlane::Through ? 1e-12 : 1e-5) * H);
  }
}

// A wall with every kind of term: broken ground, strips, line loads, water
// and an earthquake.
Wall busy_wall() {
  Wall w;
  w.height = 14.0;
  w.batter = 6.0;
  w.wall_friction = 20.0;
  w.soil = {0.115, 0.128, 33.0};
  w.ground = {{3.0, 1.0},  {5.0, 1.5},  {7.0, 1.5},  {9.0, 1.2},  {12.0, 2.2},
              {15.0, 2.2}, {18.0, 3.2}, {22.0, 3.6}, {26.0, 3.6}, {30.0, 4.0}};
  w.strips = {{3.0, 8.0, 0.5}, {14.0, kInf, 0.25}};
  w.lines = {{4.0, 1.2}, {10.5, 2.5}, {16.0, 0.8}};
  w.water = {true, 5.0, 0.0624};
  w.seismic = {true, 0.12, 0.04, true};
  return w;
}

// The thrust along delta of the wedge under the plane at RHO degrees (below
// 90), worked out apart from the engine: B by marching along the ground and
// bisecting, the soil by vertical slices between the plane (or the back) and
// the ground, each slice split at the water table, the loads on the ground
// up to B, and the force balance solved as two linear equations.
double sliced_thrust(const Wall& w, double RHO) {
  const double rho = RHO * kRad, b = w.batter * kRad;
  const double cx = w.height * std::tan(b);
  const auto ground = [&](double x) {  // absolute height at absolute x
    double px = cx, py = w.height;
    for (const GroundPoint& g : w.ground) {
      const double qx = cx + g.x, qy = w.height + g.y;
      if (x < qx) return py + (x - px) / (qx - px) * (qy - py);
      px = qx;
      py = qy;
    }
    return py;
  };
  const auto above_plane = [&](double x) {
    return ground(x) - x * std::tan(rho);
  };
  double lo = cx, hi = cx;
  while (above_plane(hi) > 0.0) {
    lo = hi;
    hi += 1e-3;
  }
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi);
    (above_plane(mid) > 0.0 ? lo : hi) = mid;
  }
  const double bx = hi;
  const double sat = std::isnan(w.soil.saturated_unit_weight)
                         ? w.soil.unit_weight
                         : w.soil.saturated_unit_weight;
  const double yw = w.water.present ? w.height - w.water.depth : -kInf;
  const double gw = w.water.present ? w.water.unit_weight : 0.0;
  const double x0 = std::min(cx, 0.0);
  constexpr int kSlices = 400000;
  const double dx = (bx - x0) / kSlices;
  double dry = 0.0, wet = 0.0;
  for (int i = 0; i < kSlices; ++i) {
    const double x = x0 + (i + 0.5) * dx;
    const double bottom = x >= 0.0 ? x * std::tan(rho) : x / std::tan(b);
    const double top = x < cx ? x / std::tan(b) : ground(x);
    if (top <= bottom) continue;
    const double under = std::clamp(yw, bottom, top) - bottom;
    wet += under * dx;
    dry += (top - bottom - under) * dx;
  }
  double loads = 0.0;
  for (const StripLoad& st : w.strips) {
    loads += st.pressure * std::max(0.0, std::min(cx + st.to, bx) -
                                             std::max(cx + st.from, cx));
  }
  for (const LineLoad& l : w.lines) {
    if (cx + l.at <= bx) loads += l.load;
  }
  const double kh = w.seismic.present ? w.seismic.kh : 0.0;
  const double kv = w.seismic.present ? w.seismic.kv : 0.0;
  const double inertia = w.seismic.load_inertia ? 1.0 : 0.0;
  const double V = (1.0 - kv) * (w.soil.unit_weight * dry + (sat - gw) * wet) +
                   (1.0 - kv * inertia) * loads;
  const double Hs =
      kh * (w.soil.unit_weight * dry + sat * wet + inertia * loads);
  // P (cos w, sin w) + N (-sin rho + tan PHI cos rho, cos rho + tan PHI sin
  // rho) = (Hs, V), w = delta - batter.
  const double om = (w.wall_friction - w.batter) * kRad;
  const double t = std::tan(w.soil.friction_angle * kRad);
  const double rx = -std::sin(rho) + t * std::cos(rho);
  const double ry = std::cos(rho) + t * std::sin(rho);
  return (Hs * ry - V * rx) / (std::cos(om) * ry - std::sin(om) * rx);
}

TEST(GeneralWall, PlaneThrustAgreesWithAWedgeCutIntoSlices) {
  Wall dry_load = busy_wall();  // loads pressing without shaking
  dry_load.seismic.load_inertia = false;
  dry_load.batter = -8.0;
  for (const Wall& w : {busy_wall(), dry_load}) {
    for (const double RHO : {20.0, 28.0, 35.0, 41.0, 47.0, 55.0, 66.0, 80.0}) {
      SCOPED_TRACE(testing::Message()
                   << "RHO " << RHO << " batter " << w.batter);
      const double expected = sliced_thrust(w, RHO);
      EXPECT_NEAR(wall_plane_thrust(w, RHO), expected,
                  1e-7 * std::fabs(expected) + 1e-9);
    }
  }
}

TEST(GeneralWall, NoPlaneHoldsMoreThanTheLargest) {
  Wall strip_edge = plane_wall(30.0, 15.0, 0.0, 0.0);
  strip_edge.strips.push_back({0.0, 4.0, 3.0});  // ends short of soil's plane
  Wall rising = plane_wall(30.0, 15.0, 0.0, 0.0);
  rising.ground = {{1.0, 1.5}, {6.0, 2.0}};
  // The default problem's ground under a low wall: a top of the slope's
  // piece lies between its last sample and the plane through G.
  Wall low = wall_of({16.375, 3.75, 18.25, 0.11, 28.0, 26.5651, 0.0});
  low.height = 0.6775788010202;
  for (const Wall& w : {busy_wall(), strip_edge, rising, low}) {
    const WallAnalysis a = thrust_by_planes(w);
    ASSERT_EQ(a.no_check, NoCheck::None);
    EXPECT_NEAR(wall_plane_thrust(w, a.PLANE), a.MAX_P, 1e-12 * a.MAX_P);
    const double top = 0.5 * std::numbers::pi / w.radians_per_degree - w.batter;
    double scan = 0.0;
    for (int i = 1; i < 20000; ++i) {
      scan = std::max(scan, wall_plane_thrust(w, top * i / 20000.0));
    }
    EXPECT_GE(a.MAX_P, scan * (1.0 - 1e-12));
    EXPECT_LE(a.MAX_P, scan * (1.0 + 1e-4));
  }
  // The strip's end is a kink at the top: the plane through it wins.
  const WallAnalysis a = thrust_by_planes(strip_edge);
  EXPECT_NEAR(a.PLANE_X, 4.0, 1e-9);
}

TEST(GeneralWall, ArmIsTheIntegralOfThrustOverHeight) {
  Wall strip_and_line = plane_wall(30.0, 10.0, 0.0, 0.0);
  strip_and_line.strips.push_back({2.0, 6.0, 1.0});
  strip_and_line.lines.push_back({3.0, 2.0});
  // Ground that rises, dips and rises again under two strips, with water,
  // from a random search: the critical plane of P(z) passes from ground point
  // to ground point and, for a short height, to the top of the piece beside
  // one. A search of P(z) that weighs the points without the pieces beside
  // them misses that top, and ARM by 5.6e-4 (at these last bits only).
  Wall rough;
  rough.height = 19.319626831461981;
  rough.batter = -4.4716498805498617;
  rough.wall_friction = 5.7090778876558765;
  rough.soil = {0.12796111679425623, 0.13285220657554123, 35.975840253858401};
  rough.ground = {{1.5845593920204166, 0.7557190191444465},
                  {2.9939616780772056, 0.92623768132448125},
                  {3.9441285342193129, 1.040165116556812},
                  {6.0652510280066689, 2.0807028596629071},
                  {6.1567763532835311, 2.535763770487768},
                  {8.9646739522340404, 1.8571378756151944},
                  {10.211624869224654, 1.9221354327121123},
                  {10.240499894326344, 2.1400670267597453},
                  {11.174499443979116, 2.18009660775735}};
  rough.strips = {{4.2128189352481291, kInf, 0.45110284120803334},
                  {1.7098172568118395, kInf, 0.48159679889600293}};
  rough.water = {true, 9.1465966621600394, 0.0624};
  for (const Wall& w : {busy_wall(), strip_and_line, rough}) {
    const WallAnalysis a = analyse(w);
    ASSERT_EQ(a.no_check, NoCheck::None);
    // Simpson's rule over P(z), the thrust on the top z of the wall.
    constexpr int kSteps = 4000;
    const double h = w.height / kSteps;
    double sum = 0.0;
    for (int i = 0; i <= kSteps; ++i) {
      Wall top = w;
      top.height = h * i;
      const double P = i == 0 ? 0.0 : thrust_by_planes(top).MAX_PAH;
      ASSERT_FALSE(std::isnan(P)) << i;
      sum += P * (i == 0 || i == kSteps ? 1.0 : i % 2 == 1 ? 4.0 : 2.0);
    }
    const double integral = sum * h / 3.0;
    EXPECT_NEAR(a.ARM, integral / a.MAX_PAH, 1e-6);
    EXPECT_DOUBLE_EQ(a.MAX_MOT, a.MAX_PAH * a.ARM);
    EXPECT_DOUBLE_EQ(
        a.TOTAL_MOT,
        a.MAX_MOT + a.WATER_PAH * (w.height - w.water.depth) / 3.0);
  }
}

TEST(GeneralWall, NamesTheFirstValueOutsideTheDomain) {
  struct Case {
    const char* what;
    void (*change)(Wall&);
    NoCheck expected;
  };
  const Case cases[] = {
      {"height", [](Wall& w) { w.height = 0.0; }, NoCheck::Height},
      {"NaN friction", [](Wall& w) { w.soil.friction_angle = NAN; },
       NoCheck::NotFinite},
      {"batter", [](Wall& w) { w.batter = 90.0; }, NoCheck::Batter},
      {"unit weight", [](Wall& w) { w.soil.unit_weight = 0.0; },
       NoCheck::UnitWeight},
      {"friction", [](Wall& w) { w.soil.friction_angle = 90.0; },
       NoCheck::Friction},
      {"wall friction",
       [](Wall& w) { w.wall_friction = -w.soil.friction_angle; },
       NoCheck::WallFriction},
      {"slope as wall friction",
       [](Wall& w) {
         w.wall_friction_is_slope = true;
         w.ground.insert(w.ground.begin(), {0.0, 1.0});
       },
       NoCheck::WallFriction},
      {"ground order", [](Wall& w) { w.ground[3].x = 1.0; }, NoCheck::Ground},
      {"strip", [](Wall& w) { w.strips[0].to = 1.0; }, NoCheck::Strip},
      {"line", [](Wall& w) { w.lines[1].load = -1.0; }, NoCheck::LineLoad},
      {"water", [](Wall& w) { w.soil.saturated_unit_weight = 0.06; },
       NoCheck::Water},
      {"kv", [](Wall& w) { w.seismic.kv = 1.0; }, NoCheck::Seismic},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Wall w = busy_wall();
    c.change(w);
    const WallAnalysis a = analyse(w);
    EXPECT_EQ(a.no_check, c.expected);
    EXPECT_NE(std::string(no_check_reason(a.no_check)), "");
    EXPECT_TRUE(std::isnan(a.MAX_PAH) && std::isnan(a.ARM) &&
                std::isnan(a.TOTAL_PAH));
  }
  const WallAnalysis ok = analyse(busy_wall());
  EXPECT_EQ(ok.no_check, NoCheck::None);
  EXPECT_GT(ok.MAX_PAH, 0.0);
}

TEST(GeneralWall, NothingToHoldWhereNoSoilStandsAboveTheHeel) {
  // The ground drops at C to below the heel: every plane cuts off nothing.
  Wall w = plane_wall(30.0, 10.0, 0.0, 0.0);
  w.ground = {{0.0, -12.0}, {20.0, -12.0}};
  const WallAnalysis a = analyse(w);
  EXPECT_EQ(a.no_check, NoCheck::None);
  EXPECT_EQ(a.MAX_PAH, 0.0);
  EXPECT_TRUE(std::isnan(a.PLANE) && std::isnan(a.ARM) &&
              std::isnan(a.MAX_MOT));
}

bool same_bits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

// Fixed-column problems, the edges of their domain among them.
std::vector<PROBLEM> fixed_column_problems() {
  std::vector<PROBLEM> out = {
      {16.375, 3.75, 18.25, static_cast<double>(0.11f), 28.0,
       static_cast<double>(26.5651f), 1.5},
      {16.375, 3.75, 18.25, 0.11, 28.0, 26.5651, 0.0},
      {16.375, 0.0, 16.375, 0.12, 30.0, 0.0, 2.0},
      {10.0, 0.0, 14.0, 0.12, 30.0, 10.0, 1.0},   // a step at the wall
      {10.0, 20.0, 4.0, 0.12, 30.0, -15.0, 0.5},  // falling ground
      {10.0, 5.0, 12.0, 0.12, 0.0, 0.0, 0.5},     // PHI 0
      {10.0, 5.0, 12.0, 0.12, 30.0, -30.0, 0.5},  // BETA = -PHI
      {10.0, 5.0, 12.0, 0.12, 30.0, -31.0, 0.5},  // outside the domain
      {10.0, 5.0, 12.0, 0.0, 30.0, 10.0, 0.5},
  };
  std::mt19937_64 rng(27);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (int i = 0; i < 200; ++i) {
    const double YC = 5.0 + 20.0 * u(rng), XG = 30.0 * u(rng);
    const double PHI = 20.0 + 20.0 * u(rng);
    out.push_back({YC, XG, YC + XG * (u(rng) - 0.2), 0.1 + 0.03 * u(rng), PHI,
                   PHI * (u(rng) - 0.3), 3.0 * u(rng)});
  }
  return out;
}

TEST(GeneralWall, FixedColumnWallKeepsItsSecondOpinionBitForBit) {
  for (const PROBLEM& p : fixed_column_problems()) {
    SCOPED_TRACE(testing::Message()
                 << p.YC << " " << p.XG << " " << p.YG << " " << p.GAMMA << " "
                 << p.PHI << " " << p.BETA << " " << p.WSC);
    const WallAnalysis a = analyse(wall_of(p));
    const LARGEST_THRUST t = maximize_thrust(p);
    EXPECT_TRUE(same_bits(a.MAX_PAH, t.PAH));
    EXPECT_TRUE(same_bits(a.PLANE_X, t.XB));
    EXPECT_TRUE(same_bits(a.ARM, find_resultant_height(p)));
    EXPECT_EQ(a.no_check == NoCheck::None, domain_of(p) == Domain::Inside);
  }
}

TEST(GeneralWall, GeneralSearchAgreesWithTheFixedColumnSecondOpinion) {
  double worst_pah = 0.0, worst_arm = 0.0;
  int compared = 0;
  for (const PROBLEM& p : fixed_column_problems()) {
    // PHI 0 and BETA = -PHI are limits the general search approaches only.
    if (domain_of(p) != Domain::Inside || p.PHI == 0.0 || p.BETA <= -p.PHI) {
      continue;
    }
    SCOPED_TRACE(testing::Message()
                 << p.YC << " " << p.XG << " " << p.YG << " " << p.GAMMA << " "
                 << p.PHI << " " << p.BETA << " " << p.WSC);
    const WallAnalysis a = analyse_by_planes(wall_of(p));
    const double PAH = maximize_thrust(p).PAH;
    const double ARM = find_resultant_height(p);
    ASSERT_EQ(a.no_check, NoCheck::None);
    worst_pah = std::max(worst_pah, std::fabs(a.MAX_PAH - PAH) / PAH);
    worst_arm = std::max(worst_arm, std::fabs(a.ARM - ARM));
    EXPECT_NEAR(a.MAX_PAH, PAH, 1e-9 * PAH);
    EXPECT_NEAR(a.ARM, ARM, 1e-6);
    ++compared;
  }
  EXPECT_GT(compared, 150);
  std::printf(
      "largest differences over %d problems: PAH %.3g relative, "
      "ARM %.3g\n",
      compared, worst_pah, worst_arm);
}

}  // namespace
}  // namespace wedge::solver
