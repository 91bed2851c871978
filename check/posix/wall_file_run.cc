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
#include "drawing/wall_drawing.h"

namespace wedge::check {

namespace {

// A wall file is read whole before it is parsed; one larger than this is
// no wall file (a device or a FIFO that never ends, say).
constexpr std::size_t kMaxWallFileBytes = std::size_t{64} << 20;

// Reads what is left of `fd` into `text`. Returns 0, the errno of a refused
// read, EINTR where a stop signal ended a wait, or EFBIG after
// kMaxWallFileBytes.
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
      if (text.size() > kMaxWallFileBytes) return EFBIG;
    } else if (errno != EINTR) {
      return errno;
    } else if (stop_requested()) {
      return EINTR;
    }
  }
}

// Checks wall `number` of `file`, input `index`, labelled by `units`, of
// the wall file `wall_file`.
void check_wall(const InputRun& run, std::size_t index, std::string_view file,
                int number, const WallEntry& entry, const WallTable& table,
                const UnitLabels& units, const WallFile& wall_file) {
  const solver::WallAnalysis a = solver::analyse(entry.wall);
  const Flags flags = wall_flags(entry.wall, a);
  ++run.tally.walls;
  if (flags.any()) ++run.tally.flagged;
  if (run.outputs.has_csv()) {
    run.outputs.csv_row(wall_csv_row(file, number, entry.title, a, flags));
  }
  if (run.outputs.has_table()) {
    run.outputs.table_row(table.row(file, number, entry.title, a, flags));
  }
  if (run.outputs.draws()) {
    const std::string names = flag_names(flags);
    run.outputs.drawing(index, number,
                        svg_wall_drawing({file, number, entry.title, entry.wall,
                                          a, units, names}));
  }
  if (run.sheet) {
    run.sheet->wall(number, entry, a, flags, wall_file.units, wall_file.sheet);
  }
}

}  // namespace

void check_wall_file(const InputRun& run, std::size_t index,
                     const std::string& name, int fd) {
  std::string text;
  if (const int error = read_to_end(fd, text); error != 0) {
    if (error == EINTR && stop_requested()) return;
    run.outputs.print_error(
        name + ": " +
        (error == EFBIG ? "over 64 MiB, too large for a wall file; not checked"
                        : std::string(strerror(error))));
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
  const WallTable table(run.outputs.file_width(), units, run.line.titles);
  int number = 0;
  for (const WallEntry& entry : file.walls) {
    check_wall(run, index, name, ++number, entry, table, units, file);
    if (stop_requested()) return;
  }
  if (file.error) {
    run.outputs.print_error(describe_wall_file_error(name, *file.error));
    ++run.tally.failed_inputs;
  }
}

}  // namespace wedge::check
