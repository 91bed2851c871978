#include "drawing/wall_pressure.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "solver/largest_thrust.h"
#include "tests/drawing/default_problem.h"

namespace wedge::check {
namespace {

using solver::PROBLEM;

TEST(WallPressure, ItsAreaAndMomentAreThoseOfTheLargestThrustAtArm) {
  struct Case {
    const char* name;
    PROBLEM p;
    bool top_force;
  };
  const Case cases[] = {
      {"surcharge beyond G", default_problem(), false},
      {"XG 0 with surcharge", {16.375, 0, 16.375, 0.11, 28, 0, 1.5}, false},
      {"top of the wall clear", {16, 0, 10, 0.11, 30, 0, 1}, false},
      {"ground falling to G", {16.375, 10, -5, 0.11, 28, 0, 0}, false},
      {"a kink part way down", {15, 10, 20, 0.12, 34, 26.5651, 0.3}, false},
      {"slope steeper than PHI", {10, 20, 30, 0.12, 30, 45, 0}, true},
      {"ground above C at the wall", {10, 0, 12, 0.11, 30, 0, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double MAX_PAH = solver::maximize_thrust(c.p).PAH;
    const double ARM = solver::find_resultant_height(c.p);
    const WallPressure w = wall_pressure(c.p, 200);
    ASSERT_GE(w.curve.size(), 201u);
    EXPECT_EQ(w.top_force > 0.0, c.top_force);
    EXPECT_EQ(w.curve.front().depth, 0.0);
    EXPECT_EQ(w.curve.back().depth, c.p.YC);
    // The outline is straight between ordinates: each piece a trapezoid.
    double force = w.top_force;
    double moment = w.top_force * c.p.YC;
    for (std::size_t i = 1; i < w.curve.size(); ++i) {
      const PressureOrdinate& upper = w.curve[i - 1];
      const PressureOrdinate& lower = w.curve[i];
      EXPECT_GE(lower.depth, upper.depth);
      EXPECT_GE(lower.above, -1e-6 * MAX_PAH / c.p.YC);
      const double a = upper.below, b = lower.above;
      const double run = lower.depth - upper.depth;
      const double piece = run * (a + b) / 2.0;
      if (piece == 0.0) continue;
      const double centroid =
          upper.depth + run * (a + 2.0 * b) / (3.0 * (a + b));
      force += piece;
      moment += piece * (c.p.YC - centroid);
    }
    // Trapezoids of 1/200 of the wall miss the curvature of the pressure
    // by some 1e-5 of the whole.
    EXPECT_NEAR(force, MAX_PAH, 1e-4 * MAX_PAH);
    EXPECT_NEAR(moment / force, ARM, 1e-4 * c.p.YC);
  }
  EXPECT_TRUE(wall_pressure({16.375, 3, 4, 0.11, 95, 0, 0}, 10).curve.empty());
}

TEST(WallPressure, QuotesTheExactPressureAtTheTopEachKinkAndTheHeel) {
  const double phi = 30.0 / solver::DPR;
  const double Ka = (1.0 - std::sin(phi)) / (1.0 + std::sin(phi));
  // Coulomb's coefficient for a slope at i behind a vertical wall with
  // wall friction delta; the horizontal pressure is Ka GAMMA z cos(delta).
  const double i = 20.0 / solver::DPR, delta = 15.0 / solver::DPR;
  const double root = std::sqrt(std::sin(phi + delta) * std::sin(phi - i) /
                                (std::cos(delta) * std::cos(i)));
  const double Kc = std::cos(phi) * std::cos(phi) /
                    (std::cos(delta) * (1.0 + root) * (1.0 + root));
  struct Case {
    const char* name;
    PROBLEM p;
    std::vector<PressureOrdinate> marked;
  };
  const Case cases[] = {
      {"level ground with surcharge: no kink",
       {10, 0, 10, 0.12, 30, 0, 0.5},
       {{0, Ka * 0.5, Ka * 0.5}, {10, Ka * 1.7, Ka * 1.7}}},
      {"the top 6 ft clear of the soil: a jump where the soil begins",
       {16, 0, 10, 0.11, 30, 0, 1},
       {{0, 0, 0}, {6, 0, Ka}, {16, Ka * 2.1, Ka * 2.1}}},
      {"an unbroken slope with wall friction",
       {10, 1000, 10 + 1000 * std::tan(i), 0.12, 30, 15, 0},
       {{0, 0, 0},
        {10, Kc * 1.2 * std::cos(delta), Kc * 1.2 * std::cos(delta)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WallPressure w = wall_pressure(c.p, 120);
    ASSERT_EQ(w.marked.size(), c.marked.size());
    const double scale = c.marked.back().below;
    for (std::size_t k = 0; k < c.marked.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_NEAR(w.marked[k].depth, c.marked[k].depth, 1e-9 * c.p.YC);
      EXPECT_NEAR(w.marked[k].above, c.marked[k].above, 1e-6 * scale);
      EXPECT_NEAR(w.marked[k].below, c.marked[k].below, 1e-6 * scale);
    }
  }
}

TEST(WallPressure, NoneWhereItsDifferencesAreLostInRounding) {
  struct Case {
    const char* name;
    PROBLEM p;
    bool unresolved;
  };
  const Case cases[] = {
      // The ground falls 1e100 ft to G within 3.75 ft: P's differences over
      // a ten-thousandth of the wall are rounding, and once gave a pressure
      // of -1.157e84 ksf.
      {"a wall 1e100 ft tall",
       {1e100, 3.75, 18.25, 0.11, 28, 26.5651, 1.5},
       true},
      {"the tallest wall a double holds",
       {1.7976931348623157e308, 3.75, 18.25, 0.11, 28, 26.5651, 1.5},
       true},
      // Scaled as a whole, a problem keeps its pressure.
      {"huge", {1e300, 3e300, 1.5e300, 1e-300, 30, 10, 1e300}, false},
      {"default", default_problem(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WallPressure w = wall_pressure(c.p, 120);
    EXPECT_EQ(w.unresolved, c.unresolved);
    EXPECT_EQ(w.curve.empty(), c.unresolved);
    EXPECT_EQ(w.marked.empty(), c.unresolved);
  }
}

}  // namespace
}  // namespace wedge::check
