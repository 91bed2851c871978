#include "web/file_run.h"

#include "check/csv_output.h"
#include "check/flag_guide.h"
#include "check/input_messages.h"
#include "io/error_messages.h"
#include "io/name_record.h"
#include "run/input_layouts.h"
#include "run/solver_lines.h"
#include "web/json_text.h"

namespace wedge::web {

FileRun::FileRun(std::string input_name, check::UnitSystem units,
                 const Clock& clock)
    : name_(std::move(input_name)),
      labels_(check::labels_of(units)),
      date_(run::format_date_stamp(broken_down(clock))),
      time_(run::format_time_stamp(broken_down(clock))),
      csv_(check::csv_header()) {}

std::string FileRun::take_csv() {
  std::string taken;
  taken.swap(csv_);
  return taken;
}

void FileRun::add_error(std::uint64_t line, std::uint64_t column,
                        std::string_view reason, const std::string& message) {
  if (!errors_.empty()) errors_ += ',';
  errors_ += "{\"line\":" + std::to_string(line) +
             ",\"column\":" + std::to_string(column) +
             ",\"reason\":" + json_string(reason) + ",\"message\":" +
             json_string(std::string(check::kMessagePrefix) + message) + "}";
}

void FileRun::check_problem(const run::FileProblem& got) {
  if (got.kind == run::FileProblem::Kind::NotText) {
    check_done_ = true;
    add_error(got.line, got.column, run::kNulByteReason,
              check::not_text_message(name_, got.line, got.column));
    return;
  }
  if (got.kind == run::FileProblem::Kind::BadRecord) {
    add_error(got.line, got.fault.column, io::describe_fault(got.fault),
              check::bad_record_message(name_, got.line, got.fault));
    return;
  }
  const check::SecondOpinion o = check::second_opinion(
      got.problem, check::kDefaultTolerance, labels_, got.blank);
  csv_ += check::csv_row(name_, got.number, got.title, got.problem, o);
  if (!rows_.empty()) rows_ += ',';
  rows_ += "{\"number\":" + std::to_string(got.number) +
           ",\"title\":" + json_string(got.title) +
           ",\"figures\":" + figures_json(o) +
           ",\"flags\":" + flag_names_json(o) +
           ",\"no_check\":" + json_string(check::no_check_reason(o)) + "}";
}

void FileRun::check_pieces(std::string_view bytes) {
  while (!check_done_) {
    const std::optional<run::FileProblem> got = check_reading_.next(bytes);
    if (!got) break;
    check_problem(*got);
  }
}

std::string FileRun::stop_in_words(io::ErrorNumber error) const {
  const std::string count =
      std::to_string(counter_) + (counter_ == 1 ? " problem" : " problems");
  const std::string report =
      report_open_ ? "its report holds the " + count + " solved before it"
                   : "it writes no report";
  if (error == io::ErrorNumber::ConversionError) {
    return "wedge stops at the value record of problem " +
           std::to_string(counter_ + 1) +
           ", whose values do not read as numbers, and " + report +
           ". The table and the CSV, as wedge-check gives them, go on past "
           "that record.";
  }
  return "The file ends where wedge reads one more record (a title record, "
         "or the report's name after the first problem), so wedge stops "
         "with an end-of-file error; " +
         report + ".";
}

void FileRun::solve(const solver::PROBLEM& p) {
  ++counter_;
  run::write_solution(p, counter_, screen_, report_);
  // The screen is wedge's, but the page shows only the report of a file.
  screen_.take();
}

void FileRun::stop_wedge(io::ErrorNumber error) {
  report_stopped_ = io::message_line(error, io::kInputFileUnit, name_);
  report_stopped_why_ = stop_in_words(error);
  if (report_open_) report_.close();
  wedge_done_ = true;
}

// The report opens once the first problem has read, with the name that
// follows its value record, and the first problem is solved into it.
void FileRun::open_report() {
  // As wedge reads the name: a shorter record is blanks to its last column.
  std::string record = *wedge_problems_.name_record();
  record.resize(run::kNameLength, ' ');
  report_name_ = io::name_in_record(record);
  report_open_ = true;
  run::write_page_header(report_, date_, time_);
  solve(*first_);
  first_.reset();
}

void FileRun::wedge_record(std::uint64_t length) {
  ++wedge_line_;
  std::optional<run::FileProblem> got =
      wedge_problems_.add(wedge_kept_, length, wedge_line_);
  if (!got) {
    if (first_ && wedge_problems_.name_record()) open_report();
    return;
  }
  if (got->kind != run::FileProblem::Kind::Problem) {
    stop_wedge(io::ErrorNumber::ConversionError);
  } else if (!report_open_) {
    first_ = got->problem;
  } else {
    solve(got->problem);
  }
}

void FileRun::wedge_pieces(std::string_view bytes) {
  while (!bytes.empty() && !wedge_done_) {
    const io::RecordPiece piece =
        wedge_records_.split(bytes, wedge_problems_.keep(), wedge_kept_);
    bytes.remove_prefix(piece.used);
    if (piece.status == io::RecordPiece::Status::Record) {
      wedge_record(piece.length);
    }
  }
}

void FileRun::wedge_end() {
  if (wedge_done_) return;
  if (wedge_problems_.value_record_due()) {
    // No value record where one was due: the run ends normally.
    if (report_open_) report_.close();
    wedge_done_ = true;
  } else {
    // The skip of a record, or the read of the name, meets the end.
    stop_wedge(io::ErrorNumber::EndOfFile);
  }
}

std::string FileRun::feed(std::string_view bytes) {
  check_pieces(bytes);
  wedge_pieces(bytes);
  return answer(false);
}

std::string FileRun::finish() {
  if (!check_done_) {
    check_done_ = true;
    if (const std::optional<run::FileProblem> last = check_reading_.end()) {
      check_problem(*last);
    }
    if (check_reading_.problems() == 0) {
      add_error(0, 0, "no problem found",
                check::no_problem_message(name_, check_reading_.saw_lone_cr()));
    }
  }
  if (!wedge_done_) {
    const io::RecordPiece last = wedge_records_.end(wedge_kept_);
    if (last.status == io::RecordPiece::Status::Record) {
      wedge_record(last.length);
    }
    wedge_end();
  }
  return answer(true);
}

std::string FileRun::stop() {
  check_done_ = true;
  if (!wedge_done_) {
    if (report_open_) report_.close();
    wedge_done_ = true;
  }
  return answer(true);
}

std::string FileRun::answer(bool done) {
  std::string json =
      "{\"problems\":" + std::to_string(check_reading_.problems());
  json += ",\"rows\":[" + rows_ + "]";
  json += ",\"errors\":[" + errors_ + "]";
  json += ",\"report_name\":" + json_string(report_name_);
  json += ",\"report_stopped\":" + json_string(report_stopped_);
  json += ",\"report_stopped_why\":" + json_string(report_stopped_why_);
  json += done ? ",\"done\":true}" : ",\"done\":false}";
  rows_.clear();
  errors_.clear();
  return json;
}

}  // namespace wedge::web
