#include "check/posix/command_line.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace wedge::check {
namespace {

ParsedCommandLine parse(std::vector<const char*> words) {
  words.insert(words.begin(), "wedge-check");
  return parse_command_line(static_cast<int>(words.size()), words.data());
}

TEST(CommandLine, TakesInputsAndOptions) {
  const ParsedCommandLine p =
      parse({"--csv", "out.csv", "--tolerance", "2.5", "a.dat", "--svg", "d",
             "b", "--units", "si", "--titles"});
  ASSERT_TRUE(p.command_line.has_value()) << p.text;
  EXPECT_EQ(p.command_line->inputs, (std::vector<std::string>{"a.dat", "b"}));
  EXPECT_EQ(p.command_line->csv, "out.csv");
  EXPECT_EQ(p.command_line->svg, "d");
  EXPECT_EQ(p.command_line->tolerance, 2.5);
  EXPECT_EQ(p.command_line->units, UnitSystem::Si);
  EXPECT_TRUE(p.command_line->titles);
  EXPECT_FALSE(p.command_line->values.has_value());

  const ParsedCommandLine defaults = parse({"a.dat", "--csv", "-"});
  ASSERT_TRUE(defaults.command_line.has_value());
  EXPECT_EQ(defaults.command_line->csv, "-");  // the standard output
  EXPECT_EQ(defaults.command_line->tolerance, 1.0);
  EXPECT_EQ(defaults.command_line->units, UnitSystem::Us);
  EXPECT_FALSE(defaults.command_line->titles);
}

TEST(CommandLine, UnitsInAnyCase) {
  struct Case {
    const char* text;
    UnitSystem units;
  };
  const Case cases[] = {
      {"us", UnitSystem::Us}, {"US", UnitSystem::Us}, {"si", UnitSystem::Si},
      {"SI", UnitSystem::Si}, {"Si", UnitSystem::Si},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ParsedCommandLine p = parse({"--units", c.text, "a.dat"});
    ASSERT_TRUE(p.command_line.has_value()) << p.text;
    EXPECT_EQ(p.command_line->units, c.units);
  }
}

TEST(CommandLine, ToleranceIsAPlainDecimalFromZeroUp) {
  struct Case {
    const char* text;
    double value;  // -1: refused
  };
  const Case cases[] = {
      {"0", 0.0},     {"2.5", 2.5}, {".5", 0.5}, {"5.", 5.0},
      {"0010", 10.0}, {"-1", -1},   {"+1", -1},  {"0x10", -1},
      {"1e2", -1},    {"inf", -1},  {"nan", -1}, {"1.2.3", -1},
      {".", -1},      {"", -1},     {" 1", -1},  {"1", 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ParsedCommandLine p = parse({"--tolerance", c.text, "a.dat"});
    if (c.value < 0) {
      EXPECT_EQ(p.text, std::string("wedge-check: --tolerance: \"") + c.text +
                            "\" is not a plain decimal number from 0 up\n"
                            "Try 'wedge-check --help' for more information.\n");
    } else {
      ASSERT_TRUE(p.command_line.has_value()) << p.text;
      EXPECT_EQ(p.command_line->tolerance, c.value);
    }
  }
}

TEST(CommandLine, UsageErrorIsOneLineAndAPointerToHelp) {
  struct Case {
    std::vector<const char*> words;
    const char* reason;  // the start of the first line, after "wedge-check: "
  };
  const Case cases[] = {
      {{}, "an INPUT file or --values is needed"},
      {{"--bogus", "a.dat"},
       "The following argument was not expected: --bogus"},
      {{"a.dat", "--csv"}, "--csv: 1 required"},  // CLI11's own words
      {{"--csv", "", "a.dat"}, "--csv: the FILE name is empty"},
      {{"--svg", "", "a.dat"}, "--svg: the DIR name is empty"},
      {{"--units", "metric", "a.dat"},
       "--units: \"metric\" is neither us nor si"},
      {{"--values", "1 2 3"},
       "--values: seven numbers are needed, got 3 in \"1 2 3\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    const ParsedCommandLine p = parse(c.words);
    EXPECT_FALSE(p.command_line.has_value());
    EXPECT_EQ(p.exit_status, 2);
    EXPECT_TRUE(p.to_standard_error);
    EXPECT_EQ(p.text.rfind(std::string("wedge-check: ") + c.reason, 0), 0u)
        << p.text;
    const std::size_t line_end = p.text.find('\n');
    EXPECT_EQ(p.text.substr(line_end + 1),
              "Try 'wedge-check --help' for more information.\n");
  }
}

TEST(CommandLine, HelpListsTheOptionsAndFlags) {
  const ParsedCommandLine help = parse({"--help"});
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_FALSE(help.to_standard_error);
  for (const char* text :
       {"--tolerance PERCENT", "--csv FILE", "--svg DIR", "--units", "--titles",
        "--values TEXT", "surcharge-loss", "moment-loss", "unstable-slope",
        "ground-mismatch", "no-convergence", "no-check", "above-largest"}) {
    EXPECT_NE(help.text.find(text), std::string::npos) << text;
  }
  const ParsedCommandLine version = parse({"--version"});
  EXPECT_EQ(version.exit_status, 0);
  EXPECT_EQ(version.text, version_text() + "\n");
}

TEST(ParseValues, SevenNumbersByBlanksTabsOrCommas) {
  for (const char* text : {" 16.375, 3.75  18.25,0.11 28 26.5651 1.5 ",
                           "16.375\t3.75\t18.25\t0.11\t28\t26.5651\t1.5",
                           "16.375,3.75,18.25,0.11,28,26.5651,1.5"}) {
    SCOPED_TRACE(text);
    const ValuesRead read = parse_values(text);
    ASSERT_TRUE(read.problem.has_value()) << read.error;
    EXPECT_EQ(read.problem->YC, 16.375);
    EXPECT_EQ(read.problem->GAMMA, 0.11);
    EXPECT_EQ(read.problem->PHI, 28.0);  // no implied decimals
    EXPECT_EQ(read.problem->WSC, 1.5);
  }
}

TEST(ParseValues, RefusalNamesTheBadToken) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"1 2 3 4 5 6 x", "--values: \"x\" is not a number"},
      {"1 2 3 4 5 6 1.2.3", "--values: \"1.2.3\" is not a number"},
      {"1 2 3 4 - 6 7", "--values: \"-\" is not a number"},  // no digit
      {"1 2 3 4 5 6 nan", "--values: \"nan\" is not a finite number"},
      {"1,2,3,4,5,6,-INF", "--values: \"-INF\" is not a finite number"},
      {"1 2 3 4 5 6 1e999", "--values: \"1e999\" is not a finite number"},
      {"1,2,,3,4,5,6,7", "--values: field 3 is empty"},
      {",1,2,3,4,5,6,7", "--values: field 1 is empty"},
      {"1,2,3,4,5,6,7,", "--values: field 8 is empty"},
      {"1, ,2,3,4,5,6", "--values: field 2 is empty"},
      {"1 2 3 4 5 6 7 8",
       "--values: seven numbers are needed, got 8 in \"1 2 3 4 5 6 7 8\""},
      {"", "--values: seven numbers are needed, got 0 in \"\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ValuesRead read = parse_values(c.text);
    EXPECT_FALSE(read.problem.has_value());
    EXPECT_EQ(read.error, c.error);
  }
}

}  // namespace
}  // namespace wedge::check
