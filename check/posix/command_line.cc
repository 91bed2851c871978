#include "check/posix/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <string_view>

#include "check/flag_guide.h"
#include "check/input_messages.h"
#include "io/field_parsing.h"
#include "run/input_layouts.h"

namespace wedge::check {

namespace {

constexpr const char* kDescription =
    "Checks each problem of wedge's input files against the largest Coulomb "
    "thrust for the same ground: prints wedge's PAH and MOT beside the "
    "largest thrust and its moment, and flags where they part. Reads wall "
    "files too, walls as engineers draw them, and gives each wall's largest "
    "thrust, its plane, the height of its resultant, the water's force and "
    "the closed form where one exists.";

// The flags' lines of the help come from the one table of their texts.
std::string footer() {
  std::string text =
      "Flags (what each means and what to do: man wedge-check):\n";
  for (const FlagGuide& guide : flag_guides()) {
    std::string name(guide.name);
    name.resize(std::max<std::size_t>(name.size() + 1, 17), ' ');
    text += "  " + name + std::string(guide.when) + "\n";
  }
  return text +
         "A wall of a wall file has no wedge's PAH to compare with: of these, "
         "only unstable-slope (some ground segment steeper than its "
         "friction_angle) and no-check.\n"
         "Exit status: 0 nothing flagged, 1 some problem or wall flagged, 2 a "
         "usage, input or output error.";
}

ParsedCommandLine usage_error(const std::string& what) {
  return {std::nullopt,
          std::string(kMessagePrefix) + what +
              "\nTry 'wedge-check --help' for more information.\n",
          true, 2};
}

// "label the numbers in us (ft, k/ft3, ksf; default) or si (...) units".
std::string units_help() {
  const auto words = [](UnitSystem system, std::string_view more) {
    const UnitLabels& l = labels_of(system);
    return "(" + std::string(l.length) + ", " + std::string(l.unit_weight) +
           ", " + std::string(l.pressure) + std::string(more) + ")";
  };
  return "label the numbers in us " + words(UnitSystem::Us, "; default") +
         " or si " + words(UnitSystem::Si, "") + " units";
}

// The names of the seven values, as --values takes them.
std::string value_names() {
  std::string names;
  for (const std::string_view name : run::kValueNames) {
    if (!names.empty()) names += ' ';
    names += name;
  }
  return names;
}

// What begins a fault of the text of --values.
std::string values_error() { return std::string(kValuesName) + ": "; }

std::string in_quotes(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

bool has_digit(std::string_view text) {
  return text.find_first_of("0123456789") != std::string_view::npos;
}

// Reads a tolerance written as plain decimal digits with at most one point.
std::optional<double> plain_decimal(std::string_view text) {
  const std::size_t point = text.find('.');
  const bool digits_only =
      text.find_first_not_of("0123456789.") == std::string_view::npos &&
      (point == std::string_view::npos ||
       text.find('.', point + 1) == std::string_view::npos);
  if (!digits_only || !has_digit(text)) return std::nullopt;
  double value = 0.0;
  const auto [end, error] = std::from_chars(
      text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (error != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

ValuesRead parse_values(const std::string& text) {
  std::vector<double> numbers;
  const std::string_view all(text);
  const bool has_commas = all.find(',') != std::string_view::npos;
  std::size_t piece_start = 0;
  for (;;) {
    const std::size_t comma = all.find(',', piece_start);
    const std::string_view piece = all.substr(
        piece_start, comma == std::string_view::npos ? std::string_view::npos
                                                     : comma - piece_start);
    bool piece_has_value = false;
    std::size_t at = 0;
    while (at < piece.size()) {
      if (is_blank(piece[at])) {
        ++at;
        continue;
      }
      std::size_t end = at;
      while (end < piece.size() && !is_blank(piece[end])) ++end;
      const std::string_view token = piece.substr(at, end - at);
      const io::FieldRead read = io::convert_fixed(token, 0);
      if (read.fault == io::FieldFault::TooLarge ||
          (read.fault == io::FieldFault::None && !std::isfinite(read.value))) {
        return {std::nullopt,
                values_error() + in_quotes(token) + " is not a finite number"};
      }
      if (read.fault != io::FieldFault::None || !has_digit(token)) {
        return {std::nullopt,
                values_error() + in_quotes(token) + " is not a number"};
      }
      numbers.push_back(read.value);
      piece_has_value = true;
      at = end;
    }
    if (has_commas && !piece_has_value) {
      return {std::nullopt, values_error() + "field " +
                                std::to_string(numbers.size() + 1) +
                                " is empty"};
    }
    if (comma == std::string_view::npos) break;
    piece_start = comma + 1;
  }
  if (numbers.size() != 7) {
    return {std::nullopt, values_error() + "seven numbers are needed, got " +
                              std::to_string(numbers.size()) + " in " +
                              in_quotes(text)};
  }
  return {solver::PROBLEM{numbers[0], numbers[1], numbers[2], numbers[3],
                          numbers[4], numbers[5], numbers[6]},
          ""};
}

std::string version_text() { return "wedge-check 1.0"; }

namespace {

// The texts of the options, as given, before they are read.
struct OptionTexts {
  std::string values;
  std::string tolerance;
  std::string units;
  CLI::Option* csv = nullptr;
  CLI::Option* svg = nullptr;
  CLI::Option* tolerance_option = nullptr;
  CLI::Option* units_option = nullptr;
  CLI::Option* values_option = nullptr;
  std::string paper;
  CLI::Option* sheet = nullptr;
  CLI::Option* paper_option = nullptr;
};

// Adds the options of the calculation sheet.
void add_sheet_options(CLI::App& app, CommandLine& line, OptionTexts& texts) {
  texts.sheet = app.add_option("--sheet", line.sheet,
                               "write the run's calculation sheet to FILE as "
                               "one PDF, each problem starting a page")
                    ->option_text("FILE");
  texts.paper_option =
      app.add_option("--paper", texts.paper,
                     "the sheet's paper: letter (default) or a4")
          ->option_text("letter|a4");
  app.add_option("--project", line.sheet_fields.project,
                 "the project named in the sheet's header")
      ->option_text("TEXT");
  app.add_option("--job", line.sheet_fields.job,
                 "the job number in the sheet's header")
      ->option_text("TEXT");
  app.add_option("--by", line.sheet_fields.by,
                 "who calculated, in the sheet's header")
      ->option_text("NAME");
  app.add_option("--checked-by", line.sheet_fields.checked_by,
                 "who checked, in the sheet's header")
      ->option_text("NAME");
  app.add_option("--revision", line.sheet_fields.revision,
                 "the revision in the sheet's header")
      ->option_text("TEXT");
}

// Reads the sheet's options into `line`, or says why they are refused.
std::optional<ParsedCommandLine> read_sheet_options(const OptionTexts& texts,
                                                    CommandLine& line) {
  if (texts.sheet->count() > 0 && line.sheet.empty()) {
    return usage_error("--sheet: the FILE name is empty");
  }
  if (texts.paper_option->count() > 0) {
    std::string lower = texts.paper;
    for (char& c : lower) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (lower == "letter") {
      line.paper = wedge::sheet::Paper::Letter;
    } else if (lower == "a4") {
      line.paper = wedge::sheet::Paper::A4;
    } else {
      return usage_error("--paper: " + in_quotes(texts.paper) +
                         " is neither letter nor a4");
    }
  }
  return std::nullopt;
}

// Adds the options and INPUT to `app`, writing into `line` and `texts`.
void add_options(CLI::App& app, CommandLine& line, OptionTexts& texts) {
  texts.csv = app.add_option("--csv", line.csv,
                             "write one CSV row per problem or wall to FILE; "
                             "- for the standard output, which then carries "
                             "no table")
                  ->option_text("FILE");
  texts.svg = app.add_option("--svg", line.svg,
                             "write one SVG drawing per problem into DIR, "
                             "made if need be")
                  ->option_text("DIR");
  texts.tolerance_option =
      app.add_option("--tolerance", texts.tolerance,
                     "flag a loss or an excess of more than PERCENT "
                     "(default 1)")
          ->option_text("PERCENT");
  texts.units_option =
      app.add_option("--units", texts.units,
                     units_help() +
                         " (those of fixed-column files: a wall file's own "
                         "units key labels its walls)")
          ->option_text("us|si");
  app.add_flag("--titles", line.titles,
               "show each problem's or wall's title in the table");
  texts.values_option =
      app.add_option(std::string(kValuesName), texts.values,
                     "check one problem: \"" + value_names() + "\"")
          ->option_text("TEXT");
  app.add_option("INPUT", line.inputs,
                 "input files in wedge's file layout, or wall files (TOML: "
                 "a .toml name or a first line of units =, [sheet] or "
                 "[[wall]]); - for the standard input");
}

// Reads --units: us or si, in any case.
std::optional<UnitSystem> units_named(const std::string& name) {
  // Unit symbols are written in capitals as often as not.
  std::string lower = name;
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (lower == "us") return UnitSystem::Us;
  if (lower == "si") return UnitSystem::Si;
  return std::nullopt;
}

// Reads the options' texts into `line`, or says why they are refused.
std::optional<ParsedCommandLine> read_options(const OptionTexts& texts,
                                              CommandLine& line) {
  if (texts.csv->count() > 0 && line.csv.empty()) {
    return usage_error("--csv: the FILE name is empty");
  }
  if (texts.svg->count() > 0 && line.svg.empty()) {
    return usage_error("--svg: the DIR name is empty");
  }
  if (texts.tolerance_option->count() > 0) {
    const std::optional<double> percent = plain_decimal(texts.tolerance);
    if (!percent) {
      return usage_error("--tolerance: " + in_quotes(texts.tolerance) +
                         " is not a plain decimal number from 0 up");
    }
    line.tolerance = *percent;
  }
  if (texts.units_option->count() > 0) {
    const std::optional<UnitSystem> units = units_named(texts.units);
    if (!units) {
      return usage_error("--units: " + in_quotes(texts.units) +
                         " is neither us nor si");
    }
    line.units = *units;
  }
  if (texts.values_option->count() > 0) {
    ValuesRead read = parse_values(texts.values);
    if (!read.problem) return usage_error(read.error);
    line.values = read.problem;
  }
  if (line.inputs.empty() && !line.values) {
    return usage_error("an INPUT file or --values is needed");
  }
  return std::nullopt;
}

}  // namespace

ParsedCommandLine parse_command_line(int argc, const char* const* argv) {
  CLI::App app(kDescription, "wedge-check");
  app.set_version_flag("--version", version_text());
  app.footer(footer());
  CommandLine line;
  OptionTexts texts;
  add_options(app, line, texts);
  add_sheet_options(app, line, texts);
  std::ostringstream out;
  std::ostringstream err;
  // CLI11 reports the end of parsing (help, version, a usage error) by an
  // exception; app.exit turns it into its text and exit status here.
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int status = app.exit(e, out, err);
    if (status == 0) return {std::nullopt, out.str(), false, 0};
    return usage_error(e.what());
  }
  if (std::optional<ParsedCommandLine> refused = read_options(texts, line)) {
    return *refused;
  }
  if (std::optional<ParsedCommandLine> refused =
          read_sheet_options(texts, line)) {
    return *refused;
  }
  return {line, "", false, 0};
}

}  // namespace wedge::check
