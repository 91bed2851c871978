// The wedge-check program from its command line to its exit status: reads
// every problem of the input files (and of --values), prints its row of the
// table, and writes its CSV row and SVG drawing when asked.

#pragma once

namespace wedge::check {

// Runs the program. Returns the exit status: 0 when nothing was flagged, 1
// when some problem was flagged, 2 after a usage error, when an output
// would be an input, when an input could not be read whole (a missing file,
// a value record that is not seven numbers, a refused read, a file with no
// problem in it) or when an output could not be written; the problems that
// could be read are all checked and written. A run stopped by SIGINT,
// SIGTERM, SIGHUP or a closed pipe does not return: after the problem in
// progress and a message, the process ends by that signal.
int run_check(int argc, const char* const* argv);

}  // namespace wedge::check
