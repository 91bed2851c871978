#include "check/posix/run_outputs.h"

#include <errno.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "check/csv_output.h"
#include "check/input_messages.h"
#include "check/posix/drawing_names.h"
#include "check/posix/stop_signals.h"
#include "check/table_output.h"
#include "check/wall_output.h"
#include "io/posix/posix_io.h"

namespace wedge::check {

namespace {

// The input name whose stem names the drawings of --values.
constexpr const char* kValuesStem = "values";
constexpr const char* kStandardOutput = "standard output";
// The input name that stands for the standard input.
constexpr std::string_view kStandardInput = "-";
constexpr const char* kNothingWritten = "; nothing written";

std::string reason(int sys_error) { return strerror(sys_error); }

// The file that INPUT `name` names: the standard input's for "-".
LookedUp look_up_input(const std::string& name) {
  if (name != kStandardInput) return look_up(name);
  if (const std::optional<FileId> id = file_id(STDIN_FILENO)) return {id, 0};
  return {std::nullopt, errno};
}

// Whether `fd` is open on a character device.
bool is_character_device(int fd) {
  struct stat st;
  return ::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode);
}

// Why `path` could not be made a directory, where making it failed with
// `ec`. A link to nothing is told as such: the system's reason, that a file
// is in the way, would send the user looking for a file.
std::string why_no_directory(const std::string& path,
                             const std::error_code& ec) {
  std::error_code status_ec;
  const std::filesystem::file_status link =
      std::filesystem::symlink_status(path, status_ec);
  if (status_ec || !std::filesystem::is_symlink(link) ||
      std::filesystem::exists(path, status_ec) || status_ec) {
    return ec.message();
  }
  const std::filesystem::path target =
      std::filesystem::read_symlink(path, status_ec);
  if (status_ec) return ec.message();
  return "a link to " + target.string() + ", which does not exist";
}

// Whether a drawing that failed with `error` shows that no more of them can
// be written: the disk or the user's quota is full.
bool disk_full(int error) { return error == ENOSPC || error == EDQUOT; }

const char* kind_name(InputKind kind) {
  return kind == InputKind::Wall ? "a wall file" : "a fixed-column file";
}

}  // namespace

RunOutputs::RunOutputs(const CommandLine& line, RunTally& tally)
    : line_(line),
      tally_(tally),
      csv_file_(!line.csv.empty() && line.csv != "-") {
  std::vector<std::string> named = line.inputs;
  if (line.values) named.emplace_back(kValuesStem);
  stems_ = drawing_stems(named);
  file_width_ = line.values ? kValuesName.size() : 0;
  for (const std::string& input : line.inputs) {
    file_width_ = std::max(file_width_, width_in_columns(printable(input)));
  }
}

const std::string* RunOutputs::input_at(const std::optional<FileId>& id) const {
  if (!id) return nullptr;
  for (const auto& [input_id, name] : input_ids_) {
    if (input_id == *id) return &name;
  }
  return nullptr;
}

bool RunOutputs::drawings_spare_inputs() {
  std::error_code ec;
  // A listing that a signal interrupts is begun again.
  do {
    ec.clear();
    for (std::filesystem::directory_iterator entry(line_.svg, ec), end;
         !ec && entry != end; entry.increment(ec)) {
      const std::string name = entry->path().filename().string();
      if (!is_drawing_name(name, stems_)) continue;
      const LookedUp drawing = look_up(entry->path().string());
      if (const std::string* input = input_at(drawing.id)) {
        print_error("--svg " + line_.svg + ": the drawing " + name +
                    " would replace INPUT " + *input + kNothingWritten);
        return false;
      }
      // One that the system will not look up might be an input.
      if (!drawing.id && !names_no_file(drawing.error)) {
        print_error("--svg " + line_.svg + ": the drawing " + name + ": " +
                    reason(drawing.error) + kNothingWritten);
        return false;
      }
    }
  } while (ec == std::errc::interrupted);
  // A directory that is not there yet holds nothing; one that cannot be
  // listed might hold an input.
  if (ec && ec != std::errc::no_such_file_or_directory &&
      ec != std::errc::not_a_directory) {
    print_error("--svg " + line_.svg + ": " + ec.message());
    return false;
  }
  return true;
}

bool RunOutputs::csv_is_no_drawing() {
  const std::filesystem::path csv(line_.csv);
  const std::string parent =
      csv.has_parent_path() ? csv.parent_path().string() : ".";
  const LookedUp directory = look_up(line_.svg);
  const LookedUp csv_directory = look_up(parent);
  // Where the system will not look up either directory, the CSV file might
  // be a drawing; where the CSV file's is not there, its open fails.
  if (!directory.id && !names_no_file(directory.error)) {
    print_error("--svg " + line_.svg + ": " + reason(directory.error));
    return false;
  }
  if (!csv_directory.id && !names_no_file(csv_directory.error)) {
    print_error("--csv " + line_.csv + ": " + reason(csv_directory.error));
    return false;
  }
  if (directory.id && csv_directory.id == directory.id &&
      is_drawing_name(csv.filename().string(), stems_)) {
    print_error("--csv " + line_.csv + " is the name of a drawing of this run" +
                kNothingWritten);
    return false;
  }
  return true;
}

bool RunOutputs::inputs_are_no_outputs() {
  // A file that the system will not look up, for any reason but that it is
  // not there, cannot be told apart from the others: where the run writes
  // files, it might be one of them under another name.
  const bool writes_files = csv_file_ || !line_.svg.empty();
  for (const std::string& input : line_.inputs) {
    const LookedUp found = look_up_input(input);
    if (found.id) {
      input_ids_.emplace_back(*found.id, input);
    } else if (writes_files && !names_no_file(found.error)) {
      print_error(input + ": " + reason(found.error) + kNothingWritten);
      return false;
    }
  }
  if (const std::string* input = input_at(file_id(STDOUT_FILENO))) {
    print_error(std::string(kStandardOutput) + " is the same file as INPUT " +
                *input + kNothingWritten);
    return false;
  }
  return !csv_file_ || csv_is_no_input();
}

bool RunOutputs::csv_is_no_input() {
  const LookedUp csv = look_up(line_.csv);
  if (const std::string* input = input_at(csv.id)) {
    print_error("--csv " + line_.csv + " is the same file as INPUT " + *input +
                kNothingWritten);
    return false;
  }
  if (!csv.id && !names_no_file(csv.error)) {
    print_error("--csv " + line_.csv + ": " + reason(csv.error));
    return false;
  }
  // The table would go into the CSV file, or the CSV into the table. A
  // character device (the null device, a terminal) keeps no file that
  // either could spoil, so both may go there.
  if (csv.id && csv.id == file_id(STDOUT_FILENO) &&
      !is_character_device(STDOUT_FILENO)) {
    print_error("--csv " + line_.csv + " is the same file as " +
                kStandardOutput +
                " (--csv - writes the CSV there in place of the table)" +
                kNothingWritten);
    return false;
  }
  return true;
}

bool RunOutputs::make_drawing_directory(bool& made) {
  made = false;
  if (line_.svg.empty()) return true;
  if (!drawings_spare_inputs()) return false;
  std::error_code ec;
  // Only what was made here may go again: a look-up of its own could be
  // refused, and mistake a directory already there for a new one.
  made = std::filesystem::create_directories(line_.svg, ec);
  if (ec) {
    print_error("--svg " + line_.svg + ": " + why_no_directory(line_.svg, ec));
    return false;
  }
  return true;
}

bool RunOutputs::open_outputs(bool made_directory) {
  if (csv_file_) {
    int fd = -1;
    if (line_.svg.empty() || csv_is_no_drawing()) {
      fd = open_row_file(line_.csv);
      // An open that a stop signal ended is no failure: the run stops.
      if (fd < 0 && !stop_requested()) {
        print_error("--csv " + line_.csv + ": " + reason(errno));
      }
    }
    if (fd < 0) {
      // The directory made for the drawings goes again, empty.
      std::error_code ec;
      if (made_directory) std::filesystem::remove(line_.svg, ec);
      return false;
    }
    csv_.rows.emplace(fd, true, wait_to_write);
    csv_.name = line_.csv;
  } else if (line_.csv == "-") {
    csv_.rows.emplace(STDOUT_FILENO, false, wait_to_write);
    csv_.name = kStandardOutput;
  }
  if (line_.csv != "-") {
    // Unless the CSV takes it, the table takes the standard output.
    table_.rows.emplace(STDOUT_FILENO, false, wait_to_write);
    table_.name = kStandardOutput;
  }
  return true;
}

bool RunOutputs::prepare() {
  bool made_directory = false;
  return inputs_are_no_outputs() && make_drawing_directory(made_directory) &&
         open_outputs(made_directory);
}

void RunOutputs::fixed_column_heading() {
  table_kind_ = InputKind::FixedColumn;
  add(table_,
      Table(file_width_, labels_of(line_.units), line_.titles).heading());
}

bool RunOutputs::begin(std::string_view file, InputKind kind,
                       const UnitLabels& units) {
  (kind == InputKind::Wall ? tally_.wall_begun : tally_.fixed_column_begun) =
      true;
  if (csv_.rows && csv_kind_ && *csv_kind_ != kind) {
    print_error(std::string(file) + ": " + kind_name(kind) +
                " cannot share --csv " + csv_.name + " with " +
                kind_name(*csv_kind_) +
                ", whose rows it holds; not checked (give it a run of its "
                "own)");
    return false;
  }
  if (csv_.rows && !csv_kind_) {
    csv_kind_ = kind;
    add(csv_, kind == InputKind::Wall ? wall_csv_header() : csv_header());
  }
  if (!table_.rows) return true;
  // Each wall file has a heading of its own: its units label it.
  if (kind == InputKind::Wall || table_kind_ != kind) {
    if (table_kind_) add(table_, "\n");
    if (kind == InputKind::FixedColumn) {
      fixed_column_heading();
    } else {
      table_kind_ = kind;
      add(table_, WallTable(file_width_, units, line_.titles).heading());
    }
  }
  return true;
}

void RunOutputs::table_row(std::string_view row) { add(table_, row); }

void RunOutputs::csv_row(std::string_view row) { add(csv_, row); }

void RunOutputs::drawing(std::size_t index, int number, std::string_view svg) {
  const std::string path =
      (std::filesystem::path(line_.svg) / drawing_name(stems_[index], number))
          .string();
  if (const int error = write_whole_file(path, svg); error != 0) {
    tally_.failed = true;
    drawings_stopped_ = disk_full(error);
    print_error(path + ": " + reason(error) +
                (drawings_stopped_ ? "; no further drawings written" : ""));
  }
}

void RunOutputs::print_error(const std::string& text) {
  // A table that has nothing yet opens as a run of fixed-column files does.
  if (table_.rows && !table_kind_) fixed_column_heading();
  if (table_.rows) table_.rows->flush();
  const std::string line = std::string(kMessagePrefix) + text + "\n";
  // Nothing is left to tell a failure of the standard error to.
  (void)io::write_whole(STDERR_FILENO, line, wait_to_write);
}

void RunOutputs::add(Output& output, std::string_view row) {
  if (!output.rows || output.reported) return;
  if (const int error = output.rows->add(row); error != 0) {
    write_failed(output, error);
  }
}

void RunOutputs::write_failed(Output& output, int error) {
  output.reported = true;
  // A write that would have waited after a stop signal: the run stops, with
  // what went out whole.
  if (error == EINTR && stop_requested()) return;
  if (error == EPIPE) {
    // The reader has gone: the run stops as for SIGPIPE, after this
    // problem.
    closed_pipe_ = output.name;
    stop_for_closed_pipe();
    return;
  }
  tally_.failed = true;
  print_error(output.name + ": " + reason(error));
}

void RunOutputs::finish() {
  // A run that checked nothing still has the heading and header of one.
  if (table_.rows && !table_kind_) fixed_column_heading();
  if (csv_.rows && !csv_kind_) {
    csv_kind_ = InputKind::FixedColumn;
    add(csv_, csv_header());
  }
  if (!stop_requested() && table_.rows) {
    add(table_,
        summary_line({tally_.problems, tally_.walls, tally_.fixed_column_begun,
                      tally_.wall_begun},
                     tally_.flagged, tally_.not_read, tally_.failed_inputs));
  }
  for (Output* output : {&table_, &csv_}) {
    if (!output->rows) continue;
    const int error = output->rows->close();
    if (error != 0 && !output->reported) write_failed(*output, error);
  }
}

}  // namespace wedge::check
