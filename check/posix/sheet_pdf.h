// The calculation sheet as a PDF file: its SVG pages rendered by librsvg
// onto cairo's PDF surface, one PDF page each, the fonts embedded and the
// text kept as text. And the SHA-256 of an input file, which the sheet
// names.

#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "sheet/sheet_document.h"

namespace wedge::check {

// A PDF file written a page at a time, so that no more than one page is
// held. A regular file (or a new one) appears whole or not at all: the
// pages go to a temporary beside it, which finish() renames over it, and a
// PDF given up or failed leaves a file of that name as it was. A device or
// a FIFO is written as the pages come. A stop signal ends the writing at
// the next page, or at the next write of one.
class SheetPdf {
 public:
  // Begins the PDF `path` on `paper`.
  SheetPdf(const std::string& path, sheet::Paper paper);
  SheetPdf(const SheetPdf&) = delete;
  SheetPdf& operator=(const SheetPdf&) = delete;
  // A PDF not finished is given up.
  ~SheetPdf();

  // Renders `page` (an SVG document) as the next page. False once the PDF
  // has failed or a stop signal came.
  bool add_page(const std::string& page);

  // Ends the PDF and puts it in place. "" when written, else why not in a
  // few words; stopped() tells a stop from a failure.
  std::string finish();

  // Why the PDF failed so far, in a few words; "" while it has not.
  const std::string& failure() const;
  // Whether a stop signal ended the writing.
  bool stopped() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The SHA-256 of `bytes`, as 64 lower-case hex digits.
std::string sha256_hex(std::string_view bytes);

}  // namespace wedge::check
