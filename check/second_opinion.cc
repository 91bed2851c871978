#include "check/second_opinion.h"

#include <algorithm>
#include <cmath>

namespace wall::check {

namespace {

// The trials of the search are not wanted here.
struct NoProgress final : solver::TrialSink {
  void unconverged(const solver::TRIAL&) override {}
};

// Whether `value` falls short of `largest` by more than `tolerance` percent.
bool falls_short(double value, double largest, double tolerance) {
  if (!std::isfinite(value) || !std::isfinite(largest) || largest <= 0.0) {
    return false;
  }
  return (1.0 - value / largest) * 100.0 > tolerance;
}

// Whether G lies off the straight ground that rises from C at BETA by more
// than 0.01 ft or 0.1 % of YC, whichever is larger.
bool ground_mismatch(const solver::PROBLEM& p) {
  const double slope = p.BETA / solver::DPR;
  const double rise = p.YG - p.YC - p.XG * std::tan(slope);
  const double distance = std::fabs(rise) * std::cos(slope);
  const double allowed = std::max(0.01, 0.001 * std::fabs(p.YC));
  return distance > allowed;
}

}  // namespace

SecondOpinion second_opinion(const solver::PROBLEM& p, double tolerance) {
  SecondOpinion o;
  NoProgress progress;
  o.converged = solver::search_wedge(p, progress);
  if (o.converged) {
    o.resultant = solver::compute_resultant(p, *o.converged);
  } else {
    o.resultant = {solver::kNaN, solver::kNaN, solver::kNaN};
  }
  o.largest = solver::maximize_thrust(p);
  o.ARM = solver::find_resultant_height(p);
  o.MAX_MOT = o.largest.PAH * o.ARM;
  o.PAH_SHARE = o.resultant.PAH / o.largest.PAH;

  o.flags.surcharge_loss =
      falls_short(o.resultant.PAH, o.largest.PAH, tolerance);
  o.flags.moment_loss = falls_short(o.resultant.MOT, o.MAX_MOT, tolerance);
  o.flags.unstable_slope = p.XG > 0.0 && p.BETA > p.PHI;
  o.flags.ground_mismatch = ground_mismatch(p);
  o.flags.no_convergence = !o.converged;
  return o;
}

std::string flag_names(const Flags& flags) {
  const struct {
    bool set;
    const char* name;
  } all[] = {
      {flags.surcharge_loss, "surcharge-loss"},
      {flags.moment_loss, "moment-loss"},
      {flags.unstable_slope, "unstable-slope"},
      {flags.ground_mismatch, "ground-mismatch"},
      {flags.no_convergence, "no-convergence"},
  };
  std::string names;
  for (const auto& flag : all) {
    if (!flag.set) continue;
    if (!names.empty()) names += ';';
    names += flag.name;
  }
  return names;
}

}  // namespace wall::check
