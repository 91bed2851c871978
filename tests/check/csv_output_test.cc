#include "check/csv_output.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace wall::check {
namespace {

TEST(CsvField, QuotesOnlyWhatNeedsIt) {
  struct Case {
    const char* text;
    const char* field;
  };
  const Case cases[] = {
      {"wall.dat", "wall.dat"},         {"", ""},
      {"a,b.dat", "\"a,b.dat\""},       {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""}, {"cr\r", "\"cr\r\""},
      {"semi;colon", "semi;colon"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(csv_field(c.text), c.field);
  }
}

TEST(ShortestText, ReadsBackToTheSameDouble) {
  struct Case {
    double x;
    const char* text;
  };
  const Case cases[] = {
      {0.1, "0.1"},
      {8.203397240021959, "8.203397240021959"},
      {static_cast<double>(0.11f), "0.10999999940395355"},
      {1e300, "1e+300"},
      {-0.0, "-0"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {std::nan(""), ""},  // a value that does not exist
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(shortest_text(c.x), c.text);
  }
}

TEST(CsvRow, EmptyCellsWhereNothingExists) {
  // A problem whose search never converges, with NaN for every largest
  // value: only the values as read and the flag are written.
  const solver::PROBLEM p = {1.5, 2.0, 3.0, std::nan(""), 0.0, 0.0, 0.0};
  SecondOpinion o;
  const double NaN = std::nan("");
  o.resultant = {NaN, NaN, NaN};
  o.ARM = o.MAX_MOT = o.PAH_SHARE = NaN;
  o.flags.no_convergence = true;
  EXPECT_EQ(csv_row("a,b.dat", 3, p, o),
            "\"a,b.dat\",3,1.5,2,3,nan,0,0,0,,,,,,,,,,,,no-convergence\r\n");
  EXPECT_EQ(csv_header(),
            "file,problem,YC,XG,YG,GAMMA,PHI,BETA,WSC,THETA,PAH,MOT,XB,RATIO,"
            "MAX_THETA,MAX_PAH,MAX_XB,PAH_SHARE,ARM,MAX_MOT,flags\r\n");
}

}  // namespace
}  // namespace wall::check
