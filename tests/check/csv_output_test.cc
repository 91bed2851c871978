#include "check/csv_output.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace wedge::check {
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

TEST(CsvTextField, TitlesThatASpreadsheetWouldTakeForAFormula) {
  struct Case {
    const char* text;
    const char* field;
  };
  const Case cases[] = {
      {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
      {"+1", "'+1"},
      {"-5 FT WALL", "'-5 FT WALL"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\tTAB", "'\tTAB"},
      {"\rCR", "\"'\rCR\""},
      {"WALL = 5", "WALL = 5"},  // only the first character counts
      {"'QUOTED'", "'QUOTED'"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(csv_text_field(c.text), c.field);
  }
}

TEST(NumberText, ReadsBackToTheSameDoubleOrNamesItsKind) {
  const double inf = std::numeric_limits<double>::infinity();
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
      // As CSV readers read them back.
      {inf, "inf"},
      {-inf, "-inf"},
      {std::nan(""), "nan"},
      {-std::nan(""), "nan"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(number_text(c.x), c.text);
  }
}

TEST(CsvRow, EmptyCellsWhereNothingExistsAndTheTitleLast) {
  // A problem outside the domain of a thrust, whose search never
  // converges: the values as read, non-finite ones included, the flags,
  // the reason and the title are written, and no figure.
  const double NaN = std::nan("");
  const solver::PROBLEM p = {1.5, 2.0, -INFINITY, NaN, 0.0, 0.0, INFINITY};
  SecondOpinion o;
  o.resultant = {NaN, NaN, NaN};
  o.ARM = o.MAX_MOT = o.PAH_SHARE = NaN;
  o.domain = solver::Domain::NotFinite;
  o.no_check = NoCheck::OutsideDomain;
  o.flags.no_convergence = o.flags.no_check = true;
  EXPECT_EQ(csv_row("a,b.dat", 3, "WALL \"A\", NORTH", p, o),
            "\"a,b.dat\",3,1.5,2,-inf,nan,0,0,inf,,,,,,,,,,,,"
            "no-convergence;no-check,needs finite values,,"
            "\"WALL \"\"A\"\", NORTH\",,,,,,,,,,,\r\n");
  // A figure that exists but is infinite says so.
  o.resultant.PAH = INFINITY;
  const std::string infinite = csv_row("a.dat", 1, "", p, o);
  EXPECT_NE(infinite.find(",-inf,nan,0,0,inf,,inf,,"), std::string::npos)
      << infinite;
  o.resultant.PAH = NaN;
  // PHI and BETA read from blank fields.
  o.blank = 0b0110000;
  o.flags.blank_value = true;
  const std::string row = csv_row("a.dat", 1, "T", p, o);
  EXPECT_EQ(row.substr(row.find(",no-convergence")),
            ",no-convergence;no-check;blank-value,needs finite values,"
            "PHI;BETA,T,,,,,,,,,,,\r\n");
  EXPECT_EQ(csv_header(),
            "file,problem,YC,XG,YG,GAMMA,PHI,BETA,WSC,THETA,PAH,MOT,XB,RATIO,"
            "MAX_THETA,MAX_PAH,MAX_XB,PAH_SHARE,ARM,MAX_MOT,flags,no_check,"
            "blank_fields,title,MAX_P,MAX_PAV,PLANE,PLANE_X,PLANE_Y,WATER_PAH,"
            "WATER_ARM,TOTAL_PAH,TOTAL_MOT,CLOSED_PAH,closed_form\r\n");
}

}  // namespace
}  // namespace wedge::check
