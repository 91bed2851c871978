// The problems of one input file in wedge's file layout, for the Python
// module: a title record, the first problem's value record, the output-file
// name, then a title record and a value record for every further problem.
// Records and fields are read by wedge's own rules (io/record_reader.h) and
// value layout (run/problem_input.h). Plain C++: the module turns each step
// into a Python value or exception.

#pragma once

#include <string>

#include "io/record_reader.h"
#include "solver/wedge_solver.h"

namespace wall::python {

// One step through an input file.
struct ReaderStep {
  enum class Kind {
    Problem,    // `title` and `problem` hold the next problem
    BadRecord,  // the value record at `line` is not seven numbers (`fault`)
    End,        // no record left where a title or value record was due
    ReadError,  // the system refused a read (`sys_error`)
  };
  Kind kind = Kind::End;
  std::string title;  // the record before the value record, as read
  solver::PROBLEM problem;
  int line = 0;  // of the value record, from 1
  io::RecordParse fault;
  int sys_error = 0;
};

// Reads the problems of the file open on `fd`, which the reader owns and
// closes when it is destroyed.
class ProblemReader {
 public:
  explicit ProblemReader(int fd);
  ~ProblemReader();
  ProblemReader(const ProblemReader&) = delete;
  ProblemReader& operator=(const ProblemReader&) = delete;

  // Returns the next problem, or why there is none. The file may end
  // wherever a record is due, the output-file name included: that is End.
  // After anything but Problem the reader is done and returns End.
  ReaderStep next();

 private:
  // Takes the next record into `record`. On the file's end or a refused
  // read returns false with `step` saying which.
  bool take(std::string& record, ReaderStep& step);

  io::RecordSource source_;
  std::string name_record_;
  int line_ = 0;
  int problems_ = 0;
  bool done_ = false;
};

}  // namespace wall::python
