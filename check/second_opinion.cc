#include "check/second_opinion.h"

#include <algorithm>
#include <cmath>

#include "check/flag_guide.h"
#include "run/input_layouts.h"

namespace wedge::check {

namespace {

// The trials of the search are not wanted here.
struct NoProgress final : solver::TrialSink {
  void unconverged(const solver::TRIAL&) override {}
};

bool positive_and_finite(double x) { return std::isfinite(x) && x > 0.0; }

// Whether `value` falls short of `largest` by more than `margin` percent.
bool falls_short(double value, double largest, double margin) {
  if (!std::isfinite(value) || !positive_and_finite(largest)) return false;
  return (1.0 - value / largest) * 100.0 > margin;
}

// Whether `value` exceeds `largest` by more than `margin` percent. Above a
// largest value of 0 every positive value is an excess.
bool exceeds(double value, double largest, double margin) {
  if (!std::isfinite(value) || !std::isfinite(largest)) return false;
  if (largest == 0.0) return value > 0.0;
  return largest > 0.0 && (value / largest - 1.0) * 100.0 > margin;
}

// Whether G lies off the straight ground that rises from C at BETA by more
// than `distance` or 0.1 % of YC, whichever is larger. G's distance from
// that line is its height above the line times cos(BETA), without its sign:
// at a BETA outside the domain the cosine may be negative.
bool ground_mismatch(const solver::PROBLEM& p, double distance) {
  const double slope = p.BETA / solver::DPR;
  const double rise = p.YG - p.YC - p.XG * std::tan(slope);
  const double off = std::fabs(rise * std::cos(slope));
  return off > std::max(distance, 0.001 * std::fabs(p.YC));
}

NoCheck why_no_check(const SecondOpinion& o) {
  if (o.domain != solver::Domain::Inside) return NoCheck::OutsideDomain;
  if (std::isnan(o.largest.PAH)) return NoCheck::NoLargest;
  if (o.largest.PAH > 0.0 && std::isnan(o.ARM)) return NoCheck::NoResultant;
  return NoCheck::None;
}

}  // namespace

SecondOpinion second_opinion(const solver::PROBLEM& p, double tolerance,
                             const UnitLabels& units, std::uint32_t blank) {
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
  // No thrust has no moment, though its resultant has no height.
  o.MAX_MOT = o.largest.PAH == 0.0 ? 0.0 : o.largest.PAH * o.ARM;
  o.PAH_SHARE =
      std::isfinite(o.resultant.PAH) && positive_and_finite(o.largest.PAH)
          ? o.resultant.PAH / o.largest.PAH
          : solver::kNaN;
  o.domain = solver::domain_of(p);
  o.no_check = why_no_check(o);

  const double margin = std::max(tolerance, kConvergenceMargin);
  o.flags.surcharge_loss = falls_short(o.resultant.PAH, o.largest.PAH, margin);
  o.flags.moment_loss = falls_short(o.resultant.MOT, o.MAX_MOT, margin);
  o.flags.unstable_slope = p.XG > 0.0 && p.BETA > p.PHI;
  o.flags.ground_mismatch = ground_mismatch(p, units.mismatch_distance);
  o.flags.no_convergence = !o.converged;
  o.flags.no_check = o.no_check != NoCheck::None;
  o.flags.above_largest = exceeds(o.resultant.PAH, o.largest.PAH, margin);
  o.blank = blank;
  o.flags.blank_value = blank != 0;
  return o;
}

bool Flags::any() const {
  for (const FlagGuide& guide : flag_guides()) {
    if (this->*guide.set) return true;
  }
  return false;
}

std::vector<std::string_view> set_flag_names(const Flags& flags) {
  std::vector<std::string_view> names;
  for (const FlagGuide& guide : flag_guides()) {
    if (flags.*guide.set) names.push_back(guide.name);
  }
  return names;
}

std::string flag_names(const Flags& flags) {
  std::string names;
  for (const std::string_view name : set_flag_names(flags)) {
    if (!names.empty()) names += ';';
    names += name;
  }
  return names;
}

std::string_view no_check_reason(const SecondOpinion& o) {
  using solver::Domain;
  switch (o.no_check) {
    case NoCheck::None:
      return "";
    case NoCheck::NoLargest:
      return "no largest thrust for these values";
    case NoCheck::NoResultant:
      return "no height for the resultant";
    case NoCheck::OutsideDomain:
      break;
  }
  switch (o.domain) {
    case Domain::Inside:
      break;
    case Domain::NotFinite:
      return "needs finite values";
    case Domain::WallHeight:
      return "needs YC > 0";
    case Domain::SlopeEnd:
      return "needs XG >= 0";
    case Domain::UnitWeight:
      return "needs GAMMA > 0";
    case Domain::Surcharge:
      return "needs WSC >= 0";
    case Domain::Friction:
      return "needs 0 <= PHI < 90";
    case Domain::WallFriction:
      return "needs -PHI <= BETA < 90";
  }
  return "";
}

std::string blank_names(const SecondOpinion& o, std::string_view separator) {
  std::string names;
  for (std::size_t i = 0; i < run::kValueNames.size(); ++i) {
    if ((o.blank >> i & 1u) == 0) continue;
    if (!names.empty()) names += separator;
    names += run::kValueNames[i];
  }
  return names;
}

}  // namespace wedge::check
