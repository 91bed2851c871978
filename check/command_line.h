// The command line of wedge-check:
//
//   wedge-check [--csv FILE] [--svg DIR] [--tolerance PERCENT] INPUT...
//   wedge-check [options] --values "YC XG YG GAMMA PHI BETA WSC"
//   wedge-check --help | --version
//
// Parsed by CLI11. Parsing prints nothing itself: the caller prints the
// texts it returns and ends the program.

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "solver/wedge_solver.h"

namespace wall::check {

// What the command line asks for.
struct CommandLine {
  std::vector<std::string> inputs;        // input files, in order
  std::optional<solver::PROBLEM> values;  // --values
  std::string csv;                        // --csv FILE, or ""
  std::string svg;                        // --svg DIR, or ""
  double tolerance = 1.0;                 // --tolerance PERCENT
};

// The outcome of parsing: a command line to run, or a text to print and
// the exit status to end with (help and version: standard output, 0; a
// usage error: standard error, 2).
struct ParsedCommandLine {
  std::optional<CommandLine> command_line;
  std::string text;
  bool to_standard_error = false;
  int exit_status = 0;
};

// Parses `argc` and `argv`. A usage error: an unknown option, a missing
// argument, a tolerance that is not a number from 0 up, neither INPUT nor
// --values, or values that are not seven numbers.
ParsedCommandLine parse_command_line(int argc, const char* const* argv);

// Reads the seven numbers of --values, separated by blanks or commas, each
// written as a field of an input file may be (the point written; no implied
// decimals). Returns nothing unless there are exactly seven numbers.
std::optional<solver::PROBLEM> parse_values(const std::string& text);

// The version text of --version.
std::string version_text();

}  // namespace wall::check
