// Solves one problem with the installed solver and prints what the program
// prints for it: the trials the search made, PAH and MOT, and the largest
// thrust.

#include <wedge/solver/wedge_solver.h>

#include <cstdio>
#include <optional>

namespace {

struct TrialCount final : wedge::solver::TrialSink {
  void unconverged(const wedge::solver::TRIAL&) override { ++trials; }
  int trials = 0;
};

}  // namespace

int main() {
  const wedge::solver::PROBLEM p = {16.375, 3.75,    18.25, 0.11,
                                    30.0,   26.5651, 1.5};
  TrialCount count;
  const std::optional<wedge::solver::TRIAL> found =
      wedge::solver::search_wedge(p, count);
  if (!found) return 1;
  const wedge::solver::RESULTANT r =
      wedge::solver::compute_resultant(p, *found);
  const wedge::solver::LARGEST_THRUST largest =
      wedge::solver::maximize_thrust(p);
  std::printf("%d trials, THETA %.4f, PAH %.4f, MOT %.4f, largest %.4f\n",
              count.trials, found->THETA, r.PAH, r.MOT, largest.PAH);
  return 0;
}
