// Prints the numbers behind the figures of docs/method.md, worked out by the
// solver itself:
//
//   wedge_figures geometry [YC XG YG GAMMA PHI BETA WSC]
//     the points A, C, G, B, D, F and P of the converged trial, with the
//     thrust and its lever arm;
//   wedge_figures search [YC XG YG GAMMA PHI BETA WSC]
//     every trial of the search, in order, with its RATIO;
//   wedge_figures thrust [YC XG YG GAMMA PHI BETA WSC]
//     for planes through the heel from the PHI line to the vertical, the two
//     weights of evaluate_trial, the horizontal thrust that holds the wedge
//     WACGB in equilibrium, and the program's thrust formula applied to the
//     same trial; then the converged plane, and the plane of largest thrust
//     with the height of its resultant, from the solver's maximize_thrust and
//     find_resultant_height.
//
// Without values the default problem is used. Every line is a keyword
// followed by numbers, for docs/tools/draw_figures.py to read. Exit status 1
// on bad arguments, on a search that does not converge, or when the points
// drawn disagree with the lengths the solver used.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "solver/wedge_solver.h"

namespace {

using wedge::solver::DPR;
using wedge::solver::PROBLEM;
using wedge::solver::SurfaceCase;
using wedge::solver::TRIAL;

struct Recorder : wedge::solver::TrialSink {
  std::vector<TRIAL> trials;
  void unconverged(const TRIAL& trial) override { trials.push_back(trial); }
};

struct Point {
  double x = 0.0;
  double y = 0.0;
};

// The foot of the perpendicular from `p` on the line through the origin in
// the direction of `along`.
Point foot_on_line(Point p, Point along) {
  const double t =
      (p.x * along.x + p.y * along.y) / (along.x * along.x + along.y * along.y);
  return {t * along.x, t * along.y};
}

double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The horizontal part of the thrust that holds a wedge of weight W, cut off
// by the plane at PHI + THETA through the heel, in equilibrium: the weight
// (0, -W), the wall's push P (cos BETA, sin BETA) on the wedge, and the
// plane's reaction N (n + tan(PHI) u), where u runs up the plane and n is its
// normal into the wedge. Solved as two equations for P and N, without the
// closed form that the equal-area condition rests on.
double equilibrium_pah(const PROBLEM& p, double THETA, double W) {
  const double RHO = (p.PHI + THETA) / DPR;
  const double DELTA = p.BETA / DPR;
  const double TPHI = std::tan(p.PHI / DPR);
  const double rx = -std::sin(RHO) + TPHI * std::cos(RHO);
  const double ry = std::cos(RHO) + TPHI * std::sin(RHO);
  // P cos(DELTA) + N rx = 0 and P sin(DELTA) + N ry = W.
  const double det = std::cos(DELTA) * ry - rx * std::sin(DELTA);
  const double P = -rx * W / det;
  return P * std::cos(DELTA);
}

// A trial is drawn or scanned only where its plane meets the ground in front
// of the wall's heel and the wedge has weight.
bool meaningful(const TRIAL& t) {
  return std::isfinite(t.XB) && t.XB > 0.0 && std::isfinite(t.WACGB) &&
         t.WACGB > 0.0;
}

int print_geometry(const PROBLEM& p, const TRIAL& t) {
  const wedge::solver::RESULTANT r = wedge::solver::compute_resultant(p, t);
  const Point A{0.0, 0.0};
  const Point C{0.0, p.YC};
  const Point G{p.XG, p.YG};
  const Point B{t.XB, t.YB};
  const Point D{t.XD, t.YD};
  const Point phi_line{1.0, std::tan(p.PHI / DPR)};
  const Point F = foot_on_line(B, phi_line);
  const Point P = foot_on_line(C, B);

  // F and P are not kept by the solver; the figure's F must lie at the
  // distance LBF from B that the solver used, and D on the PHI line.
  const double scale = std::hypot(t.XB, t.YB);
  if (std::fabs(distance(B, F) - t.LBF) > 1e-9 * scale ||
      std::fabs(foot_on_line(D, phi_line).y - D.y) > 1e-9 * scale) {
    std::fprintf(stderr,
                 "wedge_figures: drawn points disagree with the "
                 "solver's trial\n");
    return 1;
  }

  std::printf("problem %.9g %.9g %.9g %.9g %.9g %.9g %.9g\n", p.YC, p.XG, p.YG,
              p.GAMMA, p.PHI, p.BETA, p.WSC);
  std::printf("theta %.4f\n", t.THETA);
  std::printf("surface %s\n",
              t.surface == SurfaceCase::Level ? "level" : "slope");
  const struct {
    const char* name;
    Point at;
  } points[] = {{"A", A}, {"C", C}, {"G", G}, {"B", B},
                {"D", D}, {"F", F}, {"P", P}};
  for (const auto& point : points) {
    std::printf("point %s %.6f %.6f\n", point.name, point.at.x, point.at.y);
  }
  std::printf("weights %.6f %.6f\n", t.WABD, t.WACGB);
  std::printf("resultant %.6f %.6f %.6f\n", r.PAH, r.ARM, r.MOT);
  return 0;
}

int print_search(const std::vector<TRIAL>& unconverged,
                 const TRIAL& converged) {
  for (const TRIAL& t : unconverged) {
    // The search advances while the wedge is heavier than the triangle.
    std::printf("trial %.4f %.6f %s\n", t.THETA, t.RATIO,
                t.WACGB > t.WABD ? "advance" : "back");
  }
  std::printf("trial %.4f %.6f converged\n", converged.THETA, converged.RATIO);
  return 0;
}

int print_thrust(const PROBLEM& p, const TRIAL& converged) {
  std::printf("problem %.9g %.9g %.9g %.9g %.9g %.9g %.9g\n", p.YC, p.XG, p.YG,
              p.GAMMA, p.PHI, p.BETA, p.WSC);
  // Planes from just above the PHI line to just short of the vertical, on a
  // grid of THETA worked out from a count so that no error accumulates.
  const double span = 90.0 - p.PHI;
  const int steps = static_cast<int>(std::floor(span * 10.0));
  for (int k = 1; k < steps; ++k) {
    const double THETA = k / 10.0;
    const TRIAL t = wedge::solver::evaluate_trial(p, THETA);
    if (!meaningful(t)) continue;
    std::printf("trial %.1f %s %.6f %.6f %.6f %.6f\n", THETA,
                t.surface == SurfaceCase::Level ? "level" : "slope", t.WACGB,
                t.WABD, equilibrium_pah(p, THETA, t.WACGB),
                wedge::solver::compute_resultant(p, t).PAH);
  }

  std::printf("converged %.4f %.6f %.6f %.6f\n", converged.THETA,
              wedge::solver::compute_resultant(p, converged).PAH,
              equilibrium_pah(p, converged.THETA, converged.WACGB),
              converged.RATIO);
  const wedge::solver::LARGEST_THRUST largest =
      wedge::solver::maximize_thrust(p);
  std::printf("maximum %.4f %.6f %.6f\n", largest.THETA, largest.PAH,
              wedge::solver::find_resultant_height(p));
  return 0;
}

// The program's built-in default problem, with its two single-precision
// constants.
PROBLEM default_problem() {
  return {16.375, 3.75,
          18.25,  static_cast<double>(0.11f),
          28.0,   static_cast<double>(26.5651f),
          1.5};
}

std::optional<PROBLEM> problem_from(int argc, char** argv) {
  if (argc == 2) return default_problem();
  if (argc != 9) return std::nullopt;
  double values[7];
  for (int i = 0; i < 7; ++i) {
    char* end = nullptr;
    values[i] = std::strtod(argv[i + 2], &end);
    if (end == argv[i + 2] || *end != '\0') return std::nullopt;
  }
  return PROBLEM{values[0], values[1], values[2], values[3],
                 values[4], values[5], values[6]};
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view command = argc >= 2 ? argv[1] : "";
  const std::optional<PROBLEM> problem = problem_from(argc, argv);
  if ((command != "geometry" && command != "search" && command != "thrust") ||
      !problem) {
    std::fprintf(stderr,
                 "usage: wedge_figures geometry|search|thrust "
                 "[YC XG YG GAMMA PHI BETA WSC]\n");
    return 1;
  }
  Recorder recorder;
  const std::optional<TRIAL> converged =
      wedge::solver::search_wedge(*problem, recorder);
  if (!converged) {
    std::fprintf(stderr, "wedge_figures: the search did not converge\n");
    return 1;
  }
  if (command == "geometry") return print_geometry(*problem, *converged);
  if (command == "search") return print_search(recorder.trials, *converged);
  return print_thrust(*problem, *converged);
}
