// The part of a fixed-column problem: the governing plane's numbers, as the
// sheet prints them for a checker, give the thrust again by hand.

#include "sheet/problem_sheet.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "check/second_opinion.h"
#include "check/unit_system.h"

namespace wedge::sheet {
namespace {

// The table of `part` whose heading row begins with `first`.
const Table* table_headed(const SheetPart& part, const std::string& first) {
  for (const Block& b : part.blocks) {
    if (const auto* t = std::get_if<Table>(&b)) {
      if (!t->rows.empty() && t->rows[0][0] == first) return t;
    }
  }
  return nullptr;
}

// The leading number of the value in row `name` of `table`.
double value_of(const Table& table, const std::string& name, int column = 1) {
  for (const auto& row : table.rows) {
    if (row[0] == name) return std::strtod(row[column].c_str(), nullptr);
  }
  ADD_FAILURE() << "no row " << name;
  return 0.0;
}

TEST(ProblemPart, TheWorkedPlanesGiveTheirThrustsAgain) {
  const solver::PROBLEM problems[] = {
      {16.375, 3.75, 18.25, 0.11, 28, 26.5651, 1.5},  // surcharge on the wedge
      {20, 900, 20, 0.12, 30, 0, 0},                  // level, Rankine's
      {20, 900, 27.279, 0.12, 32, 20, 0},             // an unbroken slope
      {12, 0, 12, 0.12, 30, 15, 0.5},                 // wall friction, level
  };
  const check::UnitLabels& us = check::labels_of(check::UnitSystem::Us);
  RunFacts run;
  for (const solver::PROBLEM& p : problems) {
    SCOPED_TRACE(std::to_string(p.PHI) + " " + std::to_string(p.BETA));
    const check::SecondOpinion o = check::second_opinion(p, 1.0, us);
    const SheetPart part =
        problem_part({"walls.dat", 1, "T", p, o, us}, {"walls.dat", "ab"}, run);
    const Table* largest = table_headed(part, "Largest thrust");
    ASSERT_NE(largest, nullptr);
    // Six digits each: the product agrees to a few parts in a million.
    const double by_hand = value_of(*largest, "W") *
                           value_of(*largest, "sin(RHO - PHI)") *
                           value_of(*largest, "cos(BETA)") /
                           value_of(*largest, "cos(RHO - PHI - BETA)");
    EXPECT_NEAR(by_hand / o.largest.PAH, 1.0, 2e-5);
    EXPECT_NEAR(value_of(*largest, "PAH") / o.largest.PAH, 1.0, 1e-5);
    EXPECT_NEAR(value_of(*largest, "MAX_MOT") / o.MAX_MOT, 1.0, 1e-5);

    const Table* wedge = table_headed(part, "wedge's plane");
    ASSERT_NE(wedge, nullptr);
    const std::string& bd_bf = [&]() -> const std::string& {
      for (const auto& row : wedge->rows) {
        if (row[0] == "BD, BF") return row[1];
      }
      static const std::string none;
      return none;
    }();
    const double bd = std::strtod(bd_bf.c_str(), nullptr);
    const double bf =
        std::strtod(bd_bf.substr(bd_bf.find(',') + 1).c_str(), nullptr);
    const double cb = std::cos(p.BETA / solver::DPR);
    EXPECT_NEAR(cb * 0.5 * p.GAMMA * bd * bf / o.resultant.PAH, 1.0, 2e-5);
  }
}

}  // namespace
}  // namespace wedge::sheet
