// wedge-check's reading of a fixed-column file whose bytes come in pieces,
// for the page's run and the page's sheet: records split as wedge-check
// splits them (a NUL ends the input), counted by line and read in the
// problem reader's order.

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "io/record_splitter.h"
#include "run/problem_reader.h"

namespace wedge::web {

class CheckReading {
 public:
  // Takes bytes from the front of `bytes` up to the next value record,
  // whose problem (or bad record) it returns; or up to a NUL byte, for
  // which it returns NotText at the NUL's line and column, after which
  // nothing more may be taken. Nothing once `bytes` is used up.
  std::optional<run::FileProblem> next(std::string_view& bytes);

  // Ends the file: the problem (or bad record) of a last line without a
  // line feed, if it is a value record.
  std::optional<run::FileProblem> end();

  // The number of value records taken, good or bad.
  int problems() const { return problems_.problems(); }

  // Whether some record holds a carriage return that ends no CR LF line.
  bool saw_lone_cr() const { return records_.saw_lone_cr(); }

 private:
  io::RecordSplitter records_{io::RecordSplitter::Nul::EndsInput};
  std::string kept_;
  run::ProblemReader problems_;
  std::uint64_t line_ = 0;
};

}  // namespace wedge::web
