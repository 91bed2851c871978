#include "check/posix/check_run.h"

#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "check/csv_output.h"
#include "check/input_messages.h"
#include "check/posix/build_facts.h"
#include "check/posix/command_line.h"
#include "check/posix/drawing_names.h"
#include "check/posix/output_files.h"
#include "check/posix/sheet_pdf.h"
#include "check/posix/stop_signals.h"
#include "check/second_opinion.h"
#include "check/table_output.h"
#include "drawing/svg_output.h"
#include "io/posix/posix_io.h"
#include "run/clock.h"
#include "run/problem_file.h"
#include "sheet/problem_sheet.h"

namespace wedge::check {

namespace {

// The name that stands for --values in the file column and the CSV.
constexpr std::string_view kValuesName = "--values";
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

// The SHA-256 of the whole file open on `fd`, read from its start; "" for
// a pipe or a device, whose bytes cannot be read again.
std::string sha256_of(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return "";
  std::string bytes;
  char buffer[65536];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return "";
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
    at += n;
  }
  return sha256_hex(bytes);
}

// The moment `t` as the sheet shows it: "2027-01-02 09:05:07 (local time)".
std::string when_text(const std::tm& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d (local time)",
                t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min,
                t.tm_sec);
  return text;
}

// One of the run's row outputs, with the name its messages give it.
struct Output {
  std::optional<RowOutput> rows;
  std::string name;
  bool reported = false;  // its failure has been told
};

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

// One run: its outputs, and what came of it so far.
class CheckRun {
 public:
  explicit CheckRun(const CommandLine& line);

  // Refuses an output that is an input, makes the drawing directory and
  // opens the CSV file, all before anything is written, then writes the
  // headings. False after printing why it cannot go on.
  bool prepare();

  // Checks every problem of input `index`, stopping early when asked to.
  void check_file(std::size_t index);
  // Checks the problem of --values.
  void check_values();

  // Ends the run: the summary and the exit status, or, when a signal or a
  // closed pipe stopped it, a message and the end by that signal.
  int finish();

 private:
  // Checks problem `number` of `file`, whose drawings take stem `index`;
  // `blank` as for second_opinion.
  void problem(std::string_view file, std::size_t index, int number,
               std::string_view title, const solver::PROBLEM& p,
               std::uint32_t blank);
  // Adds `row` to `output`, and tells of a failure once.
  void add(Output& output, std::string_view row);
  // What a failed write to `output` means for the run: a closed pipe stops
  // it, any other failure is told.
  void write_failed(Output& output, int error);
  // Prints `text` on standard error as one line, after the table so far.
  void print_error(const std::string& text);
  // The input that is the same file as `id`, if any.
  const std::string* input_at(const std::optional<FileId>& id) const;
  // Refuses a drawing directory holding an input under a drawing's name.
  bool drawings_spare_inputs();
  // Refuses a CSV file named as a drawing of this run.
  bool csv_is_no_drawing();
  // Writes the calculation sheet of every problem checked.
  void write_sheet();

  const CommandLine& line_;
  const UnitLabels& units_;
  const bool csv_file_;  // --csv names a file, not "-"
  std::vector<std::string> stems_;
  std::vector<std::pair<FileId, std::string>> input_ids_;
  std::optional<Table> table_layout_;
  Output table_;
  Output csv_;
  std::string closed_pipe_;  // the output whose reader went away
  int problems_ = 0;
  int flagged_ = 0;
  int not_read_ = 0;
  int failed_inputs_ = 0;
  bool failed_ = false;
  bool drawings_stopped_ = false;  // the disk is full: no more are tried
  sheet::RunFacts sheet_run_;
  std::vector<sheet::InputFacts> sheet_inputs_;
  std::vector<sheet::SheetPart> sheet_parts_;
};

CheckRun::CheckRun(const CommandLine& line)
    : line_(line),
      units_(labels_of(line.units)),
      csv_file_(!line.csv.empty() && line.csv != "-") {
  std::vector<std::string> named = line.inputs;
  if (line.values) named.emplace_back(kValuesStem);
  stems_ = drawing_stems(named);
  if (!line.sheet.empty()) {
    const std::tm now = run::read_local_clock();
    sheet_run_ = {
        version_text(),
        kSourceCommit,
        when_text(now),
        now,
        line.tolerance,
        line.units,
        {kPublishedCases, kPublishedWithin, kClosedForms, kClosedWithin},
        "docs/verification.md in the program's source, and the "
        "page's help"};
  }
}

const std::string* CheckRun::input_at(const std::optional<FileId>& id) const {
  if (!id) return nullptr;
  for (const auto& [input_id, name] : input_ids_) {
    if (input_id == *id) return &name;
  }
  return nullptr;
}

bool CheckRun::drawings_spare_inputs() {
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

bool CheckRun::csv_is_no_drawing() {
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

bool CheckRun::prepare() {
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
  if (csv_file_) {
    const LookedUp csv = look_up(line_.csv);
    if (const std::string* input = input_at(csv.id)) {
      print_error("--csv " + line_.csv + " is the same file as INPUT " +
                  *input + kNothingWritten);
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
  }
  if (!line_.sheet.empty()) {
    const LookedUp found = look_up(line_.sheet);
    if (const std::string* input = input_at(found.id)) {
      print_error("--sheet " + line_.sheet + " is the same file as INPUT " +
                  *input + kNothingWritten);
      return false;
    }
  }
  if (const std::string* input = input_at(file_id(STDOUT_FILENO))) {
    print_error(std::string(kStandardOutput) + " is the same file as INPUT " +
                *input + kNothingWritten);
    return false;
  }
  bool made_directory = false;
  if (!line_.svg.empty()) {
    if (!drawings_spare_inputs()) return false;
    std::error_code ec;
    // Only what was made here may go again: a look-up of its own could be
    // refused, and mistake a directory already there for a new one.
    made_directory = std::filesystem::create_directories(line_.svg, ec);
    if (ec) {
      print_error("--svg " + line_.svg + ": " +
                  why_no_directory(line_.svg, ec));
      return false;
    }
  }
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
    std::size_t file_width = line_.values ? kValuesName.size() : 0;
    for (const std::string& input : line_.inputs) {
      file_width = std::max(file_width, width_in_columns(printable(input)));
    }
    table_layout_.emplace(file_width, units_, line_.titles);
  }
  if (csv_.rows) add(csv_, csv_header());
  if (table_.rows) add(table_, table_layout_->heading());
  return true;
}

void CheckRun::print_error(const std::string& text) {
  if (table_.rows) table_.rows->flush();
  const std::string line = "wedge-check: " + text + "\n";
  // Nothing is left to tell a failure of the standard error to.
  (void)io::write_whole(STDERR_FILENO, line, wait_to_write);
}

void CheckRun::add(Output& output, std::string_view row) {
  if (!output.rows || output.reported) return;
  if (const int error = output.rows->add(row); error != 0) {
    write_failed(output, error);
  }
}

void CheckRun::write_failed(Output& output, int error) {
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
  failed_ = true;
  print_error(output.name + ": " + reason(error));
}

void CheckRun::problem(std::string_view file, std::size_t index, int number,
                       std::string_view title, const solver::PROBLEM& p,
                       std::uint32_t blank) {
  const SecondOpinion o = second_opinion(p, line_.tolerance, units_, blank);
  ++problems_;
  if (o.flags.any()) ++flagged_;
  add(csv_, csv_row(file, number, title, p, o));
  if (table_layout_) add(table_, table_layout_->row(file, number, title, o));
  if (!line_.sheet.empty()) {
    sheet_parts_.push_back(sheet::problem_part(
        {file, number, title, p, o, units_}, sheet_inputs_.back(), sheet_run_));
  }
  if (!line_.svg.empty() && !drawings_stopped_) {
    const std::string path =
        (std::filesystem::path(line_.svg) / drawing_name(stems_[index], number))
            .string();
    const std::string drawing =
        svg_drawing({file, number, title, p, o, units_});
    if (const int error = write_whole_file(path, drawing); error != 0) {
      failed_ = true;
      drawings_stopped_ = disk_full(error);
      print_error(path + ": " + reason(error) +
                  (drawings_stopped_ ? "; no further drawings written" : ""));
    }
  }
}

void CheckRun::check_file(std::size_t index) {
  const std::string& name = line_.inputs[index];
  const bool standard_input = name == kStandardInput;
  // Opening a FIFO waits for its writer; a signal that stops the run ends
  // the wait.
  const int fd = standard_input
                     ? STDIN_FILENO
                     : open_unless_stopped(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 && errno == EINTR) return;
  if (fd < 0) {
    print_error(name + ": " + reason(errno));
    ++failed_inputs_;
    return;
  }
  if (!line_.sheet.empty()) {
    // Read before the problems are, by position: the reading of the
    // problems starts where it would have.
    std::string hash = sha256_of(fd);
    if (hash.empty()) hash = "not known: read from a pipe or a device";
    sheet_inputs_.push_back({name, hash});
  }
  run::ProblemFile file(fd, wait_to_read);
  for (;;) {
    const run::FileProblem next = file.next();
    using Kind = run::FileProblem::Kind;
    if (next.kind == Kind::Problem) {
      problem(name, index, next.number, next.title, next.problem, next.blank);
      if (stop_requested()) break;
      continue;
    }
    if (next.kind == Kind::BadRecord) {
      print_error(bad_record_message(name, next.line, next.fault));
      ++not_read_;
      continue;
    }
    if (next.kind == Kind::End && file.problems() == 0) {
      print_error(no_problem_message(name, file.saw_lone_cr()));
      ++failed_inputs_;
    } else if (next.kind == Kind::ReadError) {
      print_error(name + ": " + reason(next.sys_error));
      ++failed_inputs_;
    } else if (next.kind == Kind::NotText) {
      print_error(not_text_message(name, next.line, next.column));
      ++failed_inputs_;
    }
    break;
  }
  if (!standard_input) ::close(fd);
}

void CheckRun::check_values() {
  if (!line_.sheet.empty()) {
    sheet_inputs_.push_back({std::string(kValuesName), ""});
  }
  problem(kValuesName, stems_.size() - 1, 1, "", *line_.values, 0);
}

void CheckRun::write_sheet() {
  if (line_.sheet.empty() || sheet_parts_.empty()) return;
  sheet::HeaderFields fields = line_.sheet_fields;
  fields.date = sheet_run_.when.substr(0, 10);
  const std::vector<std::string> pages = sheet::sheet_pages(
      sheet::with_cover(sheet_run_, sheet_inputs_, std::move(sheet_parts_),
                        line_.paper),
      fields, line_.paper);
  if (const std::string why = write_sheet_pdf(line_.sheet, pages, line_.paper);
      !why.empty()) {
    failed_ = true;
    print_error("--sheet " + line_.sheet + ": " + why);
  }
}

int CheckRun::finish() {
  if (!stop_requested()) write_sheet();
  if (!stop_requested() && table_.rows) {
    add(table_, summary_line(problems_, flagged_, not_read_, failed_inputs_));
  }
  for (Output* output : {&table_, &csv_}) {
    if (!output->rows) continue;
    const int error = output->rows->close();
    if (error != 0 && !output->reported) write_failed(*output, error);
  }
  if (const int signal_number = stop_signal(); signal_number != 0) {
    const std::string cause =
        signal_number == SIGPIPE
            ? (closed_pipe_.empty() ? std::string(kStandardOutput)
                                    : closed_pipe_) +
                  ": " + reason(EPIPE)
            : std::string(strsignal(signal_number));
    print_error(cause + ": stopped after " + std::to_string(problems_) +
                (problems_ == 1 ? " problem" : " problems") + " checked");
    end_by_signal(signal_number);
  }
  if (failed_ || not_read_ > 0 || failed_inputs_ > 0) return 2;
  return flagged_ > 0 ? 1 : 0;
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
  CheckRun run(line);
  // A stop signal that ends a wait of the preparation stops the run there.
  if (!run.prepare()) return stop_requested() ? run.finish() : 2;
  for (std::size_t i = 0; i < line.inputs.size() && !stop_requested(); ++i) {
    run.check_file(i);
  }
  if (line.values && !stop_requested()) run.check_values();
  return run.finish();
}

}  // namespace wedge::check
