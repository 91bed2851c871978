// The calculation sheet of one run of wedge-check (--sheet): each problem
// and each wall checked becomes a part of it, with the SHA-256 of its
// input's bytes, and at the end of the run the whole sheet is written as
// one PDF. Of each part only what makes it again is kept through the run,
// with its length in pages; the parts are made again one at a time as the
// PDF is written, so that a run of any length takes the same memory but for
// a small record of each problem.

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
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

  // Writes the PDF of every part added, unless a stop signal came first.
  // "" when written or when there was nothing to write, else the message
  // that says why not, a stop's among them.
  std::string write();

 private:
  // What makes a fixed-column problem's part again.
  struct ProblemRecord {
    std::string title;
    solver::PROBLEM problem;
    SecondOpinion opinion;
  };
  // What makes a wall's part again.
  struct WallRecord {
    WallEntry entry;
    solver::WallAnalysis analysis;
    Flags flags;
    UnitSystem units;
  };
  // A part as the run keeps it until the PDF is written.
  struct PartRecord {
    std::size_t input = 0;  // in inputs_
    int number = 0;
    std::variant<ProblemRecord, WallRecord> what;
    sheet::PartLength length;
  };

  // Keeps `record` with its length in pages.
  void keep(PartRecord record);
  // The part that `record` stands for.
  sheet::SheetPart part_of(const PartRecord& record) const;
  // The header of a part: the command line's fields, and where it gives
  // none, the wall file's.
  sheet::HeaderFields header(const SheetFields* file) const;

  const CommandLine& line_;
  sheet::RunFacts run_;
  std::vector<sheet::InputFacts> inputs_;
  std::vector<PartRecord> parts_;
};

}  // namespace wedge::check
