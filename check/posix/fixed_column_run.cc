#include <string.h>

#include <cstdint>
#include <string_view>

#include "check/csv_output.h"
#include "check/input_messages.h"
#include "check/posix/input_runs.h"
#include "check/posix/stop_signals.h"
#include "check/second_opinion.h"
#include "check/table_output.h"
#include "drawing/svg_output.h"
#include "run/problem_file.h"

namespace wedge::check {

namespace {

// Checks problem `number` of `file`, whose drawings take stem `index`;
// `blank` as for second_opinion.
void check_problem(const InputRun& run, std::string_view file,
                   std::size_t index, int number, std::string_view title,
                   const solver::PROBLEM& p, std::uint32_t blank) {
  const UnitLabels& units = labels_of(run.line.units);
  const SecondOpinion o = second_opinion(p, run.line.tolerance, units, blank);
  ++run.tally.problems;
  if (o.flags.any()) ++run.tally.flagged;
  if (run.outputs.has_csv()) {
    run.outputs.csv_row(csv_row(file, number, title, p, o));
  }
  if (run.outputs.has_table()) {
    run.outputs.table_row(
        Table(run.outputs.file_width(), units, run.line.titles)
            .row(file, number, title, o));
  }
  if (run.outputs.draws()) {
    run.outputs.drawing(index, number,
                        svg_drawing({file, number, title, p, o, units}));
  }
  if (run.sheet) run.sheet->problem({file, number, title, p, o, units});
}

}  // namespace

void check_fixed_column_file(const InputRun& run, std::size_t index,
                             const std::string& name, int fd) {
  run::ProblemFile file(fd, wait_to_read);
  for (;;) {
    const run::FileProblem next = file.next();
    using Kind = run::FileProblem::Kind;
    if (next.kind == Kind::Problem) {
      check_problem(run, name, index, next.number, next.title, next.problem,
                    next.blank);
      if (stop_requested()) break;
      continue;
    }
    if (next.kind == Kind::BadRecord) {
      run.outputs.print_error(bad_record_message(name, next.line, next.fault));
      ++run.tally.not_read;
      continue;
    }
    if (next.kind == Kind::End && file.problems() == 0) {
      run.outputs.print_error(no_problem_message(name, file.saw_lone_cr()));
      ++run.tally.failed_inputs;
    } else if (next.kind == Kind::ReadError) {
      run.outputs.print_error(name + ": " + strerror(next.sys_error));
      ++run.tally.failed_inputs;
    } else if (next.kind == Kind::NotText) {
      run.outputs.print_error(not_text_message(name, next.line, next.column));
      ++run.tally.failed_inputs;
    }
    break;
  }
}

void check_values(const InputRun& run, std::size_t index) {
  if (!run.outputs.begin(kValuesName, InputKind::FixedColumn,
                         labels_of(run.line.units))) {
    ++run.tally.failed_inputs;
    return;
  }
  if (run.sheet) run.sheet->begin_input(std::string(kValuesName), -1);
  check_problem(run, kValuesName, index, 1, "", *run.line.values, 0);
}

}  // namespace wedge::check
