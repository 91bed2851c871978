#include "run/clock.h"

namespace wedge::run {

std::tm read_local_clock() {
  std::tm clock{};
  clock.tm_mday = 1;
  const std::time_t now = std::time(nullptr);
  if (now == static_cast<std::time_t>(-1) || !localtime_r(&now, &clock)) {
    clock = std::tm{};
    clock.tm_mday = 1;
  }
  return clock;
}

}  // namespace wedge::run
