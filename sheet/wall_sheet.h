// The part of a calculation sheet for one wall of a wall file: its program
// facts, its inputs with a sketch, the method with the critical plane's
// numbers, the results with what to design with and a verdict on each
// flag, and its figures. Portable.

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "check/second_opinion.h"
#include "check/unit_system.h"
#include "check/wall_file.h"
#include "sheet/problem_sheet.h"
#include "solver/general_wall.h"

namespace wedge::sheet {

// One wall as its part reads it. Borrows everything.
struct WallItem {
  std::string_view file;
  int number = 0;  // from 1
  std::string_view title;
  const solver::Wall& wall;
  const solver::WallAnalysis& analysis;  // analyse(wall)
  const check::Flags& flags;             // wall_flags(wall, analysis)
  check::UnitSystem units;               // the wall file's
};

SheetPart wall_part(const WallItem& item, const InputFacts& input,
                    const RunFacts& run);

// The header of a wall's part: the fields `given` (on the command line or
// the page), and where they leave one empty, the wall file's [sheet] table.
HeaderFields filled_header(HeaderFields given, const check::SheetFields& file);

// Of the [sheet] tables `files` of a run's wall files, each field that every
// file giving it gives alike; a field two files give differently is left
// empty, and its key ("project", "checked_by") is added to `differing`
// where given.
check::SheetFields common_fields(const std::vector<check::SheetFields>& files,
                                 std::vector<std::string>* differing = nullptr);

// The header of the sheet's cover: the fields `given`, and where they leave
// one empty, the field common to the wall files `files` of the run; a box
// the files disagree on stays blank.
HeaderFields cover_header(HeaderFields given,
                          const std::vector<check::SheetFields>& files);

}  // namespace wedge::sheet
