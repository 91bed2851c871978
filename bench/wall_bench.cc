// Walls per second on one core. BM_FixedColumnWall/N is the wall of
// fixed-column problem N through analyse (its own second opinion), beside
// BM_FixedColumnSecondOpinion/N, maximize_thrust and find_resultant_height
// called directly as the check program does today, and
// BM_FixedColumnWallByPlanes/N, the general search on the same wall.
// BM_BusyWall is a wall with 10 ground points, 2 strips and 3 line loads, a
// water table and an earthquake; BM_BusyWallThrust the same without the
// resultant's height.

#include <benchmark/benchmark.h>

#include <limits>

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

}  // namespace

BENCHMARK_MAIN();
