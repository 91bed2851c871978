#include "check/command_line.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace wall::check {
namespace {

ParsedCommandLine parse(std::vector<const char*> words) {
  words.insert(words.begin(), "wedge-check");
  return parse_command_line(static_cast<int>(words.size()), words.data());
}

TEST(CommandLine, TakesInputsAndOptions) {
  const ParsedCommandLine p = parse(
      {"--csv", "out.csv", "--tolerance", "2.5", "a.dat", "--svg", "d", "b"});
  ASSERT_TRUE(p.command_line.has_value());
  EXPECT_EQ(p.command_line->inputs, (std::vector<std::string>{"a.dat", "b"}));
  EXPECT_EQ(p.command_line->csv, "out.csv");
  EXPECT_EQ(p.command_line->svg, "d");
  EXPECT_EQ(p.command_line->tolerance, 2.5);
  EXPECT_FALSE(p.command_line->values.has_value());

  const ParsedCommandLine defaults = parse({"a.dat"});
  ASSERT_TRUE(defaults.command_line.has_value());
  EXPECT_EQ(defaults.command_line->tolerance, 1.0);
}

TEST(CommandLine, UsageErrorsExitWithTwo) {
  const std::vector<std::vector<const char*>> cases = {
      {},                                // neither INPUT nor --values
      {"--bogus", "a.dat"},              // an unknown option
      {"--csv"},                         // an option without its argument
      {"--tolerance", "-1", "a.dat"},    // below 0
      {"--tolerance", "nan", "a.dat"},   // not a number
      {"--tolerance", "many", "a.dat"},  // not a number
      {"--values", "1 2 3"},             // not seven numbers
      {"--values", "1 2 3 4 5 6 x"},     // a word that is no number
  };
  for (const auto& words : cases) {
    SCOPED_TRACE(words.empty() ? "(nothing)" : words.front());
    const ParsedCommandLine p = parse(words);
    EXPECT_FALSE(p.command_line.has_value());
    EXPECT_EQ(p.exit_status, 2);
    EXPECT_TRUE(p.to_standard_error);
    EXPECT_EQ(p.text.rfind("wedge-check: ", 0), 0u) << p.text;
    EXPECT_NE(p.text.find("Usage:"), std::string::npos) << p.text;
  }
}

TEST(CommandLine, HelpAndVersionGoToStandardOutput) {
  const ParsedCommandLine help = parse({"--help"});
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_FALSE(help.to_standard_error);
  EXPECT_NE(help.text.find("--tolerance PERCENT"), std::string::npos);
  const ParsedCommandLine version = parse({"--version"});
  EXPECT_EQ(version.exit_status, 0);
  EXPECT_EQ(version.text, version_text() + "\n");
}

TEST(ParseValues, SevenNumbersByBlanksOrCommas) {
  const auto p = parse_values(" 16.375, 3.75  18.25,0.11 28 26.5651 1.5 ");
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->YC, 16.375);
  EXPECT_EQ(p->GAMMA, 0.11);
  EXPECT_EQ(p->PHI, 28.0);  // no implied decimals
  EXPECT_EQ(p->WSC, 1.5);
  EXPECT_FALSE(parse_values("1 2 3 4 5 6 7 8").has_value());
  EXPECT_FALSE(parse_values("1 2 3 4 5 6 1.2.3").has_value());
  EXPECT_TRUE(parse_values("1,2,3,4,5,6,INF").has_value());
}

}  // namespace
}  // namespace wall::check
