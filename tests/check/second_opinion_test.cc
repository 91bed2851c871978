#include "check/second_opinion.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace wall::check {
namespace {

using solver::PROBLEM;

// The program's default problem, with its two single-precision constants.
PROBLEM default_problem() {
  return {16.375, 3.75,
          18.25,  static_cast<double>(0.11f),
          28.0,   static_cast<double>(26.5651f),
          1.5};
}

TEST(SecondOpinion, DefaultProblemReadsLowWithItsSurcharge) {
  const SecondOpinion o = second_opinion(default_problem(), 1.0);
  // wedge's own numbers, to the last bit.
  ASSERT_TRUE(o.converged.has_value());
  EXPECT_EQ(o.resultant.PAH, 8.203397240021959);
  EXPECT_EQ(o.resultant.MOT, 44.77687660178652);
  // The largest thrust and its plane.
  EXPECT_NEAR(o.largest.PAH, 10.867, 0.0005);
  EXPECT_NEAR(o.largest.THETA, 21.90, 0.005);
  EXPECT_NEAR(o.PAH_SHARE, 8.2034 / 10.8669, 1e-4);
  EXPECT_EQ(flag_names(o.flags), "surcharge-loss;moment-loss");
}

// G so far up the slope that the level ground never comes into play.
PROBLEM unbroken_slope(double BETA) {
  const double XG = 1000.0;
  return {16.375, XG, 16.375 + XG * std::tan(BETA / solver::DPR), 0.11, 28.0,
          BETA,   0.0};
}

TEST(SecondOpinion, EachFlagOnAndOff) {
  using Flag = bool Flags::*;
  struct Case {
    const char* what;
    PROBLEM problem;
    Flag flag;
    bool on;
  };
  const PROBLEM agreed = unbroken_slope(26.5651);
  PROBLEM bare = default_problem();
  bare.WSC = 0.0;
  PROBLEM steep_at_the_wall = unbroken_slope(30.0);
  steep_at_the_wall.XG = 0.0;
  steep_at_the_wall.YG = steep_at_the_wall.YC;
  PROBLEM off_line = agreed;
  off_line.YG += 0.05;
  PROBLEM no_friction = agreed;
  no_friction.PHI = 0.0;
  const Case cases[] = {
      // Coulomb's thrust on an unbroken slope: wedge finds it, and the
      // pressure grows linearly with depth, so YC / 3 is right.
      {"unbroken slope", agreed, &Flags::surcharge_loss, false},
      {"unbroken slope", agreed, &Flags::moment_loss, false},
      {"surcharge on the wedge", default_problem(), &Flags::surcharge_loss,
       true},
      {"surcharge on the wedge", default_problem(), &Flags::moment_loss, true},
      // The soil above the top of the wall acts as a surcharge too: the
      // thrust agrees, its lever arm does not.
      {"ground above the wall", bare, &Flags::surcharge_loss, false},
      {"ground above the wall", bare, &Flags::moment_loss, true},
      {"slope steeper than PHI", unbroken_slope(30.0), &Flags::unstable_slope,
       true},
      {"steep but no slope to G", steep_at_the_wall, &Flags::unstable_slope,
       false},
      {"slope flatter than PHI", agreed, &Flags::unstable_slope, false},
      {"G off the line", off_line, &Flags::ground_mismatch, true},
      {"G on the line", agreed, &Flags::ground_mismatch, false},
      {"search at its bound", no_friction, &Flags::no_convergence, true},
      {"search converges", agreed, &Flags::no_convergence, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Flags flags = second_opinion(c.problem, 1.0).flags;
    EXPECT_EQ(flags.*c.flag, c.on) << flag_names(flags);
  }
  EXPECT_EQ(flag_names(second_opinion(agreed, 1.0).flags), "");
}

TEST(SecondOpinion, GroundMismatchAllowsTheLargerOfTwoMargins) {
  // Level ground: the line through C at BETA 0 is YG = YC. The margin is
  // 0.01 ft or 0.1 % of YC, whichever is larger.
  struct Case {
    double YC, rise;
    bool flagged;
  };
  const Case cases[] = {
      {5.0, 0.0099, false},  {5.0, 0.0101, true},   // 0.01 ft rules
      {40.0, 0.0399, false}, {40.0, 0.0401, true},  // 0.1 % of YC rules
      {40.0, -0.0401, true},                        // below the line too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "YC " << c.YC << " rise " << c.rise);
    const PROBLEM p = {c.YC, 2.0, c.YC + c.rise, 0.11, 30.0, 0.0, 0.0};
    EXPECT_EQ(second_opinion(p, 1.0).flags.ground_mismatch, c.flagged);
  }
}

TEST(SecondOpinion, ToleranceEdgeIsNotAShortfall) {
  const SecondOpinion o = second_opinion(default_problem(), 1.0);
  // The shortfalls as the flags measure them, from the reported numbers.
  const double pah_loss = (1.0 - o.PAH_SHARE) * 100.0;
  const double mot_loss = (1.0 - o.resultant.MOT / o.MAX_MOT) * 100.0;
  ASSERT_GT(pah_loss, 20.0);
  ASSERT_GT(mot_loss, 20.0);
  struct Case {
    double tolerance;
    bool surcharge_loss, moment_loss;
  };
  const Case cases[] = {
      {pah_loss, false, mot_loss > pah_loss},  // exactly the shortfall
      {std::nextafter(pah_loss, 0.0), true, mot_loss > pah_loss},
      {mot_loss, pah_loss > mot_loss, false},
      {std::nextafter(mot_loss, 0.0), pah_loss > mot_loss, true},
      {100.0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tolerance " << c.tolerance);
    const Flags f = second_opinion(default_problem(), c.tolerance).flags;
    EXPECT_EQ(f.surcharge_loss, c.surcharge_loss);
    EXPECT_EQ(f.moment_loss, c.moment_loss);
  }
}

TEST(SecondOpinion, MissingValuesAreNaNAndRaiseNoLoss) {
  PROBLEM p = default_problem();
  p.GAMMA = std::nan("");
  const SecondOpinion o = second_opinion(p, 1.0);
  EXPECT_TRUE(std::isnan(o.largest.PAH));
  EXPECT_TRUE(std::isnan(o.ARM));
  EXPECT_TRUE(std::isnan(o.MAX_MOT));
  EXPECT_TRUE(std::isnan(o.PAH_SHARE));
  EXPECT_FALSE(o.flags.surcharge_loss);
  EXPECT_FALSE(o.flags.moment_loss);
}

TEST(FlagNames, KeepTheirOrder) {
  Flags all;
  all.surcharge_loss = all.moment_loss = all.unstable_slope =
      all.ground_mismatch = all.no_convergence = true;
  EXPECT_EQ(flag_names(all),
            "surcharge-loss;moment-loss;unstable-slope;ground-mismatch;"
            "no-convergence");
  EXPECT_EQ(flag_names(Flags{}), "");
  EXPECT_FALSE(Flags{}.any());
}

}  // namespace
}  // namespace wall::check
