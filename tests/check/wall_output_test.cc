#include "check/wall_output.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "check/csv_output.h"
#include "solver/general_wall.h"

namespace wedge::check {
namespace {

using solver::WallAnalysis;

// The cells of one CSV row that holds no quoted cell, without its CR LF.
std::vector<std::string> cells_of(std::string row) {
  EXPECT_TRUE(row.ends_with("\r\n"));
  row.resize(row.size() - 2);
  std::vector<std::string> cells;
  std::size_t start = 0;
  for (std::size_t comma; (comma = row.find(',', start)) != std::string::npos;
       start = comma + 1) {
    cells.push_back(row.substr(start, comma - start));
  }
  cells.push_back(row.substr(start));
  return cells;
}

// `x` as a CSV figure cell.
std::string cell(double x) { return std::isnan(x) ? "" : number_text(x); }

TEST(FixedColumnCsv, EndsWithTheProblemAsAWallBitForBit) {
  const solver::PROBLEM problems[] = {
      {16.375, 3.75, 18.25, 0.11, 28.0, 26.5651, 1.5},  // surcharge on a slope
      {16.375, 0.0, 16.375, 0.11, 30.0, 0.0, 0.0},      // Coulomb, level
      {10.0, 100.0, 60.0, 0.12, 28.0, 26.5651, 0.0},    // a long slope
      {1.0, 2.0, 1.5, 0.1, 0.0, 0.0, 1.0},              // PHI 0
      {-1.0, 0.0, 0.0, 0.11, 30.0, 0.0, 0.0},           // outside the domain
  };
  const std::vector<std::string> header = cells_of(csv_header());
  ASSERT_EQ(header.size(), 35u);
  for (const solver::PROBLEM& p : problems) {
    SCOPED_TRACE(p.YC + p.XG + p.PHI);
    const SecondOpinion o = second_opinion(p, 1.0, labels_of(UnitSystem::Us));
    const std::vector<std::string> row =
        cells_of(csv_row("a.dat", 1, "", p, o));
    ASSERT_EQ(row.size(), header.size());
    // What the engine gives the same problem as a wall, searched anew.
    const WallAnalysis a = solver::analyse(solver::wall_of(p));
    const std::pair<const char*, double> figures[] = {
        {"MAX_P", a.MAX_P},         {"MAX_PAV", a.MAX_PAV},
        {"PLANE", a.PLANE},         {"PLANE_X", a.PLANE_X},
        {"PLANE_Y", a.PLANE_Y},     {"WATER_PAH", a.WATER_PAH},
        {"WATER_ARM", a.WATER_ARM}, {"TOTAL_PAH", a.TOTAL_PAH},
        {"TOTAL_MOT", a.TOTAL_MOT}, {"CLOSED_PAH", a.CLOSED_PAH},
        {"MAX_PAH", a.MAX_PAH},     {"ARM", a.ARM},
    };
    for (const auto& [name, value] : figures) {
      const auto at = std::find(header.begin(), header.end(), name);
      ASSERT_NE(at, header.end()) << name;
      EXPECT_EQ(row[at - header.begin()], cell(value)) << name;
    }
    EXPECT_EQ(row.back(), solver::closed_form_name(a.closed_form));
  }
}

TEST(WallCsv, EveryFigureInItsColumnAndNoFigureUnderANoCheck) {
  solver::Wall w;
  w.height = 12.0;
  w.batter = 4.0;
  w.wall_friction = 18.0;
  w.soil = {0.115, 0.13, 31.0};
  w.ground = {{3.0, 1.0}, {8.0, 1.5}};
  w.strips = {{2.0, 6.0, 0.4}};
  w.lines = {{5.0, 1.2}};
  w.water = {true, 5.0, 0.0624};
  w.seismic = {true, 0.08, 0.02, true};
  const WallAnalysis a = solver::analyse(w);
  ASSERT_EQ(a.no_check, solver::NoCheck::None);
  const std::vector<std::string> header = cells_of(wall_csv_header());
  const std::vector<std::string> row =
      cells_of(wall_csv_row("w.toml", 2, "T", a, wall_flags(w, a)));
  ASSERT_EQ(row.size(), header.size());
  const double figures[] = {a.MAX_P,     a.MAX_PAH,   a.MAX_PAV,   a.PLANE,
                            a.PLANE_X,   a.PLANE_Y,   a.ARM,       a.MAX_MOT,
                            a.WATER_PAH, a.WATER_ARM, a.TOTAL_PAH, a.TOTAL_MOT,
                            a.CLOSED_PAH};
  const char* names[] = {"MAX_P",     "MAX_PAH",   "MAX_PAV",   "PLANE",
                         "PLANE_X",   "PLANE_Y",   "ARM",       "MAX_MOT",
                         "WATER_PAH", "WATER_ARM", "TOTAL_PAH", "TOTAL_MOT",
                         "CLOSED_PAH"};
  EXPECT_EQ(row[0], "w.toml");
  EXPECT_EQ(row[1], "2");
  for (std::size_t i = 0; i < std::size(figures); ++i) {
    EXPECT_EQ(header[i + 2], names[i]);
    EXPECT_EQ(row[i + 2], cell(figures[i])) << names[i];
    // Every figure but the closed form's exists for this wall.
    if (i + 1 < std::size(figures)) {
      EXPECT_NE(row[i + 2], "") << names[i];
    }
  }
  EXPECT_EQ(row.back(), "T");

  solver::Wall none = w;
  none.seismic.kh = 0.9;  // more than PHI less any slope
  const WallAnalysis b = solver::analyse(none);
  const std::vector<std::string> refused =
      cells_of(wall_csv_row("w.toml", 3, "", b, wall_flags(none, b)));
  for (std::size_t i = 2; i < 2 + std::size(figures) + 1; ++i) {
    EXPECT_EQ(refused[i], "") << header[i];
  }
  EXPECT_EQ(refused[header.size() - 3], "no-check");
  EXPECT_EQ(refused[header.size() - 2],
            solver::no_check_reason(solver::NoCheck::NoActiveWedge));
}

TEST(WallFlags, OnlyTheSlopeAndTheNoCheck) {
  struct Case {
    const char* what;
    std::vector<solver::GroundPoint> ground;
    bool unstable;
  } cases[] = {
      {"level", {}, false},
      {"gentler than PHI", {{10.0, 5.0}}, false},
      {"a short rise steeper than PHI", {{1.0, 1.0}, {10.0, 1.0}}, true},
      {"a fall steeper than PHI", {{2.0, 0.0}, {3.0, -1.0}}, true},
      {"a vertical step", {{2.0, 0.0}, {2.0, 1.0}}, true},
      {"a point repeated", {{2.0, 0.5}, {2.0, 0.5}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    solver::Wall w;
    w.height = 10.0;
    w.soil = {0.12, solver::kNaN, 30.0};
    w.ground = c.ground;
    const Flags flags = wall_flags(w, solver::analyse(w));
    EXPECT_EQ(flags.unstable_slope, c.unstable);
    EXPECT_FALSE(flags.surcharge_loss || flags.moment_loss ||
                 flags.ground_mismatch || flags.no_convergence ||
                 flags.above_largest || flags.blank_value);
  }
}

}  // namespace
}  // namespace wedge::check
