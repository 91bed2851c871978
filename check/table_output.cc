#include "check/table_output.h"

#include <algorithm>
#include <cmath>

#include "report/record_writer.h"

namespace wall::check {

namespace {

constexpr int kNumberWidth = 12;
constexpr int kShareWidth = 8;
constexpr int kProblemWidth = 8;

// `x` right-justified in `width` columns with `decimals` places, or "-".
std::string number(double x, int width, int decimals) {
  if (std::isnan(x)) {
    return std::string(static_cast<std::size_t>(width) - 1, ' ') + "-";
  }
  return report::edit_fixed(x, width, decimals);
}

std::string right(std::string_view text, int width) {
  const auto w = static_cast<std::size_t>(width);
  return std::string(w > text.size() ? w - text.size() : 0, ' ') +
         std::string(text);
}

}  // namespace

Table::Table(std::size_t file_width)
    : file_width_(std::max<std::size_t>(file_width, 4)) {}

std::string Table::heading() const {
  std::string line = "file";
  line.append(file_width_ - 4, ' ');
  line += right("problem", kProblemWidth);
  line += right("PAH", kNumberWidth);
  line += right("MAX_PAH", kNumberWidth);
  line += right("share %", kShareWidth + 1);
  line += right("MOT", kNumberWidth);
  line += right("MAX_MOT", kNumberWidth);
  line += "  flags\n";
  return line;
}

std::string Table::row(std::string_view file, int number_in_file,
                       const SecondOpinion& o) const {
  std::string line(file);
  if (line.size() < file_width_) line.append(file_width_ - line.size(), ' ');
  line += right(std::to_string(number_in_file), kProblemWidth);
  line += number(o.resultant.PAH, kNumberWidth, 4);
  line += number(o.largest.PAH, kNumberWidth, 4);
  line += ' ';
  line += number(o.PAH_SHARE * 100.0, kShareWidth, 1);
  line += number(o.resultant.MOT, kNumberWidth, 4);
  line += number(o.MAX_MOT, kNumberWidth, 4);
  const std::string flags = flag_names(o.flags);
  if (!flags.empty()) {
    line += "  ";
    line += flags;
  }
  line += '\n';
  return line;
}

std::string summary_line(int problems, int flagged, int not_read) {
  std::string line = std::to_string(problems) +
                     (problems == 1 ? " problem, " : " problems, ") +
                     std::to_string(flagged) + " flagged";
  if (not_read > 0) line += ", " + std::to_string(not_read) + " not read";
  return line + "\n";
}

}  // namespace wall::check
