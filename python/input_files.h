// wedge's input files as Python iterates them: the problems of one file
// through the program's own record reader, with its refusals raised as
// InputError or OSError and a wait for input that Ctrl-C ends; and the
// walls of a wall file through the second opinion's reader.

#pragma once

#include <pybind11/pybind11.h>

#include <memory>

#include "check/wall_file.h"
#include "python/records.h"
#include "run/problem_file.h"

namespace wedge::python {

// The problems of one open file, which it owns and closes when it is done.
class ProblemIterator {
 public:
  ProblemIterator(py::str path, int fd);
  ~ProblemIterator();
  ProblemIterator(ProblemIterator&& other) noexcept;
  ProblemIterator& operator=(ProblemIterator&&) = delete;

  const py::str& path() const { return path_; }

  // Returns the next problem; stops the iteration at the end of the file,
  // raises `input_error` for a refused record (a bad value record, a NUL
  // byte), OSError for a refused read, and what a signal handler raised while
  // a read waited, after which the iteration is over and the file closed.
  Problem next(const py::object& input_error);

 private:
  void close();

  py::str path_;
  int fd_;
  std::unique_ptr<run::ProblemFile> file_;
};

// Opens the file at `path` (str, bytes or a path-like) for reading; OSError
// when it cannot be opened. A FIFO with no writer yet does not block here:
// its first read waits, where signals are seen.
ProblemIterator read_problems(const py::object& path);

// The walls of one wall file, then its error, if it has one.
struct WallIterator {
  py::str path;
  check::WallFile file;
  std::size_t next = 0;
  bool over = false;
};

// Returns the next wall; after the last, raises `error_type` for the file's
// error where it has one, then stops the iteration.
WallRecord next_wall(WallIterator& it, const py::object& error_type);

// Returns the fields of the file's [sheet] table, empty where it gives none;
// raises `error_type` for the file's error where that lies in the table, or
// in the TOML itself, so that the fields may not have been read at all.
const check::SheetFields& sheet_of(const WallIterator& it,
                                   const py::object& error_type);

// Reads and checks the wall file at `path` (str, bytes or a path-like);
// OSError when it cannot be opened or read.
WallIterator read_walls(const py::object& path);

}  // namespace wedge::python
