// The command line of wedge-check:
//
//   wedge-check [--csv FILE] [--svg DIR] [--tolerance PERCENT]
//               [--units us|si] [--titles] [--sheet FILE.pdf]
//               [--paper letter|a4] [--project TEXT] [--job TEXT]
//               [--by NAME] [--checked-by NAME] [--revision TEXT] INPUT...
//   wedge-check [options] --values "YC XG YG GAMMA PHI BETA WSC"
//   wedge-check --help | --version
//
// Parsed by CLI11. Parsing prints nothing itself: the caller prints the
// texts it returns and ends the program.

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "check/flag_guide.h"
#include "check/unit_system.h"
#include "sheet/sheet_document.h"
#include "solver/wedge_solver.h"

namespace wedge::check {

// What the command line asks for.
struct CommandLine {
  std::vector<std::string> inputs;        // input files, in order; "-" the
                                          // standard input
  std::optional<solver::PROBLEM> values;  // --values
  std::string csv;                        // --csv FILE; "" none, "-" the
                                          // standard output
  std::string svg;                        // --svg DIR, or ""
  double tolerance = kDefaultTolerance;   // --tolerance PERCENT
  UnitSystem units = UnitSystem::Us;      // --units
  bool titles = false;                    // --titles
  std::string sheet;                      // --sheet FILE, or ""
  wedge::sheet::Paper paper = wedge::sheet::Paper::Letter;  // --paper
  // --project, --job, --by, --checked-by, --revision; the date is the
  // run's.
  wedge::sheet::HeaderFields sheet_fields;
};

// The outcome of parsing: a command line to run, or a text to print and
// the exit status to end with (help and version: standard output, 0; a
// usage error: standard error, 2, the reason in one line and a pointer to
// --help in a second).
struct ParsedCommandLine {
  std::optional<CommandLine> command_line;
  std::string text;
  bool to_standard_error = false;
  int exit_status = 0;
};

// Parses `argc` and `argv`. A usage error: an unknown option, a missing or
// empty argument, a tolerance that is not a plain decimal number from 0 up,
// units other than us or si (in any case), neither INPUT nor --values, or
// values that parse_values refuses.
ParsedCommandLine parse_command_line(int argc, const char* const* argv);

// The seven numbers of --values, or why there are none.
struct ValuesRead {
  std::optional<solver::PROBLEM> problem;
  std::string error;  // one line that names the bad token; "" when read
};

// Reads the seven numbers of --values. They are separated by blanks, tabs
// or commas, and a comma always separates two fields: no field before the
// first comma, between two commas or after the last may be empty. Each
// number is written as a field of an input file may be (the point written;
// no implied decimals), holds a digit and is finite.
ValuesRead parse_values(const std::string& text);

// The version text of --version.
std::string version_text();

}  // namespace wedge::check
