#include "run/solver_lines.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "run/run_control.h"

namespace wedge::run {
namespace {

struct NoProgress final : solver::TrialSink {
  void unconverged(const solver::TRIAL&) override {}
};

// The screen or the report: logs each record under the output's name, into a
// log that both outputs share, so the order of the two outputs shows.
class LoggingSink final : public report::RecordSink {
 public:
  LoggingSink(const char* name, report::CarriageControl carriage,
              std::vector<std::string>& log)
      : name_(name), log_(log) {
    control_.carriage = carriage;
  }
  const report::OutputControl& output_control() const override {
    return control_;
  }
  void write_record(std::string_view bytes,
                    const report::OutputControl& after) override {
    control_ = after;
    log_.push_back(name_ + std::string(bytes));
  }

 private:
  std::string name_;
  std::vector<std::string>& log_;
  report::OutputControl control_;
};

struct Outputs {
  std::vector<std::string> log;
  LoggingSink screen{"screen:", report::CarriageControl::List, log};
  LoggingSink report{"report:", report::CarriageControl::LinePrinter, log};
};

TEST(WriteResults, ScreenFirstThenReport) {
  const solver::PROBLEM& p = kDefaultProblem;
  Outputs out;
  write_progress(solver::evaluate_trial(p, 10.0), out.screen, out.report);
  NoProgress progress;
  const std::optional<solver::TRIAL> found = solver::search_wedge(p, progress);
  ASSERT_TRUE(found.has_value());
  const solver::RESULTANT r = solver::compute_resultant(p, *found);
  write_results(*found, r.PAH, r.MOT, out.screen, out.report);

  const std::vector<std::string> expected = {
      "screen: THETA=  10.0000 WABD=   8.9933 WACGB=  52.4732 RATIO=   0.1714 "
      "XB=  23.3589\r\n",
      "report:THETA=  10.0000 WABD=   8.9933 WACGB=  52.4732 RATIO=   0.1714 "
      "XB=  23.3589\r",
      "screen: THETA.....  37.5200\r\n",
      "screen: WABD......  14.7849\r\n",
      "screen: WACGB.....  14.7927\r\n",
      "screen: PAH.......   8.2034\r\n",
      "screen: MOT.......  44.7769\r\n",
      "screen: XB........   8.3093        RATIO=0.999\r\n",
      // The report's line stays open from the progress line.
      "report:\nTHETA.....  37.5200\r",
      "report:\nWABD......  14.7849\r",
      "report:\nWACGB.....  14.7927\r",
      "report:\nPAH.......   8.2034\r",
      "report:\nMOT.......  44.7769\r",
      "report:\nXB........   8.3093        RATIO=0.999\r",
  };
  EXPECT_EQ(out.log, expected);
}

TEST(WriteNoConvergence, TellsTheTrialBound) {
  Outputs out;
  write_no_convergence(out.screen, out.report);
  const std::vector<std::string> expected = {
      "screen: NO CONVERGENCE AFTER 300 TRIALS\r\n",
      "report:NO CONVERGENCE AFTER 300 TRIALS\r",
  };
  EXPECT_EQ(out.log, expected);
}

}  // namespace
}  // namespace wedge::run
