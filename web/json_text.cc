#include "web/json_text.h"

#include <cstdio>

namespace wedge::web {

std::string json_string(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (byte < 0x20 || byte == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

std::string unit_label_members(const check::UnitLabels& labels) {
  return "\"length\":" + json_string(labels.length) +
         ",\"weight\":" + json_string(labels.unit_weight) +
         ",\"angle\":" + json_string(labels.angle) +
         ",\"pressure\":" + json_string(labels.pressure) +
         ",\"force\":" + json_string(labels.thrust) +
         ",\"moment\":" + json_string(labels.moment);
}

}  // namespace wedge::web
