#include "check/posix/check_run.h"

#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

#include "check/posix/input_runs.h"
#include "check/posix/run_outputs.h"
#include "check/posix/stop_signals.h"
#include "check/table_output.h"
#include "check/wall_file.h"
#include "io/posix/posix_io.h"

namespace wedge::check {

namespace {

// The input name that stands for the standard input.
constexpr std::string_view kStandardInput = "-";
constexpr const char* kStandardOutput = "standard output";
// As much of a file's head as tells a wall file from a fixed-column one.
constexpr std::size_t kHeadBytes = 4096;

std::string reason(int sys_error) { return strerror(sys_error); }

// The kind of input `name` open on `fd`. Its name tells, or else its first
// bytes where they can be read ahead without taking them from the reader
// (a regular file); a pipe or a terminal is a wall file only by its name.
InputKind kind_of(const std::string& name, int fd) {
  std::string head;
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    head.resize(kHeadBytes);
    const ssize_t got = at < 0 ? -1 : ::pread(fd, head.data(), kHeadBytes, at);
    head.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  }
  return is_wall_file(name, head) ? InputKind::Wall : InputKind::FixedColumn;
}

// Checks input `index` of the run, by its kind.
void check_input(const InputRun& run, std::size_t index) {
  const std::string& name = run.line.inputs[index];
  const bool standard_input = name == kStandardInput;
  // Opening a FIFO waits for its writer; a signal that stops the run ends
  // the wait.
  const int fd = standard_input
                     ? STDIN_FILENO
                     : open_unless_stopped(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 && errno == EINTR) return;
  if (fd < 0) {
    run.outputs.print_error(name + ": " + reason(errno));
    ++run.tally.failed_inputs;
    return;
  }
  if (run.sheet) run.sheet->begin_input(name, fd);
  if (kind_of(name, fd) == InputKind::Wall) {
    check_wall_file(run, index, name, fd);
  } else if (run.outputs.begin(name, InputKind::FixedColumn,
                               labels_of(run.line.units))) {
    check_fixed_column_file(run, index, name, fd);
  } else {
    ++run.tally.failed_inputs;
  }
  if (!standard_input) ::close(fd);
}

// Ends the run: the summary and the exit status, or, when a signal or a
// closed pipe stopped it, a message and the end by that signal.
int finish(RunOutputs& outputs, RunTally& tally, RunSheet* sheet) {
  if (sheet) {
    // A stopped run writes no sheet, and says so.
    if (const std::string why = sheet->write(); !why.empty()) {
      tally.failed = true;
      outputs.print_error(why);
    }
  }
  outputs.finish();
  if (const int signal_number = stop_signal(); signal_number != 0) {
    const std::string& pipe = outputs.closed_pipe();
    const std::string cause =
        signal_number == SIGPIPE
            ? (pipe.empty() ? std::string(kStandardOutput) : pipe) + ": " +
                  reason(EPIPE)
            : std::string(strsignal(signal_number));
    outputs.print_error(
        cause + ": stopped after " +
        checked_count({tally.problems, tally.walls, tally.fixed_column_begun,
                       tally.wall_begun}) +
        " checked");
    end_by_signal(signal_number);
  }
  if (tally.failed || tally.not_read > 0 || tally.failed_inputs > 0) return 2;
  return tally.flagged > 0 ? 1 : 0;
}

}  // namespace

int run_check(int argc, const char* const* argv) {
  const ParsedCommandLine parsed = parse_command_line(argc, argv);
  if (!parsed.command_line) {
    const int fd = parsed.to_standard_error ? STDERR_FILENO : STDOUT_FILENO;
    if (io::write_all(fd, parsed.text) != 0 && !parsed.to_standard_error) {
      return 2;
    }
    return parsed.exit_status;
  }
  const CommandLine& line = *parsed.command_line;
  catch_stop_signals();
  RunTally tally;
  RunOutputs outputs(line, tally);
  // A stop signal that ends a wait of the preparation stops the run there.
  std::optional<RunSheet> sheet;
  if (!line.sheet.empty()) {
    sheet.emplace(line);
    std::string why;
    if (!sheet->spares_inputs(why)) {
      outputs.print_error(why);
      return 2;
    }
  }
  RunSheet* const sheet_of_run = sheet ? &*sheet : nullptr;
  if (!outputs.prepare()) {
    return stop_requested() ? finish(outputs, tally, nullptr) : 2;
  }
  const InputRun run{line, outputs, tally, sheet_of_run};
  for (std::size_t i = 0; i < line.inputs.size() && !stop_requested(); ++i) {
    check_input(run, i);
  }
  if (line.values && !stop_requested()) check_values(run, line.inputs.size());
  return finish(outputs, tally, sheet_of_run);
}

}  // namespace wedge::check
