// The program flow: one pass from the first prompt to the stop. It chooses
// keyboard or file mode from the input-file name, names and opens the
// report (asking before it overwrites a file), writes the page header once,
// and solves each problem: input echo to the report, the search with its
// progress lines, the final results, the echo again on the screen.

#pragma once

#include "solver/wedge_solver.h"

namespace wall::run {

// The problem solved when the keyboard gives YC equal to zero. GAMMA and
// BETA are single-precision constants, widened.
constexpr solver::PROBLEM kDefaultProblem = {
    16.375, 3.75, 18.25, static_cast<double>(0.11f),
    28.0,   static_cast<double>(26.5651f), 1.5};

// Runs the whole program and ends the process: normally through stop_run,
// otherwise through a run-time error. Never returns.
[[noreturn]] void run_program();

}  // namespace wall::run
