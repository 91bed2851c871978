#include "web/wall_answers.h"

#include <cmath>
#include <initializer_list>
#include <string>

#include "check/csv_output.h"
#include "check/flag_guide.h"
#include "check/second_opinion.h"
#include "check/table_output.h"
#include "check/unit_system.h"
#include "check/wall_file.h"
#include "check/wall_output.h"
#include "drawing/wall_drawing.h"
#include "solver/general_wall.h"
#include "web/json_text.h"

namespace wedge::web {

namespace {

std::string_view wall_flag_meaning(std::string_view flag) {
  const check::FlagGuide* guide = check::find_flag_guide(flag);
  return guide == nullptr ? std::string_view() : check::wall_meaning(*guide);
}

std::string flags_json(const check::Flags& flags) {
  std::string json = "[";
  for (const std::string_view flag : check::set_flag_names(flags)) {
    if (json.size() > 1) json += ',';
    json += "{\"name\":" + json_string(flag) +
            ",\"meaning\":" + json_string(wall_flag_meaning(flag)) + "}";
  }
  return json + "]";
}

std::string figures_json(const solver::WallAnalysis& a,
                         const check::UnitLabels& labels) {
  std::string json = "[";
  for (const check::WallFigureText& f : check::wall_figure_texts(a, labels)) {
    if (json.size() > 1) json += ',';
    json += "{\"name\":" + json_string(f.name) +
            ",\"text\":" + json_string(f.text) +
            ",\"unit\":" + json_string(f.unit) + "}";
  }
  return json + "]";
}

std::string labels_json(const check::UnitLabels& labels) {
  return "{" + unit_label_members(labels) + "}";
}

// Appends to `rows` a JSON array of the texts of `values`, after a comma
// where `rows` holds one already.
void append_row(std::string& rows, std::initializer_list<double> values) {
  if (!rows.empty()) rows += ',';
  rows += '[';
  for (const double x : values) {
    if (rows.back() != '[') rows += ',';
    rows += json_string(check::number_text(x));
  }
  rows += ']';
}

}  // namespace

std::string solve_walls(std::string_view text, std::string_view name) {
  const check::WallFile file = check::read_wall_file(text);
  const check::UnitLabels& labels = check::labels_of(file.units);
  const check::WallTable table(check::width_in_columns(check::printable(name)),
                               labels, false);
  std::string csv = check::wall_csv_header();
  std::string walls;
  int number = 0;
  for (const check::WallEntry& entry : file.walls) {
    ++number;
    const solver::WallAnalysis a = solver::analyse(entry.wall);
    const check::Flags flags = check::wall_flags(entry.wall, a);
    csv += check::wall_csv_row(name, number, entry.title, a, flags);
    if (!walls.empty()) walls += ',';
    walls += "{\"number\":" + std::to_string(number) +
             ",\"title\":" + json_string(entry.title) +
             ",\"figures\":" + figures_json(a, labels) + ",\"closed_form\":" +
             json_string(solver::closed_form_name(a.closed_form)) +
             ",\"flags\":" + flags_json(flags) + ",\"no_check\":" +
             json_string(solver::no_check_reason(a.no_check)) + ",\"row\":" +
             json_string(table.row(name, number, entry.title, a, flags)) + "}";
  }
  std::string json = "{\"units\":";
  json += json_string(file.units == check::UnitSystem::Si ? "si" : "us");
  json += ",\"unit_labels\":" + labels_json(labels);
  json += ",\"heading\":" + json_string(table.heading());
  json += ",\"walls\":[" + walls + "]";
  json += ",\"csv\":" + json_string(csv);
  json += ",\"error\":";
  if (file.error) {
    const check::WallFileError& e = *file.error;
    json += "{\"line\":" + std::to_string(e.line) +
            ",\"column\":" + std::to_string(e.column) +
            ",\"key\":" + json_string(e.key) +
            ",\"reason\":" + json_string(e.reason) + ",\"message\":" +
            json_string(check::describe_wall_file_error(name, e)) + "}";
  } else {
    json += "null";
  }
  return json + "}";
}

std::string wall_drawing_svg(std::string_view text, std::string_view name,
                             int number) {
  const check::WallFile file = check::read_wall_file(text);
  if (number < 1 || static_cast<std::size_t>(number) > file.walls.size()) {
    return "";
  }
  const check::WallEntry& entry =
      file.walls[static_cast<std::size_t>(number) - 1];
  const solver::WallAnalysis a = solver::analyse(entry.wall);
  const std::string flags = check::flag_names(check::wall_flags(entry.wall, a));
  return check::svg_wall_drawing({name, number, entry.title, entry.wall, a,
                                  check::labels_of(file.units), flags});
}

std::string wall_form_fields(std::string_view text, int number) {
  const check::WallFile file = check::read_wall_file(text);
  if (number < 1 || static_cast<std::size_t>(number) > file.walls.size()) {
    if (!file.error) return "{\"error\":{\"reason\":\"no such wall\"}}";
    return "{\"error\":{\"line\":" + std::to_string(file.error->line) +
           ",\"column\":" + std::to_string(file.error->column) +
           ",\"key\":" + json_string(file.error->key) +
           ",\"reason\":" + json_string(file.error->reason) + "}}";
  }
  const check::WallEntry& entry =
      file.walls[static_cast<std::size_t>(number) - 1];
  const solver::Wall& w = entry.wall;
  const auto n = [](double x) { return json_string(check::number_text(x)); };
  std::string json = "{\"units\":";
  json += json_string(file.units == check::UnitSystem::Si ? "SI" : "US");
  json += ",\"title\":" + json_string(entry.title);
  json += ",\"height\":" + n(w.height) + ",\"batter\":" + n(w.batter);
  json +=
      ",\"wall_friction\":" +
      (w.wall_friction_is_slope ? json_string("slope") : n(w.wall_friction));
  json += ",\"unit_weight\":" + n(w.soil.unit_weight);
  json +=
      ",\"saturated_unit_weight\":" + (std::isnan(w.soil.saturated_unit_weight)
                                           ? json_string("")
                                           : n(w.soil.saturated_unit_weight));
  json += ",\"friction_angle\":" + n(w.soil.friction_angle);
  std::string rows;
  for (const solver::GroundPoint& p : w.ground) append_row(rows, {p.x, p.y});
  json += ",\"ground\":[" + rows + "]";
  rows.clear();
  for (const solver::StripLoad& strip : w.strips) {
    append_row(rows, {strip.from, strip.to, strip.pressure});
  }
  json += ",\"strip\":[" + rows + "]";
  rows.clear();
  for (const solver::LineLoad& line : w.lines) {
    append_row(rows, {line.at, line.load});
  }
  json += ",\"line\":[" + rows + "]";
  json += ",\"water\":";
  json += w.water.present
              ? "{\"depth\":" + n(w.water.depth) +
                    ",\"unit_weight\":" + n(w.water.unit_weight) + "}"
              : "null";
  json += ",\"seismic\":";
  json += w.seismic.present
              ? "{\"kh\":" + n(w.seismic.kh) + ",\"kv\":" + n(w.seismic.kv) +
                    ",\"load_inertia\":" +
                    (w.seismic.load_inertia ? "true" : "false") + "}"
              : "null";
  return json + "}";
}

bool is_wall_file_named(std::string_view name, std::string_view head) {
  return check::is_wall_file(name, head);
}

}  // namespace wedge::web
