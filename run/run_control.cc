#include "run/run_control.h"

#include <array>
#include <cstdint>

#include "io/record_reader.h"
#include "io/run_time_errors.h"
#include "io/unit_and_error_numbers.h"
#include "io/units.h"
#include "report/layouts.h"
#include "report/record_writer.h"
#include "run/clock.h"
#include "run/problem_input.h"
#include "run/solver_lines.h"
#include "run/stamps.h"

namespace wedge::run {

namespace {

using io::kInputFileUnit;
using io::kKeyboardUnit;
using io::kReportUnit;  // the console, until the report is open
using io::kScreenUnit;
using report::FieldValue;
using solver::PROBLEM;

void write_screen(report::FieldLayout layout,
                  std::span<const FieldValue> values = {}) {
  report::write_fields(io::output_unit(kScreenUnit), layout, values);
}

// Names the report, asks before it replaces an existing file, opens it and
// writes its page header, once per run. Returns only with the report open.
void open_report(bool keyboard_mode, const TimeStamp& time,
                 const DateStamp& date) {
  write_screen(report::kOutputFilePrompt);
  const NameRecord name =
      read_name(keyboard_mode ? kKeyboardUnit : kInputFileUnit);
  io::FileStatus status = io::FileStatus::New;
  if (io::file_exists(as_text(name))) {
    report::write_list_directed(io::output_unit(kReportUnit),
                                report::kOverwriteQuestion);
    const char answer = read_answer();
    if (answer != 'Y' && answer != 'y') {
      report::write_list_directed(io::output_unit(kScreenUnit),
                                  report::kExitingProgram);
      io::stop_run();
    }
    status = io::FileStatus::Old;
  }
  io::open_unit(kReportUnit, as_text(name), status,
                report::CarriageControl::LinePrinter);

  write_page_header(io::output_unit(kReportUnit), date, time);
}

// Solves one problem on the screen and the report, bound in that order.
void solve(const PROBLEM& p, std::int32_t counter) {
  report::RecordSink& screen = io::output_unit(kScreenUnit);
  report::RecordSink& report_file = io::output_unit(kReportUnit);
  write_solution(p, counter, screen, report_file);
}

// The counter is a 32-bit integer that wraps rather than overflows.
std::int32_t next_problem_number(std::int32_t counter) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(counter) + 1u);
}

}  // namespace

void run_program() {
  std::int32_t counter = 0;
  // The clock is read once for each stamp, the date after the time.
  const TimeStamp time = format_time_stamp(read_local_clock());
  const DateStamp date = format_date_stamp(read_local_clock());

  write_screen(report::kInputFilePrompt);
  const NameRecord input_name = read_name(kKeyboardUnit);
  const bool keyboard_mode = input_name[0] == ' ';

  PROBLEM p;
  if (keyboard_mode) {
    write_screen(report::kValuePrompt);
    read_problem(kKeyboardUnit, kKeyboardValues, io::EndOfFileBranch::Without,
                 p);
    if (p.YC == 0.0) p = kDefaultProblem;
    open_report(true, time, date);
    counter = next_problem_number(counter);
    solve(p, counter);
  } else {
    bool first_problem_done = false;
    for (;;) {
      // The input file is only ever read.
      io::open_unit(kInputFileUnit, as_text(input_name), io::FileStatus::Old,
                    report::CarriageControl::List, io::FileUse::Input);
      io::skip_record(kInputFileUnit);
      if (read_problem(kInputFileUnit, kFileValues, io::EndOfFileBranch::With,
                       p) == io::ReadResult::EndOfFile) {
        break;
      }
      if (!first_problem_done) open_report(false, time, date);
      counter = next_problem_number(counter);
      solve(p, counter);
      first_problem_done = true;
    }
  }

  write_screen(report::kClosingLine);
  io::stop_run();
}

}  // namespace wedge::run
