// The wedge-check program from its command line to its exit status: reads
// every problem of the input files (and of --values), prints its row of the
// table, and writes its CSV row and SVG drawing when asked.

#pragma once

namespace wall::check {

// Runs the program. Returns the exit status: 0 when nothing was flagged, 1
// when some problem was flagged, 2 after a usage error or when an input
// could not be read whole (a missing file, a value record that is not
// seven numbers, a refused read or write); the problems that could be read
// are all checked and written.
int run_check(int argc, const char* const* argv);

}  // namespace wall::check
