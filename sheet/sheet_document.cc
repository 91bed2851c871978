#include "sheet/sheet_document.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <type_traits>

#include "drawing/drawing_text.h"
#include "drawing/svg_output.h"

namespace wedge::sheet {

namespace {

constexpr double kMargin = 36.0;
constexpr double kHeaderRow = 22.0;
constexpr double kHeaderRows = 3.0;
constexpr double kHeaderGap = 14.0;
constexpr double kBodySize = 9.0;
constexpr double kHeadingSize = 11.5;
constexpr double kTableSize = 8.5;
constexpr double kListingSize = 7.5;
constexpr double kCaptionSize = 8.0;
constexpr double kLabelSize = 5.5;
constexpr double kValueSize = 8.5;
constexpr double kLeading = 1.3;  // line height over font size
constexpr double kCellPad = 3.0;
constexpr double kFigureGap = 10.0;
constexpr const char* kFlagColour = "#b03a2e";
constexpr const char* kClearColour = "#2e7d32";
constexpr const char* kRuleColour = "#9a9a9a";

std::string number(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", x);
  const std::string s = text;
  return s == "-0.00" ? "0.00" : s;
}

// The blank columns after each column of a table.
constexpr std::size_t kColumnGap = 2;

// The columns of a monospaced line of `size` points that fit in `width`.
std::size_t fit(double width, double size) {
  return static_cast<std::size_t>(
      std::max(3.0, std::floor(width / (size * check::kColumnWidth))));
}

// The length in bytes of the UTF-8 character that begins with `lead`; the
// text is clean, so every character is whole.
std::size_t character_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

// Splits `clean` into lines of at most `count` columns, at blanks where it
// can and within a word only where the word alone is longer.
std::vector<std::string> wrap(std::string_view clean, std::size_t count) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t line_columns = 0;
  std::size_t i = 0;
  while (i < clean.size()) {
    if (clean[i] == ' ') {
      ++i;
      continue;
    }
    const std::size_t end = std::min(clean.find(' ', i), clean.size());
    std::string_view word = clean.substr(i, end - i);
    i = end;
    std::size_t word_columns = check::columns(word);
    if (line_columns > 0 && line_columns + 1 + word_columns <= count) {
      line += ' ';
      line += word;
      line_columns += 1 + word_columns;
      continue;
    }
    if (line_columns > 0) {
      lines.push_back(line);
      line.clear();
      line_columns = 0;
    }
    // A word longer than the line is broken where the line ends.
    while (word_columns > count) {
      std::size_t cut = 0, taken = 0;
      while (cut < word.size()) {
        const std::size_t n =
            character_length(static_cast<unsigned char>(word[cut]));
        const std::size_t c = check::columns(word.substr(cut, n));
        if (taken + c > count) break;
        taken += c;
        cut += n;
      }
      lines.emplace_back(word.substr(0, cut));
      word.remove_prefix(cut);
      word_columns -= taken;
    }
    line = std::string(word);
    line_columns = word_columns;
  }
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

std::string text_element(double x, double y, double size,
                         std::string_view clean, std::string_view extra = "") {
  std::string out = "<text x=\"";
  out.append(number(x)).append("\" y=\"").append(number(y));
  out.append("\" font-size=\"").append(number(size)).append("\"");
  if (!extra.empty()) out.append(" ").append(extra);
  out.append(">")
      .append(check::xml_escaped(clean, check::Quotes::Escaped))
      .append("</text>\n");
  return out;
}

std::string rule(double x1, double y, double x2, const char* colour,
                 double width) {
  return "<line x1=\"" + number(x1) + "\" y1=\"" + number(y) + "\" x2=\"" +
         number(x2) + "\" y2=\"" + number(y) + "\" stroke=\"" + colour +
         "\" stroke-width=\"" + number(width) + "\"/>\n";
}

// The box `shape` is drawn in, widened by what its stroke (or a text's
// white edge and letters) may add; nothing for a group's start or end,
// which draws nothing of its own.
std::optional<check::Box> drawn_box(const check::Shape& shape) {
  constexpr double kEdge = 6.0;
  const auto widened = [](check::Box b, double by) {
    return check::Box{b.left - by, b.top - by, b.right + by, b.bottom + by};
  };
  const auto around = [&](const std::vector<check::Point>& points) {
    check::Box b{points.front().x, points.front().y, points.front().x,
                 points.front().y};
    for (const check::Point& p : points) {
      b = {std::min(b.left, p.x), std::min(b.top, p.y), std::max(b.right, p.x),
           std::max(b.bottom, p.y)};
    }
    return widened(b, kEdge);
  };
  return std::visit(
      [&](const auto& s) -> std::optional<check::Box> {
        using S = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<S, check::Line>) {
          return around({s.a, s.b});
        } else if constexpr (std::is_same_v<S, check::Polyline> ||
                             std::is_same_v<S, check::Polygon>) {
          if (s.points.empty()) return std::nullopt;
          return around(s.points);
        } else if constexpr (std::is_same_v<S, check::Circle>) {
          return widened({s.centre.x, s.centre.y, s.centre.x, s.centre.y},
                         s.radius + kEdge);
        } else if constexpr (std::is_same_v<S, check::Rect>) {
          return widened(s.box, kEdge);
        } else if constexpr (std::is_same_v<S, check::Text>) {
          // The letters' white edge reaches 1.5 px out; a letter may be a
          // little wider than the column estimate.
          const check::Box b = check::text_box(s.spot, s.text, s.size);
          return widened(b, 2.0 + 0.02 * b.width());
        } else {
          return std::nullopt;
        }
      },
      shape);
}

// The items of `scene` that can show inside `crop`: a shape wholly outside
// it would only be clipped away, yet the renderer still measures and
// writes it, once for every region of the figure. Groups are kept whole,
// and so are texts: a printer may keep a clipped text's letters, and what
// a printed page reads is to stay what it was.
check::Scene cropped(const check::Scene& scene, const check::Box& crop) {
  check::Scene out{scene.width, scene.height, {}};
  for (const check::Item& item : scene.items) {
    const std::optional<check::Box> box = drawn_box(item.shape);
    if (!box || box->overlaps(crop) ||
        std::holds_alternative<check::Text>(item.shape)) {
      out.items.push_back(item);
    }
  }
  return out;
}

struct Page {
  std::string element;
  std::string body;
  std::optional<HeaderFields> header;
};

// Flows blocks onto pages.
class Layout {
 public:
  Layout(Paper paper, std::string element)
      : size_(paper_size(paper)), element_(std::move(element)) {
    new_page();
  }

  std::vector<Page> take() { return std::move(pages_); }

  void operator()(const Heading& h) {
    const std::vector<std::string> lines =
        wrap(check::clean_text(h.text), fit(width(), kHeadingSize));
    const double line = kHeadingSize * kLeading;
    // A heading keeps at least a few lines of what follows on its page.
    need(line * static_cast<double>(lines.size()) + 4 * kBodySize * kLeading);
    y_ += 4.0;
    for (const std::string& l : lines) {
      y_ += line;
      add(text_element(left(), y_ - 0.3 * kHeadingSize, kHeadingSize, l,
                       "font-weight=\"bold\""));
    }
    y_ += 3.0;
  }

  void operator()(const Paragraph& p) {
    lines(wrap(check::clean_text(p.text), fit(width(), kBodySize)), left(),
          kBodySize, "");
    y_ += 4.0;
  }

  void operator()(const Verdict& v) {
    const char* colour = v.flagged ? kFlagColour : kClearColour;
    const std::string attributes =
        std::string("font-weight=\"bold\" fill=\"") + colour + "\"";
    const double indent = 2 * kBodySize * check::kColumnWidth;
    const std::vector<std::string> head =
        wrap(check::clean_text(v.headline), fit(width() - indent, kBodySize));
    need(kBodySize * kLeading * static_cast<double>(head.size() + 1));
    add(text_element(left(), y_ + kBodySize, kBodySize, v.flagged ? "!" : "=",
                     attributes));
    lines(head, left() + indent, kBodySize, attributes);
    if (!v.text.empty()) {
      lines(wrap(check::clean_text(v.text), fit(width() - indent, kBodySize)),
            left() + indent, kBodySize, "");
    }
    y_ += 5.0;
  }

  void operator()(const Listing& l) {
    std::vector<std::string> cut;
    const std::size_t count = fit(width(), kListingSize);
    for (const std::string& line : l.lines) {
      cut.push_back(check::shorten(check::clean_text(line), count));
    }
    lines(cut, left(), kListingSize, "");
    y_ += 4.0;
  }

  void operator()(const Table& t);
  // The height of `row` in a table of columns `widths` wide.
  double row_height(const std::vector<std::string>& row,
                    const std::vector<std::size_t>& widths) const;
  // Sets `row` from the current height on, bold as a heading or not.
  void table_row(const std::vector<std::string>& row,
                 const std::vector<std::size_t>& widths, bool heading);
  void operator()(const Figure& f);

  // Keeps the heading that comes next on one page with the figure after
  // it.
  void keep_with(const Figure& f) {
    need(kHeadingSize * kLeading + 7.0 + figure_height(f));
  }
  void operator()(const PageBreak&) {
    if (y_ > top()) new_page();
  }

 private:
  double left() const { return kMargin; }
  double width() const { return size_.width - 2 * kMargin; }
  double top() const { return kMargin + kHeaderRows * kHeaderRow + kHeaderGap; }
  double bottom() const { return size_.height - kMargin; }
  double figure_scale(const Figure& f) const;
  double caption_height(const Figure& f) const;
  double figure_height(const Figure& f) const;

  void new_page() {
    pages_.push_back({element_, "", std::nullopt});
    y_ = top();
  }
  // Starts a new page unless `height` more fits on this one; what is
  // taller than a whole page starts at the top of one.
  void need(double height) {
    if (y_ + height > bottom() && y_ > top()) new_page();
  }
  void add(const std::string& element) { pages_.back().body += element; }

  // Sets `text`'s lines from the current height on, breaking the page
  // between lines where it must.
  void lines(const std::vector<std::string>& text, double x, double size,
             std::string_view attributes) {
    const double line = size * kLeading;
    for (const std::string& l : text) {
      need(line);
      y_ += line;
      if (!l.empty())
        add(text_element(x, y_ - 0.3 * size, size, l, attributes));
    }
  }

  PaperSize size_;
  std::string element_;
  std::vector<Page> pages_;
  double y_ = 0.0;
};

// The widths, in columns of text, of a table of `columns` columns whose
// cells are `rows`, on a line of `total` columns with a gap of kColumnGap
// after each: every column but the last as wide as its widest cell, up to a
// share of the line; the last takes what is left, and at least a quarter.
std::vector<std::size_t> column_widths(
    const std::vector<std::vector<std::string>>& rows, std::size_t columns,
    std::size_t total) {
  std::vector<std::size_t> widths(columns, 1);
  for (const auto& row : rows) {
    for (std::size_t c = 0; c < row.size(); ++c) {
      widths[c] =
          std::max(widths[c], check::columns(check::clean_text(row[c])));
    }
  }
  std::size_t used = 0;
  for (std::size_t c = 0; c + 1 < columns; ++c) {
    widths[c] = std::min(widths[c], total * 2 / 5);
    used += widths[c] + kColumnGap;
  }
  if (columns > 1 && used + total / 4 > total) {
    // The columns before the last give up room in proportion.
    const double share =
        static_cast<double>(total - total / 4) / static_cast<double>(used);
    used = 0;
    for (std::size_t c = 0; c + 1 < columns; ++c) {
      widths[c] = std::max<std::size_t>(
          3, static_cast<std::size_t>(
                 static_cast<double>(widths[c] + kColumnGap) * share) -
                 kColumnGap);
      used += widths[c] + kColumnGap;
    }
  }
  widths[columns - 1] = std::max<std::size_t>(3, total - used);
  return widths;
}

// The lines of each cell of `row`, wrapped to `widths`, and how many lines
// the tallest cell has.
std::pair<std::vector<std::vector<std::string>>, std::size_t> wrapped_cells(
    const std::vector<std::string>& row,
    const std::vector<std::size_t>& widths) {
  std::vector<std::vector<std::string>> cells;
  std::size_t most = 1;
  for (std::size_t c = 0; c < widths.size(); ++c) {
    cells.push_back(c < row.size() ? wrap(check::clean_text(row[c]), widths[c])
                                   : std::vector<std::string>{""});
    most = std::max(most, cells.back().size());
  }
  return {cells, most};
}

double Layout::row_height(const std::vector<std::string>& row,
                          const std::vector<std::size_t>& widths) const {
  return static_cast<double>(wrapped_cells(row, widths).second) * kTableSize *
             kLeading +
         kCellPad;
}

void Layout::table_row(const std::vector<std::string>& row,
                       const std::vector<std::size_t>& widths, bool heading) {
  const double line = kTableSize * kLeading;
  const double column = kTableSize * check::kColumnWidth;
  const auto [cells, most] = wrapped_cells(row, widths);
  double x = left();
  for (std::size_t c = 0; c < widths.size(); ++c) {
    double y = y_;
    for (const std::string& l : cells[c]) {
      y += line;
      if (!l.empty()) {
        add(text_element(x, y - 0.3 * kTableSize, kTableSize, l,
                         heading ? "font-weight=\"bold\"" : ""));
      }
    }
    x += static_cast<double>(widths[c] + kColumnGap) * column;
  }
  y_ += static_cast<double>(most) * line + kCellPad;
  add(rule(left(), y_ - kCellPad / 2, left() + width(), kRuleColour,
           heading ? 0.8 : 0.3));
}

void Layout::operator()(const Table& t) {
  if (t.rows.empty()) return;
  std::size_t columns = 0;
  for (const auto& row : t.rows) columns = std::max(columns, row.size());
  const std::vector<std::size_t> widths =
      column_widths(t.rows, columns, fit(width(), kTableSize));
  const auto height_of = [&](std::size_t r) {
    return r < t.rows.size() ? row_height(t.rows[r], widths) : 0.0;
  };
  // The heading stays with the first row, and comes again on every page.
  need(height_of(0) + height_of(1));
  table_row(t.rows[0], widths, true);
  for (std::size_t r = 1; r < t.rows.size(); ++r) {
    if (y_ + height_of(r) > bottom()) {
      new_page();
      table_row(t.rows[0], widths, true);
    }
    table_row(t.rows[r], widths, false);
  }
  y_ += 6.0;
}

double Layout::figure_scale(const Figure& f) const {
  double crop_width = 0.0, crop_height = 0.0;
  for (const Figure::Region& r : f.regions) {
    crop_width += r.crop.width();
    crop_height = std::max(crop_height, r.crop.height());
  }
  const double gaps = kFigureGap * static_cast<double>(f.regions.size() - 1);
  const double most =
      std::min(f.max_height, bottom() - top() - caption_height(f));
  return std::min((width() - gaps) / crop_width, most / crop_height);
}

double Layout::caption_height(const Figure& f) const {
  return static_cast<double>(
             wrap(check::clean_text(f.caption), fit(width(), kCaptionSize))
                 .size()) *
         kCaptionSize * kLeading;
}

double Layout::figure_height(const Figure& f) const {
  if (f.regions.empty()) return 0.0;
  double crop_height = 0.0;
  for (const Figure::Region& r : f.regions) {
    crop_height = std::max(crop_height, r.crop.height());
  }
  return crop_height * figure_scale(f) + caption_height(f) + 4.0;
}

void Layout::operator()(const Figure& f) {
  if (f.regions.empty()) return;
  double crop_width = 0.0, crop_height = 0.0;
  for (const Figure::Region& r : f.regions) {
    crop_width += r.crop.width();
    crop_height = std::max(crop_height, r.crop.height());
  }
  const double gaps = kFigureGap * static_cast<double>(f.regions.size() - 1);
  const std::vector<std::string> caption =
      wrap(check::clean_text(f.caption), fit(width(), kCaptionSize));
  const double scale = figure_scale(f);
  need(figure_height(f));
  double x = left() + (width() - gaps - crop_width * scale) / 2;
  for (const Figure::Region& r : f.regions) {
    const check::Box& c = r.crop;
    add("<svg x=\"" + number(x) + "\" y=\"" + number(y_) + "\" width=\"" +
        number(c.width() * scale) + "\" height=\"" +
        number(c.height() * scale) + "\" viewBox=\"" + number(c.left) + " " +
        number(c.top) + " " + number(c.width()) + " " + number(c.height()) +
        "\" overflow=\"hidden\">\n<g class=\"figure\">\n" +
        check::svg_elements(cropped(f.scene, c)) + "</g>\n</svg>\n");
    x += c.width() * scale + kFigureGap;
  }
  y_ += crop_height * scale;
  lines(caption, left(), kCaptionSize, "fill=\"#444\"");
  y_ += 6.0;
}

struct Cell {
  const char* label;
  const std::string* value;
  double share;  // of the width
};

std::string header(const Page& page, const HeaderFields& fields, PaperSize size,
                   int n, int m) {
  const double width = size.width - 2 * kMargin;
  const std::string sheet =
      "sheet " + std::to_string(n) + " of " + std::to_string(m);
  const std::vector<std::vector<Cell>> rows = {
      {{"Project", &fields.project, 0.5},
       {"Job no.", &fields.job, 0.25},
       {"Sheet", &sheet, 0.25}},
      {{"Element", &page.element, 0.75}, {"Revision", &fields.revision, 0.25}},
      {{"Calculated by", &fields.by, 0.375},
       {"Checked by", &fields.checked_by, 0.375},
       {"Date", &fields.date, 0.25}},
  };
  std::string out;
  double y = kMargin;
  for (const auto& row : rows) {
    double x = kMargin;
    for (const Cell& cell : row) {
      const double w = width * cell.share;
      out += "<rect x=\"" + number(x) + "\" y=\"" + number(y) + "\" width=\"" +
             number(w) + "\" height=\"" + number(kHeaderRow) +
             "\" fill=\"none\" stroke=\"#333\" stroke-width=\"0.6\"/>\n";
      out += text_element(x + 2.5, y + kLabelSize + 1.5, kLabelSize, cell.label,
                          "fill=\"#555\"");
      const std::string value = check::shorten(check::clean_text(*cell.value),
                                               fit(w - 5.0, kValueSize));
      if (!value.empty()) {
        out += text_element(x + 2.5, y + kHeaderRow - 4.0, kValueSize, value);
      }
      x += w;
    }
    y += kHeaderRow;
  }
  return out;
}

std::vector<Page> pages_of(const SheetPart& part, Paper paper) {
  Layout layout(paper, part.element);
  for (std::size_t i = 0; i < part.blocks.size(); ++i) {
    const Block& block = part.blocks[i];
    if (std::holds_alternative<Heading>(block) && i + 1 < part.blocks.size()) {
      if (const auto* f = std::get_if<Figure>(&part.blocks[i + 1])) {
        layout.keep_with(*f);
      }
    }
    std::visit(layout, block);
  }
  return layout.take();
}

// Page `n` of `m` as a standalone SVG document, under its part's header
// or, where its part has none, `fields`.
std::string page_document(const Page& page, const HeaderFields& fields,
                          PaperSize size, int n, int m) {
  const std::string w = number(size.width), h = number(size.height);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
         w + "pt\" height=\"" + h + "pt\" viewBox=\"0 0 " + w + " " + h +
         "\" font-family=\"" + std::string(check::kFontFamily) +
         "\" xml:space=\"preserve\">\n"
         // The drawing's letters keep a white edge where they cross a line.
         "<style>g.figure text { stroke: white; stroke-width: 3px; "
         "stroke-linejoin: round; paint-order: stroke; }</style>\n"
         "<rect width=\"" +
         w + "\" height=\"" + h + "\" fill=\"white\"/>\n" +
         header(page, page.header.value_or(fields), size, n, m) + page.body +
         "</svg>\n";
}

}  // namespace

PaperSize paper_size(Paper paper) {
  // A4 is 210 mm by 297 mm.
  return paper == Paper::A4
             ? PaperSize{210.0 / 25.4 * 72.0, 297.0 / 25.4 * 72.0}
             : PaperSize{612.0, 792.0};
}

int page_count(const SheetPart& part, Paper paper) {
  return static_cast<int>(pages_of(part, paper).size());
}

std::vector<std::string> sheet_pages(const std::vector<SheetPart>& parts,
                                     const HeaderFields& fields, Paper paper) {
  std::vector<Page> pages;
  for (const SheetPart& part : parts) {
    std::vector<Page> more = pages_of(part, paper);
    for (Page& page : more) page.header = part.header;
    pages.insert(pages.end(), more.begin(), more.end());
  }
  const PaperSize size = paper_size(paper);
  std::vector<std::string> out;
  const int m = static_cast<int>(pages.size());
  for (int i = 0; i < m; ++i) {
    out.push_back(page_document(pages[static_cast<std::size_t>(i)], fields,
                                size, i + 1, m));
  }
  return out;
}

std::vector<std::string> part_pages(const SheetPart& part,
                                    const HeaderFields& fields, Paper paper,
                                    int first, int total) {
  std::vector<Page> pages = pages_of(part, paper);
  const PaperSize size = paper_size(paper);
  std::vector<std::string> out;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    pages[i].header = part.header;
    out.push_back(page_document(pages[i], fields, size,
                                first + static_cast<int>(i), total));
  }
  return out;
}

}  // namespace wedge::sheet
