// The problems of one open input file, for the programs and modules that
// read wedge's input files beside it (wedge-check, the Python module), in
// the record order of run/problem_reader.h. Problems come one at a time and
// records stream past in bounded memory, so a file of any length, with
// lines of any length, takes the same memory.

#pragma once

#include <cstdint>
#include <string>

#include "io/record_stream.h"
#include "run/problem_reader.h"

namespace wedge::run {

// Reads the problems of one open file, which it does not own.
class ProblemFile {
 public:
  // `wait_to_read` as for io::RecordStream.
  ProblemFile(int fd, bool (*wait_to_read)(int fd));

  // Returns the next problem, or why there is none. After anything but
  // Problem and BadRecord it returns the same again.
  FileProblem next();

  // The number of value records taken, good or bad.
  int problems() const { return reader_.problems(); }

  // Whether the file holds a carriage return that ends no CR LF line.
  bool saw_lone_cr() const { return records_.saw_lone_cr(); }

 private:
  // Takes the next record, keeping its first `keep` bytes in `record_`.
  // False when the file gave none, with `ended_` saying why.
  bool take(std::size_t keep);

  io::RecordStream records_;
  std::string record_;
  std::uint64_t length_ = 0;  // of the record taken last
  ProblemReader reader_;
  FileProblem ended_;
};

}  // namespace wedge::run
