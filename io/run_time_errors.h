// How a run ends: the normal stop, a numbered run-time error, or a console
// event (interrupt, quit, hang-up). Every end closes the units exactly once
// and exits with its own status; nothing is retried or caught. The main
// thread and the console-event thread race for the end, and the side that
// loses waits here for the other to end the process.

#pragma once

#include <string>
#include <string_view>

#include "io/error_messages.h"
#include "io/unit_and_error_numbers.h"
#include "io/unit_table.h"

namespace wedge::io {

// Reports run-time error `number` for unit `unit` on standard error: the
// system's text of `sys_error` first when it is not 0, then the message
// line, then the traceback table. Closes every unit and ends the process
// with exit status `number`. Never returns.
[[noreturn]] void run_time_error(ErrorNumber number, int unit,
                                 int sys_error = 0);

// Ends the run for a statement on `unit` that did not succeed: Failed
// raises its run-time error, EndOfFile the end-of-file error, and RunEnding
// waits for the console event's end. Never returns.
// REQUIRES: outcome.status != Done.
[[noreturn]] void end_statement(const UnitOutcome& outcome, int unit);

// The normal stop: closes every unit, prints nothing, exit status 0.
[[noreturn]] void stop_run();

// Closes every connected unit (close_connected_units) once per run. A
// refused close is run-time error 28, which ends the process at once; its
// own call here closes nothing more.
void close_all_units();

// Starts the thread that receives interrupt (control-C, exit 0), quit
// (control-BREAK, exit 1) and hang-up (window-CLOSE, exit 2), and ignores
// broken pipes so that a refused write is an error like any other. Call it
// first in main, before any other thread exists.
void start_console_events();

// Returns the heading line of the traceback table, 79 columns.
std::string traceback_heading();

// Returns one row of the traceback table. An empty routine or source, or a
// line of 0, reads "Unknown".
std::string traceback_row(std::string_view module, unsigned long address,
                          std::string_view routine, int line,
                          std::string_view source);

}  // namespace wedge::io
