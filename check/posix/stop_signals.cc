#include "check/posix/stop_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <setjmp.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <iterator>

namespace wedge::check {

namespace {

volatile sig_atomic_t stopping_signal = 0;

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Which of kStopSignals are caught: all but those the program was started
// with ignored. Set before the first is caught, and read by the handler.
bool caught[std::size(kStopSignals)] = {};

// Where a stop signal takes an open that may wait; null while none does.
sigjmp_buf* volatile open_in_wait = nullptr;

void record_signal(int signal_number) {
  if (stopping_signal == 0) stopping_signal = signal_number;
  // Every stop signal is held back while this runs, so the next one, of
  // whichever kind, finds its default action.
  struct sigaction default_action = {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
    if (caught[i]) ::sigaction(kStopSignals[i], &default_action, nullptr);
  }
  if (open_in_wait != nullptr) siglongjmp(*open_in_wait, 1);
}

sigset_t stop_set() {
  sigset_t stops;
  sigemptyset(&stops);
  for (const int signal_number : kStopSignals) {
    sigaddset(&stops, signal_number);
  }
  return stops;
}

// Polls `fd` for `events`, waiting as long as no stop is asked for. The
// stop signals are held back from the test of the flag until ppoll lets
// them in and waits in one step, so that one that comes in between cannot
// be missed. Once a stop is asked for, polls without waiting when
// `look_once_stopped`, else not at all. Returns whether `fd` is ready, or
// has an error for the call that follows to tell.
bool poll_unless_stopped(int fd, short events, bool look_once_stopped) {
  const sigset_t stops = stop_set();
  sigset_t during_wait;
  ::sigprocmask(SIG_BLOCK, &stops, &during_wait);
  bool ready = false;
  for (;;) {
    const bool stopping = stopping_signal != 0;
    if (stopping && !look_once_stopped) break;
    pollfd polled = {fd, events, 0};
    const timespec at_once = {0, 0};
    const int n =
        ::ppoll(&polled, 1, stopping ? &at_once : nullptr, &during_wait);
    if (n > 0 || (n < 0 && errno != EINTR)) {
      ready = true;
      break;
    }
    if (n == 0) break;  // it would wait, and the run is to stop
  }
  ::sigprocmask(SIG_SETMASK, &during_wait, nullptr);
  return ready;
}

int open_retrying(const char* path, int flags, mode_t mode) {
  int fd = -1;
  do {
    if (stopping_signal != 0) {
      errno = EINTR;
      return -1;
    }
    fd = ::open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

void catch_stop_signals() {
  struct sigaction action = {};
  action.sa_handler = record_signal;
  action.sa_mask = stop_set();
  // No SA_RESTART: a call that waits on a pipe, a FIFO or a terminal
  // returns, so that the run can stop.
  action.sa_flags = 0;
  for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
    struct sigaction old;
    if (::sigaction(kStopSignals[i], nullptr, &old) == 0 &&
        old.sa_handler == SIG_IGN) {
      continue;
    }
    caught[i] = true;
    ::sigaction(kStopSignals[i], &action, nullptr);
  }
  ::signal(SIGPIPE, SIG_IGN);
}

int stop_signal() { return stopping_signal; }

bool stop_requested() { return stopping_signal != 0; }

void stop_for_closed_pipe() {
  if (stopping_signal == 0) stopping_signal = SIGPIPE;
}

int open_unless_stopped(const char* path, int flags, mode_t mode) {
  // No call sets a mask on an open, as ppoll does on a poll: a signal that
  // came between a test of the flag and an open that then waits would be
  // missed. So a stop signal that comes while the jump is set leaves the
  // open through it, before the open waits or during the wait. One that
  // cuts short an open that had succeeded leaks its descriptor, which the
  // stopping run no longer needs.
  sigjmp_buf stop;
  if (sigsetjmp(stop, 1) != 0) {
    open_in_wait = nullptr;
    errno = EINTR;
    return -1;
  }
  open_in_wait = &stop;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  const int fd = open_retrying(path, flags, mode);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  open_in_wait = nullptr;
  return fd;
}

bool wait_to_read(int fd) { return poll_unless_stopped(fd, POLLIN, false); }

bool wait_to_write(int fd) { return poll_unless_stopped(fd, POLLOUT, true); }

void end_by_signal(int signal_number) {
  ::signal(signal_number, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal_number);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signal_number);
  // Not reached for these signals; the shell's status for them otherwise.
  ::_exit(128 + signal_number);
}

}  // namespace wedge::check
