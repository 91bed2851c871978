// The message line of a run-time error, as the program prints it and as the
// page tells where a run would have stopped. Pure: no unit is touched.

#pragma once

#include <string>
#include <string_view>

#include "io/unit_and_error_numbers.h"

namespace wedge::io {

// Returns the message line of error `number` (without its line end), as
// "forrtl: severe (29): file not found, unit 7, file /jobs/wall1.dat".
std::string message_line(ErrorNumber number, int unit, std::string_view name);

}  // namespace wedge::io
