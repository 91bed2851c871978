// The horizontal pressure on the wall that goes with the largest thrust.
// P(z), the largest thrust on the top z of the wall (the heel raised to
// YC - z, the ground unchanged), grows by p(z) dz as the wall grows by dz:
// p = dP/dz is the pressure at depth z below C. Over each slice of the wall
// the mean pressure is the growth of P across it, so the slices add up to
// P(YC), the largest thrust of the whole wall, and their moment about the
// heel to the one that ARM gives.

#pragma once

#include <vector>

#include "solver/wedge_solver.h"

namespace wall::check {

struct WallPressure {
  // The thrust that P keeps as z tends to 0, in thrust units: where the
  // ground above C is steeper than PHI, or stands above C at the wall back,
  // the top of the wall holds a force of its own. 0 otherwise.
  double top_force = 0.0;
  // The mean pressure over each of the equal slices of the wall, from C
  // down to the heel. Empty where P(YC) or any P(z) is not a finite number.
  std::vector<double> slices;
};

// Returns the pressure on the wall of `problem` in `count` slices.
// REQUIRES: count >= 1.
WallPressure wall_pressure(const solver::PROBLEM& problem, int count);

}  // namespace wall::check
