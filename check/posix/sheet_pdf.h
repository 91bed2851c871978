// The calculation sheet as a PDF file: its SVG pages rendered by librsvg
// onto cairo's PDF surface, one PDF page each, the fonts embedded and the
// text kept as text. And the SHA-256 of an input file, which the sheet
// names.

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sheet/sheet_document.h"

namespace wedge::check {

// Writes `pages` (SVG documents) to the PDF file `path` on `paper`,
// replacing it. Returns "" when written, else why not in a few words; a
// file left half written is removed.
std::string write_sheet_pdf(const std::string& path,
                            const std::vector<std::string>& pages,
                            sheet::Paper paper);

// The SHA-256 of `bytes`, as 64 lower-case hex digits.
std::string sha256_hex(std::string_view bytes);

}  // namespace wedge::check
