#include "check/stop_signals.h"

#include <signal.h>
#include <unistd.h>

#include <initializer_list>

namespace wall::check {

namespace {

volatile sig_atomic_t stopping_signal = 0;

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
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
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
