// The second opinion on one problem: wedge's own search and resultant, bit
// for bit, beside the largest Coulomb thrust for the same ground and the
// height of its resultant, with plain flags where the two part.

#pragma once

#include <optional>
#include <string>

#include "solver/wedge_solver.h"

namespace wall::check {

// Where wedge's answer needs a second look.
struct Flags {
  bool surcharge_loss = false;   // PAH short of MAX_PAH by more than the
                                 // tolerance
  bool moment_loss = false;      // MOT short of MAX_MOT likewise
  bool unstable_slope = false;   // XG > 0 and BETA > PHI
  bool ground_mismatch = false;  // G off the line through C at BETA
  bool no_convergence = false;   // wedge's search ended at its bound

  bool any() const {
    return surcharge_loss || moment_loss || unstable_slope || ground_mismatch ||
           no_convergence;
  }
};

// The numbers of one problem. A value that does not exist is NaN.
struct SecondOpinion {
  std::optional<solver::TRIAL> converged;  // wedge's converged trial
  solver::RESULTANT resultant;             // wedge's PAH, ARM, MOT
  solver::LARGEST_THRUST largest;          // MAX_PAH, MAX_THETA, MAX_XB
  double ARM = 0.0;        // height of the largest thrust's resultant, ft
  double MAX_MOT = 0.0;    // MAX_PAH x ARM
  double PAH_SHARE = 0.0;  // PAH / MAX_PAH
  Flags flags;
};

// Checks `problem`, flagging a shortfall of more than `tolerance` percent.
// A shortfall is (1 - PAH / MAX_PAH) x 100 (likewise for MOT), and only a
// PAH or MOT that exists beside its largest value can fall short. G is off
// the line when its distance from the line through C at BETA exceeds
// 0.01 ft and 0.1 % of YC.
SecondOpinion second_opinion(const solver::PROBLEM& problem, double tolerance);

// The names of the set flags in their fixed order, joined by ';': among
// surcharge-loss, moment-loss, unstable-slope, ground-mismatch,
// no-convergence. "" when none is set.
std::string flag_names(const Flags& flags);

}  // namespace wall::check
