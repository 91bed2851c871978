// The solver's doubles for the Python tests, straight from the C++ library
// that the programs link. Each line of standard input holds the bit patterns
// (hexadecimal) of YC, XG, YG, GAMMA, PHI, BETA, WSC and a THETA; each line
// of output holds, as bit patterns: the number of unconverged trials, then
// THETA XB YB WABD WACGB RATIO of each; 1 and the converged trial, or 0;
// PAH ARM MOT of the search (NaN at the bound); THETA PAH XB of the largest
// thrust; the height of its resultant; the thrust of the plane at THETA.

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "solver/wedge_solver.h"

namespace {

using wedge::solver::TRIAL;

struct Keep final : wedge::solver::TrialSink {
  void unconverged(const TRIAL& trial) override { trials.push_back(trial); }
  std::vector<TRIAL> trials;
};

void put(double x) {
  std::printf(" %016llx",
              static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(x)));
}

void put(const TRIAL& t) {
  for (const double x : {t.THETA, t.XB, t.YB, t.WABD, t.WACGB, t.RATIO}) {
    put(x);
  }
}

}  // namespace

int main() {
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream fields(line);
    double v[8];
    for (double& x : v) {
      std::string hex;
      std::uint64_t bits = 0;
      fields >> hex;
      const auto [end, error] =
          std::from_chars(hex.data(), hex.data() + hex.size(), bits, 16);
      if (error != std::errc() || end != hex.data() + hex.size()) return 2;
      x = std::bit_cast<double>(bits);
    }
    const wedge::solver::PROBLEM p = {v[0], v[1], v[2], v[3], v[4], v[5], v[6]};
    Keep keep;
    const std::optional<TRIAL> found = wedge::solver::search_wedge(p, keep);
    std::printf("%zu", keep.trials.size());
    for (const TRIAL& t : keep.trials) put(t);
    wedge::solver::RESULTANT r{wedge::solver::kNaN, wedge::solver::kNaN,
                               wedge::solver::kNaN};
    if (found) {
      std::printf(" 1");
      put(*found);
      r = wedge::solver::compute_resultant(p, *found);
    } else {
      std::printf(" 0");
    }
    const wedge::solver::LARGEST_THRUST largest =
        wedge::solver::maximize_thrust(p);
    for (const double x : {r.PAH, r.ARM, r.MOT, largest.THETA, largest.PAH,
                           largest.XB, wedge::solver::find_resultant_height(p),
                           wedge::solver::plane_thrust(p, v[7])}) {
      put(x);
    }
    std::printf("\n");
  }
  return 0;
}
