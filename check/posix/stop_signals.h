// How a run of wedge-check is stopped from outside. SIGINT, SIGTERM and
// SIGHUP are caught and only recorded, so that the run can stop after the
// problem in progress with its outputs whole; once one has come, a second
// one of them, of any kind, takes its default action at once. Every wait of
// the run (an open, a read or a write that waits for another process) ends
// at the first one. SIGPIPE is ignored, so that a closed pipe is a write
// error (EPIPE) that the run handles the same way. Signals that the program
// was started with ignored stay ignored.

#pragma once

#include <sys/types.h>

namespace wedge::check {

// Installs the handlers. Once, before the first problem.
void catch_stop_signals();

// The signal that asked the run to stop, or 0.
int stop_signal();

// Whether a signal asked the run to stop.
bool stop_requested();

// Records that the run stops as for SIGPIPE: an output pipe was closed.
void stop_for_closed_pipe();

// Opens `path` as open(2) does, but an open that waits (a FIFO without its
// other end) ends when the run is to stop, whether the signal came before
// or during the wait: returns -1 with errno EINTR then, and only then.
int open_unless_stopped(const char* path, int flags, mode_t mode = 0);

// Waits until `fd` has something to read (or its end, or an error), unless
// the run is to stop: returns false then, whether the signal came before or
// during the wait. Lets a stop signal end a read from a pipe or a terminal
// that would otherwise wait for ever.
bool wait_to_read(int fd);

// Waits until `fd` takes a write of up to PIPE_BUF bytes without waiting (or
// has an error for the write to tell). Once the run is to stop it does not
// wait: returns whether `fd` takes one at once, so that what is written
// without a wait still goes out, and a full pipe or terminal holds nothing
// up.
bool wait_to_write(int fd);

// Ends the process by `signal`, with that signal's default action.
[[noreturn]] void end_by_signal(int signal);

}  // namespace wedge::check
