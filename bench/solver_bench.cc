// The search against the one tangent per trial that it cannot avoid: compare
// BM_SearchWedge/N with BM_TrialTangents/N (the calls free to overlap) and
// BM_TrialTangentsChained/N (each call waiting for the one before, as the
// search's trials do) for the same problem N. BM_MaximizeThrust/N and
// BM_FindResultantHeight/N time the second opinion on problem N, where 2 is
// level ground with a surcharge beyond G.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "solver/wedge_solver.h"

namespace {

using wedge::solver::PROBLEM;
using wedge::solver::TRIAL;

PROBLEM problem(int index) {
  if (index == 0) {  // the default problem: 20 level trials
    return {16.375, 3.75,
            18.25,  static_cast<double>(0.11f),
            28.0,   static_cast<double>(26.5651f),
            1.5};
  }
  if (index == 1) {
    return {16.375, 100.0, 66.375, 0.11, 28.0, 26.5651, 1.5};  // 14 trials
  }
  return {16.375, 3.75, 16.375, 0.11, 30.0, 0.0, 1.5};  // level ground
}

struct Discard : wedge::solver::TrialSink {
  void unconverged(const TRIAL& t) override { benchmark::DoNotOptimize(t); }
};

// The PHI + THETA of every trial the search makes for the problem.
std::vector<double> trial_angles(const PROBLEM& p) {
  struct Angles : wedge::solver::TrialSink {
    std::vector<double> angles;
    double PHI = 0.0;
    void unconverged(const TRIAL& t) override {
      angles.push_back(PHI + t.THETA);
    }
  } sink;
  sink.PHI = p.PHI;
  const auto last = wedge::solver::search_wedge(p, sink);
  if (last) sink.angles.push_back(p.PHI + last->THETA);
  return sink.angles;
}

void BM_SearchWedge(benchmark::State& state) {
  const PROBLEM p = problem(static_cast<int>(state.range(0)));
  Discard sink;
  for (auto _ : state) {
    benchmark::DoNotOptimize(wedge::solver::search_wedge(p, sink));
  }
}
BENCHMARK(BM_SearchWedge)->Arg(0)->Arg(1);

void BM_TrialTangents(benchmark::State& state) {
  const std::vector<double> angles =
      trial_angles(problem(static_cast<int>(state.range(0))));
  std::vector<double> tangents(angles.size());
  // The results go to memory the optimizer must assume is read, so that no
  // call is dropped or hoisted. (Single doubles are not passed through
  // DoNotOptimize: with this compiler and library that can change them.)
  benchmark::DoNotOptimize(tangents.data());
  for (auto _ : state) {
    for (std::size_t i = 0; i < angles.size(); ++i) {
      tangents[i] = std::tan(angles[i] / wedge::solver::DPR);
    }
    benchmark::ClobberMemory();
  }
  state.counters["trials"] = static_cast<double>(angles.size());
}
BENCHMARK(BM_TrialTangents)->Arg(0)->Arg(1);

// The same tangents, each made to wait for the one before, as in the search,
// where a trial's THETA depends on the outcome of the trial before it. The
// added term is far below the last bit of the angle and changes nothing but
// the order in which the calls may run.
void BM_TrialTangentsChained(benchmark::State& state) {
  const std::vector<double> angles =
      trial_angles(problem(static_cast<int>(state.range(0))));
  std::vector<double> tangents(angles.size());
  benchmark::DoNotOptimize(tangents.data());
  for (auto _ : state) {
    double previous = 0.0;
    for (std::size_t i = 0; i < angles.size(); ++i) {
      previous = std::tan((angles[i] + previous * 1e-300) / wedge::solver::DPR);
      tangents[i] = previous;
    }
    benchmark::ClobberMemory();
  }
  state.counters["trials"] = static_cast<double>(angles.size());
}
BENCHMARK(BM_TrialTangentsChained)->Arg(0)->Arg(1);

void BM_MaximizeThrust(benchmark::State& state) {
  const PROBLEM p = problem(static_cast<int>(state.range(0)));
  wedge::solver::LARGEST_THRUST result;
  benchmark::DoNotOptimize(&result);
  for (auto _ : state) {
    result = wedge::solver::maximize_thrust(p);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MaximizeThrust)->Arg(0)->Arg(1)->Arg(2);

void BM_FindResultantHeight(benchmark::State& state) {
  const PROBLEM p = problem(static_cast<int>(state.range(0)));
  double ARM = 0.0;
  benchmark::DoNotOptimize(&ARM);
  for (auto _ : state) {
    ARM = wedge::solver::find_resultant_height(p);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FindResultantHeight)->Arg(0)->Arg(1)->Arg(2);

}  // namespace

BENCHMARK_MAIN();
