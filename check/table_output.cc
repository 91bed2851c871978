#include "check/table_output.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "report/record_writer.h"

namespace wedge::check {

namespace {

constexpr int kNumberWidth = 12;
constexpr int kShareWidth = 10;
constexpr int kProblemWidth = 8;

bool is_continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// One character of UTF-8 text: its code point (U+FFFD for a sequence cut
// short or a stray continuation byte) and its length in bytes.
struct Character {
  char32_t code;
  std::size_t length;
};

Character character_at(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lead >= 0xF0   ? 4
                             : lead >= 0xE0 ? 3
                             : lead >= 0xC0 ? 2
                                            : 1;
  if (length == 1) return {lead < 0x80 ? lead : U'\uFFFD', 1};
  char32_t code = lead & (0x7F >> length);
  std::size_t n = 1;
  for (; n < length && at + n < text.size() && is_continuation(text[at + n]);
       ++n) {
    code = code << 6 | (static_cast<unsigned char>(text[at + n]) & 0x3F);
  }
  return {n == length ? code : U'\uFFFD', n};
}

// The columns a terminal gives `code`: none for combining marks and the
// invisible formatting characters, two for the wide and fullwidth ones (the
// CJK scripts, Hangul, fullwidth forms and the pictographs), else one.
std::size_t columns_of(char32_t code) {
  // Below the first combining mark every character takes one column.
  if (code < 0x0300) return 1;
  struct Range {
    char32_t first, last;
  };
  static constexpr Range kNone[] = {
      {0x0300, 0x036F}, {0x200B, 0x200F}, {0x2060, 0x2064}, {0xFEFF, 0xFEFF}};
  static constexpr Range kTwo[] = {
      {0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0x33FF},
      {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
      {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE30, 0xFE4F},
      {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F},
      {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD}};
  const auto in = [code](const auto& ranges) {
    return std::any_of(
        std::begin(ranges), std::end(ranges),
        [code](const Range& r) { return code >= r.first && code <= r.last; });
  };
  if (in(kNone)) return 0;
  return in(kTwo) ? 2 : 1;
}

std::string right(std::string_view text, std::size_t width) {
  const std::size_t w = width_in_columns(text);
  return std::string(width > w ? width - w : 0, ' ') + std::string(text);
}

std::string left(std::string_view text, std::size_t width) {
  const std::size_t w = width_in_columns(text);
  return std::string(text) + std::string(width > w ? width - w : 0, ' ');
}

// The longest start of the UTF-8 `text` in whole characters that takes at
// most `columns` columns.
std::string_view first_columns(std::string_view text, std::size_t columns) {
  std::size_t at = 0;
  std::size_t used = 0;
  while (at < text.size()) {
    const Character c = character_at(text, at);
    used += columns_of(c.code);
    if (used > columns) break;
    at += c.length;
  }
  return text.substr(0, at);
}

}  // namespace

std::string title_cell(std::string_view title) {
  std::string shown = printable(title);
  if (width_in_columns(shown) > kTitleColumn) {
    shown = std::string(first_columns(shown, kTitleColumn - 3)) + "...";
  }
  return "  " + left(shown, kTitleColumn);
}

std::size_t width_in_columns(std::string_view text) {
  std::size_t columns = 0;
  for (std::size_t at = 0; at < text.size();) {
    const Character c = character_at(text, at);
    columns += columns_of(c.code);
    at += c.length;
  }
  return columns;
}

std::string printable(std::string_view text) {
  // A byte-order mark, which the first line of a file may begin with, is no
  // part of a title, and terminals differ in how wide they show it.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text.substr(at, kByteOrderMark.size()) == kByteOrderMark) {
      at += kByteOrderMark.size() - 1;
      continue;
    }
    const auto c = static_cast<unsigned char>(text[at]);
    shown += c < 32 || c == 127 ? '?' : text[at];
  }
  return shown;
}

std::string number_cell(double x, int width, int decimals) {
  const auto w = static_cast<std::size_t>(width);
  if (std::isnan(x)) return right("-", w);
  if (std::isinf(x)) return right(x > 0 ? "inf" : "-inf", w);
  // One column less than the cell keeps a blank in front of the number.
  std::string text = report::edit_fixed(x, width - 1, decimals);
  if (text.find('*') != std::string::npos) {
    char exponent_form[32];
    std::snprintf(exponent_form, sizeof exponent_form, "%.*e", width - 9, x);
    text = exponent_form;
  }
  return right(text, w);
}

RowFigures row_figures(const SecondOpinion& o) {
  const auto figure = [](double x, int width, int decimals) {
    std::string cell = number_cell(x, width, decimals);
    cell.erase(0, cell.find_first_not_of(' '));
    return cell;
  };
  return {figure(o.resultant.PAH, kNumberWidth, 4),
          figure(o.largest.PAH, kNumberWidth, 4),
          figure(o.PAH_SHARE * 100.0, kShareWidth, 1),
          figure(o.resultant.MOT, kNumberWidth, 4),
          figure(o.MAX_MOT, kNumberWidth, 4),
          figure(o.ARM, kNumberWidth, 4)};
}

Table::Table(std::size_t file_width, const UnitLabels& units, bool titles)
    : file_width_(std::max<std::size_t>(file_width, 4)),
      units_(units),
      titles_(titles) {}

std::string Table::heading() const {
  std::string names =
      left("file", file_width_) + right("problem", kProblemWidth);
  std::string units(file_width_ + kProblemWidth, ' ');
  if (titles_) {
    names += "  " + left("title", kTitleColumn);
    units += std::string(kTitleColumn + 2, ' ');
  }
  names += right("PAH", kNumberWidth) + right("MAX_PAH", kNumberWidth) +
           right("share", kShareWidth) + right("MOT", kNumberWidth) +
           right("MAX_MOT", kNumberWidth) + "  flags\n";
  units += right(units_.thrust, kNumberWidth) +
           right(units_.thrust, kNumberWidth) + right("%", kShareWidth) +
           right(units_.moment, kNumberWidth) +
           right(units_.moment, kNumberWidth) + "\n";
  return names + units;
}

std::string Table::row(std::string_view file, int number_in_file,
                       std::string_view title, const SecondOpinion& o) const {
  std::string line = left(printable(file), file_width_);
  line += right(std::to_string(number_in_file), kProblemWidth);
  if (titles_) line += title_cell(title);
  line += number_cell(o.resultant.PAH, kNumberWidth, 4);
  line += number_cell(o.largest.PAH, kNumberWidth, 4);
  line += number_cell(o.PAH_SHARE * 100.0, kShareWidth, 1);
  line += number_cell(o.resultant.MOT, kNumberWidth, 4);
  line += number_cell(o.MAX_MOT, kNumberWidth, 4);
  std::string flags = flag_names(o.flags);
  if (o.flags.no_check) {
    constexpr std::string_view kNoCheck = "no-check";
    flags.insert(flags.find(kNoCheck) + kNoCheck.size(),
                 " (" + std::string(no_check_reason(o)) + ")");
  }
  if (o.flags.blank_value) flags += " (" + blank_names(o, ", ") + ")";
  if (!flags.empty()) {
    line += "  ";
    line += flags;
  }
  line += '\n';
  return line;
}

std::string summary_line(int problems, int flagged, int not_read,
                         int failed_inputs) {
  std::string line = std::to_string(problems) +
                     (problems == 1 ? " problem, " : " problems, ") +
                     std::to_string(flagged) + " flagged";
  if (not_read > 0) line += ", " + std::to_string(not_read) + " not read";
  if (failed_inputs > 0) {
    line += ", " + std::to_string(failed_inputs) +
            (failed_inputs == 1 ? " input failed" : " inputs failed");
  }
  return line + "\n";
}

}  // namespace wedge::check
