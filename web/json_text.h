// The few pieces of JSON the page's answers are made of.

#pragma once

#include <string>
#include <string_view>

namespace wedge::web {

// `text` as a JSON string, in quotes: quotes, backslashes and control bytes
// escaped, every other byte as it stands.
std::string json_string(std::string_view text);

}  // namespace wedge::web
