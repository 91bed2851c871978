#include "web/page_sheet.h"

#include "check/flag_guide.h"
#include "check/second_opinion.h"
#include "run/input_layouts.h"
#include "web/json_text.h"

namespace wedge::web {

namespace {

// The input's name, as wedge-check --values names it.
constexpr const char* kValuesName = "--values";

}  // namespace

std::string form_sheet(const std::vector<std::string>& fields,
                       check::UnitSystem units, std::string_view title,
                       const Clock& clock, sheet::HeaderFields header,
                       sheet::Paper paper, const sheet::BuildFacts& build) {
  double values[7] = {};
  for (std::size_t i = 0; i < 7; ++i) {
    const FormNumber read =
        read_form_number(i < fields.size() ? fields[i] : std::string());
    if (!read.error.empty()) {
      return "{\"error\":" + json_string(read.error) + "}";
    }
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
  header.date = run.when.substr(0, 10);
  const std::vector<std::string> pages = sheet::sheet_pages(
      sheet::with_cover(run, inputs, std::move(parts), paper), header, paper);
  std::string json = "{\"pages\":[";
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (i > 0) json += ',';
    json += json_string(pages[i]);
  }
  return json + "]}";
}

}  // namespace wedge::web
