#include "io/error_messages.h"

namespace wedge::io {

namespace {

struct Message {
  ErrorNumber number;
  const char* text;  // takes the unit's number and name
};

constexpr Message kMessages[] = {
    {ErrorNumber::PermissionDenied, "permission to access file denied"},
    {ErrorNumber::CannotOverwrite, "cannot overwrite existing file"},
    {ErrorNumber::EndOfFile, "end-of-file during read"},
    {ErrorNumber::CloseError, "CLOSE error"},
    {ErrorNumber::FileNotFound, "file not found"},
    {ErrorNumber::OpenFailure, "open failure"},
    {ErrorNumber::WriteError, "error during write"},
    {ErrorNumber::ReadError, "error during read"},
    {ErrorNumber::NoSuchDevice, "no such device"},
    {ErrorNumber::NameError, "file name specification error"},
    {ErrorNumber::ReadOnlyWrite, "write to READONLY file"},
    {ErrorNumber::ConversionError, "input conversion error"},
};

}  // namespace

std::string message_line(ErrorNumber number, int unit, std::string_view name) {
  const char* text = "unknown error";
  for (const Message& m : kMessages) {
    if (m.number == number) text = m.text;
  }
  std::string line =
      "forrtl: severe (" + std::to_string(static_cast<int>(number)) + "): ";
  line += text;
  line += ", unit " + std::to_string(unit) + ", file ";
  line += name;
  return line;
}

}  // namespace wedge::io
