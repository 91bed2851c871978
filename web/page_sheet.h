// The calculation sheet of the problem typed in the form, as the page
// prints it: the same pages as wedge-check --sheet writes for that problem
// given by --values, as SVG texts in a JSON array.

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sheet/problem_sheet.h"
#include "sheet/sheet_document.h"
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

}  // namespace wedge::web
