// The time and date stamps of the report's page header: fixed-length texts
// of a broken-down time. Pure formatting, so that the text of any moment can
// be checked; the console reads its clock in run/clock.h.

#pragma once

#include <array>
#include <ctime>

namespace wedge::run {

// "hh:mm:ss", with no terminator.
using TimeStamp = std::array<char, 8>;
// "dd-MMM-yy", the month as three upper-case letters, with no terminator.
using DateStamp = std::array<char, 9>;

// Returns the first 8 characters of the hour, minute and second of `clock`,
// each at least two digits with leading zeros, joined by colons.
TimeStamp format_time_stamp(const std::tm& clock);

// Returns the first 9 characters of the day of the month (two digits with a
// leading zero), the month's abbreviation ("JAN" to "DEC") and the year
// modulo 100 (two digits), joined by hyphens.
// REQUIRES: 0 <= clock.tm_mon <= 11.
DateStamp format_date_stamp(const std::tm& clock);

}  // namespace wedge::run
