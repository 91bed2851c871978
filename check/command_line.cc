#include "check/command_line.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <sstream>

#include "io/record_reader.h"

namespace wall::check {

namespace {

constexpr const char* kDescription =
    "Checks each problem of wedge's input files against the largest Coulomb "
    "thrust for the same ground: prints wedge's PAH and MOT beside the "
    "largest thrust and its moment, and flags where they part. Exit status: "
    "0 nothing flagged, 1 some problem flagged, 2 a usage or input error.";

ParsedCommandLine usage_error(const CLI::App& app, const std::string& what) {
  return {
      std::nullopt,
      "wedge-check: " + what + "\n" + app.help("", CLI::AppFormatMode::Normal),
      true, 2};
}

}  // namespace

std::optional<solver::PROBLEM> parse_values(const std::string& text) {
  std::vector<double> numbers;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t start = text.find_first_not_of(" ,", at);
    if (start == std::string::npos) break;
    std::size_t end = text.find_first_of(" ,", start);
    if (end == std::string::npos) end = text.size();
    const io::FieldRead read =
        io::convert_fixed(std::string_view(text).substr(start, end - start), 0);
    if (read.fault != io::FieldFault::None) return std::nullopt;
    numbers.push_back(read.value);
    at = end;
  }
  if (numbers.size() != 7) return std::nullopt;
  return solver::PROBLEM{numbers[0], numbers[1], numbers[2], numbers[3],
                         numbers[4], numbers[5], numbers[6]};
}

std::string version_text() { return "wedge-check 1.0"; }

ParsedCommandLine parse_command_line(int argc, const char* const* argv) {
  CLI::App app(kDescription, "wedge-check");
  app.set_version_flag("--version", version_text());
  CommandLine line;
  std::string values;
  app.add_option("--csv", line.csv, "write one CSV row per problem to FILE")
      ->option_text("FILE");
  app.add_option("--svg", line.svg,
                 "write one SVG drawing per problem into DIR, made if need be")
      ->option_text("DIR");
  app.add_option("--tolerance", line.tolerance,
                 "flag a shortfall of more than PERCENT (default 1)")
      ->option_text("PERCENT")
      ->check(CLI::NonNegativeNumber);
  CLI::Option* const values_option =
      app.add_option("--values", values,
                     "check one problem: \"YC XG YG GAMMA PHI BETA WSC\"")
          ->option_text("TEXT");
  app.add_option("INPUT", line.inputs, "input files in wedge's file layout");

  std::ostringstream out;
  std::ostringstream err;
  // CLI11 reports the end of parsing (help, version, a usage error) by an
  // exception; app.exit turns it into its text and exit status here.
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int status = app.exit(e, out, err);
    if (status == 0) return {std::nullopt, out.str(), false, 0};
    return usage_error(app, e.what());
  }
  if (std::isnan(line.tolerance)) {
    return usage_error(app, "--tolerance: a number from 0 up is needed");
  }
  if (values_option->count() > 0) {
    line.values = parse_values(values);
    if (!line.values) {
      return usage_error(
          app, "--values: seven numbers are needed, got \"" + values + "\"");
    }
  }
  if (line.inputs.empty() && !line.values) {
    return usage_error(app, "an INPUT file or --values is needed");
  }
  return {line, "", false, 0};
}

}  // namespace wall::check
