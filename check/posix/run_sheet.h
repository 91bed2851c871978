// The calculation sheet of one run of wedge-check (--sheet): each problem
// and each wall checked becomes a part of it, with the SHA-256 of its
// input's bytes, and at the end of the run the whole sheet is written as
// one PDF.

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "check/posix/command_line.h"
#include "check/wall_file.h"
#include "drawing/drawing.h"
#include "sheet/problem_sheet.h"
#include "solver/general_wall.h"

namespace wedge::check {

class RunSheet {
 public:
  // `line` outlives the sheet; the run's clock is read here.
  explicit RunSheet(const CommandLine& line);

  // Refuses a sheet that would replace an input. False with the reason in
  // `why`.
  bool spares_inputs(std::string& why) const;

  // Begins input `name`, open on `fd` (-1 for --values), whose bytes are
  // hashed where they can be read again without taking them from the
  // reader (a regular file).
  void begin_input(const std::string& name, int fd);
  // Hashes `bytes` as the input's whole text, for an input read whole.
  void input_bytes(std::string_view bytes);

  // Adds the part of a fixed-column problem of the input begun last.
  void problem(const Drawing& drawing);
  // Adds the part of wall `number` of the wall file begun last, whose
  // [sheet] table is `fields`.
  void wall(int number, const WallEntry& entry,
            const solver::WallAnalysis& analysis, const Flags& flags,
            UnitSystem units, const SheetFields& fields);

  // Writes the PDF of every part added. "" when written or when there was
  // nothing to write, else the message that says why not.
  std::string write();

 private:
  // The header of a part: the command line's fields, and where it gives
  // none, the wall file's.
  sheet::HeaderFields header(const SheetFields* file) const;

  const CommandLine& line_;
  sheet::RunFacts run_;
  std::vector<sheet::InputFacts> inputs_;
  std::vector<sheet::SheetPart> parts_;
};

}  // namespace wedge::check
