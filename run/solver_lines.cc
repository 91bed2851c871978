#include "run/solver_lines.h"

#include <cstdint>

#include "report/layouts.h"

namespace wall::run {

void write_progress(const solver::TRIAL& trial, report::RecordSink& screen,
                    report::RecordSink& report) {
  const report::FieldValue values[] = {trial.THETA, trial.WABD, trial.WACGB,
                                       trial.RATIO, trial.XB};
  report::write_fields(screen, report, report::kProgressLine, values);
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

}  // namespace wall::run
