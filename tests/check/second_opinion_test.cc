#include "check/second_opinion.h"

#include <cmath>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace wedge::check {
namespace {

using solver::PROBLEM;

const UnitLabels& kUs = labels_of(UnitSystem::Us);
const UnitLabels& kSi = labels_of(UnitSystem::Si);

// The program's default problem, with its two single-precision constants.
PROBLEM default_problem() {
  return {16.375, 3.75,
          18.25,  static_cast<double>(0.11f),
          28.0,   static_cast<double>(26.5651f),
          1.5};
}

TEST(SecondOpinion, DefaultProblemReadsLowWithItsSurcharge) {
  const SecondOpinion o = second_opinion(default_problem(), 1.0, kUs);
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
    const Flags flags = second_opinion(c.problem, 1.0, kUs).flags;
    EXPECT_EQ(flags.*c.flag, c.on) << flag_names(flags);
  }
  EXPECT_EQ(flag_names(second_opinion(agreed, 1.0, kUs).flags), "");
}

TEST(SecondOpinion, GroundMismatchAllowsTheLargerOfTwoMargins) {
  // Level ground: the line through C at BETA 0 is YG = YC. The margin is
  // 0.01 ft (0.003 m in SI units) or 0.1 % of YC, whichever is larger.
  struct Case {
    const UnitLabels& units;
    double YC, rise;
    bool flagged;
  };
  const Case cases[] = {
      {kUs, 5.0, 0.0099, false},  {kUs, 5.0, 0.0101, true},   // 0.01 ft
      {kUs, 40.0, 0.0399, false}, {kUs, 40.0, 0.0401, true},  // 0.1 % of YC
      {kUs, 40.0, -0.0401, true},                             // below too
      {kSi, 1.5, 0.0029, false},  {kSi, 1.5, 0.0031, true},   // 0.003 m
      {kSi, 5.0, 0.0049, false},  {kSi, 5.0, 0.0051, true},   // 0.1 % of YC
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.units.length << " YC " << c.YC << " rise " << c.rise);
    const PROBLEM p = {c.YC, 2.0, c.YC + c.rise, 0.11, 30.0, 0.0, 0.0};
    EXPECT_EQ(second_opinion(p, 1.0, c.units).flags.ground_mismatch, c.flagged);
  }
}

TEST(SecondOpinion, GroundMismatchMeasuresTheDistanceFromTheLine) {
  // At BETA 60 degrees, or any other whose cosine is +-0.5, G's distance
  // from the line through C is half its height above or below it: 0.018 ft
  // above the line is 0.009 ft from it, inside the 0.01 ft margin; 0.022 ft
  // is 0.011 ft from it. At BETA 180 the line is level and the distance is
  // the height itself. Whatever the sign of the cosine, a BETA outside the
  // domain included, the distance has none.
  const double XG = 3.0, YC = 5.0;
  struct Case {
    double BETA, above;
    bool flagged;
  };
  const Case cases[] = {
      {60, 0.018, false},   {60, -0.018, false},  {60, 0.022, true},
      {-60, -0.022, true},  {120, 0.018, false},  {120, -0.018, false},
      {120, 0.022, true},   {120, -0.022, true},  {240, 0.022, true},
      {-120, -0.022, true}, {-120, 0.018, false}, {180, 0.0099, false},
      {180, 0.0101, true},  {180, -0.0101, true}, {-180, 0.0101, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "BETA " << c.BETA << " above " << c.above);
    const double on_line = YC + XG * std::tan(c.BETA / solver::DPR);
    const PROBLEM p = {YC, XG, on_line + c.above, 0.11, 30.0, c.BETA, 0.0};
    EXPECT_EQ(second_opinion(p, 1.0, kUs).flags.ground_mismatch, c.flagged);
  }
}

TEST(SecondOpinion, ToleranceEdgeIsNotAShortfall) {
  const SecondOpinion o = second_opinion(default_problem(), 1.0, kUs);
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
    const Flags f = second_opinion(default_problem(), c.tolerance, kUs).flags;
    EXPECT_EQ(f.surcharge_loss, c.surcharge_loss);
    EXPECT_EQ(f.moment_loss, c.moment_loss);
  }
}

TEST(SecondOpinion, ToleranceEdgeIsNotAnExcess) {
  // Ground falling from the top of a tall wall nearly as steeply as PHI, as
  // in AboveLargestOnAndOff: wedge reports a third more than the largest.
  const PROBLEM falling = {
      57.9,  1e5, 57.9 + 1e5 * std::tan(-23.9 / solver::DPR), 0.11, 24.25,
      -23.9, 0.0};
  const SecondOpinion o = second_opinion(falling, 1.0, kUs);
  // The excess as the flag measures it, from the reported numbers.
  const double excess = (o.resultant.PAH / o.largest.PAH - 1.0) * 100.0;
  ASSERT_GT(excess, 20.0);
  struct Case {
    double tolerance;
    bool above;
  };
  const Case cases[] = {
      {excess, false},  // exactly the excess, as a shortfall's edge
      {std::nextafter(excess, 0.0), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tolerance " << c.tolerance);
    EXPECT_EQ(second_opinion(falling, c.tolerance, kUs).flags.above_largest,
              c.above);
  }
}

TEST(SecondOpinion, MissingValuesAreNaNAndRaiseNoLoss) {
  PROBLEM p = default_problem();
  p.GAMMA = std::nan("");
  const SecondOpinion o = second_opinion(p, 1.0, kUs);
  EXPECT_TRUE(std::isnan(o.largest.PAH));
  EXPECT_TRUE(std::isnan(o.ARM));
  EXPECT_TRUE(std::isnan(o.MAX_MOT));
  EXPECT_TRUE(std::isnan(o.PAH_SHARE));
  EXPECT_FALSE(o.flags.surcharge_loss);
  EXPECT_FALSE(o.flags.moment_loss);
  EXPECT_FALSE(o.flags.above_largest);
  EXPECT_TRUE(o.flags.no_check);  // nothing was checked: never all clear
}

TEST(SecondOpinion, NoCheckSaysWhichConditionTheValuesBreak) {
  struct Case {
    const char* what;
    PROBLEM problem;
    const char* reason;
  };
  const PROBLEM level = {16.375, 0.0, 16.375, 0.11, 30.0, 0.0, 0.0};
  auto with = [&](double PROBLEM::*value, double x) {
    PROBLEM p = level;
    p.*value = x;
    return p;
  };
  PROBLEM falling = with(&PROBLEM::BETA, -40.0);
  const Case cases[] = {
      {"PHI beyond 90", with(&PROBLEM::PHI, 95.0), "needs 0 <= PHI < 90"},
      {"PHI below 0", with(&PROBLEM::PHI, -30.0), "needs 0 <= PHI < 90"},
      {"BETA below -PHI", falling, "needs -PHI <= BETA < 90"},
      {"YC below 0", with(&PROBLEM::YC, -5.0), "needs YC > 0"},
      // A YC field of "-" or "E5" in an input file reads as 0.
      {"YC 0", with(&PROBLEM::YC, 0.0), "needs YC > 0"},
      {"XG below 0", with(&PROBLEM::XG, -5.0), "needs XG >= 0"},
      {"GAMMA below 0", with(&PROBLEM::GAMMA, -0.1), "needs GAMMA > 0"},
      // A blank GAMMA field reads as 0: weightless soil, whose largest
      // thrust would be the surcharge's alone.
      {"GAMMA 0", with(&PROBLEM::GAMMA, 0.0), "needs GAMMA > 0"},
      {"WSC below 0", with(&PROBLEM::WSC, -1.0), "needs WSC >= 0"},
      {"an infinite value", with(&PROBLEM::YG, INFINITY),
       "needs finite values"},
      // Inside the domain, but the thrust is too large for a double.
      {"a thrust beyond the doubles",
       {1e200, 0.0, 1e200, 0.11, 30.0, 0.0, 0.0},
       "no largest thrust for these values"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SecondOpinion o = second_opinion(c.problem, 1.0, kUs);
    EXPECT_TRUE(o.flags.no_check);
    EXPECT_EQ(no_check_reason(o), c.reason);
  }
  const SecondOpinion checked = second_opinion(level, 1.0, kUs);
  EXPECT_FALSE(checked.flags.no_check);
  EXPECT_EQ(no_check_reason(checked), "");
}

TEST(SecondOpinion, PhiZeroUnderLevelGroundChecksAFluidsMoment) {
  // wedge's search never converges at PHI = 0, and the largest thrust is
  // only a limit; on ground level with the top of the wall it is a fluid's,
  // whose moment about the heel is GAMMA YC^3 / 6 + WSC YC^2 / 2.
  const PROBLEM p = {16.375, 3.75, 16.375, 0.11, 0.0, 0.0, 1.5};
  const SecondOpinion o = second_opinion(p, 1.0, kUs);
  const double moment =
      0.11 * std::pow(16.375, 3) / 6.0 + 1.5 * 16.375 * 16.375 / 2.0;
  EXPECT_EQ(o.largest.THETA, 0.0);
  EXPECT_NEAR(o.MAX_MOT, moment, 1e-9 * moment);
  EXPECT_EQ(flag_names(o.flags), "no-convergence");
  EXPECT_EQ(no_check_reason(o), "");
}

TEST(SecondOpinion, AboveLargestOnAndOff) {
  struct Case {
    const char* what;
    PROBLEM problem;
    bool above;
  };
  // Ground falling from the top of a tall wall nearly as steeply as PHI:
  // wedge's search passes the largest thrust's plane and reports a third
  // more.
  const PROBLEM falling = {
      57.9,  1e5, 57.9 + 1e5 * std::tan(-23.9 / solver::DPR), 0.11, 24.25,
      -23.9, 0.0};
  // The ground lies below the heel: no plane cuts off any weight, so the
  // largest thrust is 0, while wedge reports a thrust.
  const PROBLEM below_heel = {16.375, 0.0, -1.0, 0.11, 30.0, 0.0, 0.0};
  const Case cases[] = {
      {"falling ground", falling, true},
      {"ground below the heel", below_heel, true},
      {"surcharge on the wedge", default_problem(), false},
      {"unbroken slope", unbroken_slope(26.5651), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SecondOpinion o = second_opinion(c.problem, 1.0, kUs);
    EXPECT_EQ(o.flags.above_largest, c.above) << flag_names(o.flags);
  }
  // Where the largest thrust is 0 there is no share, and no moment.
  const SecondOpinion o = second_opinion(below_heel, 1.0, kUs);
  EXPECT_EQ(o.largest.PAH, 0.0);
  EXPECT_TRUE(std::isnan(o.PAH_SHARE));
  EXPECT_EQ(o.MAX_MOT, 0.0);
  EXPECT_FALSE(o.flags.no_check);
}

TEST(SecondOpinion, ConvergenceOfTheSearchIsNoLossOrExcess) {
  // Where wedge's method is exact (Coulomb's thrust on an unbroken slope,
  // no surcharge), its PAH still lies up to about 0.09 % either side of the
  // largest thrust, as its search converges: no flag at a tolerance of 0.
  std::mt19937_64 random(15);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < 400; ++i) {
    const double PHI = 1.0 + 70.0 * unit(random);
    PROBLEM p = unbroken_slope(PHI * unit(random));
    p.YC = 1.0 + 40.0 * unit(random);
    p.YG = p.YC + p.XG * std::tan(p.BETA / solver::DPR);
    p.PHI = PHI;
    const SecondOpinion o = second_opinion(p, 0.0, kUs);
    SCOPED_TRACE(testing::Message()
                 << "YC " << p.YC << " PHI " << p.PHI << " BETA " << p.BETA);
    ASSERT_TRUE(o.converged.has_value());
    EXPECT_EQ(flag_names(o.flags), "");
  }
  // A loss beyond the margin is flagged at a tolerance below it.
  EXPECT_TRUE(second_opinion(default_problem(), 0.0, kUs).flags.surcharge_loss);
}

TEST(SecondOpinion, BlankValueNamesTheFieldsReadFromBlanks) {
  // A blank GAMMA field: weightless soil, which is not checked.
  PROBLEM p = default_problem();
  p.GAMMA = 0.0;
  const SecondOpinion o = second_opinion(p, 1.0, kUs, 0b0001000);
  EXPECT_EQ(flag_names(o.flags), "no-convergence;no-check;blank-value");
  EXPECT_EQ(no_check_reason(o), "needs GAMMA > 0");
  EXPECT_EQ(blank_names(o, ";"), "GAMMA");
  // BETA and WSC typed as blanks and read as 0: nothing else to flag.
  const PROBLEM level = {16.375, 0.0, 16.375, 0.11, 30.0, 0.0, 0.0};
  const SecondOpinion both = second_opinion(level, 1.0, kUs, 0b1100000);
  EXPECT_EQ(flag_names(both.flags), "blank-value");
  EXPECT_EQ(blank_names(both, ", "), "BETA, WSC");
  const SecondOpinion none = second_opinion(level, 1.0, kUs);
  EXPECT_FALSE(none.flags.any());
  EXPECT_EQ(blank_names(none, ";"), "");
  SecondOpinion every;
  every.blank = 0b1111111;
  EXPECT_EQ(blank_names(every, " "), "YC XG YG GAMMA PHI BETA WSC");
}

TEST(FlagNames, KeepTheirOrder) {
  Flags all;
  all.surcharge_loss = all.moment_loss = all.unstable_slope =
      all.ground_mismatch = all.no_convergence = all.no_check =
          all.above_largest = all.blank_value = true;
  EXPECT_EQ(flag_names(all),
            "surcharge-loss;moment-loss;unstable-slope;ground-mismatch;"
            "no-convergence;no-check;above-largest;blank-value");
  EXPECT_EQ(flag_names(Flags{}), "");
  EXPECT_FALSE(Flags{}.any());
}

}  // namespace
}  // namespace wedge::check
