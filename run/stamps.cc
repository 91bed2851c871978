#include "run/stamps.h"

#include <algorithm>
#include <cstdio>

namespace wedge::run {

namespace {

constexpr const char* kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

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

}  // namespace wedge::run
