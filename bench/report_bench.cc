// The cost of the record writer over the bare number conversion: compare
// BM_ProgressLine, one whole progress line through write_fields, with
// BM_ToCharsFiveValues, the five fixed-point conversions of the same values.
// BM_EditFixedFiveValues edits the five fields alone, without the walk and
// the carriage control. Each checks its text once, after its loop.
//
// The values sit in an array that DoNotOptimize takes whole: with GCC,
// DoNotOptimize on a single double may hand the code a wrong value.

#include <benchmark/benchmark.h>

#include <charconv>
#include <span>
#include <string>
#include <string_view>

#include "report/layouts.h"
#include "report/record_writer.h"

namespace {

using wedge::report::FieldValue;

// THETA, WABD, WACGB, RATIO and XB of the default problem's first trial.
constexpr double kTrial[5] = {10.0, 8.993327021482303, 52.473215032577755,
                              0.17138890795806655, 23.358935160271493};
constexpr std::string_view kTrialText[5] = {"10.0000", "8.9933", "52.4732",
                                            "0.1714", "23.3589"};
// The progress line of kTrial in the report: column 1 gone, line closed.
constexpr std::string_view kProgressBytes =
    "THETA=  10.0000 WABD=   8.9933 WACGB=  52.4732 RATIO=   0.1714 XB=  "
    "23.3589\r";

// The report, minus the file: keeps the last record's bytes in place.
class LastRecordSink final : public wedge::report::RecordSink {
 public:
  const wedge::report::OutputControl& output_control() const override {
    return control_;
  }
  void write_record(std::string_view bytes,
                    const wedge::report::OutputControl& after) override {
    length_ = bytes.copy(last_, sizeof last_);
    control_ = after;
  }
  void close_line() { control_.line_open = false; }
  std::string_view last() const { return {last_, length_}; }

 private:
  wedge::report::OutputControl control_{
      wedge::report::CarriageControl::LinePrinter, false};
  char last_[128];
  std::size_t length_ = 0;
};

void BM_ProgressLine(benchmark::State& state) {
  LastRecordSink report;
  FieldValue values[] = {kTrial[0], kTrial[1], kTrial[2], kTrial[3], kTrial[4]};
  for (auto _ : state) {
    benchmark::DoNotOptimize(values);
    // Each write starts from a closed line, like the first record.
    report.close_line();
    wedge::report::write_fields(report, wedge::report::kProgressLine, values);
  }
  if (report.last() != kProgressBytes) {
    state.SkipWithError("wrong progress line");
  }
}
BENCHMARK(BM_ProgressLine);

void BM_ToCharsFiveValues(benchmark::State& state) {
  double values[5] = {kTrial[0], kTrial[1], kTrial[2], kTrial[3], kTrial[4]};
  char text[5][32];
  std::size_t length[5] = {};
  for (auto _ : state) {
    benchmark::DoNotOptimize(values);
    for (int i = 0; i < 5; ++i) {
      const std::to_chars_result r =
          std::to_chars(text[i], text[i] + sizeof text[i], values[i],
                        std::chars_format::fixed, 4);
      length[i] = static_cast<std::size_t>(r.ptr - text[i]);
    }
    benchmark::ClobberMemory();
  }
  for (int i = 0; i < 5; ++i) {
    if (std::string_view(text[i], length[i]) != kTrialText[i]) {
      state.SkipWithError("wrong conversion");
    }
  }
}
BENCHMARK(BM_ToCharsFiveValues);

void BM_EditFixedFiveValues(benchmark::State& state) {
  double values[5] = {kTrial[0], kTrial[1], kTrial[2], kTrial[3], kTrial[4]};
  char field[5][9];
  for (auto _ : state) {
    benchmark::DoNotOptimize(values);
    for (int i = 0; i < 5; ++i) {
      wedge::report::edit_fixed_into(field[i], values[i], 4);
    }
    benchmark::ClobberMemory();
  }
  for (int i = 0; i < 5; ++i) {
    const std::string_view edited(field[i], sizeof field[i]);
    if (edited.substr(9 - kTrialText[i].size()) != kTrialText[i]) {
      state.SkipWithError("wrong field");
    }
  }
}
BENCHMARK(BM_EditFixedFiveValues);

}  // namespace

BENCHMARK_MAIN();
