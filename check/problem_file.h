// The problems of one input file in wedge's file layout, read with wedge's
// own record rules and value layout: the first record skipped, then a value
// record, the output-file name (not used here), and for every further
// problem a skipped record and a value record. Problems come one at a time,
// so a file of any length takes the same memory.

#pragma once

#include <string>

#include "io/record_reader.h"
#include "solver/wedge_solver.h"

namespace wall::check {

// One step through an input file.
struct FileProblem {
  enum class Kind {
    Problem,    // `problem` holds the values of a value record
    BadRecord,  // the value record at `line` is not seven numbers
    End,        // no record left where a value record was due
    ReadError,  // the system refused a read (`sys_error`)
  };
  Kind kind = Kind::End;
  solver::PROBLEM problem;
  int number = 0;  // of the problem within the file, from 1 (bad ones count)
  int line = 0;    // of the value record, from 1
  io::RecordParse fault;  // BadRecord: where and why
  int sys_error = 0;
};

// Reads the problems of one open file, which it does not own.
class ProblemFile {
 public:
  explicit ProblemFile(int fd);

  // Returns the next problem, or why there is none. After End or ReadError
  // it returns the same again.
  FileProblem next();

 private:
  // Takes the next record; false at the end or a failure, which it keeps.
  bool take(std::string& record);

  io::RecordSource source_;
  std::string record_;
  int line_ = 0;
  int problems_ = 0;
  FileProblem ended_;
  bool done_ = false;
};

}  // namespace wall::check
