// The problems of one input file, record by record, with wedge's record
// order and value layout: the first record is the title of problem 1, then
// come a value record, the output-file name (kept for a caller that writes
// the report, passed over by the others), and for every further problem a
// title record and a value record. Pure: the caller takes
// the records (run/problem_file.h from a file, the page from the bytes it is
// handed) and feeds them here one at a time.

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "io/field_parsing.h"
#include "solver/wedge_solver.h"

namespace wedge::run {

// Why a file whose reading stopped at a NUL byte (FileProblem::NotText) is
// not read further.
inline constexpr std::string_view kNulByteReason =
    "a NUL byte, which no input file holds";

// The bytes of a title that are kept; a longer title is cut to whole UTF-8
// characters within them.
inline constexpr std::size_t kTitleBytes = 256;

// One step through an input file.
struct FileProblem {
  enum class Kind {
    Problem,    // `problem` holds the values of a value record
    BadRecord,  // the value record at `line` is not seven numbers
    End,        // no record left where a value record was due
    ReadError,  // the system refused a read (`sys_error`)
    NotText,    // a NUL byte at `line` and `column`: nothing more is read
    Stopped,    // the run is to stop while a read waited
  };
  Kind kind = Kind::End;
  solver::PROBLEM problem;
  int number = 0;            // of the problem within the file, from 1 (bad
                             // ones count)
  std::uint64_t line = 0;    // of the value record, or of the NUL byte
  std::uint64_t column = 0;  // NotText: of the NUL byte
  io::RecordParse fault;     // BadRecord: where and why
  std::uint32_t blank = 0;   // Problem: bit i set when value i of `problem`
                             // (YC, XG, YG, GAMMA, PHI, BETA, WSC) was read
                             // from a field with no digit, which reads as 0
  int sys_error = 0;
  std::string title;  // Problem, BadRecord: the problem's title record
                      // (without the byte-order mark that a file may
                      // begin with)
};

class ProblemReader {
 public:
  // How many of the first bytes of the next record are needed: the rest of
  // it is never looked at.
  std::size_t keep() const;

  // Takes the next record of the file: its first keep() bytes `kept`, its
  // whole `length` and its `line` in the file. Returns the problem (or bad
  // record) when it was a value record; nothing for the other records.
  std::optional<FileProblem> add(std::string_view kept, std::uint64_t length,
                                 std::uint64_t line);

  // The number of value records taken, good or bad.
  int problems() const { return problems_; }

  // The output-file name record (its first kNameLength bytes, as kept) once
  // it has been taken; none before.
  const std::optional<std::string>& name_record() const { return name_; }

  // Whether the record due next is a value record. An input that ends there
  // ends between problems; one that ends anywhere else (before the first
  // title, at a title or at the name) ends inside a problem.
  bool value_record_due() const { return next_ == Next::Values; }

 private:
  enum class Next { Title, Values, Name };
  Next next_ = Next::Title;
  std::string title_;
  std::optional<std::string> name_;
  int problems_ = 0;
};

// The columns of a value record that the file's value layout reads.
std::size_t value_record_width();

}  // namespace wedge::run
