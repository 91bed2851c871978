// The part of a wall: the critical plane's numbers, as the sheet prints them
// for a checker, give the wedge's weight, its loads, the forces and the
// thrust again by hand, each from the numbers shown above it.

#include "sheet/wall_sheet.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "check/unit_system.h"
#include "check/wall_output.h"
#include "solver/general_wall.h"

namespace wedge::sheet {
namespace {

constexpr double kRad = std::numbers::pi / 180.0;
constexpr double kInf = std::numeric_limits<double>::infinity();

const std::vector<std::string>* row_named(const Table& t,
                                          const std::string& name) {
  for (const auto& row : t.rows) {
    if (row[0] == name) return &row;
  }
  return nullptr;
}

// The leading number of the value in row `name`, or NaN where there is no
// such row.
double shown(const Table& t, const std::string& name) {
  const auto* row = row_named(t, name);
  return row ? std::strtod((*row)[1].c_str(), nullptr)
             : std::numeric_limits<double>::quiet_NaN();
}

// The numbers of each "(x, y)" in `text`.
std::vector<solver::GroundPoint> points_in(const std::string& text) {
  std::vector<solver::GroundPoint> out;
  for (std::size_t at = text.find('('); at != std::string::npos;
       at = text.find('(', at + 1)) {
    char* end = nullptr;
    const double x = std::strtod(text.c_str() + at + 1, &end);
    if (*end != ',') continue;
    out.push_back({x, std::strtod(end + 1, nullptr)});
  }
  return out;
}

solver::Wall base_wall() {
  solver::Wall w;
  w.height = 12.0;
  w.wall_friction = 15.0;
  w.soil.unit_weight = 0.12;
  w.soil.friction_angle = 32.0;
  return w;
}

struct Case {
  const char* name;
  solver::Wall wall;
};

std::vector<Case> walls() {
  std::vector<Case> out;
  out.push_back({"ordinary", base_wall()});
  solver::Wall w = base_wall();
  w.batter = 8.0;
  w.ground = {{2.0, 0.8}, {6.0, 1.6}, {9.0, 1.6}};
  out.push_back({"battered, broken ground", w});
  w = base_wall();
  w.strips = {{1.0, 5.0, 0.6}, {3.0, kInf, 0.25}, {40.0, kInf, 2.0}};
  out.push_back({"strips", w});
  w = base_wall();
  w.lines = {{2.5, 1.2}, {30.0, 3.0}};
  out.push_back({"line loads", w});
  w = base_wall();
  w.soil.saturated_unit_weight = 0.13;
  w.water = {true, 5.0, 0.0624};
  w.strips = {{0.0, kInf, 0.3}};
  out.push_back({"water", w});
  for (const bool inertia : {true, false}) {
    w = base_wall();
    w.soil.saturated_unit_weight = 0.128;
    w.water = {true, 7.0, 0.0624};
    w.strips = {{0.0, 6.0, 0.4}};
    w.lines = {{3.0, 1.5}};
    w.seismic = {true, 0.16, 0.06, inertia};
    out.push_back({inertia ? "seismic" : "seismic, loads without inertia", w});
  }
  w = base_wall();
  // The ground steps down 5 at 4 from C, and the critical plane meets the
  // step's face: the corner at its top lies before B.
  w.ground = {{4.0, 0.0}, {4.0, -5.0}, {30.0, -5.0}};
  out.push_back({"a step's face", w});
  w = base_wall();
  w.wall_friction_is_slope = true;
  w.batter = -6.0;
  w.ground = {{30.0, 6.0}, {40.0, 6.0}};
  out.push_back({"wall friction of the slope", w});
  return out;
}

SheetPart part_of(const solver::Wall& w, const solver::WallAnalysis& a,
                  const check::Flags& flags) {
  return wall_part({"walls.toml", 1, "T", w, a, flags, check::UnitSystem::Si},
                   {"walls.toml", "ab"}, RunFacts{});
}

const Table* plane_table(const SheetPart& part) {
  for (const Block& b : part.blocks) {
    if (const auto* t = std::get_if<Table>(&b)) {
      if (!t->rows.empty() && t->rows[0][0] == "Critical plane") return t;
    }
  }
  return nullptr;
}

TEST(WallPart, TheWorkedPlaneGivesItsThrustAgainByHand) {
  for (const Case& c : walls()) {
    SCOPED_TRACE(c.name);
    const solver::Wall& w = c.wall;
    const solver::WallAnalysis a = solver::analyse(w);
    ASSERT_EQ(a.no_check, solver::NoCheck::None);
    const check::Flags flags = check::wall_flags(w, a);
    const SheetPart part = part_of(w, a, flags);
    const Table* t = plane_table(part);
    ASSERT_NE(t, nullptr);
    // Six digits each: a few such numbers multiplied agree to a few parts
    // in a million.
    const auto near = [](double by_hand, double expected, double rel) {
      EXPECT_NEAR(by_hand, expected, rel * std::fabs(expected) + 1e-9);
    };
    const double rho = shown(*t, "RHO");
    near(rho, a.PLANE, 1e-6);
    const auto* b_row = row_named(*t, "B");
    ASSERT_NE(b_row, nullptr);
    const auto b = points_in((*b_row)[1]);
    ASSERT_EQ(b.size(), 1u);
    near(b[0].x, a.PLANE_X, 1e-5);

    // The wedge's area from the corners it lists, by the shoelace.
    const auto* area_row = row_named(*t, "area");
    ASSERT_NE(area_row, nullptr);
    const auto corners = points_in((*area_row)[2]);
    ASSERT_GE(corners.size(), 3u);
    double twice = 0.0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
      const auto& p = corners[i];
      const auto& q = corners[(i + 1) % corners.size()];
      twice += p.x * q.y - q.x * p.y;
    }
    const double area = shown(*t, "area");
    near(0.5 * std::fabs(twice), area, 2e-5);

    // W, the buoyant unit weight and M where the water table reaches in.
    const bool wet = w.water.present;
    const double below = wet ? shown(*t, "area below") : 0.0;
    const double sat = wet ? w.soil.saturated_unit_weight : 0.12;
    if (wet) near(shown(*t, "gamma_b"), sat - w.water.unit_weight, 1e-5);
    const double W = shown(*t, "W");
    near(0.12 * (area - below) + (wet ? shown(*t, "gamma_b") : 0.12) * below, W,
         2e-5);
    const double M = shown(*t, "M");
    if (w.seismic.present) near(0.12 * (area - below) + sat * below, M, 2e-5);

    // Each load on the wedge by B, and L their sum.
    double L = 0.0, shown_loads = 0.0;
    for (std::size_t i = 0; i < w.strips.size(); ++i) {
      const solver::StripLoad& s = w.strips[i];
      const double length = std::min(s.to, b[0].x) - s.from;
      const double on = length > 0.0 ? s.pressure * length : 0.0;
      const double row = shown(*t, "strip " + std::to_string(i + 1));
      near(row, on, 2e-5);
      L += on;
      shown_loads += row;
    }
    for (std::size_t i = 0; i < w.lines.size(); ++i) {
      const solver::LineLoad& l = w.lines[i];
      const double on = l.at <= b[0].x ? l.load : 0.0;
      const double row = shown(*t, "line load " + std::to_string(i + 1));
      EXPECT_EQ(row, on) << "line load " << i + 1;
      L += on;
      shown_loads += row;
    }
    const double L_shown =
        w.strips.empty() && w.lines.empty() ? 0.0 : shown(*t, "L");
    near(L_shown, L, 2e-5);
    near(shown_loads, L_shown, 2e-5);

    // V and Hs from W, M and L.
    const double kh = w.seismic.present ? w.seismic.kh : 0.0;
    const double kv = w.seismic.present ? w.seismic.kv : 0.0;
    const bool inertia = w.seismic.load_inertia;
    const double V = shown(*t, "V");
    near((1.0 - kv) * W + (inertia ? 1.0 - kv : 1.0) * L_shown, V, 2e-5);
    const double Hs = w.seismic.present ? shown(*t, "Hs") : 0.0;
    if (w.seismic.present) near(kh * (M + (inertia ? L_shown : 0.0)), Hs, 2e-5);

    // The angle terms from RHO, PHI and OMEGA as shown, then P and PAH.
    const double delta =
        w.wall_friction_is_slope ? shown(*t, "delta") : w.wall_friction;
    if (w.wall_friction_is_slope) {
      near(delta, std::atan2(w.ground[0].y, w.ground[0].x) / kRad, 1e-5);
    }
    const double omega = shown(*t, "OMEGA");
    near(omega, delta - w.batter, 1e-5);
    const double rp = (rho - w.soil.friction_angle) * kRad;
    const double s = std::sin(rp), co = std::cos(rp);
    const double d = std::cos(rp - omega * kRad);
    near(shown(*t, "sin(RHO - PHI)"), s, 1e-5);
    near(shown(*t, "cos(RHO - PHI - OMEGA)"), d, 1e-5);
    if (w.seismic.present) near(shown(*t, "cos(RHO - PHI)"), co, 1e-5);
    const double P = shown(*t, "P");
    near((V * s + Hs * co) / d, a.MAX_P, 3e-5);
    near(P, a.MAX_P, 1e-5);
    near(P * std::cos(omega * kRad), a.MAX_PAH, 2e-5);
    near(shown(*t, "MAX_PAH"), a.MAX_PAH, 1e-5);
    near(P * std::sin(omega * kRad), a.MAX_PAV, 2e-5);
    near(shown(*t, "MAX_PAH") * shown(*t, "ARM"), a.MAX_MOT, 2e-5);
  }
}

TEST(WallPart, NoPlaneToWorkWithoutFigures) {
  solver::Wall w = base_wall();
  w.height = 0.0;
  const solver::WallAnalysis a = solver::analyse(w);
  const SheetPart part = part_of(w, a, check::wall_flags(w, a));
  EXPECT_EQ(plane_table(part), nullptr);
  bool said = false;
  for (const Block& b : part.blocks) {
    if (const auto* p = std::get_if<Paragraph>(&b)) {
      said = said || p->text.find("no critical plane") != std::string::npos;
    }
  }
  EXPECT_TRUE(said);
}

}  // namespace
}  // namespace wedge::sheet
