#include "solver/wedge_solver.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace wedge::solver {
namespace {

// The built-in default problem, with its two single-precision constants.
PROBLEM default_problem() {
  return {16.375, 3.75,
          18.25,  static_cast<double>(0.11f),
          28.0,   static_cast<double>(26.5651f),
          1.5};
}

// G far up the slope, so that B lands on the sloping ground near the answer.
PROBLEM slope_problem() {
  return {16.375, 100.0, 66.375, 0.11, 28.0, 26.5651, 1.5};
}

struct Recorder : TrialSink {
  std::vector<TRIAL> trials;
  void unconverged(const TRIAL& trial) override { trials.push_back(trial); }
};

std::string fixed(double x, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, x);
  return text;
}

std::vector<std::string> thetas(const std::vector<TRIAL>& trials) {
  std::vector<std::string> out;
  for (const TRIAL& t : trials) out.push_back(fixed(t.THETA, 2));
  return out;
}

TEST(SearchWedge, DefaultProblemMakesTwentyLevelTrials) {
  Recorder progress;
  const std::optional<TRIAL> found = search_wedge(default_problem(), progress);
  ASSERT_TRUE(found.has_value());

  const std::vector<std::string> expected = {
      "10.00", "20.00", "30.00", "40.00", "31.00", "32.00", "33.00",
      "34.00", "35.00", "36.00", "37.00", "38.00", "37.10", "37.20",
      "37.30", "37.40", "37.50", "37.60", "37.51"};
  EXPECT_EQ(thetas(progress.trials), expected);
  for (const TRIAL& t : progress.trials) {
    EXPECT_EQ(t.surface, SurfaceCase::Level) << "THETA " << t.THETA;
  }
  EXPECT_EQ(fixed(progress.trials[3].RATIO, 4), "1.1964");  // passes at 40

  // The first trial, to the last bit.
  const TRIAL& first = progress.trials.front();
  EXPECT_EQ(first.THETA, 10.0);
  EXPECT_EQ(first.WABD, 8.993327021482303);
  EXPECT_EQ(first.WACGB, 52.473215032577755);
  EXPECT_EQ(first.RATIO, 0.17138890795806655);
  EXPECT_EQ(first.XB, 23.358935160271493);

  // The converged trial and its resultant, to the last bit.
  EXPECT_EQ(fixed(found->THETA, 2), "37.52");
  EXPECT_EQ(found->surface, SurfaceCase::Level);
  EXPECT_EQ(found->WABD, 14.784859485230854);
  EXPECT_EQ(found->WACGB, 14.792721559674124);
  EXPECT_EQ(found->XB, 8.30931217284967);
  EXPECT_EQ(found->RATIO, 0.99946851737785);
  const RESULTANT r = compute_resultant(default_problem(), *found);
  EXPECT_EQ(r.PAH, 8.203397240021959);
  EXPECT_EQ(r.ARM, 5.458333333333333);  // a third of 16.375, to the last bit
  EXPECT_EQ(r.MOT, 44.77687660178652);
}

TEST(SearchWedge, SlopeExampleBacksOffFromItsFirstTrial) {
  Recorder progress;
  const std::optional<TRIAL> found = search_wedge(slope_problem(), progress);
  ASSERT_TRUE(found.has_value());

  const std::vector<std::string> expected = {
      "10.00", "1.00", "2.00", "3.00", "4.00", "5.00", "6.00",
      "7.00",  "8.00", "9.00", "8.10", "8.20", "8.11"};
  EXPECT_EQ(thetas(progress.trials), expected);
  EXPECT_EQ(fixed(progress.trials[0].RATIO, 4), "1.0654");

  // The trials at THETA 1 to 5 reach the level ground: there YG / TT is
  // beyond XG = 100. The others, the converged one included, are on the slope.
  for (const TRIAL& t : progress.trials) {
    const bool level = t.THETA > 0.5 && t.THETA < 5.5;
    EXPECT_EQ(t.surface, level ? SurfaceCase::Level : SurfaceCase::Slope)
        << "THETA " << t.THETA;
  }

  EXPECT_EQ(found->surface, SurfaceCase::Slope);
  const RESULTANT r = compute_resultant(slope_problem(), *found);
  EXPECT_EQ(fixed(found->THETA, 4), "8.1200");
  EXPECT_EQ(fixed(found->WABD, 4), "64.1456");
  EXPECT_EQ(fixed(found->WACGB, 4), "64.1914");
  EXPECT_EQ(fixed(r.PAH, 4), "8.5427");
  EXPECT_EQ(fixed(r.MOT, 4), "46.6289");
  EXPECT_EQ(fixed(found->XB, 4), "71.2743");
  EXPECT_EQ(fixed(found->RATIO, 3), "0.999");
}

TEST(SearchWedge, FirstTrialThatConvergesWritesNoProgress) {
  // Tune the surcharge so that the first trial's weights balance: the level
  // WACGB is linear in WSC, so solve for WSC from the trial at WSC = 0.
  PROBLEM p = default_problem();
  p.WSC = 0.0;
  const TRIAL bare = evaluate_trial(p, 10.0);
  p.WSC = (bare.WABD - bare.WACGB) / (bare.XB - p.XG);
  ASSERT_TRUE(is_converged(evaluate_trial(p, 10.0).RATIO));

  Recorder progress;
  const std::optional<TRIAL> found = search_wedge(p, progress);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->THETA, 10.0);
  EXPECT_TRUE(progress.trials.empty());
}

TEST(EvaluateTrial, LevelXBEqualToXGTakesTheSlopeCase) {
  PROBLEM p = default_problem();
  const double THETA = 37.0;
  // The level-case XB of this trial, worked out as the solver does.
  const double XB = p.YG / std::tan((p.PHI + THETA) / DPR);

  p.XG = XB;
  EXPECT_EQ(evaluate_trial(p, THETA).surface, SurfaceCase::Slope);
  p.XG = std::nextafter(XB, 0.0);
  EXPECT_EQ(evaluate_trial(p, THETA).surface, SurfaceCase::Level);
}

TEST(EvaluateTrial, SlopeCaseReplacesBAndTheWedgeWeight) {
  const PROBLEM p = slope_problem();
  const TRIAL t = evaluate_trial(p, 10.0);
  ASSERT_EQ(t.surface, SurfaceCase::Slope);
  // B lies on the ground that rises from C at BETA (in the program's degrees
  // of DPR to the radian), short of G.
  EXPECT_NEAR(std::atan2(t.YB - p.YC, t.XB) * DPR, p.BETA, 1e-9);
  EXPECT_LT(t.XB, p.XG);
  // The wedge is the triangle ACB: half of |AB x AC| times GAMMA.
  EXPECT_NEAR(t.WACGB, 0.5 * p.GAMMA * t.XB * p.YC, 1e-9 * t.WACGB);
}

TEST(IsConverged, ToleranceIsStrict) {
  struct Case {
    double RATIO;
    bool converged;
  };
  const Case cases[] = {
      {1.0, true},
      {1.0 + TOL, false},  // difference equal to TOL
      {1.0 - TOL, false},  // likewise below 1
      {std::nextafter(1.0 + TOL, 1.0), true},
      {0.99946851737785, true},  // the default problem's last trial
      {std::nan(""), false},
      {INFINITY, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "RATIO = " << c.RATIO);
    EXPECT_EQ(is_converged(c.RATIO), c.converged);
  }
  // The tolerance is the single-precision 0.0008, not the decimal text.
  EXPECT_EQ(TOL, 0.0007999999797903001308441162109375);
  EXPECT_EQ(DPR, 57.295780181884765625);
}

TEST(StepTheta, AdvancesOnlyWhileTheWedgeIsHeavier) {
  struct Case {
    double WABD, WACGB;
    double THETA, DTHETA;  // after the step from THETA 37, DTHETA 1
  };
  const double nan = std::nan("");
  const Case cases[] = {
      {1.0, 2.0, 38.0, 1.0},  // RATIO below 1: advance
      {2.0, 1.0, 36.1, 0.1},  // passed: back one step, a tenth forward
      {2.0, 2.0, 36.1, 0.1},  // equal weights also back off
      {nan, 2.0, 36.1, 0.1},  // NaN on either side backs off
      {2.0, nan, 36.1, 0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.WABD << " / " << c.WACGB);
    TRIAL t;
    t.WABD = c.WABD;
    t.WACGB = c.WACGB;
    double THETA = 37.0, DTHETA = 1.0;
    step_theta(t, THETA, DTHETA);
    EXPECT_EQ(fixed(THETA, 6), fixed(c.THETA, 6));
    EXPECT_EQ(DTHETA, c.DTHETA);
  }
}

TEST(SearchWedge, ZeroFrictionStopsAtTheTrialBound) {
  PROBLEM p = default_problem();
  p.PHI = 0.0;
  Recorder progress;
  EXPECT_FALSE(search_wedge(p, progress).has_value());
  ASSERT_EQ(progress.trials.size(), static_cast<size_t>(kMaxTrials));
  // RATIO is NaN at every trial, so every trial backs off toward zero.
  EXPECT_TRUE(std::isnan(progress.trials[0].RATIO));
  EXPECT_EQ(progress.trials[0].THETA, 10.0);
  EXPECT_EQ(progress.trials[1].THETA, 1.0);
  EXPECT_EQ(fixed(progress.trials[2].THETA, 6), "0.100000");
  EXPECT_GE(progress.trials.back().THETA, 0.0);
  EXPECT_LT(progress.trials.back().THETA, 1e-200);
}

// Active thrust on a vertical wall under an unbroken slope, with the wall
// friction equal to BETA: Coulomb's coefficient, which for this case equals
// Rankine's for a sloping backfill.
double coulomb_pah(double GAMMA, double H, double PHI, double BETA) {
  const double phi = PHI * M_PI / 180.0;
  const double beta = BETA * M_PI / 180.0;
  const double root = std::sqrt(std::sin(phi + beta) * std::sin(phi - beta) /
                                (std::cos(beta) * std::cos(beta)));
  const double Ka = std::cos(phi) * std::cos(phi) /
                    (std::cos(beta) * (1.0 + root) * (1.0 + root));
  return 0.5 * GAMMA * H * H * Ka * std::cos(beta);
}

TEST(ComputeResultant, UnbrokenSlopeAgreesWithCoulomb) {
  struct Case {
    double PHI, BETA;
  };
  const Case cases[] = {
      {28.0, 0.0},  {28.0, 15.0}, {28.0, 26.5651}, {34.0, 10.0},
      {34.0, 30.0}, {40.0, 20.0}, {20.0, 10.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "PHI " << c.PHI << " BETA " << c.BETA);
    // G so far up the slope that B never reaches the level ground, and no
    // surcharge.
    const double YC = 16.375, GAMMA = 0.12, XG = 1.0e6;
    const double YG = YC + XG * std::tan(c.BETA / DPR);
    const PROBLEM p = {YC, XG, YG, GAMMA, c.PHI, c.BETA, 0.0};
    Recorder progress;
    const std::optional<TRIAL> found = search_wedge(p, progress);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->surface, SurfaceCase::Slope);
    const RESULTANT r = compute_resultant(p, *found);
    // PAH is RATIO times the thrust of the plane found, and near the
    // critical plane the thrust is flat in THETA: the search's tolerance
    // bounds the difference.
    const double expected = coulomb_pah(GAMMA, YC, c.PHI, c.BETA);
    EXPECT_NEAR(r.PAH, expected, (TOL + 1e-4) * expected);
    // The pressure grows linearly with depth: the thrust acts at a third of
    // the height.
    const double moment = expected * YC / 3.0;
    EXPECT_NEAR(r.MOT, moment, (TOL + 1e-4) * moment);
  }
}

TEST(ComputeResultant, PinnedToTheLastBit) {
  // Problems as typed (a few decimals each) whose PAH, MOT and RATIO change
  // in their last bits when any operation of the search or the resultant
  // is done in another order: (90 - BETA) - PHI worked out as 90 - (BETA +
  // PHI) or as (90 - PHI) - BETA changes every row here. The values are
  // this program's own, as its CSV writes them (the shortest text that
  // reads back), from the release build with GCC 12 and Debian's libm, at
  // the time the table was made; another libm's tan or cos may move them.
  struct Case {
    PROBLEM p;
    double PAH, MOT, RATIO;
  };
  const Case cases[] = {
      {{10.474, 5.06, 11.628, 0.117, 30.0, 12.85, 1.9},
       2.9724441090538223,
       10.377793199409911,
       1.0001982260092745},
      {{19.896, 10.47, 20.163, 0.103, 33.6, 1.46, 0.4},
       5.955358113821973,
       39.49593501086733,
       0.9997513482977561},
      {{9.921, 23.69, 17.917, 0.099, 29.5, 18.65, 0.5},
       1.8947457050147931,
       6.265924046483921,
       0.9993554466781703},
      {{12.567, 29.01, 20.167, 0.092, 26.2, 14.68, 0.0},
       3.0975649729606363,
       12.975699671732105,
       0.9994673437202528},
      {{16.329, 5.96, 19.079, 0.116, 26.6, 24.77, 1.7},
       9.176396378815891,
       49.9471254898949,
       0.9993494962959061},
      {{22.092, 7.62, 23.143, 0.097, 38.2, 7.85, 0.9},
       6.715537963309881,
       49.45322156181396,
       1.000021138157982},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "YC " << c.p.YC << " BETA " << c.p.BETA);
    Recorder progress;
    const std::optional<TRIAL> t = search_wedge(c.p, progress);
    ASSERT_TRUE(t.has_value());
    const RESULTANT r = compute_resultant(c.p, *t);
    EXPECT_EQ(r.PAH, c.PAH);
    EXPECT_EQ(r.MOT, c.MOT);
    EXPECT_EQ(t->RATIO, c.RATIO);
  }
}

TEST(SearchWedge, XGOfNaNTakesTheSlopeCaseAtEveryTrial) {
  // No comparison with a NaN XG holds, so no trial finds B beyond G: every
  // trial takes the slope case, which does not use XG, and the search ends
  // where the slope example ends.
  PROBLEM p = default_problem();
  p.XG = std::nan("");
  Recorder progress;
  const std::optional<TRIAL> found = search_wedge(p, progress);
  ASSERT_TRUE(found.has_value());

  const std::vector<std::string> expected = {
      "10.00", "1.00", "2.00", "3.00", "4.00", "5.00", "6.00",
      "7.00",  "8.00", "9.00", "8.10", "8.20", "8.11"};
  EXPECT_EQ(thetas(progress.trials), expected);
  for (const TRIAL& t : progress.trials) {
    EXPECT_EQ(t.surface, SurfaceCase::Slope) << "THETA " << t.THETA;
  }
  EXPECT_EQ(found->surface, SurfaceCase::Slope);
  const RESULTANT r = compute_resultant(p, *found);
  EXPECT_EQ(fixed(found->THETA, 4), "8.1200");
  EXPECT_EQ(fixed(r.PAH, 4), "8.5427");
  EXPECT_EQ(fixed(r.MOT, 4), "46.6289");
  EXPECT_EQ(fixed(found->XB, 4), "71.2743");
}

}  // namespace
}  // namespace wedge::solver
