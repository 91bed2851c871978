// The few pieces of JSON the page's answers are made of.

#pragma once

#include <string>
#include <string_view>

#include "check/unit_system.h"

namespace wedge::web {

// `text` as a JSON string, in quotes: quotes, backslashes and control bytes
// escaped, every other byte as it stands.
std::string json_string(std::string_view text);

// The labels of a system of units as the members of a JSON object, without
// its braces: length, weight, angle, pressure, force and moment.
std::string unit_label_members(const check::UnitLabels& labels);

}  // namespace wedge::web
