#include "solver/wedge_solver.h"

#include <cmath>

namespace wedge::solver {

namespace {

// The tangents that do not depend on THETA, and the sums made only of them,
// worked out once per problem. Each is the same value wherever a trial uses
// it, so the search shares them across its trials.
struct ProblemTangents {
  double TB = 0.0;  // slope of the sloping ground
  double TD = 0.0;  // slope of the direction BD, going down away from the wall
  double TP = 0.0;  // slope of the PHI line
  double TD_TP = 0.0;     // TD + TP
  double INVTP_TP = 0.0;  // 1 / TP + TP, with 1 / TP rounded first
};

ProblemTangents problem_tangents(const PROBLEM& p) {
  // 90 - BETA is rounded before PHI is subtracted.
  const double ANGD = (90.0 - p.BETA) - p.PHI;
  ProblemTangents t;
  t.TB = std::tan(p.BETA / DPR);
  t.TD = std::tan(ANGD / DPR);
  t.TP = std::tan(p.PHI / DPR);
  t.TD_TP = t.TD + t.TP;
  t.INVTP_TP = 1.0 / t.TP + t.TP;
  return t;
}

TRIAL evaluate(const PROBLEM& p, const ProblemTangents& k, double THETA) {
  TRIAL t;
  t.THETA = THETA;

  // Level case first: B where the trial plane reaches the level ground.
  double YB = p.YG;
  const double TT = std::tan((p.PHI + THETA) / DPR);
  double XB = p.YG / TT;
  double WACGB =
      (0.5 * p.GAMMA) * (XB * YB - p.XG * (p.YG - p.YC)) + p.WSC * (XB - p.XG);

  // Written as a negated comparison so that a NaN XB takes the slope case.
  if (!(p.XG < XB)) {
    t.surface = SurfaceCase::Slope;
    XB = p.YC / (TT - k.TB);
    YB = k.TB * XB + p.YC;
    const double XP = p.YC / (1.0 / TT + TT);
    const double YP = TT * XP;
    const double LAB = std::sqrt(XB * XB + YB * YB);
    const double LCP = std::sqrt(XP * XP + (YP - p.YC) * (YP - p.YC));
    WACGB = ((0.5 * p.GAMMA) * LAB) * LCP;
  }

  const double HD = k.TD * XB + YB;
  const double XD = HD / k.TD_TP;
  const double YD = HD - k.TD * XD;
  const double HF = XB / k.TP + YB;
  const double XF = HF / k.INVTP_TP;
  const double YF = HF - XF / k.TP;
  const double LAD = std::sqrt(XD * XD + YD * YD);
  const double LBF = std::sqrt((XB - XF) * (XB - XF) + (YB - YF) * (YB - YF));
  const double WABD = ((0.5 * p.GAMMA) * LAD) * LBF;

  t.XB = XB;
  t.YB = YB;
  t.XD = XD;
  t.YD = YD;
  t.LBF = LBF;
  t.WABD = WABD;
  t.WACGB = WACGB;
  t.RATIO = WABD / WACGB;
  return t;
}

}  // namespace

TRIAL evaluate_trial(const PROBLEM& problem, double THETA) {
  return evaluate(problem, problem_tangents(problem), THETA);
}

bool is_converged(double RATIO) { return std::fabs(RATIO - 1.0) < TOL; }

void step_theta(const TRIAL& trial, double& THETA, double& DTHETA) {
  if (trial.WACGB > trial.WABD) {
    THETA = THETA + DTHETA;
    return;
  }
  // Passed the critical plane: back to the trial before, then one step of a
  // tenth of the size. Three separately rounded assignments, in this order.
  THETA = THETA - DTHETA;
  DTHETA = DTHETA / 10.0;
  THETA = THETA + DTHETA;
}

std::optional<TRIAL> search_wedge(const PROBLEM& problem, TrialSink& progress) {
  const ProblemTangents tangents = problem_tangents(problem);
  double THETA = 10.0;
  double DTHETA = 10.0;
  for (int n = 0; n < kMaxTrials; ++n) {
    const TRIAL trial = evaluate(problem, tangents, THETA);
    if (is_converged(trial.RATIO)) {
      return trial;
    }
    progress.unconverged(trial);
    step_theta(trial, THETA, DTHETA);
  }
  return std::nullopt;
}

RESULTANT compute_resultant(const PROBLEM& problem, const TRIAL& trial) {
  const double LBD = std::sqrt((trial.XB - trial.XD) * (trial.XB - trial.XD) +
                               (trial.YB - trial.YD) * (trial.YB - trial.YD));
  const double CB = std::cos(problem.BETA / DPR);
  RESULTANT r;
  // The thrust is formed first, left to right; CB takes its horizontal part.
  r.PAH = CB * (((0.5 * problem.GAMMA) * LBD) * trial.LBF);
  r.ARM = problem.YC / 3.0;
  r.MOT = r.PAH * r.ARM;
  return r;
}

}  // namespace wedge::solver
