#include "check/flag_guide.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "solver/wedge_solver.h"

namespace wedge::check {
namespace {

std::string read_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// `text` as roff text: a minus for each hyphen, one sentence a line, and no
// line that roff would read as a request.
std::string roff(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (out.empty() || out.back() == '\n') {
      if (c == '.' || c == '\'') out += "\\&";
    }
    if (c == '-') {
      out += "\\-";
    } else if (c == '\\') {
      out += "\\e";
    } else if (c == ' ' && i > 0 && text[i - 1] == '.') {
      out += '\n';
    } else {
      out += c;
    }
  }
  return out + "\n";
}

constexpr std::string_view kActionsHeading =
    ".SH WHAT TO DO WHEN A FLAG FIRES\n";

// The section that says what to do, as the flag table has it.
std::string actions_section() {
  std::string section(kActionsHeading);
  for (const FlagGuide& guide : flag_guides()) {
    section += ".TP\n.B " + roff(guide.name);
    section += roff(guide.meaning) + roff(guide.action);
  }
  return section;
}

// Run with MAN_DOC_UPDATE=1 (make man-doc), the test writes the section
// into the page instead.
TEST(ManPage, WhatToDoWhenAFlagFiresIsTheFlagTable) {
  std::string page = read_file(MAN_PAGE);
  const std::size_t start = page.find(kActionsHeading);
  ASSERT_NE(start, std::string::npos);
  std::size_t end = page.find("\n.SH ", start + 1);
  end = end == std::string::npos ? page.size() : end + 1;
  if (std::getenv("MAN_DOC_UPDATE") != nullptr) {
    page.replace(start, end - start, actions_section());
    std::ofstream(MAN_PAGE, std::ios::binary) << page;
    return;
  }
  EXPECT_EQ(page.substr(start, end - start), actions_section())
      << "make man-doc writes the flag table into " << MAN_PAGE;
}

// The list of the table's output names every flag in the table's order.
TEST(ManPage, ListsTheFlagsInTheTablesOrder) {
  const std::string page = read_file(MAN_PAGE);
  const std::size_t start = page.find("The flags, in this order:\n");
  const std::size_t end = page.find("\n.SH ", start);
  ASSERT_NE(start, std::string::npos);
  std::vector<std::string> listed;
  std::istringstream lines(page.substr(start, end - start));
  std::string line, previous;
  while (std::getline(lines, line)) {
    if (previous == ".TP" && line.starts_with(".B ")) listed.push_back(line);
    previous = line;
  }
  std::vector<std::string> table;
  for (const FlagGuide& guide : flag_guides()) {
    std::string name = roff(guide.name);
    name.pop_back();
    table.push_back(".B " + name);
  }
  EXPECT_EQ(listed, table);
}

// The README's table of flags has the table's names in the table's order.
TEST(Readme, ListsTheFlagsInTheTablesOrder) {
  const std::string readme = read_file(README_PATH);
  const std::size_t start = readme.find("| Flag | When |\n");
  ASSERT_NE(start, std::string::npos);
  std::vector<std::string> listed;
  std::istringstream lines(readme.substr(start));
  std::string line;
  std::getline(lines, line);  // the heading
  std::getline(lines, line);  // the rule under it
  while (std::getline(lines, line) && line.starts_with("| `")) {
    listed.push_back(line.substr(3, line.find('`', 3) - 3));
  }
  std::vector<std::string> table;
  for (const FlagGuide& guide : flag_guides()) table.emplace_back(guide.name);
  EXPECT_EQ(listed, table);
}

// Every text that gives the bound of wedge's search gives the solver's.
TEST(FlagTexts, GiveTheSolversBoundOfTrials) {
  const std::string bound =
      "bound of " + std::to_string(solver::kMaxTrials) + " trials";
  EXPECT_NE(find_flag_guide("no-convergence")->when.find(bound),
            std::string_view::npos);
  for (const char* path : {MAN_PAGE, README_PATH}) {
    SCOPED_TRACE(path);
    const std::string text = read_file(path);
    std::size_t count = 0;
    for (std::size_t at = text.find("bound of "); at != std::string::npos;
         at = text.find("bound of ", at + 1)) {
      EXPECT_EQ(text.compare(at, bound.size(), bound), 0)
          << text.substr(at, 30);
      ++count;
    }
    EXPECT_GT(count, 0u);
  }
}

}  // namespace
}  // namespace wedge::check
