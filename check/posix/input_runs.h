// The checking of one input of wedge-check, by its kind: the problems of a
// fixed-column file (or of --values) through the second opinion, and the
// walls of a wall file through the general wall's analysis. Each writes its
// rows, drawings and messages to the run's outputs and counts in its tally.

#pragma once

#include <cstddef>
#include <string>

#include "check/posix/command_line.h"
#include "check/posix/run_outputs.h"
#include "check/posix/run_sheet.h"

namespace wedge::check {

// What an input is checked with, and where its results go.
struct InputRun {
  const CommandLine& line;
  RunOutputs& outputs;
  RunTally& tally;
  RunSheet* sheet = nullptr;  // the calculation sheet, where asked for
};

// Checks every problem of the fixed-column file open on `fd`, input
// `index` named `name`, stopping early when asked to.
void check_fixed_column_file(const InputRun& run, std::size_t index,
                             const std::string& name, int fd);

// Checks the problem of --values, whose drawings take stem `index`.
void check_values(const InputRun& run, std::size_t index);

// Reads the wall file open on `fd` to its end and checks each of its walls;
// an error in the file is told after the walls before it.
void check_wall_file(const InputRun& run, std::size_t index,
                     const std::string& name, int fd);

}  // namespace wedge::check
