// The forces of one plane's wedge against the wedge worked by hand: its
// area and weights, the loads on it, V and Hs, and the thrust they give.

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "solver/general_wall.h"

namespace wedge::solver {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kRad = std::numbers::pi / 180.0;

// A dry wall 10 high with a vertical back on level ground, PHI 30, delta 0.
Wall level_wall() {
  Wall w;
  w.height = 10.0;
  w.soil.unit_weight = 0.12;
  w.soil.friction_angle = 30.0;
  return w;
}

struct Case {
  std::string name;
  Wall wall;
  double RHO;
  // The wedge by hand: its areas, the unit weights below the water table
  // (buoyant, saturated), each strip's length on it, which line loads it
  // carries, its kh and kv.
  double area;
  double area_below;
  double buoyant;
  double saturated;
  std::vector<double> strip_lengths;
  std::vector<bool> lines_counted;
  std::size_t ground_before = 0;  // the ground points among its corners
};

std::vector<Case> cases() {
  std::vector<Case> out;
  const double t50 = std::tan(50.0 * kRad);
  {
    Case c{"level", level_wall(), 50.0, 100.0 / (2.0 * t50), 0.0, 0.12,
           0.12,    {},           {}};
    out.push_back(c);
  }
  {
    // The wedge reaches x = 10: the first strip lies on it for 8, the
    // second not at all, the third from C; the line load at 10 lies on the
    // plane itself and is counted, the one at 10.5 not.
    Case c{"loads",          level_wall(),       45.0, 50.0, 0.0, 0.12, 0.12,
           {8.0, 0.0, 10.0}, {true, true, false}};
    c.wall.strips = {{2.0, 20.0, 0.5}, {12.0, kInf, 0.3}, {0.0, kInf, 0.2}};
    c.wall.lines = {{5.0, 1.5}, {10.0, 2.0}, {10.5, 4.0}};
    out.push_back(c);
  }
  {
    // C over the soil at 10 tan(10): the wedge is A, C, B with B at 10 / tan.
    Case c{"battered", level_wall(), 55.0, 0.0, 0.0, 0.12, 0.12, {}, {}};
    c.wall.batter = 10.0;
    c.wall.wall_friction = 20.0;
    c.area = 0.5 * 10.0 *
             (10.0 / std::tan(55.0 * kRad) - 10.0 * std::tan(10.0 * kRad));
    out.push_back(c);
  }
  {
    // The table 4 below C: the wedge below y = 6 is 6^2 / (2 tan RHO).
    Case c{"water",
           level_wall(),
           50.0,
           100.0 / (2.0 * t50),
           36.0 / (2.0 * t50),
           0.13 - 0.0624,
           0.13,
           {},
           {}};
    c.wall.soil.saturated_unit_weight = 0.13;
    c.wall.water = {true, 4.0, 0.0624};
    out.push_back(c);
  }
  for (const bool inertia : {true, false}) {
    Case c{inertia ? "seismic, loads shaking" : "seismic, loads still",
           level_wall(),
           45.0,
           50.0,
           32.0,
           0.13 - 0.0624,
           0.13,
           {10.0},
           {true}};
    c.wall.soil.saturated_unit_weight = 0.13;
    c.wall.water = {true, 2.0, 0.0624};
    c.wall.strips = {{0.0, kInf, 0.4}};
    c.wall.lines = {{3.0, 1.0}};
    c.wall.seismic = {true, 0.15, 0.05, inertia};
    out.push_back(c);
  }
  {
    // delta from the first ground segment, which rises 1 in 10 and then
    // runs level from (20, 2): B lies on the slope before its end.
    Case c{"slope", level_wall(), 60.0, 0.0, 0.0, 0.12, 0.12, {}, {}};
    c.wall.wall_friction_is_slope = true;
    c.wall.ground = {{20.0, 2.0}};
    const double bx = 10.0 / (std::tan(60.0 * kRad) - 0.1);
    c.area = 0.5 * 10.0 * bx;  // base on the back, height B's x
    out.push_back(c);
  }
  {
    // A step down 4 from C: the plane meets its face at 4 tan(RHO) above
    // the heel, and the wedge is the rectangle 4 x 10 less the triangle
    // under the plane, its corners A, C, (4, 0) from C and B.
    const double t = std::tan(60.0 * kRad);
    Case c{"a step's face",
           level_wall(),
           60.0,
           40.0 - 8.0 * t,
           0.0,
           0.12,
           0.12,
           {},
           {},
           1};
    c.wall.ground = {{4.0, 0.0}, {4.0, -6.0}, {30.0, -6.0}};
    out.push_back(c);
  }
  return out;
}

TEST(PlaneForces, AgreeWithTheWedgeByHandAndAddUpToTheThrust) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const Wall& w = c.wall;
    const PlaneForces f = wall_plane_forces(w, c.RHO);
    ASSERT_EQ(f.no_check, NoCheck::None);
    EXPECT_EQ(f.PLANE, c.RHO);
    EXPECT_EQ(f.ground_before, c.ground_before);
    const double tol = 1e-12;
    EXPECT_NEAR(f.area, c.area, tol * c.area);
    EXPECT_NEAR(f.area_below, c.area_below, tol * c.area);
    EXPECT_NEAR(f.unit_weight_below, c.buoyant, 1e-15);
    EXPECT_NEAR(f.mass_unit_weight_below, c.saturated, 1e-15);
    const double above = c.area - c.area_below;
    const double W = 0.12 * above + c.buoyant * c.area_below;
    const double M = 0.12 * above + c.saturated * c.area_below;
    EXPECT_NEAR(f.W, W, tol * W);
    EXPECT_NEAR(f.M, M, tol * M);
    // B on the plane's line, its height that of the ground.
    EXPECT_NEAR(w.height + f.PLANE_Y,
                (w.height * std::tan(w.batter * kRad) + f.PLANE_X) *
                    std::tan(c.RHO * kRad),
                1e-12 * w.height);

    ASSERT_EQ(f.strip_lengths.size(), c.strip_lengths.size());
    ASSERT_EQ(f.lines_counted.size(), c.lines_counted.size());
    double L = 0.0;
    for (std::size_t i = 0; i < c.strip_lengths.size(); ++i) {
      EXPECT_NEAR(f.strip_lengths[i], c.strip_lengths[i], 1e-12) << i;
      L += w.strips[i].pressure * c.strip_lengths[i];
    }
    for (std::size_t i = 0; i < c.lines_counted.size(); ++i) {
      EXPECT_EQ(f.lines_counted[i], c.lines_counted[i]) << i;
      if (c.lines_counted[i]) L += w.lines[i].load;
    }
    EXPECT_NEAR(f.L, L, 1e-12 * (1.0 + L));

    const double kh = w.seismic.present ? w.seismic.kh : 0.0;
    const double kv = w.seismic.present ? w.seismic.kv : 0.0;
    const bool inertia = w.seismic.load_inertia;
    const double V = (1.0 - kv) * W + (inertia ? 1.0 - kv : 1.0) * L;
    const double Hs = kh * (M + (inertia ? L : 0.0));
    EXPECT_NEAR(f.V, V, tol * V);
    EXPECT_NEAR(f.Hs, Hs, tol * (1.0 + Hs));

    const double delta = w.wall_friction_is_slope
                             ? std::atan2(w.ground[0].y, w.ground[0].x) / kRad
                             : w.wall_friction;
    EXPECT_NEAR(f.delta, delta, 1e-12);
    EXPECT_NEAR(f.omega, delta - w.batter, 1e-12);
    const double rp = (c.RHO - w.soil.friction_angle) * kRad;
    EXPECT_NEAR(f.sin_rp, std::sin(rp), 1e-15);
    EXPECT_NEAR(f.cos_rp, std::cos(rp), 1e-15);
    EXPECT_NEAR(f.cos_rpo, std::cos(rp - (delta - w.batter) * kRad), 1e-15);
    const double P = (V * std::sin(rp) + Hs * std::cos(rp)) /
                     std::cos(rp - (delta - w.batter) * kRad);
    EXPECT_NEAR(f.P, P, 1e-12 * P);
    // The search's own thrust of the plane, bit for bit.
    EXPECT_EQ(f.P, wall_plane_thrust(w, c.RHO));
  }
}

TEST(PlaneForces, NoneWithoutAWedge) {
  Wall low = level_wall();
  low.height = 0.0;
  struct NoWedge {
    const char* name;
    Wall wall;
    double RHO;
    NoCheck no_check;
  };
  for (const NoWedge& n :
       {NoWedge{"no height", low, 45.0, NoCheck::Height},
        NoWedge{"steeper than the back", level_wall(), 90.0, NoCheck::None},
        NoWedge{"flat", level_wall(), 0.0, NoCheck::None}}) {
    SCOPED_TRACE(n.name);
    const PlaneForces f = wall_plane_forces(n.wall, n.RHO);
    EXPECT_EQ(f.no_check, n.no_check);
    EXPECT_TRUE(std::isnan(wall_plane_thrust(n.wall, n.RHO)));
    for (const double x : {f.PLANE, f.PLANE_X, f.area, f.W, f.M, f.L, f.V, f.Hs,
                           f.sin_rp, f.P}) {
      EXPECT_TRUE(std::isnan(x));
    }
    EXPECT_TRUE(f.strip_lengths.empty());
  }
  // A plane so flat that the wall's push, 105 degrees from the plane's
  // reaction, cannot hold its wedge: the wedge stands, the thrust does not.
  Wall leaning = level_wall();
  leaning.soil.friction_angle = 40.0;
  leaning.wall_friction = 35.0;
  leaning.batter = -30.0;
  const PlaneForces f = wall_plane_forces(leaning, 10.0);
  EXPECT_GT(f.W, 0.0);
  EXPECT_LT(f.cos_rpo, 0.0);
  EXPECT_TRUE(std::isnan(f.P));
  EXPECT_TRUE(std::isnan(wall_plane_thrust(leaning, 10.0)));
}

}  // namespace
}  // namespace wedge::solver
