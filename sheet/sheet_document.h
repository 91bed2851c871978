// A calculation sheet as pages: what each problem's (or wall's) part of the
// sheet says, as a list of blocks that any kind of problem fills, and the
// layout that flows those blocks onto pages of Letter or A4 paper under a
// header on every page, written as one SVG document per page. Text is set
// in a monospaced face (drawing_text.h), so that the layout knows the width
// of every line and wraps or cuts it before it could leave its box.
// Portable: the standard library and the drawing only.

#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "drawing/scene.h"

namespace wedge::sheet {

enum class Paper { Letter, A4 };

// The paper's size in points (1/72 in), which are the pages' SVG units.
struct PaperSize {
  double width = 0.0;
  double height = 0.0;
};
PaperSize paper_size(Paper paper);

// What the header of every page says. A field that is empty is left as a
// blank box: nothing is made up for it.
struct HeaderFields {
  std::string project;
  std::string job;
  std::string by;
  std::string checked_by;
  std::string revision;
  std::string date;  // the date of the run
};

// A section's heading.
struct Heading {
  std::string text;
};
// Running text, wrapped to the width of the page.
struct Paragraph {
  std::string text;
};
// A table: its first row is its heading, repeated on each page it runs on.
// A cell wraps within its column; every column but the last is as wide as
// its widest cell allows, the last takes the rest.
struct Table {
  std::vector<std::vector<std::string>> rows;
};
// One line of a verdict: its headline, then what it means and what to do.
struct Verdict {
  std::string headline;
  std::string text;
  bool flagged = false;  // drawn in the warning colour
};
// Lines as they stand, in a smaller size, cut where they would leave the
// page: the archival record of the programs' own output.
struct Listing {
  std::vector<std::string> lines;
};
// A part of a drawing's scene: the region `crop` of `scene`, scaled to fit
// the width of the page (and `max_height` points), with its caption below.
// Several regions in one figure stand side by side.
struct Figure {
  struct Region {
    check::Box crop;
  };
  check::Scene scene;
  std::vector<Region> regions;
  std::string caption;
  double max_height = 300.0;
};
// What follows starts a new page.
struct PageBreak {};

using Block = std::variant<Heading, Paragraph, Table, Verdict, Listing, Figure,
                           PageBreak>;

// One part of the sheet: it starts on a page of its own, and each of its
// pages names `element` in the header, under the part's own header fields
// where it has them (a wall file's) and the document's where not.
struct SheetPart {
  std::string element;
  std::vector<Block> blocks;
  std::optional<HeaderFields> header;
};

// Lays out `parts` on pages of `paper`, each under the header of its part
// (or `fields`) with its element and "sheet n of m" counted over the whole
// document, and returns each page as a standalone SVG document.
std::vector<std::string> sheet_pages(const std::vector<SheetPart>& parts,
                                     const HeaderFields& fields, Paper paper);

// The pages of `part` alone, as sheet_pages gives them in a document of
// `total` pages in which the part starts on sheet `first`: a sheet can be
// written a part at a time, none of the others held meanwhile.
std::vector<std::string> part_pages(const SheetPart& part,
                                    const HeaderFields& fields, Paper paper,
                                    int first, int total);

// The number of pages that `part` takes on `paper`.
int page_count(const SheetPart& part, Paper paper);

}  // namespace wedge::sheet
