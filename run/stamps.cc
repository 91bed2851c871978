#include "run/stamps.h"

#include <algorithm>
#include <cstdio>

namespace wall::run {

namespace {

constexpr const char* kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// The local time now. Should the system not give it, midnight of the first
// day of 1900 stands in, so that a stamp is always there to print.
std::tm local_clock() {
  std::tm clock{};
  clock.tm_mday = 1;
  const std::time_t now = std::time(nullptr);
  if (now == static_cast<std::time_t>(-1) || !localtime_r(&now, &clock)) {
    clock = std::tm{};
    clock.tm_mday = 1;
  }
  return clock;
}

}  // namespace

TimeStamp format_time_stamp(const std::tm& clock) {
  // Room for three full ints, so nothing is cut before the first 8.
  char text[40];
  std::snprintf(text, sizeof text, "%02i:%02i:%02i", clock.tm_hour,
                clock.tm_min, clock.tm_sec);
  TimeStamp stamp;
  std::copy_n(text, stamp.size(), stamp.begin());
  return stamp;
}

DateStamp format_date_stamp(const std::tm& clock) {
  char text[40];
  std::snprintf(text, sizeof text, "%02i-%s-%02i", clock.tm_mday,
                kMonths[clock.tm_mon], (clock.tm_year + 1900) % 100);
  DateStamp stamp;
  std::copy_n(text, stamp.size(), stamp.begin());
  return stamp;
}

TimeStamp take_time_stamp() { return format_time_stamp(local_clock()); }

DateStamp take_date_stamp() { return format_date_stamp(local_clock()); }

}  // namespace wall::run
