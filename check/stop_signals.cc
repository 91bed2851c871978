#include "check/stop_signals.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace wall::check {

namespace {

volatile sig_atomic_t stopping_signal = 0;

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

void record_signal(int signal_number) {
  if (stopping_signal == 0) stopping_signal = signal_number;
}

}  // namespace

void catch_stop_signals() {
  struct sigaction action = {};
  action.sa_handler = record_signal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a read that waits on a pipe or a terminal returns, so
  // that the run can stop. SA_RESETHAND: a second signal is not caught.
  action.sa_flags = SA_RESETHAND;
  for (const int signal_number : kStopSignals) {
    struct sigaction old;
    if (::sigaction(signal_number, nullptr, &old) == 0 &&
        old.sa_handler == SIG_IGN) {
      continue;
    }
    ::sigaction(signal_number, &action, nullptr);
  }
  ::signal(SIGPIPE, SIG_IGN);
}

int stop_signal() { return stopping_signal; }

bool stop_requested() { return stopping_signal != 0; }

void stop_for_closed_pipe() { record_signal(SIGPIPE); }

bool wait_to_read(int fd) {
  // The stop signals are held back from the test of the flag until ppoll
  // lets them in and waits in one step: one that comes in between cannot
  // be missed.
  sigset_t stops;
  sigemptyset(&stops);
  for (const int signal_number : kStopSignals) {
    sigaddset(&stops, signal_number);
  }
  sigset_t during_wait;
  ::sigprocmask(SIG_BLOCK, &stops, &during_wait);
  bool go_on = true;
  for (;;) {
    if (stopping_signal != 0) {
      go_on = false;
      break;
    }
    pollfd readable = {fd, POLLIN, 0};
    if (::ppoll(&readable, 1, nullptr, &during_wait) >= 0 || errno != EINTR) {
      break;  // the read that follows tells what came
    }
  }
  ::sigprocmask(SIG_SETMASK, &during_wait, nullptr);
  return go_on;
}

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

}  // namespace wall::check
