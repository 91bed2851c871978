// The time and date stamps of the report's page header: fixed-length texts
// of the local clock, taken once at the start of a run. Reading the clock is
// kept apart from formatting, so that the text of any moment can be checked.

#pragma once

#include <array>
#include <ctime>

namespace wall::run {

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

// Reads the local clock, in whole seconds with the fraction dropped, and
// returns its time stamp. Never fails.
TimeStamp take_time_stamp();

// Reads the local clock again and returns its date stamp. Never fails.
DateStamp take_date_stamp();

}  // namespace wall::run
