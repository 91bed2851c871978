// The machine's cost of one write(2) of a progress line's bytes to the null
// device: the floor under every record of a file-mode run, which reaches the
// system in one write each.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <string_view>

namespace {

constexpr std::string_view kRecord =
    " THETA=  10.0000 WABD=   8.9933 WACGB=  52.4732 RATIO=   0.1714 XB=  "
    "23.3589\r\n";

void BM_WriteRecordToNullDevice(benchmark::State& state) {
  const int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    state.SkipWithError("cannot open /dev/null");
    return;
  }
  for (auto _ : state) {
    const ssize_t n = ::write(fd, kRecord.data(), kRecord.size());
    benchmark::DoNotOptimize(n);
    if (n != static_cast<ssize_t>(kRecord.size())) {
      state.SkipWithError("short write");
      break;
    }
  }
  ::close(fd);
}
BENCHMARK(BM_WriteRecordToNullDevice);

}  // namespace

BENCHMARK_MAIN();
