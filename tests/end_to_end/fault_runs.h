// Runs a built program with the fault injector (fault_injector.cc) loaded:
// once without a fault, to learn the calls it makes, and then again with
// one of those calls failed. A job names the program, its arguments, its
// standard input and the files it is given or may write; the caller checks
// what each run left against the run without a fault.

#pragma once

#include <functional>
#include <map>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/end_to_end/child_process.h"

namespace wedge::testing {

// How the injector fails a call.
enum class FaultKind {
  Eio,          // EIO: the call is refused
  NoSpace,      // ENOSPC
  Denied,       // EACCES
  Interrupted,  // EINTR
  Again,        // EAGAIN
  Short,        // a read of one byte, a write of half the bytes
  Kill,         // SIGKILL before the call
  Interrupt,    // SIGINT, the call held until another thread acts
};

// The kinds that every call of a job is faulted with.
inline constexpr FaultKind kMatrixKinds[] = {
    FaultKind::Eio,         FaultKind::NoSpace, FaultKind::Denied,
    FaultKind::Interrupted, FaultKind::Again,   FaultKind::Short,
    FaultKind::Kill};

// The kind's name for the injector: "EIO", "ENOSPC", "EACCES", "EINTR",
// "EAGAIN", "short", "kill" or "interrupt".
const char* injector_name(FaultKind kind);

// The kind's name in the name of a test: injector_name(kind), with "Short"
// and "Kill" for "short" and "kill".
std::string test_name(FaultKind kind);

// Prints injector_name(kind), for GoogleTest's messages.
void PrintTo(FaultKind kind, std::ostream* out);

// The errno that `kind` fails a call with; 0 for the other kinds.
int fault_errno(FaultKind kind);

// Whether `kind` can be applied to a call named `call`: a short count only
// to read, write and writev, every other kind to every call.
bool applies(FaultKind kind, std::string_view call);

// One call of a run, as the injector traced it.
struct TracedCall {
  long number = 0;
  std::string call;    // "open", "read", "write", "stat", ...
  std::string target;  // "stdin", "stdout", "stderr", the name of a file in
                       // the job's directory, or another path
  long result = 0;     // what the call returned; -1 for a failure
  int error = 0;       // errno of a failure
  std::string bytes;   // what a write began with, escaped (\r, \n, \xHH)
};

struct Job {
  std::string program;  // the path of the built program
  std::vector<std::string> arguments{};
  std::string input{};  // standard input
  Stdin stdin_mode = Stdin::Pipe;
  // Files made in the job's directory before every run: name (a path in
  // it, whose directories are made too) and bytes.
  std::vector<std::pair<std::string, std::string>> files{};
  // Files a run may make: each is "<missing>" among a run's files when the
  // run left none.
  std::vector<std::string> outputs{};
};

// What one run of a job left.
struct JobRun {
  RunResult result;
  std::string directory;  // where it ran, as the program names it
  // Every file the run left in its directory, by its path there (such as
  // "out/a-1.svg"), and every given file or output it left none of, as
  // "<missing>".
  std::map<std::string, std::string> files;
  std::vector<TracedCall> trace;
};

// A call to fail, by its number in the run, and how.
struct Fault {
  long call = 0;
  FaultKind kind = FaultKind::Eio;
};

// Runs `job` in a fresh directory with the injector loaded, the clock at one
// fixed time, and `fault` applied when its call is not 0.
JobRun run_job(const Job& job, Fault fault = {});

// The numbers of the calls to fault with `kind`, where `sites[i]` names the
// call site of call i + 1 of the run without a fault: every call the kind
// applies to, or with `every_call` false the first call of each site.
std::vector<long> calls_to_fault(const std::vector<TracedCall>& trace,
                                 std::span<const std::string> sites,
                                 FaultKind kind, bool every_call);

// Whether the whole matrix is asked for (FAULT_MATRIX=full), rather than
// its stratified subset.
bool full_matrix();

// The bytes that the writes numbered below `call` gave `target`, as they
// follow each other in it: what a run that ends at `call` has written there.
std::string written_before(const std::vector<TracedCall>& trace,
                           const std::string& whole, std::string_view target,
                           long call);

// Whether `got` holds exactly the bytes `want`; else where they part, in a
// few lines rather than two whole files.
::testing::AssertionResult same_bytes(const std::string& got,
                                      const std::string& want);

// One column of a table of call sites: its heading, and the kind of fault
// whose cases it shows.
struct TableColumn {
  const char* heading;
  FaultKind kind;
};

// The Markdown table of a job's call sites: a row per site, and in each
// column what `cell` gives for the site's index and the column's kind, or
// "-" where the kind does not apply to the site's call (its text before the
// colon).
std::string fault_table(
    std::span<const TableColumn> columns, const std::vector<std::string>& sites,
    const std::function<std::string(std::size_t, FaultKind)>& cell);

// Holds the table between the lines "<!-- begin NAME: generated by make
// faults-doc -->" and "<!-- end NAME -->" of the document at `path` to
// `table`; with FAULT_DOC_UPDATE set in the environment, writes `table`
// there instead.
::testing::AssertionResult document_holds(const std::string& path,
                                          const std::string& name,
                                          const std::string& table);

}  // namespace wedge::testing
