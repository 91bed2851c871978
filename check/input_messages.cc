#include "check/input_messages.h"

#include "run/problem_reader.h"

namespace wedge::check {

namespace {

std::string place(std::string_view name, std::uint64_t line,
                  std::uint64_t column) {
  return std::string(name) + ":" + std::to_string(line) + ": column " +
         std::to_string(column) + ": ";
}

}  // namespace

std::string bad_record_message(std::string_view name, std::uint64_t line,
                               const io::RecordParse& fault) {
  return place(name, line, fault.column) + io::describe_fault(fault);
}

std::string no_problem_message(std::string_view name, bool lone_cr) {
  return std::string(name) + ": no problem found" +
         (lone_cr ? "; its lines end in CR alone, and without line feeds the "
                    "whole file reads as one line"
                  : "");
}

std::string not_text_message(std::string_view name, std::uint64_t line,
                             std::uint64_t column) {
  return place(name, line, column) + std::string(run::kNulByteReason) +
         "; read no further";
}

}  // namespace wedge::check
