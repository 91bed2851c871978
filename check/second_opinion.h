// The second opinion on one problem: wedge's own search and resultant, bit
// for bit, beside the largest Coulomb thrust for the same ground and the
// height of its resultant, with plain flags where the two part.

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/unit_system.h"
#include "solver/wedge_solver.h"

namespace wedge::check {

// The smallest difference, in percent, between wedge's PAH or MOT and the
// largest thrust's that counts as a loss or an excess, whatever the
// tolerance. wedge's search accepts a plane whose two weights still differ
// by up to 0.08 % and takes PAH from one of them, so even where its method
// is exact its PAH lies up to about 0.09 % either side of the largest
// thrust. Differences inside this are the search's convergence, not its
// method.
inline constexpr double kConvergenceMargin = 0.1;

// Where wedge's answer needs a second look.
struct Flags {
  bool surcharge_loss = false;   // PAH short of MAX_PAH by more than the
                                 // tolerance
  bool moment_loss = false;      // MOT short of MAX_MOT likewise
  bool unstable_slope = false;   // XG > 0 and BETA > PHI
  bool ground_mismatch = false;  // G off the line through C at BETA
  bool no_convergence = false;   // wedge's search ended at its bound
  bool no_check = false;         // nothing to check PAH or MOT against
  bool above_largest = false;    // PAH above MAX_PAH by more than the
                                 // tolerance
  bool blank_value = false;      // some value was read from a blank field

  // Whether any flag of flag_guides() is set.
  bool any() const;
};

// Why a problem has no check.
enum class NoCheck {
  None,
  OutsideDomain,  // the values are outside the domain of a thrust
  NoLargest,      // inside it, but no largest thrust could be found (it
                  // overflows a double, or no plane lies above the PHI line)
  NoResultant,    // a largest thrust with no height for its resultant, so
                  // MOT cannot be checked
};

// The numbers of one problem. A value that does not exist is NaN.
struct SecondOpinion {
  std::optional<solver::TRIAL> converged;  // wedge's converged trial
  solver::RESULTANT resultant;             // wedge's PAH, ARM, MOT
  solver::LARGEST_THRUST largest;          // MAX_PAH, MAX_THETA, MAX_XB
  double ARM = 0.0;        // height of the largest thrust's resultant
  double MAX_MOT = 0.0;    // MAX_PAH x ARM; 0 where MAX_PAH is 0
  double PAH_SHARE = 0.0;  // PAH / MAX_PAH, where both are finite and
                           // MAX_PAH > 0
  solver::Domain domain = solver::Domain::Inside;
  NoCheck no_check = NoCheck::None;
  std::uint32_t blank = 0;  // bit i: value i of the problem (YC, XG, YG,
                            // GAMMA, PHI, BETA, WSC) was read from a blank
                            // field
  Flags flags;
};

// Checks `problem`. A loss is (1 - PAH / MAX_PAH) x 100 (likewise for MOT),
// an excess (PAH / MAX_PAH - 1) x 100; each is flagged when it exceeds both
// `tolerance` and kConvergenceMargin. Where MAX_PAH is 0 (no plane cuts off
// any weight), any PAH above 0 is an excess. G is off the line when its
// distance from the line through C at BETA exceeds the larger of
// units.mismatch_distance and 0.1 % of YC. `blank` tells which values were
// read from blank fields (as SecondOpinion::blank), which the values
// themselves cannot tell: any sets blank-value.
// REQUIRES: tolerance >= 0.
SecondOpinion second_opinion(const solver::PROBLEM& problem, double tolerance,
                             const UnitLabels& units, std::uint32_t blank = 0);

// The names of the set flags in the fixed order of flag_guides(), joined by
// ';': among surcharge-loss, moment-loss, unstable-slope, ground-mismatch,
// no-convergence, no-check, above-largest, blank-value. "" when none is
// set.
std::string flag_names(const Flags& flags);

// The names of the set flags in the same order, one element each.
std::vector<std::string_view> set_flag_names(const Flags& flags);

// Why no-check is set, in a few words that name the condition the values
// break ("needs 0 <= PHI < 90"); "" when it is not.
std::string_view no_check_reason(const SecondOpinion& opinion);

// The names of the values read from blank fields, in the order YC to WSC,
// joined by `separator`; "" when there are none.
std::string blank_names(const SecondOpinion& opinion,
                        std::string_view separator);

}  // namespace wedge::check
