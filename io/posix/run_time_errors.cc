#include "io/run_time_errors.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "io/posix/posix_io.h"
#include "io/unit_table.h"

namespace wedge::io {

namespace {

// Who is ending the run: nobody yet, the main thread (a stop or a run-time
// error), or the console-event thread.
enum RunEnd : int { kRunning = 0, kMainEnding = 1, kEventEnding = 2 };
std::atomic<int> g_run_end{kRunning};

// Marks the run as ending, by the main thread or by a console event, and
// returns whether the caller's side owns the end (it marked it first, or
// had already). The side that loses must not touch the units again.
bool claim_run_end(bool console_event) {
  const int mine = console_event ? kEventEnding : kMainEnding;
  int expected = kRunning;
  if (g_run_end.compare_exchange_strong(expected, mine)) return true;
  return expected == mine;
}

// Called on the side that lost the end: the other side ends the process, so
// this thread waits for it. Every signal is blocked on the main thread, so
// pause() does not return.
[[noreturn]] void wait_for_run_end() {
  for (;;) {
    ::pause();
  }
}

// The console events, by their exit status.
constexpr const char* kEventNames[] = {"control-C", "control-BREAK",
                                       "window-CLOSE"};

// Writes all of `text` to standard error. Nothing can be done about a
// refusal there, so it is not reported.
void write_stderr(const std::string& text) { write_all(STDERR_FILENO, text); }

std::string console_event_line(int event) {
  char line[128];
  std::snprintf(
      line, sizeof line, "forrtl: error (%d): program aborting due to %s event",
      static_cast<int>(ErrorNumber::ConsoleEvent), kEventNames[event]);
  return line;
}

// The bare name of a routine from its symbol: demangled, without its
// parameter list and its enclosing namespaces.
std::string routine_name(const char* symbol) {
  if (symbol == nullptr) return {};
  int status = 0;
  char* demangled = abi::__cxa_demangle(symbol, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled != nullptr ? demangled : symbol;
  std::free(demangled);
  if (const std::size_t paren = name.find('('); paren != std::string::npos) {
    name.erase(paren);
  }
  if (const std::size_t colons = name.rfind("::");
      colons != std::string::npos) {
    name.erase(0, colons + 2);
  }
  return name;
}

std::string traceback() {
  constexpr int kMaxFrames = 64;
  void* frames[kMaxFrames];
  const int count = ::backtrace(frames, kMaxFrames);
  std::string out = traceback_heading() + "\n";
  // Frame 0 is this function.
  for (int i = 1; i < count; ++i) {
    Dl_info info{};
    std::string module = "Unknown";
    std::string routine;
    unsigned long address = reinterpret_cast<unsigned long>(frames[i]);
    if (::dladdr(frames[i], &info) != 0) {
      if (info.dli_fname != nullptr && info.dli_fname[0] != '\0') {
        const char* slash = std::strrchr(info.dli_fname, '/');
        module = slash != nullptr ? slash + 1 : info.dli_fname;
      }
      address -= reinterpret_cast<unsigned long>(info.dli_fbase);
      routine = routine_name(info.dli_sname);
    }
    out += traceback_row(module, address, routine, 0, {}) + "\n";
  }
  if (count == kMaxFrames) {
    out += "\nStack trace terminated abnormally.\n";
  }
  return out;
}

[[noreturn]] void end_on_console_event(int event) {
  write_stderr(console_event_line(event) + "\n");
  close_idle_units();
  ::_exit(event);
}

void receive_console_events(sigset_t events) {
  for (;;) {
    int signal_number = 0;
    if (::sigwait(&events, &signal_number) != 0) continue;
    const int event = signal_number == SIGINT    ? 0
                      : signal_number == SIGQUIT ? 1
                                                 : 2;
    // When the main thread is already ending the run, it finishes alone.
    if (claim_run_end(true)) end_on_console_event(event);
  }
}

}  // namespace

std::string traceback_heading() {
  char line[128];
  std::snprintf(line, sizeof line, "%-19s%-10s%-19s%-12s%-19s", "Image", "PC",
                "Routine", "Line", "Source");
  return line;
}

std::string traceback_row(std::string_view module, unsigned long address,
                          std::string_view routine, int line,
                          std::string_view source) {
  const std::string routine_text =
      routine.empty() ? "Unknown" : std::string(routine);
  const std::string line_text = line == 0 ? "Unknown" : std::to_string(line);
  char row[128];
  std::snprintf(row, sizeof row, "%-17.17s  %08lX  %-17.17s  %10s  ",
                std::string(module).c_str(), address & 0xFFFFFFFFul,
                routine_text.c_str(), line_text.c_str());
  return row + (source.empty() ? std::string("Unknown") : std::string(source));
}

void run_time_error(ErrorNumber number, int unit, int sys_error) {
  // When a console event is ending the run, its thread ends the process.
  if (!claim_run_end(false)) wait_for_run_end();
  std::string report;
  if (sys_error != 0) {
    report += "forrtl: ";
    report += std::strerror(sys_error);
    report += "\n";
  }
  report += message_line(number, unit, unit_name(unit)) + "\n";
  report += traceback();
  write_stderr(report);
  close_all_units();
  ::_exit(static_cast<int>(number));
}

void end_statement(const UnitOutcome& outcome, int unit) {
  if (outcome.status == UnitOutcome::Status::RunEnding) wait_for_run_end();
  run_time_error(outcome.error, unit, outcome.sys_error);
}

void stop_run() {
  if (!claim_run_end(false)) wait_for_run_end();
  close_all_units();
  ::_exit(0);
}

void close_all_units() {
  // A refused close reports error 28, whose own stop comes back here: that
  // second visit closes nothing more.
  static bool closing = false;
  if (closing) return;
  closing = true;
  if (const std::optional<CloseFailure> failure = close_connected_units()) {
    run_time_error(ErrorNumber::CloseError, failure->unit, failure->sys_error);
  }
}

void start_console_events() {
  // A reader that has gone away makes a refused write, reported as such.
  ::signal(SIGPIPE, SIG_IGN);
  sigset_t events;
  sigemptyset(&events);
  sigaddset(&events, SIGINT);
  sigaddset(&events, SIGQUIT);
  sigaddset(&events, SIGHUP);
  // Blocked here, and so in every thread created from now on; only the
  // receiving thread takes them, with sigwait, outside any signal handler.
  ::pthread_sigmask(SIG_BLOCK, &events, nullptr);
  std::thread(receive_console_events, events).detach();
}

}  // namespace wedge::io
