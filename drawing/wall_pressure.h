// The horizontal pressure on the wall that goes with the largest thrust.
// P(z), the largest thrust on the top z of the wall (the heel raised to
// YC - z, the ground unchanged), grows by p(z) dz as the wall grows by dz:
// p = dP/dz is the horizontal pressure at depth z below C, and its
// integral over the wall, with the force that the top may hold, is P(YC),
// the largest thrust of the whole wall; its moment about the heel is the
// one that ARM gives.
//
// P has corners where the kind of its critical plane changes (B moves
// from the slope CG to G, or from G onto the level ground beyond; the soil
// begins below a top of the wall that stands clear of it): there p has a
// kink, or a jump. The ordinates are derivatives of P taken from one side
// only where a kink is near, so none straddles one.

#pragma once

#include <vector>

#include "solver/wedge_solver.h"

namespace wedge::check {

// The pressure at one depth: where p jumps, `above` and `below` are its
// values just above and just below; elsewhere they are equal.
struct PressureOrdinate {
  double depth = 0.0;  // below C
  double above = 0.0;
  double below = 0.0;
};

struct WallPressure {
  // The thrust that P keeps as z tends to 0, in thrust units: where the
  // ground above C is steeper than PHI, or stands above C at the wall back,
  // the top of the wall holds a force of its own. 0 otherwise.
  double top_force = 0.0;
  // The pressure from C (depth 0) down to the heel (depth YC), in order of
  // depth: at evenly spaced depths and at every kink. Empty where P(YC) or
  // any P(z) needed is not a finite number.
  std::vector<PressureOrdinate> curve;
  // The ordinates worth quoting: the top, every kink and the heel, each
  // also in `curve`.
  std::vector<PressureOrdinate> marked;
  // Set, with `curve` and `marked` left empty, where the area of the
  // pressure and the force at the top miss P(YC) by more than 5 %: the
  // differences of P are lost in its rounding, as at walls of 1e100 ft.
  bool unresolved = false;
};

// Returns the pressure on the wall of `problem` at `count` + 1 evenly
// spaced depths and at its kinks, or no pressure at all where it cannot be
// worked out. REQUIRES: count >= 1.
WallPressure wall_pressure(const solver::PROBLEM& problem, int count);

}  // namespace wedge::check
