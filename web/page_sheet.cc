#include "web/page_sheet.h"

#include "check/flag_guide.h"
#include "check/input_messages.h"
#include "check/second_opinion.h"
#include "check/wall_file.h"
#include "check/wall_output.h"
#include "run/input_layouts.h"
#include "sheet/wall_sheet.h"
#include "solver/general_wall.h"
#include "web/json_text.h"

namespace wedge::web {

namespace {

// The input's name, as wedge-check --values names it.
constexpr const char* kValuesName = "--values";

// What the console shows for an input whose bytes it could not hash.
constexpr const char* kNoHash = "not known";

sheet::RunFacts run_of(const SheetRequest& request) {
  return sheet::run_facts(request.build, broken_down(request.clock),
                          check::kDefaultTolerance, request.units);
}

// The header of a part, dated by the run.
sheet::HeaderFields dated(sheet::HeaderFields header,
                          const sheet::RunFacts& run) {
  header.date = run.when.substr(0, 10);
  return header;
}

std::string pages_json(const std::vector<std::string>& pages,
                       const std::string& note) {
  std::string json = "{\"pages\":[";
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (i > 0) json += ',';
    json += json_string(pages[i]);
  }
  json += ']';
  if (!note.empty()) json += ",\"note\":" + json_string(note);
  return json + "}";
}

std::string error_json(std::string_view error) {
  return "{\"error\":" + json_string(error) + "}";
}

}  // namespace

std::string form_sheet(const std::vector<std::string>& fields,
                       check::UnitSystem units, std::string_view title,
                       const Clock& clock, sheet::HeaderFields header,
                       sheet::Paper paper, const sheet::BuildFacts& build) {
  double values[7] = {};
  for (std::size_t i = 0; i < 7; ++i) {
    const FormNumber read =
        read_form_number(i < fields.size() ? fields[i] : std::string());
    if (!read.error.empty()) return error_json(read.error);
    values[i] = read.value;
  }
  const solver::PROBLEM typed{values[0], values[1], values[2], values[3],
                              values[4], values[5], values[6]};
  const bool default_problem = typed.YC == 0.0;
  if (default_problem) units = check::UnitSystem::Us;
  const solver::PROBLEM problem =
      default_problem ? run::kDefaultProblem : typed;
  const check::UnitLabels& labels = check::labels_of(units);
  const check::SecondOpinion o =
      check::second_opinion(problem, check::kDefaultTolerance, labels);
  const std::tm now = broken_down(clock);
  const sheet::RunFacts run =
      sheet::run_facts(build, now, check::kDefaultTolerance, units);
  const std::vector<sheet::InputFacts> inputs{{kValuesName, ""}};
  std::vector<sheet::SheetPart> parts{sheet::problem_part(
      {kValuesName, 1, title, problem, o, labels}, inputs[0], run)};
  const std::vector<std::string> pages = sheet::sheet_pages(
      sheet::with_cover(run, inputs, std::move(parts), paper),
      dated(std::move(header), run), paper);
  return pages_json(pages, "");
}

std::string wall_file_sheet(std::string_view text, std::string_view name,
                            std::string_view sha256,
                            const SheetRequest& request) {
  const check::WallFile file = check::read_wall_file(text);
  const std::string error =
      file.error ? check::describe_wall_file_error(name, *file.error) : "";
  if (file.walls.empty()) {
    return error_json(error.empty() ? std::string(name) + ": no wall" : error);
  }
  const sheet::RunFacts run = run_of(request);
  const std::vector<sheet::InputFacts> inputs{
      {std::string(name), sha256.empty() ? kNoHash : std::string(sha256),
       file.sheet}};
  // Each wall's header is the one typed, filled from the file's [sheet]
  // table; the cover's, by the rule for the wall files of a run.
  const sheet::HeaderFields header =
      dated(sheet::filled_header(request.header, file.sheet), run);
  const sheet::HeaderFields cover =
      dated(sheet::cover_header(request.header, {file.sheet}), run);
  std::vector<sheet::SheetPart> parts;
  int number = 0;
  for (const check::WallEntry& entry : file.walls) {
    const solver::WallAnalysis a = solver::analyse(entry.wall);
    const check::Flags flags = check::wall_flags(entry.wall, a);
    parts.push_back(sheet::wall_part(
        {name, ++number, entry.title, entry.wall, a, flags, file.units},
        inputs[0], run));
    parts.back().header = header;
  }
  const std::vector<std::string> pages = sheet::sheet_pages(
      sheet::with_cover(run, inputs, std::move(parts), request.paper), cover,
      request.paper);
  return pages_json(
      pages,
      error.empty() ? "" : error + "; the walls before it are on the sheet");
}

std::string sheet_range_error(std::int64_t first, std::int64_t last) {
  if (first < 1) return "the first problem is 1 or later";
  if (last < first) return "the last problem comes before the first";
  if (last - first + 1 > kMostSheetProblems) {
    return "at most " + std::to_string(kMostSheetProblems) +
           " problems make one sheet here";
  }
  return "";
}

FileSheet::FileSheet(std::string name, std::int64_t first, std::int64_t last,
                     SheetRequest request)
    : name_(std::move(name)),
      first_(first),
      last_(last),
      request_(std::move(request)),
      run_(run_of(request_)) {}

void FileSheet::take(const run::FileProblem& got) {
  if (got.kind == run::FileProblem::Kind::NotText) {
    done_ = true;
    not_read_.push_back(check::not_text_message(name_, got.line, got.column));
    return;
  }
  if (got.number < first_) return;
  if (got.number >= last_) done_ = true;
  if (got.kind == run::FileProblem::Kind::BadRecord) {
    not_read_.push_back(check::bad_record_message(name_, got.line, got.fault));
    return;
  }
  kept_problems_.push_back(
      {got.number, got.title, got.problem,
       check::second_opinion(got.problem, check::kDefaultTolerance,
                             check::labels_of(request_.units), got.blank)});
}

bool FileSheet::feed(std::string_view bytes) {
  while (!done_) {
    const std::optional<run::FileProblem> got = reading_.next(bytes);
    if (!got) break;
    take(*got);
  }
  return !done_;
}

std::string FileSheet::finish(std::string_view sha256) {
  if (!done_) {
    done_ = true;
    if (const std::optional<run::FileProblem> last = reading_.end()) {
      take(*last);
    }
  }
  const std::int64_t count = reading_.problems();
  const std::string held = "wedge-check reads " + std::to_string(count) +
                           (count == 1 ? " problem" : " problems") +
                           " in the file";
  std::string note;
  for (const std::string& message : not_read_) {
    note += (note.empty() ? "" : "; ") + message + ": not on the sheet";
  }
  if (count < first_) {
    return error_json((note.empty() ? "" : note + "; ") + held +
                      ", none from " + std::to_string(first_));
  }
  if (count < last_) {
    note += (note.empty() ? "" : "; ") + held + ": the sheet is of " +
            std::to_string(first_) + " to " + std::to_string(count);
  }
  if (kept_problems_.empty()) return error_json(note);
  const sheet::InputFacts input{name_,
                                sha256.empty() ? kNoHash : std::string(sha256)};
  const sheet::HeaderFields header = dated(request_.header, run_);
  const check::UnitLabels& labels = check::labels_of(request_.units);
  std::vector<sheet::SheetPart> parts;
  for (const Kept& k : kept_problems_) {
    parts.push_back(sheet::problem_part(
        {name_, k.number, k.title, k.problem, k.opinion, labels}, input, run_));
    parts.back().header = header;
  }
  kept_problems_.clear();
  const std::vector<std::string> pages = sheet::sheet_pages(
      sheet::with_cover(run_, {input}, std::move(parts), request_.paper),
      header, request_.paper);
  return pages_json(pages, note);
}

}  // namespace wedge::web
