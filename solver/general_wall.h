// A wall as engineers draw it, and its largest active thrust by the force
// balance of a rigid wedge over the planes through the heel. Pure functions:
// no I/O and no state, safe to call from many threads at once; they never
// throw but for std::bad_alloc. docs/walls.md derives the model. Units are
// the caller's, used consistently (ft, k/ft3, ksf, k/ft or m, kN/m3, kPa,
// kN/m); angles are in degrees of `radians_per_degree`.
//
// The frame has its origin at the heel A, x horizontal into the soil, y up.
// The back runs straight from A to its top C = (H tan(batter), H). The ground
// runs from C through the ground points, each given as (x, y) from C, and is
// level beyond the last one (level from C where there are none).
//
// A plane through the heel rises at RHO above the horizontal, RHO in
// (0, 90 - batter): it meets the ground first at B, and the wedge is the
// polygon A, C, the ground points before B, B. Its forces:
//
//   W_s   soil weight: unit_weight times the area above the water table,
//         saturated_unit_weight - water unit_weight (buoyant) times the area
//         below it;
//   M_s   soil mass for the earthquake: unit_weight above, saturated below
//         (the pore water moves with the soil: the restrained-water model);
//   L     loads: each strip's pressure times the length of its span that
//         lies between C and B (horizontally), and each line load whose
//         point lies at or before B;
//   V  = (1 - kv) W_s + (1 - kv) L  (or + L where load_inertia is false),
//   Hs = kh M_s + kh L              (or + 0 where load_inertia is false),
//
// V downward, Hs toward the wall. The wall pushes at delta to the normal of
// the back (friction upward on the wedge), the soil below reacts at PHI to
// the plane's normal, and the thrust along delta that holds the wedge is
//
//   P = (V sin(RHO - PHI) + Hs cos(RHO - PHI)) / cos(RHO - PHI - OMEGA),
//
// with OMEGA = delta - batter, the thrust's angle below the horizontal as it
// acts on the wall: PAH = P cos(OMEGA), PAV = P sin(OMEGA). The water, in
// hydrostatic balance, presses on the back on its own: its horizontal force
// is gamma_w h_w^2 / 2 at h_w / 3 above the heel, h_w the height of the water
// table above the heel (at most H); no hydrodynamic pressure is added under
// an earthquake.
//
// wall_plane_forces gives these forces of one plane, as the search weighs
// them, for a checker.
//
// A problem of the fixed-column file is the wall of `wall_of`; `analyse`
// gives its figures from maximize_thrust and find_resultant_height, bit for
// bit, and `analyse_by_planes` from the general search.

#pragma once

#include <cstddef>
#include <numbers>
#include <vector>

#include "solver/largest_thrust.h"
#include "solver/problem.h"

namespace wedge::solver {

// A point of the ground, from C: x into the soil, y up.
struct GroundPoint {
  double x = 0.0;
  double y = 0.0;
};

// A uniform vertical pressure on the ground between two horizontal distances
// from C; `to` may be infinite.
struct StripLoad {
  double from = 0.0;
  double to = 0.0;
  double pressure = 0.0;
};

// A vertical load per unit length of wall on the ground, at a horizontal
// distance from C.
struct LineLoad {
  double at = 0.0;
  double load = 0.0;
};

struct WallSoil {
  double unit_weight = 0.0;  // above the water table
  // Below the water table; NaN means the same as unit_weight.
  double saturated_unit_weight = kNaN;
  double friction_angle = 0.0;  // PHI, deg
};

// A level water table. The reader fills unit_weight (0.0624 k/ft3 or
// 9.81 kN/m3 where the file leaves it out).
struct WaterTable {
  bool present = false;
  double depth = 0.0;  // below C
  double unit_weight = 0.0;
};

// Pseudo-static earthquake coefficients. kv > 0 lightens the wedge.
struct SeismicLoad {
  bool present = false;
  double kh = 0.0;  // horizontal, toward the wall
  double kv = 0.0;
  // Whether the strips and line loads have inertia too. By default they do,
  // as the soil: a surcharge over the whole ground then acts as so much
  // more soil, which is how closed forms take it.
  bool load_inertia = true;
};

struct Wall {
  double height = 0.0;  // H, from the heel A to C
  double batter = 0.0;  // deg from the vertical, positive with C over the soil
  double wall_friction = 0.0;  // delta, deg
  // delta is the inclination of the first ground segment (0 where the
  // ground is level from C); wall_friction is then not read.
  bool wall_friction_is_slope = false;
  WallSoil soil;
  std::vector<GroundPoint> ground;  // x not decreasing, the first x >= 0
  std::vector<StripLoad> strips;
  std::vector<LineLoad> lines;
  WaterTable water;
  SeismicLoad seismic;
  // Walls take exact degrees; fixed-column problems 1 / DPR.
  double radians_per_degree = std::numbers::pi / 180.0;
};

// The wall a fixed-column problem describes: delta = BETA, the ground C-G-
// level, WSC a strip from G to the end, degrees of DPR.
Wall wall_of(const PROBLEM& problem);

// Why a wall has no figures: the first condition broken, in this order.
enum class NoCheck {
  None,
  NotFinite,      // a value is infinite or NaN (a strip's `to` may be inf)
  Height,         // height <= 0
  Batter,         // batter outside (-90, 90)
  UnitWeight,     // unit_weight <= 0
  Friction,       // PHI outside [0, 90)
  WallFriction,   // delta outside (-PHI, 90), or delta - batter >= 90
  Ground,         // a ground x decreases, or the first x < 0
  Strip,          // from < 0, to < from or pressure < 0
  LineLoad,       // at < 0 or load < 0
  Water,          // depth < 0, unit_weight <= 0, or saturated <= it
  Seismic,        // kh < 0 or kv outside (-1, 1)
  NoActiveWedge,  // atan(kh / (1 - kv)) > PHI - slope on some ground
  TooLarge,       // the thrust does not fit a double
};

// A short statement of the condition broken; "" for None.
const char* no_check_reason(NoCheck why);

enum class ClosedForm { None, Coulomb, MononobeOkabe, Rankine };

// "Coulomb", "Mononobe-Okabe", "Rankine", or "" for None.
const char* closed_form_name(ClosedForm form);

// The figures of one wall; every number is NaN under a no-check.
struct WallAnalysis {
  NoCheck no_check = NoCheck::None;
  double MAX_P = kNaN;    // the largest thrust, along delta
  double MAX_PAH = kNaN;  // its horizontal part
  double MAX_PAV = kNaN;  // its vertical part, downward on the wall
  double PLANE = kNaN;    // the critical plane, deg from the horizontal
  double PLANE_X = kNaN;  // where it meets the ground, from C
  double PLANE_Y = kNaN;
  double ARM = kNaN;      // height of the resultant above the heel
  double MAX_MOT = kNaN;  // MAX_PAH ARM
  double WATER_PAH = kNaN;
  double WATER_ARM = kNaN;  // NaN where no water presses on the back
  double TOTAL_PAH = kNaN;  // MAX_PAH + WATER_PAH
  double TOTAL_MOT = kNaN;  // MAX_MOT + WATER_PAH WATER_ARM
  ClosedForm closed_form = ClosedForm::None;
  double CLOSED_PAH = kNaN;  // the closed form's PAH, NaN where none applies
};

// The figures of `wall`, to a relative 1e-9 for the thrust and 1e-6 for ARM.
// The largest thrust is sought over the planes through every ground vertex,
// strip edge, line load point (the load counted) and water table crossing of
// the ground, and over each smooth piece between them. ARM is the integral
// over z of P(z), the MAX_PAH of the top z of the wall (the heel raised
// along the back, ground, loads and water unchanged), over P(H). Where no
// plane needs holding (MAX_PAH 0), PLANE, ARM and MAX_MOT are NaN.
//
// A wall that is a fixed-column problem (what wall_of gives) takes that
// problem's own second opinion, so that its figures stay what they were.
//
// Closed forms: Coulomb, or Mononobe-Okabe with seismic, where the ground
// is a plane through C (level, or its points on one line with the critical
// plane meeting that line before its end), without loads or water above
// the heel; Rankine's layered form for level ground with a water table,
// delta 0, a vertical back and neither loads nor seismic.
WallAnalysis analyse(const Wall& wall);

// analyse(wall_of(problem)) without searching again, given the problem's
// maximize_thrust and find_resultant_height: for the second opinion, which
// has them already.
WallAnalysis analyse_problem(const PROBLEM& problem,
                             const LARGEST_THRUST& largest, double ARM);

// The same figures by the general search alone, even for a wall that is a
// fixed-column problem.
WallAnalysis analyse_by_planes(const Wall& wall);

// The figures of analyse_by_planes but the resultant's height: ARM, MAX_MOT
// and TOTAL_MOT are NaN. One search, for walls in bulk and for P(z).
WallAnalysis thrust_by_planes(const Wall& wall);

// The thrust along delta that holds the wedge cut off by the plane at PLANE
// degrees above the horizontal, NaN outside (0, 90 - batter) or under a
// no-check. The curve whose top analyse finds.
double wall_plane_thrust(const Wall& wall, double PLANE);

// The forces on the wedge of one plane, each figure of the force balance
// that gives its thrust, for a checker to redo it by hand: what
// wall_plane_thrust computes, from the same code (P is its value, bit for
// bit). Every number is NaN, and the lists empty, where wall_plane_thrust
// is NaN for want of a wedge: a no-check, a plane outside (0, 90 - batter),
// or a plane that runs above all ground; P alone is NaN where the plane is
// too flat for the wall's push to hold it (cos(RHO - PHI - OMEGA) <= 0).
struct PlaneForces {
  NoCheck no_check = NoCheck::None;
  double PLANE = kNaN;    // RHO, deg from the horizontal
  double PLANE_X = kNaN;  // B, where the plane meets the ground, from C
  double PLANE_Y = kNaN;
  // How many of the ground points, from the first, lie before B: with A, C
  // and B the corners of the wedge.
  std::size_t ground_before = 0;
  double area = kNaN;        // of the wedge A, C, the ground points, B
  double area_below = kNaN;  // its part below the water table, 0 where dry
  // The unit weights of the soil below the water table: buoyant for the
  // weight (saturated less the water's where the table is given), saturated
  // for the mass.
  double unit_weight_below = kNaN;
  double mass_unit_weight_below = kNaN;
  double W = kNaN;  // soil weight: unit_weight above, unit_weight_below below
  double M = kNaN;  // soil mass as weight: mass_unit_weight_below below
  // Each strip's length on the wedge, between C and B horizontally (0 where
  // it lies off it), and whether each line load is counted; in the wall's
  // order. L is the sum of the strips' pressure times length and of the
  // line loads counted.
  std::vector<double> strip_lengths;
  std::vector<bool> lines_counted;
  double L = kNaN;
  double V = kNaN;       // (1 - kv) W + (1 - kv) L, or + L without load inertia
  double Hs = kNaN;      // kh M + kh L, or kh M without load inertia
  double delta = kNaN;   // the wall friction taken, deg (the slope's, if so)
  double omega = kNaN;   // delta - batter, deg
  double sin_rp = kNaN;  // sin(RHO - PHI)
  double cos_rp = kNaN;  // cos(RHO - PHI)
  double cos_rpo = kNaN;  // cos(RHO - PHI - OMEGA)
  double P = kNaN;        // (V sin_rp + Hs cos_rp) / cos_rpo
};

PlaneForces wall_plane_forces(const Wall& wall, double PLANE);

}  // namespace wedge::solver
