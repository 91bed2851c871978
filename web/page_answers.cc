#include "web/page_answers.h"

#include <array>
#include <cstdio>
#include <limits>

#include "check/csv_output.h"
#include "check/flag_guide.h"
#include "check/input_messages.h"
#include "check/table_output.h"
#include "drawing/svg_output.h"
#include "io/field_parsing.h"
#include "report/text_sink.h"
#include "run/input_layouts.h"
#include "run/solver_lines.h"
#include "run/stamps.h"
#include "web/json_text.h"

namespace wedge::web {

namespace {

// The drawing's heading for the problem of the form, which has no file and
// no number.
constexpr std::string_view kFormHeading = "One problem typed in the form";

// The digits a converted value is shown to; the double itself is solved.
constexpr int kShownDigits = 6;

std::string significant_text(double value, int digits) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*g", digits, value);
  return text;
}

// The largest double, to every digit it takes.
std::string largest_value_text() {
  return check::number_text(std::numeric_limits<double>::max());
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Whether `text` is digits with at most one point and at least one digit,
// then an optional exponent; `text` holds no blank and has no sign.
bool is_plain_number(std::string_view text) {
  std::size_t i = 0;
  bool digits = false;
  while (i < text.size() && is_digit(text[i])) {
    ++i;
    digits = true;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && is_digit(text[i])) {
      ++i;
      digits = true;
    }
  }
  if (!digits) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (i == text.size()) return false;
    while (i < text.size() && is_digit(text[i])) ++i;
  }
  return i == text.size();
}

std::string screen_lines(std::string screen) {
  // The console shows each record of the screen as a line.
  std::string lines;
  for (std::size_t i = 0; i < screen.size(); ++i) {
    if (screen[i] == '\r' && i + 1 < screen.size() && screen[i + 1] == '\n') {
      continue;
    }
    lines += screen[i];
  }
  return lines;
}

}  // namespace

std::tm broken_down(const Clock& clock) {
  std::tm t{};
  t.tm_year = clock[0] - 1900;
  t.tm_mon = clock[1] - 1;
  t.tm_mday = clock[2];
  t.tm_hour = clock[3];
  t.tm_min = clock[4];
  t.tm_sec = clock[5];
  return t;
}

std::optional<check::UnitSystem> unit_system_named(std::string_view name) {
  if (name == "us") return check::UnitSystem::Us;
  if (name == "si") return check::UnitSystem::Si;
  return std::nullopt;
}

FormNumber read_form_number(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {0.0, "empty: type a number"};
  const std::size_t last = text.find_last_not_of(" \t");
  const std::string_view number = text.substr(first, last - first + 1);
  std::string_view unsigned_part = number;
  if (!unsigned_part.empty() &&
      (unsigned_part[0] == '+' || unsigned_part[0] == '-')) {
    unsigned_part.remove_prefix(1);
  }
  if (!is_plain_number(unsigned_part)) {
    return {0.0, "not a number: '" + std::string(number) + "'"};
  }
  // A value typed with its point reads here as the console reads it.
  const io::FieldRead read = io::convert_fixed(number, 0);
  if (read.fault != io::FieldFault::None) {
    return {0.0, "too large: '" + std::string(number) +
                     "' is beyond the largest value the program holds, " +
                     largest_value_text()};
  }
  return {read.value, ""};
}

std::string figures_json(const check::SecondOpinion& o) {
  const check::RowFigures f = check::row_figures(o);
  return "{\"PAH\":" + json_string(f.PAH) +
         ",\"MAX_PAH\":" + json_string(f.MAX_PAH) +
         ",\"PAH_SHARE\":" + json_string(f.PAH_SHARE) +
         ",\"MOT\":" + json_string(f.MOT) +
         ",\"MAX_MOT\":" + json_string(f.MAX_MOT) +
         ",\"ARM\":" + json_string(f.ARM) + "}";
}

std::string flag_names_json(const check::SecondOpinion& o) {
  std::string json = "[";
  for (const std::string_view name : check::set_flag_names(o.flags)) {
    if (json.size() > 1) json += ',';
    json += json_string(name);
  }
  return json + "]";
}

namespace {

// Reads the seven fields of the form into `values`. Returns the JSON list
// of the fields that do not read, empty when all do.
std::string read_form_fields(const std::vector<std::string>& fields,
                             double (&values)[7]) {
  std::string errors;
  for (std::size_t i = 0; i < 7; ++i) {
    const FormNumber read =
        read_form_number(i < fields.size() ? fields[i] : std::string());
    if (read.error.empty()) {
      values[i] = read.value;
      continue;
    }
    if (!errors.empty()) errors += ',';
    errors += "{\"index\":" + std::to_string(i) +
              ",\"name\":" + json_string(run::kValueNames[i]) +
              ",\"message\":" + json_string(read.error) + "}";
  }
  return errors;
}

// wedge's run of one problem at its keyboard: its screen and its report.
struct KeyboardRun {
  report::TextSink screen{report::CarriageControl::List};
  report::TextSink report_file{report::CarriageControl::LinePrinter};
};

void solve_at_keyboard(const solver::PROBLEM& solved, const Clock& clock,
                       KeyboardRun& run) {
  const std::tm t = broken_down(clock);
  run::write_page_header(run.report_file, run::format_date_stamp(t),
                         run::format_time_stamp(t));
  run::write_solution(solved, 1, run.screen, run.report_file);
  run.report_file.close();
}

// The values solved, as the JSON lists "values" (to every digit) and
// "values_shown".
std::string values_json(const solver::PROBLEM& solved) {
  const std::array<double, 7> shown = run::problem_values(solved);
  std::string json = "\"values\":[";
  for (std::size_t i = 0; i < 7; ++i) {
    if (i > 0) json += ',';
    // A value in SI may lie beyond a double once in the program's units.
    json += json_string(check::number_text(shown[i]));
  }
  json += "],\"values_shown\":[";
  for (std::size_t i = 0; i < 7; ++i) {
    if (i > 0) json += ',';
    json += json_string(significant_text(shown[i], kShownDigits));
  }
  return json + "]";
}

// The flags set in `o`, each with the form's texts of its meaning and of
// what to do, as a JSON list.
std::string form_flags_json(const check::SecondOpinion& o) {
  std::string flags;
  for (const std::string_view name : check::set_flag_names(o.flags)) {
    const check::FlagGuide* guide = check::find_flag_guide(name);
    if (!flags.empty()) flags += ',';
    flags +=
        "{\"name\":" + json_string(name) + ",\"meaning\":" +
        json_string(guide ? check::form_meaning(*guide) : "") +
        ",\"action\":" + json_string(guide ? check::form_action(*guide) : "") +
        "}";
  }
  return "[" + flags + "]";
}

// The second opinion of the form's problem as a JSON object: its units,
// the table's heading and row, the figures, the flags and the reason for no
// check.
std::string form_check_json(check::UnitSystem units,
                            const check::UnitLabels& labels,
                            std::string_view title,
                            const check::SecondOpinion& o) {
  const check::Table table(check::kValuesName.size(), labels, false);
  std::string json =
      "{\"units\":" + json_string(units == check::UnitSystem::Si ? "si" : "us");
  json += ",\"unit_labels\":{";
  json += unit_label_members(labels);
  json += "}";
  json += ",\"heading\":" + json_string(table.heading());
  json += ",\"row\":" + json_string(table.row(check::kValuesName, 1, title, o));
  json += ",\"figures\":" + figures_json(o);
  json += ",\"flags\":" + form_flags_json(o);
  json += ",\"no_check\":" + json_string(check::no_check_reason(o)) + "}";
  return json;
}

}  // namespace

std::string solve_form(const std::vector<std::string>& fields,
                       check::UnitSystem units, std::string_view title,
                       const Clock& clock) {
  double values[7] = {};
  const std::string errors = read_form_fields(fields, values);
  if (!errors.empty()) return "{\"field_errors\":[" + errors + "]}";

  const solver::PROBLEM typed{values[0], values[1], values[2], values[3],
                              values[4], values[5], values[6]};
  // wedge at its keyboard: a YC of 0 asks for the default problem, whose
  // values are in the program's units. Both halves of the answer are of the
  // problem solved, so the second opinion then speaks in those units too.
  const bool default_problem = typed.YC == 0.0;
  if (default_problem) units = check::UnitSystem::Us;
  const solver::PROBLEM checked =
      default_problem ? run::kDefaultProblem : typed;
  const solver::PROBLEM solved = units == check::UnitSystem::Si
                                     ? check::in_program_units(checked)
                                     : checked;
  KeyboardRun run;
  solve_at_keyboard(solved, clock, run);

  const check::UnitLabels& labels = check::labels_of(units);
  const check::SecondOpinion o =
      check::second_opinion(checked, check::kDefaultTolerance, labels);

  std::string json = "{\"field_errors\":[],\"default_problem\":";
  json += default_problem ? "true" : "false";
  json += ",";
  json += values_json(solved);
  json += ",\"screen\":" + json_string(screen_lines(run.screen.text()));
  json += ",\"report\":" + json_string(run.report_file.text());
  json += ",\"check\":" + form_check_json(units, labels, title, o);
  json += ",\"svg\":" + json_string(check::svg_drawing(
                            {kFormHeading, 0, title, checked, o, labels}));
  return json + "}";
}

std::string value_labels_json() {
  const auto array = [](const auto& texts) {
    std::string json = "[";
    for (const std::string_view text : texts) {
      if (json.size() > 1) json += ',';
      json += json_string(text);
    }
    return json + "]";
  };
  const auto system = [&](check::UnitSystem units) {
    const check::UnitLabels& labels = check::labels_of(units);
    std::string json = "{";
    json += unit_label_members(labels);
    json += ",\"values\":";
    json += array(check::value_labels(labels));
    return json + "}";
  };
  return "{\"names\":" + array(run::kValueNames) +
         ",\"us\":" + system(check::UnitSystem::Us) +
         ",\"si\":" + system(check::UnitSystem::Si) + "}";
}

}  // namespace wedge::web
