#include "check/posix/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <string_view>

#include "check/flag_guide.h"
#include "io/field_parsing.h"

namespace wedge::check {

namespace {

constexpr const char* kDescription =
    "Checks each problem of wedge's input files against the largest Coulomb "
    "thrust for the same ground: prints wedge's PAH and MOT beside the "
    "largest thrust and its moment, and flags where they part.";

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
         "Exit status: 0 nothing flagged, 1 some problem flagged, 2 a usage, "
         "input or output error.";
}

ParsedCommandLine usage_error(const std::string& what) {
  return {std::nullopt,
          "wedge-check: " + what +
              "\nTry 'wedge-check --help' for more information.\n",
          true, 2};
}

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
                "--values: " + in_quotes(token) + " is not a finite number"};
      }
      if (read.fault != io::FieldFault::None || !has_digit(token)) {
        return {std::nullopt,
                "--values: " + in_quotes(token) + " is not a number"};
      }
      numbers.push_back(read.value);
      piece_has_value = true;
      at = end;
    }
    if (has_commas && !piece_has_value) {
      return {std::nullopt, "--values: field " +
                                std::to_string(numbers.size() + 1) +
                                " is empty"};
    }
    if (comma == std::string_view::npos) break;
    piece_start = comma + 1;
  }
  if (numbers.size() != 7) {
    return {std::nullopt, "--values: seven numbers are needed, got " +
                              std::to_string(numbers.size()) + " in " +
                              in_quotes(text)};
  }
  return {solver::PROBLEM{numbers[0], numbers[1], numbers[2], numbers[3],
                          numbers[4], numbers[5], numbers[6]},
          ""};
}

std::string version_text() { return "wedge-check 1.0"; }

ParsedCommandLine parse_command_line(int argc, const char* const* argv) {
  CLI::App app(kDescription, "wedge-check");
  app.set_version_flag("--version", version_text());
  app.footer(footer());
  CommandLine line;
  std::string values;
  std::string tolerance;
  std::string units;
  CLI::Option* const csv =
      app.add_option("--csv", line.csv,
                     "write one CSV row per problem to FILE; - for the "
                     "standard output, which then carries no table")
          ->option_text("FILE");
  CLI::Option* const svg =
      app.add_option("--svg", line.svg,
                     "write one SVG drawing per problem into DIR, made if "
                     "need be")
          ->option_text("DIR");
  CLI::Option* const tolerance_option =
      app.add_option("--tolerance", tolerance,
                     "flag a loss or an excess of more than PERCENT "
                     "(default 1)")
          ->option_text("PERCENT");
  CLI::Option* const units_option =
      app.add_option("--units", units,
                     "label the numbers in us (ft, k/ft3, ksf; default) or "
                     "si (m, kN/m3, kPa) units")
          ->option_text("us|si");
  CLI::Option* const sheet =
      app.add_option("--sheet", line.sheet,
                     "write the run's calculation sheet to FILE as one PDF, "
                     "each problem starting a page")
          ->option_text("FILE");
  std::string paper;
  CLI::Option* const paper_option =
      app.add_option("--paper", paper,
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
  app.add_flag("--titles", line.titles,
               "show each problem's title record in the table");
  CLI::Option* const values_option =
      app.add_option("--values", values,
                     "check one problem: \"YC XG YG GAMMA PHI BETA WSC\"")
          ->option_text("TEXT");
  app.add_option("INPUT", line.inputs,
                 "input files in wedge's file layout; - for the standard "
                 "input");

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
  if (csv->count() > 0 && line.csv.empty()) {
    return usage_error("--csv: the FILE name is empty");
  }
  if (svg->count() > 0 && line.svg.empty()) {
    return usage_error("--svg: the DIR name is empty");
  }
  if (sheet->count() > 0 && line.sheet.empty()) {
    return usage_error("--sheet: the FILE name is empty");
  }
  if (paper_option->count() > 0) {
    std::string lower = paper;
    for (char& c : lower) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (lower == "letter") {
      line.paper = wedge::sheet::Paper::Letter;
    } else if (lower == "a4") {
      line.paper = wedge::sheet::Paper::A4;
    } else {
      return usage_error("--paper: " + in_quotes(paper) +
                         " is neither letter nor a4");
    }
  }
  if (tolerance_option->count() > 0) {
    const std::optional<double> percent = plain_decimal(tolerance);
    if (!percent) {
      return usage_error("--tolerance: " + in_quotes(tolerance) +
                         " is not a plain decimal number from 0 up");
    }
    line.tolerance = *percent;
  }
  if (units_option->count() > 0) {
    // Unit symbols are written in capitals as often as not.
    std::string lower = units;
    for (char& c : lower) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (lower == "us") {
      line.units = UnitSystem::Us;
    } else if (lower == "si") {
      line.units = UnitSystem::Si;
    } else {
      return usage_error("--units: " + in_quotes(units) +
                         " is neither us nor si");
    }
  }
  if (values_option->count() > 0) {
    ValuesRead read = parse_values(values);
    if (!read.problem) return usage_error(read.error);
    line.values = read.problem;
  }
  if (line.inputs.empty() && !line.values) {
    return usage_error("an INPUT file or --values is needed");
  }
  return {line, "", false, 0};
}

}  // namespace wedge::check
