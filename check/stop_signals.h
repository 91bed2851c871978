// How a run of wedge-check is stopped from outside. SIGINT, SIGTERM and
// SIGHUP are caught and only recorded, so that the run can stop after the
// problem in progress with its outputs whole; a second one of them takes
// its default action at once. SIGPIPE is ignored, so that a closed pipe is
// a write error (EPIPE) that the run handles the same way. Signals that the
// program was started with ignored stay ignored.

#pragma once

namespace wall::check {

// Installs the handlers. Once, before the first problem.
void catch_stop_signals();

// The signal that asked the run to stop, or 0.
int stop_signal();

// Whether a signal asked the run to stop.
bool stop_requested();

// Records that the run stops as for SIGPIPE: an output pipe was closed.
void stop_for_closed_pipe();

// Waits until `fd` has something to read (or its end, or an error), unless
// the run is to stop: returns false then, whether the signal came before or
// during the wait. Lets a stop signal end a read from a pipe or a terminal
// that would otherwise wait for ever.
bool wait_to_read(int fd);

// Ends the process by `signal`, with that signal's default action.
[[noreturn]] void end_by_signal(int signal);

}  // namespace wall::check
