// Until the run control is in place the program solves the default problem
// and prints its results plainly.
#include <cstdio>
#include <optional>

#include "solver/wedge_solver.h"

namespace {

struct PrintProgress : wall::solver::TrialSink {
  void unconverged(const wall::solver::TRIAL& t) override {
    std::printf(" THETA=%9.4f WABD=%9.4f WACGB=%9.4f RATIO=%9.4f XB=%9.4f\n",
                t.THETA, t.WABD, t.WACGB, t.RATIO, t.XB);
  }
};

}  // namespace

int main() {
  using namespace wall::solver;
  const PROBLEM p = {16.375, 3.75, 18.25, static_cast<double>(0.11f),
                     28.0,   static_cast<double>(26.5651f), 1.5};
  PrintProgress progress;
  const std::optional<TRIAL> t = search_wedge(p, progress);
  if (!t) return 1;
  const RESULTANT r = compute_resultant(p, *t);
  std::printf(" THETA %9.4f PAH %9.4f MOT %9.4f\n", t->THETA, r.PAH, r.MOT);
  return 0;
}
