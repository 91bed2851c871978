// Reading a value record against the library conversion it rests on: compare
// BM_ReadValueRecord/N with BM_FromChars/N for the same record N.

#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <string_view>

#include "io/record_reader.h"
#include "run/problem_input.h"

namespace {

struct Sample {
  std::string_view record;                // a record of the file value layout
  std::array<std::string_view, 7> texts;  // its seven values as plain decimals
};

const Sample kSamples[] = {
    // Every value written with its point.
    {" 16.375  3.750 18.2500.110 28.00026.5651 1.500",
     {"16.375", "3.750", "18.250", "0.110", "28.000", "26.5651", "1.500"}},
    // Digits only, right-justified: the implied decimals place the point.
    {"  16375   3750  18250  110  50000 265651  1500",
     {"16.375", "3.750", "18.250", "0.110", "5.0000", "26.5651", "1.500"}},
};

void BM_ReadValueRecord(benchmark::State& state) {
  const Sample& sample = kSamples[state.range(0)];
  std::array<double, 7> values{};
  std::array<wedge::io::Destination, 7> to;
  for (std::size_t i = 0; i < values.size(); ++i) to[i].real = &values[i];
  for (auto _ : state) {
    std::string_view record = sample.record;
    benchmark::DoNotOptimize(record);
    benchmark::DoNotOptimize(
        wedge::io::parse_fields(record, wedge::run::kFileValues, to));
    benchmark::DoNotOptimize(values);
  }
}
BENCHMARK(BM_ReadValueRecord)->Arg(0)->Arg(1);

void BM_FromChars(benchmark::State& state) {
  const Sample& sample = kSamples[state.range(0)];
  std::array<double, 7> values{};
  for (auto _ : state) {
    for (std::size_t i = 0; i < values.size(); ++i) {
      std::string_view text = sample.texts[i];
      benchmark::DoNotOptimize(text);
      std::from_chars(text.data(), text.data() + text.size(), values[i]);
    }
    benchmark::DoNotOptimize(values);
  }
}
BENCHMARK(BM_FromChars)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
