#include "run/solver_lines.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "report/layouts.h"

namespace wedge::run {

void write_progress(const solver::TRIAL& trial, report::RecordSink& screen,
                    report::RecordSink& report) {
  const report::FieldValue values[] = {trial.THETA, trial.WABD, trial.WACGB,
                                       trial.RATIO, trial.XB};
  // A line of every trial, its layout worked out once.
  static const report::OneRecordLayout kLine(report::kProgressLine);
  kLine.write(screen, report, values);
}

void write_results(const solver::TRIAL& trial, double PAH, double MOT,
                   report::RecordSink& screen, report::RecordSink& report) {
  const report::FieldValue values[] = {
      trial.THETA, trial.WABD, trial.WACGB, PAH, MOT, trial.XB, trial.RATIO};
  report::write_fields(screen, report, report::kFinalResults, values);
}

void write_no_convergence(report::RecordSink& screen,
                          report::RecordSink& report) {
  const report::FieldValue values[] = {std::int32_t{solver::kMaxTrials}};
  report::write_fields(screen, report, report::kNoConvergence, values);
}

void write_page_header(report::RecordSink& report, const DateStamp& date,
                       const TimeStamp& time) {
  // The problem-number field is printed as four blanks.
  constexpr std::string_view kProblemNumberField = "    ";
  const auto header = report::page_header_values({date.data(), date.size()},
                                                 kProblemNumberField,
                                                 {time.data(), time.size()});
  report::write_fields(report, report::kPageHeader, header);
}

namespace {

// The progress lines of one search, each edited once for both outputs.
struct ProgressLines final : solver::TrialSink {
  ProgressLines(report::RecordSink& screen, report::RecordSink& report_file)
      : screen_(screen), report_(report_file) {}
  void unconverged(const solver::TRIAL& trial) override {
    write_progress(trial, screen_, report_);
  }
  report::RecordSink& screen_;
  report::RecordSink& report_;
};

}  // namespace

void write_solution(const solver::PROBLEM& p, std::int32_t counter,
                    report::RecordSink& screen, report::RecordSink& report) {
  const report::FieldValue echo[] = {counter, p.YC,  p.XG,   p.YG,
                                     p.GAMMA, p.PHI, p.BETA, p.WSC};
  report::write_fields(report, report::kInputEcho, echo);

  ProgressLines progress(screen, report);
  const std::optional<solver::TRIAL> trial = solver::search_wedge(p, progress);
  if (trial) {
    const solver::RESULTANT r = solver::compute_resultant(p, *trial);
    write_results(*trial, r.PAH, r.MOT, screen, report);
  } else {
    write_no_convergence(screen, report);
  }
  report::write_fields(screen, report::kInputEcho, echo);
}

}  // namespace wedge::run
