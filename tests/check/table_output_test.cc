#include "check/table_output.h"

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace wedge::check {
namespace {

const UnitLabels& kUs = labels_of(UnitSystem::Us);

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> words_of(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The column, counted in characters, where `word` ends in `line`.
std::size_t end_of(const std::string& line, const std::string& word) {
  const std::size_t at = line.find(word);
  EXPECT_NE(at, std::string::npos) << word << " in " << line;
  return width_in_columns(line.substr(0, at + word.size()));
}

SecondOpinion opinion(double PAH, double MAX_PAH, double MOT, double MAX_MOT) {
  SecondOpinion o;
  o.resultant = {PAH, 0.0, MOT};
  o.largest.PAH = MAX_PAH;
  o.PAH_SHARE = PAH / MAX_PAH;
  o.MAX_MOT = MAX_MOT;
  return o;
}

TEST(NumberCell, FixedWhereItFitsElseAnExponentFormThatDoes) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double x;
    int width, decimals;
    const char* cell;
  };
  const Case cases[] = {
      {8.203397240021959, 12, 4, "      8.2034"},  // wedge's digits
      {999999.99994, 12, 4, " 999999.9999"},       // the widest fixed form
      {999999.99996, 12, 4, "   1.000e+06"},       // rounds to 1000000.0000
      {99.96706973e6, 12, 4, "   9.997e+07"},
      {-1.7e308, 12, 4, " -1.700e+308"},
      {std::nan(""), 12, 4, "           -"},  // does not exist
      {inf, 12, 4, "         inf"},
      {-inf, 12, 4, "        -inf"},
      {75.48975, 10, 1, "      75.5"},
      {12345678.9, 10, 1, "   1.2e+07"},
      {-1.6e302, 10, 1, " -1.6e+302"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(number_cell(c.x, c.width, c.decimals), c.cell);
  }
}

TEST(Table, ColumnsNeverRunTogether) {
  const Table table(8, kUs, false);
  const std::string row =
      table.row("WALL.DAT", 1, "",
                opinion(99.96706973e6, 73.27206733e6, -3.4e300, 1e300));
  // file, problem, five numbers: each its own word.
  EXPECT_EQ(words_of(row).size(), 7u) << row;
}

TEST(Table, UnitsStandUnderTheirColumnsWhateverTheNames) {
  // The file name is 6 characters in 7 bytes.
  const Table table(6, labels_of(UnitSystem::Si), false);
  const std::vector<std::string> heading = lines_of(table.heading());
  ASSERT_EQ(heading.size(), 2u);
  EXPECT_EQ(
      words_of(heading[1]),
      (std::vector<std::string>{"kN/m", "kN/m", "%", "kN-m/m", "kN-m/m"}));
  EXPECT_EQ(end_of(heading[1], "kN/m"), end_of(heading[0], "PAH"));
  EXPECT_EQ(end_of(heading[1], "%"), end_of(heading[0], "share"));
  const std::string row =
      table.row("\xC3\xA9t\xC3\xA9.da", 1, "", opinion(8.2034, 10.8669, 1, 2));
  EXPECT_EQ(end_of(row, "8.2034"), end_of(heading[0], "PAH"));
  EXPECT_EQ(end_of(row, "10.8669"), end_of(heading[0], "MAX_PAH"));
}

TEST(Table, TitlesInAColumnOfTheirOwn) {
  const Table table(4, kUs, true);
  const std::vector<std::string> heading = lines_of(table.heading());
  struct Case {
    std::string title;
    std::string shown;
    std::size_t columns;  // that `shown` takes on a terminal
  };
  const Case cases[] = {
      {"FIRST PROBLEM", "FIRST PROBLEM", 13},
      {"A TITLE FAR LONGER THAN ITS COLUMN", "A TITLE FAR LONGER TH...", 24},
      {"EXACTLY 24 CHARACTERS OK", "EXACTLY 24 CHARACTERS OK", 24},
      // No control bytes, DEL among them.
      {"TAB\tAND\x1B[31mESCAPE", "TAB?AND?[31mESCAPE", 18},
      {"RUB OUT\x7F", "RUB OUT?", 8},
      {"", "", 0},
      // Wide characters take two columns each, and are never cut in half.
      {"\xE6\x93\x81\xE5\xA3\x81 A", "\xE6\x93\x81\xE5\xA3\x81 A", 6},
      // Thirteen fullwidth letters, 26 columns: ten and "...".
      {"\xEF\xBC\xA1\xEF\xBC\xA2\xEF\xBC\xA3\xEF\xBC\xA4\xEF\xBC\xA5\xEF\xBC"
       "\xA6\xEF\xBC\xA7"
       "\xEF\xBC\xA8\xEF\xBC\xA9\xEF\xBC\xAA\xEF\xBC\xAB\xEF\xBC\xAC\xEF\xBC"
       "\xAD",
       "\xEF\xBC\xA1\xEF\xBC\xA2\xEF\xBC\xA3\xEF\xBC\xA4\xEF\xBC\xA5\xEF\xBC"
       "\xA6\xEF\xBC\xA7"
       "\xEF\xBC\xA8\xEF\xBC\xA9\xEF\xBC\xAA...",
       23},
      // A byte-order mark, as a file's first line may begin with, is left
      // out; an accent that combines takes no column of its own.
      {"\xEF\xBB\xBF"
       "FIRST",
       "FIRST", 5},
      {"CAFE\xCC\x81", "CAFE\xCC\x81", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const std::string row =
        table.row("A.DA", 1, c.title, opinion(8.2034, 10.8669, 1, 2));
    EXPECT_EQ(row.substr(0, 14), "A.DA       1  ");
    EXPECT_EQ(row.substr(14, c.shown.size() + 24 - c.columns + 12),
              c.shown + std::string(24 - c.columns, ' ') + "      8.2034")
        << row;
  }
  EXPECT_EQ(width_in_columns(heading[0].substr(0, heading[0].find("PAH") + 3)),
            14u + 24u + 12u);
  // A file's name is shown the same way.
  EXPECT_EQ(table
                .row("A\x7F"
                     "DA",
                     1, "", opinion(1, 2, 1, 2))
                .substr(0, 4),
            "A?DA");
}

TEST(Table, NoCheckNamesItsReason) {
  SecondOpinion o = opinion(14.6358, NAN, 79.8871, NAN);
  o.domain = solver::Domain::Friction;
  o.no_check = NoCheck::OutsideDomain;
  o.flags.no_check = o.flags.above_largest = true;
  const std::string row = Table(8, kUs, false).row("--values", 1, "", o);
  const std::vector<std::string> words = words_of(row);
  ASSERT_GE(words.size(), 7u);
  // MAX_PAH, the share and MAX_MOT do not exist.
  EXPECT_EQ(std::vector<std::string>(words.begin() + 2, words.begin() + 7),
            (std::vector<std::string>{"14.6358", "-", "-", "79.8871", "-"}));
  EXPECT_EQ(row.substr(row.find("  no-check")),
            "  no-check (needs 0 <= PHI < 90);above-largest\n");
}

TEST(Table, BlankValueNamesTheFields) {
  SecondOpinion o = opinion(NAN, NAN, NAN, NAN);
  o.domain = solver::Domain::UnitWeight;
  o.no_check = NoCheck::OutsideDomain;
  o.blank = 0b1001000;
  o.flags.no_convergence = o.flags.no_check = o.flags.blank_value = true;
  const std::string row = Table(8, kUs, false).row("WALL.DAT", 2, "", o);
  EXPECT_EQ(row.substr(row.find("  no-convergence")),
            "  no-convergence;no-check (needs GAMMA > 0);blank-value (GAMMA, "
            "WSC)\n");
}

TEST(SummaryLine, CountsWhatWasNotRead) {
  EXPECT_EQ(summary_line({1, 0}, 0, 0, 0), "1 problem, 0 flagged\n");
  EXPECT_EQ(summary_line({3, 0}, 2, 1, 0),
            "3 problems, 2 flagged, 1 not read\n");
  EXPECT_EQ(summary_line({0, 0}, 0, 0, 1),
            "0 problems, 0 flagged, 1 input failed\n");
  EXPECT_EQ(summary_line({4, 0}, 0, 2, 2),
            "4 problems, 0 flagged, 2 not read, 2 inputs failed\n");
}

TEST(SummaryLine, CountsWallsApartFromProblems) {
  EXPECT_EQ(summary_line({0, 1}, 1, 0, 0), "1 wall, 1 flagged\n");
  EXPECT_EQ(summary_line({0, 3}, 0, 0, 1),
            "3 walls, 0 flagged, 1 input failed\n");
  EXPECT_EQ(summary_line({2, 1}, 2, 0, 0),
            "2 problems and 1 wall, 2 flagged\n");
  EXPECT_EQ(checked_count({1, 2}), "1 problem and 2 walls");
}

TEST(SummaryLine, NothingCheckedNamesTheKindsOfFileBegun) {
  struct Case {
    Checked checked;
    const char* count;
  };
  const Case cases[] = {
      {{0, 0, false, false}, "0 problems"},  // no input could be opened
      {{0, 0, true, false}, "0 problems"},
      {{0, 0, false, true}, "0 walls"},  // a wall file refused at its start
      {{0, 0, true, true}, "0 problems and 0 walls"},
      {{2, 0, true, true}, "2 problems"},  // something checked: as before
      {{0, 2, true, true}, "2 walls"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(checked_count(c.checked), c.count);
  }
  EXPECT_EQ(summary_line({0, 0, false, true}, 0, 0, 1),
            "0 walls, 0 flagged, 1 input failed\n");
}

}  // namespace
}  // namespace wedge::check
