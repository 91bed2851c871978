// The program flow: one pass from the first prompt to the stop. It chooses
// keyboard or file mode from the input-file name, names and opens the
// report (asking before it overwrites a file), writes the page header once,
// and solves each problem: input echo to the report, the search with its
// progress lines, the final results, the echo again on the screen.

#pragma once

#include "run/input_layouts.h"

namespace wedge::run {

// Runs the whole program and ends the process: normally through stop_run,
// otherwise through a run-time error. Never returns.
[[noreturn]] void run_program();

}  // namespace wedge::run
