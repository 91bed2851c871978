// Walls per second on one core. BM_FixedColumnWall/N is the wall of
// fixed-column problem N through analyse (its own second opinion), beside
// BM_FixedColumnSecondOpinion/N, maximize_thrust and find_resultant_height
// called directly as the check program does today, and
// BM_FixedColumnWallByPlanes/N, the general search on the same wall.
// BM_BusyWall is a wall with 10 ground points, 2 strips and 3 line loads, a
// water table and an earthquake; BM_BusyWallThrust the same without the
// resultant's height. BM_MillionWalls analyses 1,000,000 busy walls of varied
// height, loads, water and earthquake in one batch (the thrust of each, the
// resultant's height of every thousandth: ARM of all would take hours) and
// reports the peak resident memory after the first thousand walls and after
// the last, in kB; flat memory shows them equal.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <limits>
#include <string>

#include "solver/general_wall.h"
#include "solver/largest_thrust.h"

namespace {

using wedge::solver::PROBLEM;
using wedge::solver::Wall;
using wedge::solver::WallAnalysis;

PROBLEM problem(int index) {
  if (index == 0) {  // the default problem
    return {16.375, 3.75,
            18.25,  static_cast<double>(0.11f),
            28.0,   static_cast<double>(26.5651f),
            1.5};
  }
  return {16.375, 3.75, 16.375, 0.11, 30.0, 0.0, 1.5};  // level ground
}

Wall busy_wall() {
  Wall w;
  w.height = 14.0;
  w.batter = 6.0;
  w.wall_friction = 20.0;
  w.soil = {0.115, 0.128, 33.0};
  w.ground = {{3.0, 1.0},  {5.0, 1.5},  {7.0, 1.5},  {9.0, 1.2},  {12.0, 2.2},
              {15.0, 2.2}, {18.0, 3.2}, {22.0, 3.6}, {26.0, 3.6}, {30.0, 4.0}};
  const double inf = std::numeric_limits<double>::infinity();
  w.strips = {{3.0, 8.0, 0.5}, {14.0, inf, 0.25}};
  w.lines = {{4.0, 1.2}, {10.5, 2.5}, {16.0, 0.8}};
  w.water = {true, 5.0, 0.0624};
  w.seismic = {true, 0.12, 0.04, true};
  return w;
}

void walls_per_second(benchmark::State& state) {
  state.counters["walls"] = benchmark::Counter(
      static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

template <WallAnalysis (*Analyse)(const Wall&)>
void run(benchmark::State& state, const Wall& w) {
  WallAnalysis result;
  benchmark::DoNotOptimize(&result);
  for (auto _ : state) {
    result = Analyse(w);
    benchmark::ClobberMemory();
  }
  walls_per_second(state);
}

void BM_FixedColumnWall(benchmark::State& state) {
  run<wedge::solver::analyse>(
      state, wedge::solver::wall_of(problem(static_cast<int>(state.range(0)))));
}
BENCHMARK(BM_FixedColumnWall)->Arg(0)->Arg(1);

void BM_FixedColumnSecondOpinion(benchmark::State& state) {
  const PROBLEM p = problem(static_cast<int>(state.range(0)));
  double out[2] = {};
  benchmark::DoNotOptimize(out);
  for (auto _ : state) {
    out[0] = wedge::solver::maximize_thrust(p).PAH;
    out[1] = wedge::solver::find_resultant_height(p);
    benchmark::ClobberMemory();
  }
  walls_per_second(state);
}
BENCHMARK(BM_FixedColumnSecondOpinion)->Arg(0)->Arg(1);

void BM_FixedColumnWallByPlanes(benchmark::State& state) {
  run<wedge::solver::analyse_by_planes>(
      state, wedge::solver::wall_of(problem(static_cast<int>(state.range(0)))));
}
BENCHMARK(BM_FixedColumnWallByPlanes)->Arg(0)->Arg(1);

void BM_BusyWall(benchmark::State& state) {
  run<wedge::solver::analyse>(state, busy_wall());
}
BENCHMARK(BM_BusyWall);

void BM_BusyWallThrust(benchmark::State& state) {
  run<wedge::solver::thrust_by_planes>(state, busy_wall());
}
BENCHMARK(BM_BusyWallThrust);

// The peak resident memory of the process so far, in kB.
double peak_kb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss);
}

// The busy wall varied by i, wall after wall the same for the same i.
Wall varied_busy_wall(int i) {
  Wall w = busy_wall();
  const double t = static_cast<double>(i % 997) / 997.0;
  const double u = static_cast<double>(i % 101) / 101.0;
  w.height = 8.0 + 10.0 * t;
  w.strips[0].pressure = 0.2 + 0.6 * u;
  w.lines[1].at = 6.0 + 8.0 * t;
  w.lines[2].load = 2.0 * u;
  w.water.depth = 2.0 + 10.0 * u;
  w.seismic.kh = 0.15 * t;
  w.seismic.present = i % 3 != 0;
  w.water.present = i % 5 != 0;
  return w;
}

void BM_MillionWalls(benchmark::State& state) {
  constexpr int kWalls = 1000000;
  constexpr int kArmEvery = 1000;
  double start = 0.0, end = 0.0, sum = 0.0;
  for (auto _ : state) {
    for (int i = 0; i < kWalls; ++i) {
      const Wall w = varied_busy_wall(i);
      const WallAnalysis a = i % kArmEvery == 0
                                 ? wedge::solver::analyse(w)
                                 : wedge::solver::thrust_by_planes(w);
      sum += a.MAX_PAH + (i % kArmEvery == 0 ? a.ARM : 0.0);
      if (i == kArmEvery - 1) start = peak_kb();
    }
    end = peak_kb();
  }
  benchmark::DoNotOptimize(sum);
  state.counters["peak_kB_start"] = start;
  state.counters["peak_kB_end"] = end;
  // The counters show three digits; the label, every kB.
  state.SetLabel("peak kB " + std::to_string(static_cast<long>(start)) +
                 " then " + std::to_string(static_cast<long>(end)));
  state.counters["walls"] = benchmark::Counter(
      static_cast<double>(kWalls) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MillionWalls)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
