// The wedge solver: for one problem, the stepped search over THETA for the
// critical trial plane through the heel of the wall, and the horizontal thrust
// of the converged wedge with its moment about the heel.
//
// Every quantity is an IEEE double and every operation is rounded on its own,
// in the order the formulas in wedge_solver.cc give: the surface case, the
// convergence test and the step rule compare values whose last bit can change
// which trials are made. The search writes nothing itself: unconverged trials
// go to a sink that the caller provides.
//
// This is the folder's chief header: it brings the shared records and the
// largest thrust with it, so that other folders include it alone.

#pragma once

#include <optional>

#include "solver/largest_thrust.h"
#include "solver/problem.h"

namespace wedge::solver {

// Convergence tolerance on |RATIO - 1|: the single-precision 0.0008, widened.
constexpr double TOL = static_cast<double>(0.0008f);

// The search gives up after this many trials. A search whose RATIO grows with
// THETA needs at most ten trials per step size, and after about sixteen
// divisions of the step THETA no longer changes, so no problem that could
// still converge is cut off; ordinary problems need a few dozen.
constexpr int kMaxTrials = 300;

// Where the trial plane meets the ground.
enum class SurfaceCase {
  Level,  // B lies on the level ground beyond G
  Slope,  // B lies on the sloping ground between C and G
};

// One trial of the search.
struct TRIAL {
  double THETA = 0.0;  // angle of the trial plane above the PHI line, deg
  SurfaceCase surface = SurfaceCase::Level;
  double XB = 0.0;  // B, where the trial plane meets the ground
  double YB = 0.0;
  double XD =
      0.0;  // D, where the line from B in direction BD meets the PHI line
  double YD = 0.0;
  double LBF = 0.0;    // distance of B from the PHI line
  double WABD = 0.0;   // weight of the triangle ABD, k/ft
  double WACGB = 0.0;  // weight of the wedge cut off, with its surcharge, k/ft
  double RATIO = 0.0;  // WABD / WACGB
};

// Horizontal thrust of the converged wedge.
struct RESULTANT {
  double PAH = 0.0;  // horizontal part of the active thrust, k/ft
  double ARM = 0.0;  // lever arm of PAH about the heel, YC / 3, ft
  double MOT = 0.0;  // moment of PAH about the heel, kip-ft/ft
};

// Receives every trial that fails the convergence test, in the order made.
class TrialSink {
 public:
  virtual void unconverged(const TRIAL& trial) = 0;

 protected:
  ~TrialSink() = default;
};

// Returns the trial at `THETA` for `problem`. No side effects; infinities and
// NaNs flow through as IEEE arithmetic gives them.
TRIAL evaluate_trial(const PROBLEM& problem, double THETA);

// Returns whether a trial with this RATIO ends the search: |RATIO - 1| is
// strictly below TOL. A NaN RATIO never converges.
bool is_converged(double RATIO);

// Moves the search on from `trial`, which did not converge: advances THETA by
// DTHETA while WACGB > WABD; otherwise (NaN included) steps back, divides
// DTHETA by ten and steps forward by the new DTHETA.
void step_theta(const TRIAL& trial, double& THETA, double& DTHETA);

// Searches THETA from 10 degrees in steps of 10 for the first trial that
// converges and returns it. Every trial before it goes to `progress`, in
// order. Returns nothing when kMaxTrials trials have all failed; `progress`
// has then received each of them.
std::optional<TRIAL> search_wedge(const PROBLEM& problem, TrialSink& progress);

// Returns PAH, ARM and MOT of the converged `trial`.
RESULTANT compute_resultant(const PROBLEM& problem, const TRIAL& trial);

}  // namespace wedge::solver
