#include "check/table_output.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "io/whole_characters.h"
#include "report/record_writer.h"

namespace wedge::check {

namespace {

constexpr int kNumberWidth = 12;
constexpr int kShareWidth = 10;
constexpr int kProblemWidth = 8;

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
    const io::Utf8Character c = io::decode_character(text, at);
    used += io::columns_of(c.code);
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

std::string printable(std::string_view text) {
  // A byte-order mark, which the first line of a file may begin with, is no
  // part of a title, and terminals differ in how wide they show it.
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text.substr(at, io::kByteOrderMark.size()) == io::kByteOrderMark) {
      at += io::kByteOrderMark.size() - 1;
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

std::string checked_count(const Checked& checked) {
  const int problems = checked.problems, walls = checked.walls;
  const std::string problem_count =
      std::to_string(problems) + (problems == 1 ? " problem" : " problems");
  const std::string wall_count =
      std::to_string(walls) + (walls == 1 ? " wall" : " walls");
  if (problems == 0 && walls == 0 && checked.wall_files) {
    return checked.fixed_column_files ? problem_count + " and " + wall_count
                                      : wall_count;
  }
  if (walls == 0) return problem_count;
  if (problems == 0) return wall_count;
  return problem_count + " and " + wall_count;
}

std::string summary_line(const Checked& checked, int flagged, int not_read,
                         int failed_inputs) {
  std::string line =
      checked_count(checked) + ", " + std::to_string(flagged) + " flagged";
  if (not_read > 0) line += ", " + std::to_string(not_read) + " not read";
  if (failed_inputs > 0) {
    line += ", " + std::to_string(failed_inputs) +
            (failed_inputs == 1 ? " input failed" : " inputs failed");
  }
  return line + "\n";
}

}  // namespace wedge::check
