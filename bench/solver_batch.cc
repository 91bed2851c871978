// The C++ loops that the Python module's batches are measured against: the
// same problems, the same solver calls and the same results kept, with no
// interpreter around them.
//
// usage: solver_batch FILE largest|search REPEATS
//
// FILE holds the problems as native doubles, seven per problem (YC to WSC).
// Prints the best time of REPEATS runs of the loop in seconds of the
// thread's CPU time (what other work on a shared machine takes does not
// count), then a checksum of the results so that no run can be left out.

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "solver/wedge_solver.h"

namespace {

using wedge::solver::PROBLEM;
using wedge::solver::TRIAL;

std::vector<PROBLEM> read_problems(const char* path) {
  std::ifstream file(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)),
                          std::istreambuf_iterator<char>());
  std::vector<PROBLEM> problems(bytes.size() / (7 * sizeof(double)));
  std::memcpy(problems.data(), bytes.data(),
              problems.size() * 7 * sizeof(double));
  return problems;
}

// The largest thrust of every problem into three arrays, as the module's
// vectorised call fills its THETA, PAH and XB.
double largest(const std::vector<PROBLEM>& problems, std::vector<double>& THETA,
               std::vector<double>& PAH, std::vector<double>& XB) {
  for (std::size_t i = 0; i < problems.size(); ++i) {
    const wedge::solver::LARGEST_THRUST r =
        wedge::solver::maximize_thrust(problems[i]);
    THETA[i] = r.THETA;
    PAH[i] = r.PAH;
    XB[i] = r.XB;
  }
  return PAH[problems.size() / 2];
}

// One search per problem, each keeping its own trials and its resultant, as
// the module's search does for one call.
struct Outcome {
  std::vector<TRIAL> trials;
  std::optional<TRIAL> converged;
  wedge::solver::RESULTANT resultant{wedge::solver::kNaN, wedge::solver::kNaN,
                                     wedge::solver::kNaN};
};

struct Keep final : wedge::solver::TrialSink {
  explicit Keep(std::vector<TRIAL>& kept) : kept_(kept) {}
  void unconverged(const TRIAL& trial) override { kept_.push_back(trial); }
  std::vector<TRIAL>& kept_;
};

double search(const std::vector<PROBLEM>& problems,
              std::vector<Outcome>& outcomes) {
  for (std::size_t i = 0; i < problems.size(); ++i) {
    Outcome o;
    Keep keep(o.trials);
    o.converged = wedge::solver::search_wedge(problems[i], keep);
    if (o.converged) {
      o.resultant = wedge::solver::compute_resultant(problems[i], *o.converged);
    }
    outcomes[i] = std::move(o);
  }
  return outcomes[problems.size() / 2].resultant.PAH;
}

double thread_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: solver_batch FILE largest|search REPEATS\n");
    return 2;
  }
  const std::vector<PROBLEM> problems = read_problems(argv[1]);
  const std::string kind = argv[2];
  const int repeats = std::atoi(argv[3]);
  if (problems.empty() || (kind != "largest" && kind != "search")) return 2;

  double best = 1e300;
  double check = 0.0;
  std::vector<double> THETA, PAH, XB;
  std::vector<Outcome> outcomes;
  for (int r = 0; r < repeats; ++r) {
    // The results of the run before are freed outside the timing, as the
    // Python side frees its results after its own.
    THETA = PAH = XB = {};
    outcomes.clear();
    const double start = thread_seconds();
    if (kind == "largest") {
      THETA.resize(problems.size());
      PAH.resize(problems.size());
      XB.resize(problems.size());
      check = largest(problems, THETA, PAH, XB);
    } else {
      outcomes.resize(problems.size());
      check = search(problems, outcomes);
    }
    const double took = thread_seconds() - start;
    if (took < best) best = took;
  }
  std::printf("%.6f %.17g\n", best, check);
  return 0;
}
