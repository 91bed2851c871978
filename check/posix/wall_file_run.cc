#include <errno.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "check/csv_output.h"
#include "check/posix/input_runs.h"
#include "check/posix/stop_signals.h"
#include "check/wall_file.h"
#include "check/wall_output.h"

namespace wedge::check {

namespace {

// Reads what is left of `fd` into `text`. Returns 0, the errno of a refused
// read, or EINTR where a stop signal ended a wait.
int read_to_end(int fd, std::string& text) {
  struct stat st;
  const bool may_wait = ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode);
  char block[1 << 16];
  for (;;) {
    if (may_wait && !wait_to_read(fd)) return EINTR;
    const ssize_t got = ::read(fd, block, sizeof block);
    if (got == 0) return 0;
    if (got > 0) {
      text.append(block, static_cast<std::size_t>(got));
    } else if (errno != EINTR) {
      return errno;
    } else if (stop_requested()) {
      return EINTR;
    }
  }
}

// Checks wall `number` of `file`.
void check_wall(const InputRun& run, std::string_view file, int number,
                const WallEntry& entry, const WallTable& table,
                const WallFile& wall_file) {
  const solver::WallAnalysis a = solver::analyse(entry.wall);
  const Flags flags = wall_flags(entry.wall, a);
  ++run.tally.problems;
  if (flags.any()) ++run.tally.flagged;
  if (run.outputs.has_csv()) {
    run.outputs.csv_row(wall_csv_row(file, number, entry.title, a, flags));
  }
  if (run.outputs.has_table()) {
    run.outputs.table_row(table.row(file, number, entry.title, a, flags));
  }
  if (run.sheet) {
    run.sheet->wall(number, entry, a, flags, wall_file.units, wall_file.sheet);
  }
}

}  // namespace

void check_wall_file(const InputRun& run, std::size_t index,
                     const std::string& name, int fd) {
  (void)index;  // the stem of its drawings, once walls are drawn
  std::string text;
  if (const int error = read_to_end(fd, text); error != 0) {
    if (error == EINTR && stop_requested()) return;
    run.outputs.print_error(name + ": " + strerror(error));
    ++run.tally.failed_inputs;
    return;
  }
  if (run.sheet) run.sheet->input_bytes(text);
  const WallFile file = read_wall_file(text);
  const UnitLabels& units = labels_of(file.units);
  if (!run.outputs.begin(name, InputKind::Wall, units)) {
    ++run.tally.failed_inputs;
    return;
  }
  if (run.outputs.draws()) {
    run.tally.failed = true;
    run.outputs.print_error(
        name +
        ": --svg: drawings of wall files are not made yet; its walls "
        "are checked without them");
  }
  const WallTable table(run.outputs.file_width(), units, run.line.titles);
  int number = 0;
  for (const WallEntry& entry : file.walls) {
    check_wall(run, name, ++number, entry, table, file);
    if (stop_requested()) return;
  }
  if (file.error) {
    run.outputs.print_error(describe_wall_file_error(name, *file.error));
    ++run.tally.failed_inputs;
  }
}

}  // namespace wedge::check
