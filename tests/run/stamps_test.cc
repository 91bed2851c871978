#include "run/stamps.h"

#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "run/clock.h"

namespace wedge::run {
namespace {

template <std::size_t n>
std::string text(const std::array<char, n>& stamp) {
  return std::string(stamp.begin(), stamp.end());
}

std::tm moment(int year, int month, int day, int hour, int minute, int second) {
  std::tm clock{};
  clock.tm_year = year - 1900;
  clock.tm_mon = month - 1;
  clock.tm_mday = day;
  clock.tm_hour = hour;
  clock.tm_min = minute;
  clock.tm_sec = second;
  return clock;
}

TEST(Stamps, FormatTheMoment) {
  struct Case {
    std::tm clock;
    const char* time;
    const char* date;
  };
  const Case cases[] = {
      {moment(2008, 6, 10, 9, 5, 7), "09:05:07", "10-JUN-08"},
      {moment(2005, 1, 1, 0, 0, 0), "00:00:00", "01-JAN-05"},  // midnight
      {moment(2099, 12, 31, 23, 59, 59), "23:59:59", "31-DEC-99"},
      {moment(2000, 2, 29, 12, 30, 0), "12:30:00", "29-FEB-00"},
      {moment(1999, 11, 9, 7, 8, 60), "07:08:60", "09-NOV-99"},  // leap second
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    EXPECT_EQ(text(format_time_stamp(c.clock)), c.time);
    EXPECT_EQ(text(format_date_stamp(c.clock)), c.date);
  }
}

TEST(Stamps, EveryMonthHasItsName) {
  const char* names[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  for (int month = 1; month <= 12; ++month) {
    EXPECT_EQ(text(format_date_stamp(moment(2010, month, 15, 0, 0, 0))),
              std::string("15-") + names[month - 1] + "-10");
  }
}

TEST(Stamps, TakenFromTheLocalClock) {
  // The stamps must be those of a second between the two readings here.
  const std::time_t before = std::time(nullptr);
  const TimeStamp time = format_time_stamp(read_local_clock());
  const DateStamp date = format_date_stamp(read_local_clock());
  const std::time_t after = std::time(nullptr);
  bool time_seen = false, date_seen = false;
  for (std::time_t t = before; t <= after; ++t) {
    std::tm clock{};
    ASSERT_NE(localtime_r(&t, &clock), nullptr);
    time_seen = time_seen || format_time_stamp(clock) == time;
    date_seen = date_seen || format_date_stamp(clock) == date;
  }
  EXPECT_TRUE(time_seen) << text(time);
  EXPECT_TRUE(date_seen) << text(date);
}

}  // namespace
}  // namespace wedge::run
