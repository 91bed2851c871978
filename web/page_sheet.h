// The calculation sheets the page prints: the same pages as wedge-check
// --sheet writes for the same input, as SVG texts in a JSON array. Of the
// problem typed in the form (given by --values), of a wall file's text (the
// wall form's wall, or a wall file chosen), and of a range of the problems
// of a fixed-column file, read again in pieces.

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/second_opinion.h"
#include "run/problem_reader.h"
#include "sheet/problem_sheet.h"
#include "sheet/sheet_document.h"
#include "solver/wedge_solver.h"
#include "web/check_reading.h"
#include "web/page_answers.h"

namespace wedge::web {

// The sheet's pages for the form's `fields` (as solve_form reads them) in
// `units`, titled `title`, at `clock`, under `header` on `paper`:
// {"pages":[SVG,...]}, or {"error":TEXT} where a value does not read. A YC
// of 0 gives wedge's default problem, as solve_form does.
std::string form_sheet(const std::vector<std::string>& fields,
                       check::UnitSystem units, std::string_view title,
                       const Clock& clock, sheet::HeaderFields header,
                       sheet::Paper paper, const sheet::BuildFacts& build);

// What every sheet of a run on the page is made with: the run's units (as
// wedge-check's --units), its clock, the header typed (a field left empty
// is filled from a wall file's [sheet] table) and the paper.
struct SheetRequest {
  check::UnitSystem units = check::UnitSystem::Us;
  Clock clock{};
  sheet::HeaderFields header;
  sheet::Paper paper = sheet::Paper::Letter;
  sheet::BuildFacts build;
};

// The sheet of every wall of the wall file `text` named `name`, whose bytes'
// SHA-256 in hex is `sha256`: {"pages":[SVG,...]}, with "note":TEXT where
// the file stops at an error after some walls, or {"error":TEXT} where it
// holds no wall.
std::string wall_file_sheet(std::string_view text, std::string_view name,
                            std::string_view sha256,
                            const SheetRequest& request);

// The most problems of a fixed-column file in one sheet on the page: a
// sheet of a whole file is wedge-check --sheet's to make.
inline constexpr int kMostSheetProblems = 50;

// Why problems `first` to `last` (numbered from 1 as wedge-check numbers
// them) make no sheet on the page; "" where they do.
std::string sheet_range_error(std::int64_t first, std::int64_t last);

// The sheet of problems `first` to `last` of a fixed-column file, whose
// bytes come in pieces: those problems are read as wedge-check reads the
// file and kept, and nothing after the last is read.
class FileSheet {
 public:
  // `first` to `last` as sheet_range_error allows them.
  FileSheet(std::string name, std::int64_t first, std::int64_t last,
            SheetRequest request);
  FileSheet(const FileSheet&) = delete;
  FileSheet& operator=(const FileSheet&) = delete;

  // Takes the next bytes of the file. False once no further byte can add to
  // the sheet (problem `last` is read, or the reading has stopped).
  bool feed(std::string_view bytes);

  // Ends the file, whose bytes' SHA-256 in hex is `sha256` ("" where it is
  // not known): {"pages":[SVG,...]}, with "note":TEXT where the range holds
  // fewer problems than asked or a record in it does not read, or
  // {"error":TEXT} where none of the range is in the file.
  std::string finish(std::string_view sha256);

 private:
  void take(const run::FileProblem& got);

  std::string name_;
  std::int64_t first_;
  std::int64_t last_;
  SheetRequest request_;
  sheet::RunFacts run_;
  CheckReading reading_;
  bool done_ = false;
  // The problems in range that read, kept until the file's hash is known.
  struct Kept {
    int number = 0;
    std::string title;
    solver::PROBLEM problem;
    check::SecondOpinion opinion;
  };
  std::vector<Kept> kept_problems_;
  std::vector<std::string> not_read_;  // the records in range that do not
};

}  // namespace wedge::web
