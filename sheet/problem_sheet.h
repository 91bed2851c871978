// The parts of a calculation sheet for the problems of a run: a cover with
// the program, the verification and an index, then one part for each
// fixed-column problem (its program facts, inputs with a sketch, method
// with the governing plane's numbers worked, results and verdicts, figures,
// and wedge's own screen and report lines as an appendix). Each part is a
// list of the blocks of sheet_document.h. Portable: what the platform knows
// (the build's commit, the input's SHA-256, the clock) comes in as given.

#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "check/wall_file.h"
#include "drawing/drawing.h"
#include "sheet/sheet_document.h"

namespace wedge::sheet {

// What the verification manual shows the programs meet.
struct VerificationCounts {
  int published = 0;           // published cases
  int published_within = 0;    // of them, within their tolerances
  int closed_forms = 0;        // closed forms of fixed-column problems
  int closed_within = 0;       // of them, within their tolerances
  int wall_closed_forms = 0;   // closed forms of walls
  int wall_closed_within = 0;  // of them, within their tolerances
};

// What the build and the run give every part of the sheet.
struct RunFacts {
  std::string program;  // name and version, "wedge-check 1.0"
  std::string commit;   // the source commit the program was built from
  std::string when;     // the date and time of the run, as shown
  std::tm clock{};      // the same moment, for wedge's report stamps
  double tolerance = 0.0;
  check::UnitSystem units = check::UnitSystem::Us;
  VerificationCounts verification;
  std::string manual;  // where the verification manual is found
};

// What the build gives every sheet: the program's name and version, the
// commit it was built from, and the verification manual's counts.
struct BuildFacts {
  std::string program;
  std::string commit;
  VerificationCounts verification;
};

// Where the sheet sends its reader for the verification manual.
inline constexpr const char* kManualPlace =
    "docs/verification.md of the program's source, shown also in the "
    "page's help";

// The moment `t` as the sheet shows it: "2027-01-02 09:05:07 (local time)".
std::string run_time_text(const std::tm& t);

// The facts of a run at `now`, with the build's.
RunFacts run_facts(const BuildFacts& build, const std::tm& now,
                   double tolerance, check::UnitSystem units);

// One input of the run: its name as given, the SHA-256 of its bytes in hex
// ("" where there are no bytes, as for --values) and, for a wall file, its
// [sheet] table.
struct InputFacts {
  std::string name;
  std::string sha256;
  std::optional<check::SheetFields> sheet{};
};

// The part of one fixed-column problem of `input`.
SheetPart problem_part(const check::Drawing& drawing, const InputFacts& input,
                       const RunFacts& run);

// One line of the index: a part's element and the sheet it starts on.
struct IndexEntry {
  std::string element;
  int sheet = 0;
};

// The cover: the run, its inputs (with the wall files' [sheet] tables,
// where one gives a field), the verification and the index.
SheetPart cover_part(const RunFacts& run, const std::vector<InputFacts>& inputs,
                     const std::vector<IndexEntry>& index);

// A part as the cover's index knows it: its element and its length in
// pages (page_count).
struct PartLength {
  std::string element;
  int pages = 0;
};

// The cover of a sheet whose parts after it are `parts`, in order, its
// index numbered by where each starts on `paper`.
SheetPart cover_for(const RunFacts& run, const std::vector<InputFacts>& inputs,
                    const std::vector<PartLength>& parts, Paper paper);

// The whole sheet of a run: the cover, then `parts` in order, the index
// numbered by where each part starts on `paper`.
std::vector<SheetPart> with_cover(const RunFacts& run,
                                  const std::vector<InputFacts>& inputs,
                                  std::vector<SheetPart> parts, Paper paper);

// The table of the program's facts for `kind` ("problem", "wall") number
// `number` (0: none) of `input`, in `units`; shared by the parts of every
// kind.
Table program_table(const InputFacts& input, std::string_view kind, int number,
                    check::UnitSystem units, const RunFacts& run);

// The sketch of the inputs: the geometry panel of a drawing's `scene`.
Figure sketch(const check::Scene& scene, std::string caption);
// The figures: the pressure and thrust panels of `scene` side by side,
// with `caption`, and its legend.
std::vector<Block> figures(const check::Scene& scene, std::string caption);

// The references of the method, as one paragraph; Mononobe-Okabe's among
// them where `seismic`.
Paragraph references(bool seismic);

// The element a part names in the header: the problem's title, or, for a
// problem without one, where it comes from.
std::string element_of(std::string_view file, int number,
                       std::string_view title);

}  // namespace wedge::sheet
