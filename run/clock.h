// The local clock, read by the console for the stamps of a run (in
// run/posix/clock.cc); the page gives the core its own broken-down time.

#pragma once

#include <ctime>

namespace wedge::run {

// The local time now, in whole seconds with the fraction dropped. Should the
// system not give it, midnight of the first day of 1900 stands in, so that a
// stamp is always there to print. Never fails.
std::tm read_local_clock();

}  // namespace wedge::run
