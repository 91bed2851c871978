#include "check/wall_output.h"

#include <algorithm>
#include <cmath>

#include "check/csv_output.h"
#include "check/table_output.h"

namespace wedge::check {

namespace {

using solver::WallAnalysis;

enum class Unit { Thrust, Moment, Angle, Length };

// A figure of WallAnalysis: its name, its unit and its cell in the table.
struct Figure {
  const char* name;
  double WallAnalysis::*value;
  Unit unit;
  int width;
  int decimals;
  bool in_fixed_column_row;  // a fixed-column CSV row has it already
};

constexpr Figure kFigures[] = {
    {"MAX_P", &WallAnalysis::MAX_P, Unit::Thrust, 12, 4, false},
    {"MAX_PAH", &WallAnalysis::MAX_PAH, Unit::Thrust, 12, 4, true},
    {"MAX_PAV", &WallAnalysis::MAX_PAV, Unit::Thrust, 12, 4, false},
    {"PLANE", &WallAnalysis::PLANE, Unit::Angle, 10, 3, false},
    {"PLANE_X", &WallAnalysis::PLANE_X, Unit::Length, 10, 3, false},
    {"PLANE_Y", &WallAnalysis::PLANE_Y, Unit::Length, 10, 3, false},
    {"ARM", &WallAnalysis::ARM, Unit::Length, 10, 3, true},
    {"MAX_MOT", &WallAnalysis::MAX_MOT, Unit::Moment, 12, 4, true},
    {"WATER_PAH", &WallAnalysis::WATER_PAH, Unit::Thrust, 12, 4, false},
    {"WATER_ARM", &WallAnalysis::WATER_ARM, Unit::Length, 10, 3, false},
    {"TOTAL_PAH", &WallAnalysis::TOTAL_PAH, Unit::Thrust, 12, 4, false},
    {"TOTAL_MOT", &WallAnalysis::TOTAL_MOT, Unit::Moment, 12, 4, false},
    {"CLOSED_PAH", &WallAnalysis::CLOSED_PAH, Unit::Thrust, 12, 4, false},
};

constexpr int kWallWidth = 6;
// "Mononobe-Okabe", the longest name, and two blanks before it.
constexpr std::size_t kClosedFormWidth = 16;

std::string_view label(const UnitLabels& units, Unit unit) {
  switch (unit) {
    case Unit::Thrust:
      return units.thrust;
    case Unit::Moment:
      return units.moment;
    case Unit::Angle:
      return units.angle;
    case Unit::Length:
      return units.length;
  }
  return "";
}

std::string pad_left(std::string_view text, std::size_t width) {
  const std::size_t w = width_in_columns(text);
  return std::string(width > w ? width - w : 0, ' ') + std::string(text);
}

std::string pad_right(std::string_view text, std::size_t width) {
  const std::size_t w = width_in_columns(text);
  return std::string(text) + std::string(width > w ? width - w : 0, ' ');
}

void append_cell(std::string& row, double x) {
  row += ',';
  if (!std::isnan(x)) row += number_text(x);
}

// Whether the ground from C to `to` is steeper than `phi` radians.
bool steeper(double dx, double dy, double phi) {
  if (!std::isfinite(dx) || !std::isfinite(dy) || (dx == 0.0 && dy == 0.0)) {
    return false;
  }
  return std::atan2(std::fabs(dy), std::fabs(dx)) > phi;
}

}  // namespace

Flags wall_flags(const solver::Wall& wall, const WallAnalysis& analysis) {
  Flags flags;
  flags.no_check = analysis.no_check != solver::NoCheck::None;
  const double phi = wall.soil.friction_angle * wall.radians_per_degree;
  solver::GroundPoint from{0.0, 0.0};
  for (const solver::GroundPoint& to : wall.ground) {
    if (steeper(to.x - from.x, to.y - from.y, phi)) flags.unstable_slope = true;
    from = to;
  }
  return flags;
}

std::string wall_csv_header() {
  std::string header = "file,wall";
  for (const Figure& f : kFigures) {
    header += ',';
    header += f.name;
  }
  return header + ",closed_form,flags,no_check,title\r\n";
}

std::string wall_csv_row(std::string_view file, int number,
                         std::string_view title, const WallAnalysis& a,
                         const Flags& flags) {
  std::string row = csv_field(file);
  row += ',';
  row += std::to_string(number);
  for (const Figure& f : kFigures) append_cell(row, a.*f.value);
  row += ',';
  row += solver::closed_form_name(a.closed_form);
  row += ',';
  row += flag_names(flags);
  row += ',';
  row += csv_field(solver::no_check_reason(a.no_check));
  row += ',';
  row += csv_text_field(title);
  row += "\r\n";
  return row;
}

std::string_view fixed_column_wall_names() {
  static const std::string names = [] {
    std::string text;
    for (const Figure& f : kFigures) {
      if (f.in_fixed_column_row) continue;
      text += ',';
      text += f.name;
    }
    return text + ",closed_form";
  }();
  return names;
}

void append_fixed_column_wall_cells(std::string& row, const WallAnalysis& a,
                                    RowNumbers& numbers) {
  for (const Figure& f : kFigures) {
    if (!f.in_fixed_column_row) numbers.append_again(row, a.*f.value);
  }
  row += ',';
  row += solver::closed_form_name(a.closed_form);
}

WallTable::WallTable(std::size_t file_width, const UnitLabels& units,
                     bool titles)
    : file_width_(std::max<std::size_t>(file_width, 4)),
      units_(units),
      titles_(titles) {}

std::string WallTable::heading() const {
  std::string names =
      pad_right("file", file_width_) + pad_left("wall", kWallWidth);
  std::string units(file_width_ + kWallWidth, ' ');
  if (titles_) {
    names += "  " + pad_right("title", kTitleColumn);
    units += std::string(kTitleColumn + 2, ' ');
  }
  for (const Figure& f : kFigures) {
    const auto width = static_cast<std::size_t>(f.width);
    names += pad_left(f.name, width);
    units += pad_left(label(units_, f.unit), width);
  }
  names += "  " + pad_right("closed_form", kClosedFormWidth - 2) + "  flags\n";
  return names + units + "\n";
}

std::string WallTable::row(std::string_view file, int number,
                           std::string_view title, const WallAnalysis& a,
                           const Flags& flags) const {
  std::string line = pad_right(printable(file), file_width_);
  line += pad_left(std::to_string(number), kWallWidth);
  if (titles_) line += title_cell(title);
  for (const Figure& f : kFigures) {
    line += number_cell(a.*f.value, f.width, f.decimals);
  }
  const std::string_view form = solver::closed_form_name(a.closed_form);
  line += "  " + pad_right(form.empty() ? "-" : form, kClosedFormWidth - 2);
  std::string names = flag_names(flags);
  if (flags.no_check) {
    constexpr std::string_view kNoCheck = "no-check";
    names.insert(names.find(kNoCheck) + kNoCheck.size(),
                 " (" + std::string(solver::no_check_reason(a.no_check)) + ")");
  }
  if (!names.empty()) line += "  " + names;
  // The closed-form column is padded: a row without flags ends in no blank.
  line.erase(line.find_last_not_of(' ') + 1);
  line += '\n';
  return line;
}

}  // namespace wedge::check
