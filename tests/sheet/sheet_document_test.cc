// The layout of the calculation sheet's pages: whatever the blocks hold,
// every text stays inside the page's margins, a word too long for a line is
// broken and not lost, and the cover's index points at the sheet on which
// each part starts.

#include "sheet/sheet_document.h"

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawing/drawing_text.h"
#include "sheet/problem_sheet.h"

namespace wedge::sheet {
namespace {

constexpr double kMargin = 36.0;

struct PlacedText {
  double x, y, size;
  std::string text;
};

std::string unescaped(std::string s) {
  for (const auto& [from, to] :
       {std::pair<std::string, std::string>{"&lt;", "<"},
        {"&gt;", ">"},
        {"&quot;", "\""},
        {"&amp;", "&"}}) {
    for (std::size_t at = s.find(from); at != std::string::npos;
         at = s.find(from, at + to.size())) {
      s.replace(at, from.size(), to);
    }
  }
  return s;
}

// The texts of a page outside its figures, and the figures' boxes.
std::vector<PlacedText> texts_of(const std::string& page,
                                 std::vector<check::Box>& figures) {
  static const std::regex figure(
      R"re(<svg x="([-0-9.]+)" y="([-0-9.]+)" width="([-0-9.]+)" height="([-0-9.]+)"[^]*?</svg>\n)re");
  static const std::regex text(
      R"re(<text x="([-0-9.]+)" y="([-0-9.]+)" font-size="([-0-9.]+)"[^>]*>([^<]*)</text>)re");
  std::string rest;
  std::size_t last = 0;
  for (std::sregex_iterator m(page.begin(), page.end(), figure), end; m != end;
       ++m) {
    const double x = std::stod((*m)[1]), y = std::stod((*m)[2]);
    figures.push_back({x, y, x + std::stod((*m)[3]), y + std::stod((*m)[4])});
    rest += page.substr(last, static_cast<std::size_t>(m->position()) - last);
    last = static_cast<std::size_t>(m->position() + m->length());
  }
  rest += page.substr(last);
  std::vector<PlacedText> out;
  for (std::sregex_iterator m(rest.begin(), rest.end(), text), end; m != end;
       ++m) {
    out.push_back({std::stod((*m)[1]), std::stod((*m)[2]), std::stod((*m)[3]),
                   unescaped((*m)[4])});
  }
  return out;
}

std::string repeated(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

SheetPart extreme_part() {
  const std::string word = repeated("Unbreakable", 60);
  const std::string wide = repeated("\xe6\x93\x81\xe5\xa3\x81 ", 80);
  SheetPart part;
  part.element = "Element " + repeated("with a very long title ", 20);
  part.blocks.push_back(Heading{"Heading " + word});
  part.blocks.push_back(Paragraph{"Before " + word + " after " + wide});
  Table table;
  table.rows.push_back({"Name", "Value", "Unit", "What"});
  for (int i = 0; i < 90; ++i) {
    table.rows.push_back({word, "1.2345678901234567", wide, word + " " + word});
  }
  part.blocks.push_back(table);
  part.blocks.push_back(Verdict{"headline " + word, "text " + wide, true});
  part.blocks.push_back(
      Listing{std::vector<std::string>(150, repeated("THETA= 1.0 ", 30))});
  return part;
}

TEST(SheetPages, EveryTextStaysInsideTheMarginsOnBothPapers) {
  for (const Paper paper : {Paper::Letter, Paper::A4}) {
    SCOPED_TRACE(paper == Paper::A4 ? "A4" : "Letter");
    const PaperSize size = paper_size(paper);
    HeaderFields fields{repeated("Project ", 30), repeated("J", 80),
                        repeated("By ", 40),      repeated("Checker ", 20),
                        repeated("R", 60),        "2027-01-02"};
    const std::vector<std::string> pages =
        sheet_pages({extreme_part()}, fields, paper);
    ASSERT_GT(pages.size(), 3u);
    for (std::size_t n = 0; n < pages.size(); ++n) {
      SCOPED_TRACE("page " + std::to_string(n + 1));
      std::vector<check::Box> figures;
      const std::vector<PlacedText> texts = texts_of(pages[n], figures);
      ASSERT_FALSE(texts.empty());
      bool numbered = false;
      for (const PlacedText& t : texts) {
        const double width = static_cast<double>(check::columns(t.text)) *
                             t.size * check::kColumnWidth;
        EXPECT_GE(t.x, kMargin - 1e-9) << t.text;
        EXPECT_LE(t.x + width, size.width - kMargin + 1e-6) << t.text;
        EXPECT_GE(t.y - t.size, kMargin - 1e-9) << t.text;
        EXPECT_LE(t.y, size.height - kMargin + 1e-9) << t.text;
        numbered = numbered || t.text == "sheet " + std::to_string(n + 1) +
                                             " of " +
                                             std::to_string(pages.size());
      }
      EXPECT_TRUE(numbered);
    }
  }
}

TEST(SheetPages, AWordLongerThanTheLineIsBrokenWithNothingLost) {
  const std::string word = repeated("0123456789", 40);
  SheetPart part;
  part.element = "E";
  part.blocks.push_back(Paragraph{word});
  const std::vector<std::string> pages =
      sheet_pages({part}, HeaderFields{}, Paper::Letter);
  ASSERT_EQ(pages.size(), 1u);
  std::vector<check::Box> figures;
  std::string joined;
  int lines = 0;
  for (const PlacedText& t : texts_of(pages[0], figures)) {
    // The body's texts, below the header.
    if (t.y > kMargin + 3 * 22.0 && t.text != "E") {
      joined += t.text;
      ++lines;
    }
  }
  EXPECT_EQ(joined, word);
  EXPECT_GT(lines, 1);
}

// `count` parts of one to three pages, every fifth under a header of its
// own.
std::vector<SheetPart> listing_parts(int count) {
  std::vector<SheetPart> parts;
  for (int i = 0; i < count; ++i) {
    Listing lines;
    lines.lines.assign(static_cast<std::size_t>(30 + i % 3 * 70), "x");
    parts.emplace_back();
    parts.back().element = "Part-" + std::to_string(i);
    parts.back().blocks.emplace_back(std::move(lines));
    if (i % 5 == 0) {
      HeaderFields own;
      own.project = "Own";
      parts.back().header = own;
    }
  }
  return parts;
}

TEST(SheetPages, TheIndexPointsAtTheSheetEachPartStartsOn) {
  // Enough parts for an index longer than one page.
  const std::vector<SheetPart> parts = listing_parts(120);
  RunFacts run;
  run.program = "wedge-check";
  const std::vector<SheetPart> all =
      with_cover(run, {{"in.dat", "ab"}}, parts, Paper::Letter);
  const std::vector<std::string> pages =
      sheet_pages(all, HeaderFields{}, Paper::Letter);
  // The index's rows: the sheet, then the element.
  const std::regex row(R"re(>(\d+)</text>\n<text[^>]*>(Part-\d+)</text>)re");
  int rows = 0;
  for (const std::string& page : pages) {
    if (page.find(">Cover and index<") == std::string::npos) continue;
    for (std::sregex_iterator m(page.begin(), page.end(), row), end; m != end;
         ++m) {
      ++rows;
      const std::size_t sheet = std::stoul((*m)[1]);
      const std::string element = ">" + (*m)[2].str() + "<";
      ASSERT_LE(sheet, pages.size());
      EXPECT_NE(pages[sheet - 1].find(element), std::string::npos) << element;
      EXPECT_EQ(pages[sheet - 2].find(element), std::string::npos) << element;
    }
  }
  EXPECT_EQ(rows, 120);
}

TEST(SheetPages, APartAtATimeGivesTheSamePagesAsTheWholeSheet) {
  // The cover from the parts' lengths alone, then each part numbered from
  // where it starts: page for page what the whole sheet gives, on either
  // paper.
  const std::vector<SheetPart> parts = listing_parts(40);
  RunFacts run;
  run.program = "wedge-check";
  const std::vector<InputFacts> inputs{{"in.dat", "ab"}};
  HeaderFields fields;
  fields.project = "Run";
  fields.job = "J-1";
  for (const Paper paper : {Paper::Letter, Paper::A4}) {
    const std::vector<std::string> whole =
        sheet_pages(with_cover(run, inputs, parts, paper), fields, paper);
    std::vector<PartLength> lengths;
    int total = 0;
    for (const SheetPart& p : parts) {
      lengths.push_back({p.element, page_count(p, paper)});
      total += lengths.back().pages;
    }
    const SheetPart cover = cover_for(run, inputs, lengths, paper);
    total += page_count(cover, paper);
    std::vector<std::string> streamed =
        part_pages(cover, fields, paper, 1, total);
    for (const SheetPart& p : parts) {
      const std::vector<std::string> more = part_pages(
          p, fields, paper, static_cast<int>(streamed.size()) + 1, total);
      streamed.insert(streamed.end(), more.begin(), more.end());
    }
    ASSERT_EQ(streamed.size(), whole.size());
    for (std::size_t i = 0; i < whole.size(); ++i) {
      ASSERT_EQ(streamed[i], whole[i]) << "page " << i + 1;
    }
  }
}

TEST(SheetPages, AFigureRegionHoldsOnlyWhatCanShowInsideItsCrop) {
  // Two regions side by side cut from one scene: each region's SVG holds
  // the shapes that reach into its crop, a shape crossing the crop's edge
  // included, and none wholly outside it; a group is kept whatever it
  // holds, and a text wherever it stands (a printer may keep a text that
  // is clipped away, and the page's printed sheet must read as the
  // console's).
  SheetPart part;
  part.element = "Figures";
  Figure f;
  f.scene.width = 400;
  f.scene.height = 200;
  const auto add = [&](check::Shape shape, const std::string& cls) {
    f.scene.items.push_back({std::move(shape), {cls, ""}});
  };
  add(check::OpenGroup{}, "group");
  add(check::Rect{{10, 10, 90, 90}}, "left-rect");
  add(check::Line{{150, 50}, {250, 50}}, "crossing-line");
  add(check::Polyline{{{310, 20}, {350, 60}, {390, 20}}}, "right-curve");
  add(check::Circle{{210, 150}, 20}, "circle-over-edge");
  add(check::Polygon{{{20, 120}, {60, 190}, {90, 120}}}, "left-soil");
  add(check::Text{{{230, 100}, check::Anchor::Start}, "label", 10},
      "right-label");
  add(check::Text{{{170, 100}, check::Anchor::End}, "label", 10}, "left-label");
  add(check::CloseGroup{}, "");
  f.regions = {{{0, 0, 200, 200}}, {{200, 0, 400, 200}}};
  part.blocks.push_back(f);
  const std::vector<std::string> pages = part_pages(part, {}, Paper::A4, 1, 1);
  ASSERT_EQ(pages.size(), 1u);
  static const std::regex region(R"re(<svg x=[^]*?</svg>\n)re");
  std::vector<std::string> regions;
  for (std::sregex_iterator m(pages[0].begin(), pages[0].end(), region), end;
       m != end; ++m) {
    regions.push_back(m->str());
  }
  ASSERT_EQ(regions.size(), 2u);
  const std::vector<std::vector<std::string>> kept = {
      {"group", "left-rect", "crossing-line", "circle-over-edge", "left-soil",
       "left-label", "right-label"},
      {"group", "crossing-line", "right-curve", "circle-over-edge",
       "right-label", "left-label"}};
  const std::vector<std::string> every = {
      "group",     "left-rect",        "crossing-line", "right-curve",
      "left-soil", "circle-over-edge", "right-label",   "left-label"};
  for (std::size_t r = 0; r < 2; ++r) {
    for (const std::string& cls : every) {
      const bool in =
          regions[r].find("class=\"" + cls + "\"") != std::string::npos;
      const bool wanted =
          std::find(kept[r].begin(), kept[r].end(), cls) != kept[r].end();
      EXPECT_EQ(in, wanted) << "region " << r << ", " << cls;
    }
    EXPECT_NE(regions[r].find("</g>\n</g>\n</svg>"), std::string::npos)
        << "region " << r << " closes its group";
  }
}

}  // namespace
}  // namespace wedge::sheet
