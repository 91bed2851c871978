#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "solver/wedge_solver.h"

namespace wedge::solver {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// A right angle in the program's degrees: THETA of the vertical at PHI = 0.
constexpr double kVertical = DPR * (M_PI / 2.0);

// The built-in default problem, with its two single-precision constants.
PROBLEM default_problem() {
  return {16.375, 3.75,
          18.25,  static_cast<double>(0.11f),
          28.0,   static_cast<double>(26.5651f),
          1.5};
}

std::string fixed(double x, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, x);
  return text;
}

// The horizontal thrust that holds the wedge cut off by the plane at THETA,
// worked out from the drawing: B where the plane first meets the ground
// C-G-level, the wedge's area by the shoelace formula, the surcharge on the
// level ground inside it, and the force equilibrium of the weight, the
// wall's push at BETA and the plane's reaction at PHI to its normal, solved
// as two linear equations. Sets `XB` when given.
double wedge_thrust(const PROBLEM& p, double THETA, double* XB = nullptr) {
  const double RHO = (p.PHI + THETA) / DPR;
  const double ux = std::cos(RHO), uy = std::sin(RHO);
  // The plane x = t ux, y = t uy against the segment C + s (G - C).
  double bx = 0.0, by = 0.0;
  bool on_slope = false;
  const double det = ux * (p.YG - p.YC) - uy * p.XG;
  if (p.XG > 0.0 && det != 0.0) {
    const double t = -p.YC * p.XG / det;
    const double s = (ux * p.YC) / -det;
    if (t > 0.0 && s >= 0.0 && s <= 1.0) {
      on_slope = true;
      bx = t * ux;
      by = t * uy;
    }
  }
  double W = 0.0;
  if (on_slope) {
    W = p.GAMMA * 0.5 * bx * p.YC;  // the triangle A C B
  } else {
    bx = p.YG / uy * ux;
    by = p.YG;
    const double xs[] = {0.0, 0.0, p.XG, bx};
    const double ys[] = {0.0, p.YC, p.YG, by};
    double twice_area = 0.0;
    for (int i = 0; i < 4; ++i) {
      twice_area += xs[i] * ys[(i + 1) % 4] - xs[(i + 1) % 4] * ys[i];
    }
    W = p.GAMMA * 0.5 * std::fabs(twice_area) + p.WSC * (bx - p.XG);
  }
  if (XB != nullptr) *XB = bx;
  // P (cos BETA, sin BETA) + N (n + tan(PHI) u) + (0, -W) = 0, n = (-uy, ux).
  const double DELTA = p.BETA / DPR, TPHI = std::tan(p.PHI / DPR);
  const double rx = -uy + TPHI * ux, ry = ux + TPHI * uy;
  const double P = -rx * W / (std::cos(DELTA) * ry - rx * std::sin(DELTA));
  return P * std::cos(DELTA);
}

// Coulomb's coefficient for a vertical wall with wall friction DELTA under
// ground at I, angles in degrees of DPR.
double coulomb_ka(double PHI, double DELTA, double I) {
  const double phi = PHI / DPR, delta = DELTA / DPR, i = I / DPR;
  const double root = std::sqrt(std::sin(phi + delta) * std::sin(phi - i) /
                                (std::cos(delta) * std::cos(i)));
  return std::cos(phi) * std::cos(phi) /
         (std::cos(delta) * (1.0 + root) * (1.0 + root));
}

// THETA of Rankine's slip plane through the heel under an unbroken slope
// BETA, where Coulomb's wedge with wall friction BETA is critical.
double rankine_theta(double PHI, double BETA) {
  const double phi = PHI / DPR, beta = BETA / DPR;
  const double eps = std::asin(std::sin(beta) / std::sin(phi));
  const double rho = M_PI / 4.0 + phi / 2.0 - (eps - beta) / 2.0;
  return rho * DPR - PHI;
}

// G so far along the slope through C at BETA that B never reaches the
// level ground, with a surcharge there that no wedge carries.
PROBLEM unbroken_slope(double PHI, double BETA) {
  const double YC = 16.375, XG = 1.0e6;
  return {YC, XG, YC + XG * std::tan(BETA / DPR), 0.12, PHI, BETA, 1.5};
}

TEST(MaximizeThrust, MatchesCoulombOnLevelGroundWithSurcharge) {
  struct Case {
    double PHI, BETA, WSC;
  };
  const Case cases[] = {
      {30.0, 0.0, 0.0},   // Rankine: critical plane at 45 + PHI/2
      {30.0, 0.0, 2.0},   // the surcharge does not move the plane
      {28.0, 20.0, 1.5},  // wall friction BETA
      {40.0, 30.0, 0.5},  // wall friction 3/4 of PHI
      {15.0, 10.0, 3.0},  // a weak soil under a heavy surcharge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "PHI " << c.PHI << " BETA " << c.BETA << " WSC " << c.WSC);
    const double H = 16.375, GAMMA = 0.12;
    const PROBLEM p = {H, 0.0, H, GAMMA, c.PHI, c.BETA, c.WSC};
    const double expected = coulomb_ka(c.PHI, c.BETA, 0.0) *
                            std::cos(c.BETA / DPR) *
                            (0.5 * GAMMA * H * H + c.WSC * H);
    const LARGEST_THRUST r = maximize_thrust(p);
    EXPECT_NEAR(r.PAH, expected, 1e-9 * expected);
    EXPECT_NEAR(r.PAH, wedge_thrust(p, r.THETA, nullptr), 1e-12 * r.PAH);
    if (c.BETA == 0.0) {
      const double rho = M_PI / 4.0 + c.PHI / DPR / 2.0;
      EXPECT_NEAR(r.THETA, rho * DPR - c.PHI, 1e-6);
      EXPECT_NEAR(r.XB, H / std::tan(rho), 1e-6);
    }
  }
}

TEST(MaximizeThrust, MatchesRankineOnAnUnbrokenSlope) {
  struct Case {
    double PHI, BETA;
  };
  const Case cases[] = {
      {30.0, 10.0},     // a gentle slope
      {30.0, 20.0},     // slope at 2/3 of PHI
      {40.0, 30.0},     // likewise, a stronger soil
      {28.0, 26.5651},  // the default problem's slope, close to PHI
      {30.0, -15.0},    // falling ground: G far below the heel
      {35.0, -30.0},    // falling almost at PHI
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "PHI " << c.PHI << " BETA " << c.BETA);
    const PROBLEM p = unbroken_slope(c.PHI, c.BETA);
    const double expected = 0.5 * p.GAMMA * p.YC * p.YC *
                            coulomb_ka(c.PHI, c.BETA, c.BETA) *
                            std::cos(c.BETA / DPR);
    const LARGEST_THRUST r = maximize_thrust(p);
    EXPECT_NEAR(r.PAH, expected, 1e-9 * expected);
    const double THETA = rankine_theta(c.PHI, c.BETA);
    EXPECT_NEAR(r.THETA, THETA, 1e-6);
    const double rho = (c.PHI + THETA) / DPR;
    EXPECT_NEAR(r.XB, p.YC / (std::tan(rho) - std::tan(c.BETA / DPR)), 1e-6);
  }
}

TEST(MaximizeThrust, DefaultProblemAgreesWithADenseScan) {
  const PROBLEM p = default_problem();
  const LARGEST_THRUST r = maximize_thrust(p);
  EXPECT_EQ(fixed(r.PAH, 2), "10.87");
  EXPECT_EQ(fixed(r.THETA, 2), "21.90");
  EXPECT_GT(r.XB, p.XG);  // B on the level ground, under the surcharge

  double best = 0.0, best_theta = 0.0;
  for (int k = 1; k < 62000; ++k) {  // THETA in steps of 0.001 degree
    const double THETA = k / 1000.0;
    const double PAH = wedge_thrust(p, THETA);
    if (PAH > best) {
      best = PAH;
      best_theta = THETA;
    }
  }
  // The scan cannot beat the largest thrust, and near the top the thrust is
  // flat: half a step off costs far less than 1e-9.
  EXPECT_GE(r.PAH, best * (1.0 - 1e-14));
  EXPECT_NEAR(r.PAH, best, 1e-9 * best);
  EXPECT_NEAR(r.THETA, best_theta, 0.001);
  double XB = 0.0;
  EXPECT_NEAR(wedge_thrust(p, r.THETA, &XB), r.PAH, 1e-12 * r.PAH);
  EXPECT_NEAR(r.XB, XB, 1e-9 * XB);
}

TEST(MaximizeThrust, SurchargeBeyondGPullsThePlanePastG) {
  // G on Rankine's slip plane of the slope, level ground beyond. Without a
  // surcharge the largest thrust is the unbroken slope's, on the plane
  // through G: beyond G the wedge gains less weight than the slope would
  // give it. With a surcharge the wedge gains more beyond G: the thrust has
  // a corner there with its slope rising, so the largest thrust moves past G
  // and exceeds the slope's.
  const double PHI = 30.0, BETA = 20.0, YC = 16.375, GAMMA = 0.12;
  const double THETA = rankine_theta(PHI, BETA);
  const double rho = (PHI + THETA) / DPR;
  const double XG = YC / (std::tan(rho) - std::tan(BETA / DPR));
  const PROBLEM bare = {YC,   XG, YC + XG * std::tan(BETA / DPR), GAMMA, PHI,
                        BETA, 0.0};
  const double slope_pah = 0.5 * GAMMA * YC * YC * coulomb_ka(PHI, BETA, BETA) *
                           std::cos(BETA / DPR);

  const LARGEST_THRUST r = maximize_thrust(bare);
  EXPECT_NEAR(r.PAH, slope_pah, 1e-9 * slope_pah);
  EXPECT_NEAR(r.THETA, THETA, 1e-6);
  EXPECT_NEAR(r.XB, XG, 1e-6 * XG);

  PROBLEM loaded = bare;
  loaded.WSC = 0.5;
  const LARGEST_THRUST s = maximize_thrust(loaded);
  EXPECT_GT(s.PAH, slope_pah * (1.0 + 1e-3));
  EXPECT_GT(s.XB, XG);
  EXPECT_NEAR(s.PAH, wedge_thrust(loaded, s.THETA), 1e-12 * s.PAH);
  // Planes either side of the one found give less.
  for (const double d : {-1e-3, 1e-3}) {
    EXPECT_LT(wedge_thrust(loaded, s.THETA + d), s.PAH);
  }
}

TEST(MaximizeThrust, ApproachedOnlyAtThePhiLine) {
  // With PHI = 0 a flatter plane always holds more: the wedge grows like
  // cot(RHO) and its thrust tends to that of a fluid over the height YG, with
  // the surcharge on the whole level surface.
  struct Case {
    double WSC;
  };
  const Case cases[] = {{1.5}, {0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "WSC " << c.WSC);
    PROBLEM p = default_problem();
    p.PHI = 0.0;
    p.WSC = c.WSC;
    const double limit = (0.5 * p.GAMMA * p.YG + p.WSC) * p.YG;
    const LARGEST_THRUST r = maximize_thrust(p);
    EXPECT_NEAR(r.PAH, limit, 1e-12 * limit);
    EXPECT_EQ(r.THETA, 0.0);
    EXPECT_TRUE(std::isnan(r.XB));
    // Flatter planes come closer, from below.
    const double near = wedge_thrust(p, 1e-2), nearer = wedge_thrust(p, 1e-4);
    EXPECT_LT(near, nearer);
    EXPECT_LT(nearer, limit);
    EXPECT_GT(nearer, limit * (1.0 - 1e-3));
    EXPECT_TRUE(std::isnan(find_resultant_height(p)));
  }
}

TEST(MaximizeThrust, NoThrustForValuesOutsideItsDomain) {
  const double nan = std::nan("");
  const PROBLEM d = default_problem();
  struct Case {
    const char* what;
    PROBLEM p;
  };
  const Case cases[] = {
      {"YC NaN", {nan, d.XG, d.YG, d.GAMMA, d.PHI, d.BETA, d.WSC}},
      {"XG NaN", {d.YC, nan, d.YG, d.GAMMA, d.PHI, d.BETA, d.WSC}},
      {"YG NaN", {d.YC, d.XG, nan, d.GAMMA, d.PHI, d.BETA, d.WSC}},
      {"GAMMA NaN", {d.YC, d.XG, d.YG, nan, d.PHI, d.BETA, d.WSC}},
      {"PHI NaN", {d.YC, d.XG, d.YG, d.GAMMA, nan, d.BETA, d.WSC}},
      {"BETA NaN", {d.YC, d.XG, d.YG, d.GAMMA, d.PHI, nan, d.WSC}},
      {"WSC NaN", {d.YC, d.XG, d.YG, d.GAMMA, d.PHI, d.BETA, nan}},
      {"YC inf", {kInf, d.XG, d.YG, d.GAMMA, d.PHI, d.BETA, d.WSC}},
      {"XG inf", {d.YC, kInf, d.YG, d.GAMMA, d.PHI, d.BETA, d.WSC}},
      {"YG -inf", {d.YC, d.XG, -kInf, d.GAMMA, d.PHI, d.BETA, d.WSC}},
      {"WSC inf", {d.YC, d.XG, d.YG, d.GAMMA, d.PHI, d.BETA, kInf}},
      {"no wall", {0.0, d.XG, d.YG, d.GAMMA, d.PHI, d.BETA, d.WSC}},
      {"G behind the wall", {d.YC, -1.0, d.YG, d.GAMMA, d.PHI, d.BETA, d.WSC}},
      {"negative weight", {d.YC, d.XG, d.YG, -0.1, d.PHI, d.BETA, d.WSC}},
      // A weightless soil would hold the surcharge alone.
      {"weightless soil", {d.YC, d.XG, d.YG, 0.0, d.PHI, d.BETA, d.WSC}},
      {"negative surcharge", {d.YC, d.XG, d.YG, d.GAMMA, d.PHI, d.BETA, -1.0}},
      {"PHI below 0", {d.YC, d.XG, d.YG, d.GAMMA, -1.0, d.BETA, d.WSC}},
      {"PHI 90", {d.YC, d.XG, d.YG, d.GAMMA, 90.0, d.BETA, d.WSC}},
      {"BETA below -PHI", {d.YC, d.XG, d.YG, d.GAMMA, 28.0, -28.5, d.WSC}},
      {"BETA 90", {d.YC, d.XG, d.YG, d.GAMMA, d.PHI, 90.0, d.WSC}},
      {"thrust beyond a double", {1e200, 0.0, 1e200, 1.0, 30.0, 0.0, 0.0}},
      {"weight beyond a double", {1e10, 0.0, 1e10, 1e300, 30.0, 0.0, 0.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LARGEST_THRUST r = maximize_thrust(c.p);
    EXPECT_TRUE(std::isnan(r.PAH));
    EXPECT_TRUE(std::isnan(r.THETA));
    EXPECT_TRUE(std::isnan(r.XB));
    EXPECT_TRUE(std::isnan(find_resultant_height(c.p)));
  }
}

TEST(DomainOf, NamesTheFirstConditionBroken) {
  struct Case {
    const char* what;
    double PROBLEM::*value;
    double x;
    Domain domain;
  };
  const Case cases[] = {
      {"YC NaN", &PROBLEM::YC, std::nan(""), Domain::NotFinite},
      {"YG -inf", &PROBLEM::YG, -kInf, Domain::NotFinite},
      {"no wall", &PROBLEM::YC, 0.0, Domain::WallHeight},
      {"G behind the wall", &PROBLEM::XG, -1.0, Domain::SlopeEnd},
      {"negative weight", &PROBLEM::GAMMA, -0.1, Domain::UnitWeight},
      {"weightless soil", &PROBLEM::GAMMA, 0.0, Domain::UnitWeight},
      {"negative surcharge", &PROBLEM::WSC, -1.0, Domain::Surcharge},
      {"PHI below 0", &PROBLEM::PHI, -1.0, Domain::Friction},
      {"PHI 90", &PROBLEM::PHI, 90.0, Domain::Friction},
      {"BETA below -PHI", &PROBLEM::BETA, -28.5, Domain::WallFriction},
      {"BETA 90", &PROBLEM::BETA, 90.0, Domain::WallFriction},
      {"PHI typed as -0", &PROBLEM::PHI, -0.0, Domain::Inside},
      {"G below the heel", &PROBLEM::YG, -5.0, Domain::Inside},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PROBLEM p = default_problem();
    p.BETA = 0.0;
    p.*c.value = c.x;
    EXPECT_EQ(domain_of(p), c.domain);
  }
  // With no wall and G behind it, the wall is named: the first broken.
  PROBLEM both = default_problem();
  both.YC = -1.0;
  both.XG = -1.0;
  EXPECT_EQ(domain_of(both), Domain::WallHeight);
}

TEST(MaximizeThrust, EdgesOfTheDomainHaveDefinedAnswers) {
  const double H = 16.375, GAMMA = 0.12;
  // No ground above the heel in front of the wall: no wedge has weight.
  for (const PROBLEM& p : {PROBLEM{H, 0.0, 0.0, GAMMA, 30.0, 10.0, 1.5},
                           PROBLEM{H, 0.0, -2.0, GAMMA, 30.0, 10.0, 1.5}}) {
    SCOPED_TRACE(testing::Message() << "YG " << p.YG);
    const LARGEST_THRUST r = maximize_thrust(p);
    EXPECT_EQ(r.PAH, 0.0);
    EXPECT_TRUE(std::isnan(r.THETA));
    EXPECT_TRUE(std::isnan(r.XB));
    EXPECT_TRUE(std::isnan(find_resultant_height(p)));
  }

  // Soil below the top of the wall (XG = 0, YG < YC): Coulomb over the
  // height YG.
  {
    const PROBLEM p = {H, 0.0, 10.0, GAMMA, 30.0, 15.0, 0.0};
    const double expected = coulomb_ka(30.0, 15.0, 0.0) * std::cos(15.0 / DPR) *
                            0.5 * GAMMA * 100.0;
    EXPECT_NEAR(maximize_thrust(p).PAH, expected, 1e-9 * expected);
  }

  // PHI = 0 and BETA = 0 on level ground: every plane gives the fluid's
  // thrust, which is returned with the steepest plane, the vertical.
  {
    const PROBLEM p = {H, 0.0, H, GAMMA, 0.0, 0.0, 1.5};
    const LARGEST_THRUST r = maximize_thrust(p);
    const double fluid = (0.5 * GAMMA * H + 1.5) * H;
    EXPECT_NEAR(r.PAH, fluid, 1e-9 * fluid);
  }

  // BETA = -PHI, the least wall friction with a thrust: the denominator
  // vanishes at the vertical, where the wedge vanishes too. Under ground
  // falling from C, the steepest planes hold the most: wedges against the
  // wall back, whose thrust tends to GAMMA H^2 cos^2(PHI) / 2.
  {
    const PROBLEM p = {H, 5.0, 14.0, GAMMA, 30.0, -30.0, 1.0};
    const LARGEST_THRUST r = maximize_thrust(p);
    const double against_wall =
        0.5 * GAMMA * H * H * std::pow(std::cos(30.0 / DPR), 2);
    EXPECT_NEAR(r.PAH, against_wall, 1e-6 * against_wall);
    EXPECT_EQ(r.THETA, kVertical - 30.0);
    EXPECT_EQ(r.XB, 0.0);
    for (const double THETA : {1.0, 20.0, 40.0, 59.9}) {
      EXPECT_LT(wedge_thrust(p, THETA), r.PAH);
    }
  }
}

TEST(PlaneThrust, AgreesWithTheWedgeDrawnPlaneByPlane) {
  const PROBLEM problems[] = {
      default_problem(),
      {16.375, 100.0, 66.375, 0.11, 28.0, 26.5651, 1.5},  // B on the slope
      {10.0, 0.0, 10.0, 0.12, 30.0, 15.0, 2.0},  // level ground, surcharge
      {12.0, 6.0, 10.0, 0.12, 32.0, 5.0, 0.5},   // ground falling to G
  };
  for (const PROBLEM& p : problems) {
    SCOPED_TRACE(testing::Message() << "XG " << p.XG << " PHI " << p.PHI);
    for (int i = 1; i < 100; ++i) {
      const double THETA = (90.0 - p.PHI) * i / 100.0;
      const double expected = wedge_thrust(p, THETA);
      EXPECT_NEAR(plane_thrust(p, THETA), expected, 1e-12 * expected)
          << "THETA " << THETA;
    }
    // The largest thrust is the top of the same curve.
    const LARGEST_THRUST top = maximize_thrust(p);
    EXPECT_NEAR(plane_thrust(p, top.THETA), top.PAH, 1e-12 * top.PAH);
    // Only planes above the PHI line and up to the vertical have a thrust,
    // and the vertical cuts off nothing.
    EXPECT_TRUE(std::isnan(plane_thrust(p, 0.0)));
    EXPECT_NEAR(plane_thrust(p, kVertical - p.PHI), 0.0, 1e-12 * top.PAH);
    EXPECT_TRUE(std::isnan(plane_thrust(p, kVertical - p.PHI + 1e-9)));
  }
  PROBLEM no_thrust = default_problem();
  no_thrust.GAMMA = std::nan("");
  EXPECT_TRUE(std::isnan(plane_thrust(no_thrust, 20.0)));
}

TEST(FindResultantHeight, MatchesClosedForms) {
  struct Case {
    const char* what;
    PROBLEM p;
    double ARM;
  };
  const double H = 16.375, GAMMA = 0.12;
  const auto level_arm = [&](double q) {
    return H * (GAMMA * H + 3.0 * q) / (3.0 * (GAMMA * H + 2.0 * q));
  };
  // Level ground at h above the heel and below the top: P(z) is 0 down to
  // the ground and has a corner there, where the surcharge starts to count.
  const auto arm_below_top = [&](double h, double q) {
    return h * (GAMMA * h + 3.0 * q) / (3.0 * (GAMMA * h + 2.0 * q));
  };
  const Case cases[] = {
      {"level, no surcharge", {H, 0.0, H, GAMMA, 30.0, 0.0, 0.0}, H / 3.0},
      {"level, surcharge", {H, 0.0, H, GAMMA, 30.0, 0.0, 1.5}, level_arm(1.5)},
      {"level, wall friction",
       {H, 0.0, H, GAMMA, 28.0, 20.0, 0.5},
       level_arm(0.5)},
      {"level, heavy surcharge",
       {H, 0.0, H, GAMMA, 35.0, 10.0, 10.0},
       level_arm(10.0)},
      {"soil below the top", {H, 0.0, 10.0, GAMMA, 30.0, 15.0, 0.0}, 10.0 / 3},
      {"soil below the top, surcharge",
       {H, 0.0, 10.0, GAMMA, 30.0, 15.0, 1.5},
       arm_below_top(10.0, 1.5)},
      {"soil far below the top, heavy surcharge",
       {H, 0.0, 3.0, GAMMA, 25.0, -5.0, 4.0},
       arm_below_top(3.0, 4.0)},
      {"soil halfway up, low friction",
       {28.299, 0.0, 14.096, GAMMA, 7.152, -1.832, 2.626},
       arm_below_top(14.096, 2.626)},
      {"unbroken slope", unbroken_slope(30.0, 20.0), H / 3.0},
      {"unbroken falling slope", unbroken_slope(30.0, -15.0), H / 3.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(find_resultant_height(c.p), c.ARM, 1e-9 * c.ARM);
  }
}

TEST(FindResultantHeight, PhiLineLimitOnGroundLevelWithTheTopIsAFluids) {
  // With PHI = 0 and the ground level at the top of the wall, the largest
  // thrust is only approached as the planes flatten, and it is a fluid's:
  // GAMMA z + WSC at every depth z, wherever G lies and whatever BETA.
  std::mt19937_64 random(22);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < 200; ++i) {
    const double YC = 1.0 + 40.0 * unit(random);
    const double XG = i % 10 == 0 ? 0.0 : 50.0 * unit(random);
    const double GAMMA = 0.09 + 0.04 * unit(random);
    const double BETA = 40.0 * unit(random);
    const double WSC = i % 7 == 0 ? 0.0 : 3.0 * unit(random);
    const PROBLEM p = {YC, XG, YC, GAMMA, 0.0, BETA, WSC};
    SCOPED_TRACE(testing::Message() << "YC " << YC << " XG " << XG << " BETA "
                                    << BETA << " WSC " << WSC);
    const double fluid = (GAMMA * YC / 2.0 + WSC) * YC;
    const double ARM =
        YC * (GAMMA * YC / 6.0 + WSC / 2.0) / (GAMMA * YC / 2.0 + WSC);
    EXPECT_NEAR(maximize_thrust(p).PAH, fluid, 1e-12 * fluid);
    EXPECT_NEAR(find_resultant_height(p), ARM, 1e-9 * ARM);
  }
  // Under ground that rises or falls to G the limit is a fluid's over the
  // height YG, not the wall's: no height.
  for (const double YG : {18.25, 12.0}) {
    SCOPED_TRACE(testing::Message() << "YG " << YG);
    const PROBLEM p = {16.375, 3.75, YG, 0.11, 0.0, 10.0, 1.5};
    ASSERT_EQ(maximize_thrust(p).THETA, 0.0);
    EXPECT_TRUE(std::isnan(find_resultant_height(p)));
  }
}

// The largest of wedge_thrust over THETA up to 90 - PHI, and where it lies:
// a scan in `steps` equal steps, then a golden-section search over the two
// steps about each sampled peak. Independent of maximize_thrust. Not for
// BETA = -PHI, where the largest may be the limit at the vertical, near
// which wedge_thrust loses its digits.
struct ScanPeak {
  double PAH = 0.0;
  double THETA = kNaN;
};

ScanPeak scan_thrust(const PROBLEM& p, int steps) {
  const double span = 90.0 - p.PHI;
  std::vector<double> thrust(steps + 2, -kInf);
  for (int i = 1; i <= steps; ++i) {
    thrust[i] = wedge_thrust(p, span * i / steps);
  }
  const double golden = (std::sqrt(5.0) - 1.0) / 2.0;
  ScanPeak best;
  const auto weigh = [&best](double PAH, double THETA) {
    if (PAH > best.PAH) best = {PAH, THETA};
  };
  for (int i = 1; i <= steps; ++i) {
    if (!(thrust[i] >= thrust[i - 1] && thrust[i] >= thrust[i + 1])) continue;
    weigh(thrust[i], span * i / steps);
    double lo = span * (i - 1) / steps;
    double hi = span * std::min(i + 1, steps) / steps;
    double c = hi - golden * (hi - lo), d = lo + golden * (hi - lo);
    double fc = wedge_thrust(p, c), fd = wedge_thrust(p, d);
    for (int k = 0; k < 60; ++k) {
      if (fc >= fd) {
        hi = d, d = c, fd = fc;
        c = hi - golden * (hi - lo);
        fc = wedge_thrust(p, c);
      } else {
        lo = c, c = d, fc = fd;
        d = lo + golden * (hi - lo);
        fd = wedge_thrust(p, d);
      }
    }
    weigh(fc, c);
    weigh(fd, d);
  }
  return best;
}

// ARM by composite Simpson over many heights, with P(z) from scan_thrust:
// no part of it comes from maximize_thrust or find_resultant_height. It
// holds whatever corners P(z) has to about the square of its step. P(0) is
// taken just above 0: a slope steeper than PHI needs holding even by the top
// point of the wall.
double simpson_arm(const PROBLEM& p) {
  const int n = 2000;
  const double h = p.YC / n;
  double sum = 0.0;
  for (int i = 0; i <= n; ++i) {
    PROBLEM top = p;
    top.YC = i == 0 ? 1e-9 * p.YC : i * h;
    top.YG = (p.YG - p.YC) + top.YC;
    const double weight = i == 0 || i == n ? 1.0 : i % 2 == 1 ? 4.0 : 2.0;
    sum += weight * scan_thrust(top, 90).PAH;
  }
  return sum * h / 3.0 / scan_thrust(p, 2000).PAH;
}

TEST(FindResultantHeight, AgreesWithADenseIntegral) {
  struct Case {
    const char* what;
    PROBLEM p;
  };
  const Case cases[] = {
      {"default problem", default_problem()},
      // The critical plane leaves the slope for the level ground as the
      // wall grows.
      {"G near the wall", {16.375, 6.0, 20.0, 0.11, 30.0, 20.0, 1.0}},
      // CG steeper than PHI: P(z) does not vanish at the top of the wall.
      {"steep slope",
       {2.45346654, 9.44582729, 9.07443213, 0.135134056, 5.38276441, 17.7070595,
        1.34253138}},
      // Ground falling to a level below the heel.
      {"falling ground", {12.0, 8.0, 5.0, 0.12, 32.0, -10.0, 1.0}},
      // Rising ground under a surcharge: the critical plane changes kind at
      // heights where P(z) has corners.
      {"corners", {35.642, 39.07, 39.771, 0.107, 24.085, 1.572, 1.785}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double ARM = find_resultant_height(c.p);
    EXPECT_NEAR(ARM, simpson_arm(c.p), 1e-6 * ARM);
    EXPECT_GT(ARM, 0.0);
    EXPECT_LT(ARM, c.p.YC);
  }
  // The default problem's surcharge lifts the resultant well above YC / 3.
  const PROBLEM d = default_problem();
  EXPECT_GT(find_resultant_height(d), d.YC / 3.0 + 1.0);
}

TEST(FindResultantHeight, ExtremeMagnitudesEndWithADefinedAnswer) {
  const double tiny = std::numeric_limits<double>::denorm_min();
  const PROBLEM cases[] = {
      {tiny, 3.75, 18.25, 0.11, 28.0, 26.5651, 1.5},  // a wall of no height
      {1e-300, 3.75, 18.25, 0.11, 28.0, 26.5651, 1.5},
      {16.375, 1e-310, 18.25, 0.11, 28.0, 10.0, 1.5},  // G all but at C
      {1e150, 1e150, 1.5e150, 0.11, 28.0, 20.0, 1.5},  // the integral overflows
      // A grid over YC that must not pass through infinity.
      {1.7e308, 1e-176, 1e-85, 1e-270, 0.8, 51.6, 0.0},
  };
  for (const PROBLEM& p : cases) {
    SCOPED_TRACE(testing::Message() << "YC " << p.YC << " XG " << p.XG);
    const double ARM = find_resultant_height(p);
    EXPECT_TRUE(std::isnan(ARM) || (ARM >= 0.0 && ARM <= p.YC)) << ARM;
  }
}

// Problem values drawn from a fixed seed, on a grid of 1e-5 of each range,
// the same on every machine.
class Draw {
 public:
  explicit Draw(std::uint64_t seed) : engine_(seed) {}
  double operator()(double lo, double hi) {
    return lo + (hi - lo) * static_cast<double>(engine_() % 100001) / 1e5;
  }

 private:
  std::mt19937_64 engine_;
};

// maximize_thrust against scan_thrust: the scan never beats the largest
// thrust, falls short of it by less than the promised 1e-9, and finds it at
// the same plane, which is a plane of the curve.
void expect_scan_agrees(const PROBLEM& p) {
  const ScanPeak scan = scan_thrust(p, 2000);
  const LARGEST_THRUST r = maximize_thrust(p);
  EXPECT_GE(r.PAH, scan.PAH * (1.0 - 1e-13));
  EXPECT_LE(r.PAH, scan.PAH * (1.0 + 1e-9));
  EXPECT_NEAR(plane_thrust(p, r.THETA), r.PAH, 1e-12 * r.PAH);
  double XB = 0.0;
  EXPECT_NEAR(wedge_thrust(p, r.THETA, &XB), r.PAH, 1e-12 * r.PAH);
  EXPECT_NEAR(r.XB, XB, 1e-9 * XB);
}

TEST(MaximizeThrust, AgreesWithAnIndependentScanOnAnyGround) {
  struct Case {
    const char* what;
    PROBLEM p;
  };
  const Case cases[] = {
      // The level ground's own formula has a stationary plane before G,
      // where B lies on CG and the wedge is another.
      {"falling to G", {27.015, 12.976, 19.51, 0.099, 11.12, 7.4, 0.0}},
      {"falling below the heel", {12.0, 8.0, -3.0, 0.12, 32.0, -10.0, 1.0}},
      {"rising to G, surcharge beyond",
       {35.642, 39.07, 39.771, 0.107, 24.085, 1.572, 1.785}},
      {"rising steeper than PHI", {10.0, 4.0, 16.0, 0.12, 25.0, 20.0, 0.5}},
      {"broken near the wall", {16.375, 6.0, 20.0, 0.11, 30.0, 20.0, 1.0}},
      {"soil below the top", {16.375, 0.0, 9.0, 0.12, 30.0, 15.0, 1.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expect_scan_agrees(c.p);
  }
  // Checked by an independent scan: 15.9299 where the stationary plane
  // before G is taken.
  EXPECT_EQ(fixed(maximize_thrust(cases[0].p).PAH, 4), "15.5932");

  Draw draw(20240611);
  for (int i = 0; i < 300; ++i) {
    PROBLEM p;
    p.YC = draw(1.0, 40.0);
    p.XG = i % 5 == 0 ? 0.0 : draw(0.1, 40.0);
    p.YG = p.YC + draw(-20.0, 20.0);
    p.GAMMA = draw(0.09, 0.14);
    p.PHI = draw(1.0, 45.0);
    p.BETA = -p.PHI + 2.0 * p.PHI * draw(1e-5, 1.0);
    p.WSC = i % 3 == 0 ? 0.0 : draw(0.0, 3.0);
    SCOPED_TRACE(testing::Message()
                 << "YC " << p.YC << " XG " << p.XG << " YG " << p.YG
                 << " GAMMA " << p.GAMMA << " PHI " << p.PHI << " BETA "
                 << p.BETA << " WSC " << p.WSC);
    if (p.XG == 0.0 && p.YG <= 0.0) {
      EXPECT_EQ(maximize_thrust(p).PAH, 0.0);  // no ground above the heel
    } else {
      expect_scan_agrees(p);
    }
  }
}

TEST(MaximizeThrust, FlatThrustGivesTheVerticalAndItsArm) {
  // A fluid: PHI 0 and BETA 0 with level ground from the wall back, or with
  // G as high as C and no surcharge. Every plane gives the same thrust, so
  // rounding alone would pick one, or the limit at the PHI line.
  Draw draw(15);
  for (int i = 0; i < 500; ++i) {
    PROBLEM p = {draw(1.0, 40.0), 0.0, 0.0, draw(0.09, 0.14), 0.0, 0.0,
                 draw(0.0, 3.0)};
    if (i % 2 == 0) {
      p.YG = draw(0.5, 45.0);
    } else {
      p.XG = draw(0.5, 40.0);
      p.YG = p.YC;
      p.WSC = 0.0;
    }
    SCOPED_TRACE(testing::Message() << "YC " << p.YC << " XG " << p.XG << " YG "
                                    << p.YG << " WSC " << p.WSC);
    // The fluid's pressure grows from the ground, h below it, and the
    // thrust P(z) on the top z of the wall is its integral.
    const auto integral = [&p](double h) {
      return (p.GAMMA * h / 6.0 + p.WSC / 2.0) * h * h;
    };
    const double PAH = (0.5 * p.GAMMA * p.YG + p.WSC) * p.YG;
    const double ARM =
        (integral(p.YG) - integral(std::max(p.YG - p.YC, 0.0))) / PAH;

    const LARGEST_THRUST r = maximize_thrust(p);
    EXPECT_NEAR(r.PAH, PAH, 1e-12 * PAH);
    EXPECT_EQ(r.THETA, kVertical);
    EXPECT_EQ(r.XB, 0.0);
    EXPECT_NEAR(find_resultant_height(p), ARM, 1e-9 * ARM);
  }
}

TEST(MaximizeThrust, PhiLineLimitNeverWinsATie) {
  // PHI 0 with ground falling to G and no surcharge: the planes beyond G
  // all give the limit when (YC - YG) XG = YG^2 tan(BETA), and the slope's
  // stationary plane lies at G. The steepest of them, through G up to
  // rounding, is returned, with its ARM.
  Draw draw(16);
  for (int i = 0; i < 200; ++i) {
    PROBLEM p = {draw(5.0, 40.0), 0.0, 0.0, draw(0.09, 0.14), 0.0,
                 draw(1.0, 30.0), 0.0};
    p.YG = p.YC * draw(0.2, 0.8);
    p.XG = p.YG * p.YG * std::tan(p.BETA / DPR) / (p.YC - p.YG);
    SCOPED_TRACE(testing::Message() << "YC " << p.YC << " XG " << p.XG << " YG "
                                    << p.YG << " BETA " << p.BETA);
    const double limit = 0.5 * p.GAMMA * p.YG * p.YG;
    const LARGEST_THRUST r = maximize_thrust(p);
    EXPECT_NEAR(r.PAH, limit, 1e-12 * limit);
    EXPECT_NEAR(r.XB, p.XG, 1e-9 * p.XG);
    EXPECT_FALSE(std::isnan(find_resultant_height(p)));
  }
}

TEST(MaximizeThrust, BetaMinusPhiReachesTheLimitAtTheVertical) {
  struct Case {
    const char* what;
    PROBLEM p;
    double PAH, ARM;
  };
  const auto cos2 = [](double PHI) { return std::pow(std::cos(PHI / DPR), 2); };
  const double H = 16.375, GAMMA = 0.12;
  const Case cases[] = {
      {"rising a little, surcharge beyond G",
       {37.124, 12.315, 37.334, 0.091, 44.992, -44.992, 1.641},
       0.5 * 0.091 * 37.124 * 37.124 * cos2(44.992),
       37.124 / 3.0},
      {"falling steeply to G",
       {9.079, 0.62, 5.896, 0.121, 40.375, -40.375, 0.08},
       0.5 * 0.121 * 9.079 * 9.079 * cos2(40.375),
       9.079 / 3.0},
      {"unbroken falling slope", unbroken_slope(30.0, -30.0),
       0.5 * 0.12 * H * H * cos2(30.0), H / 3.0},
      {"level from the wall back",
       {H, 0.0, H, GAMMA, 30.0, -30.0, 1.5},
       (0.5 * GAMMA * H + 1.5) * H * cos2(30.0),
       H * (GAMMA * H + 4.5) / (3.0 * (GAMMA * H + 3.0))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LARGEST_THRUST r = maximize_thrust(c.p);
    EXPECT_NEAR(r.PAH, c.PAH, 1e-12 * c.PAH);
    EXPECT_EQ(r.THETA, kVertical - c.p.PHI);
    EXPECT_EQ(r.XB, 0.0);
    // The vertical is the steepest plane of the curve, and the top of it.
    EXPECT_NEAR(plane_thrust(c.p, r.THETA), r.PAH, 1e-12 * r.PAH);
    for (const double part : {0.25, 0.5, 0.75, 0.999}) {
      EXPECT_LT(wedge_thrust(c.p, (90.0 - c.p.PHI) * part), r.PAH);
    }
    EXPECT_NEAR(find_resultant_height(c.p), c.ARM, 1e-9 * c.ARM);
  }
  // The first problem's thrust worked out in exact arithmetic, with the
  // same DPR.
  const double exact = 31.362610026388759;
  EXPECT_NEAR(maximize_thrust(cases[0].p).PAH, exact, 1e-9 * exact);

  // G all but at C: planes all but vertical reach the level ground, and
  // hold what they hold where it meets the wall back.
  const PROBLEM near_c = {H, 1e-310, 18.25, 0.11, 28.0, -28.0, 1.5};
  PROBLEM at_c = near_c;
  at_c.XG = 0.0;
  const double PAH = maximize_thrust(at_c).PAH;
  EXPECT_NEAR(maximize_thrust(near_c).PAH, PAH, 1e-12 * PAH);
}

// Equal, or both NaN.
void expect_same(double actual, double expected) {
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(actual)) << actual;
  } else {
    EXPECT_EQ(actual, expected);
  }
}

TEST(MaximizeThrust, PhiTypedAsMinusZeroIsPhiZero) {
  const PROBLEM problems[] = {
      {16.375, 0.0, 16.375, 0.12, 0.0, 0.0, 1.5},      // a fluid: the vertical
      {16.375, 3.75, 18.25, 0.11, 0.0, 26.5651, 1.5},  // the PHI-line limit
      {16.375, 6.0, 12.0, 0.12, 0.0, 5.0, 0.0},        // falling to G
  };
  for (const PROBLEM& p : problems) {
    SCOPED_TRACE(testing::Message() << "XG " << p.XG << " BETA " << p.BETA);
    PROBLEM minus = p;
    minus.PHI = -0.0;
    const LARGEST_THRUST expected = maximize_thrust(p);
    const LARGEST_THRUST r = maximize_thrust(minus);
    ASSERT_GT(expected.PAH, 0.0);
    expect_same(r.PAH, expected.PAH);
    expect_same(r.THETA, expected.THETA);
    expect_same(r.XB, expected.XB);
    expect_same(find_resultant_height(minus), find_resultant_height(p));
    for (const double THETA : {1e-3, 10.0, 45.0, kVertical}) {
      expect_same(plane_thrust(minus, THETA), plane_thrust(p, THETA));
    }
  }
}

}  // namespace
}  // namespace wedge::solver
