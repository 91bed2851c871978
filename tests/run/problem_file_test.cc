#include "run/problem_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace wedge::run {
namespace {

// Every read goes ahead.
bool read_on(int) { return true; }

// A file holding `bytes`, open for reading at its start, removed at once.
int file_with(const std::string& bytes) {
  std::string name = testing::TempDir() + "problem_file_XXXXXX";
  const int fd = mkstemp(name.data());
  EXPECT_GE(fd, 0);
  unlink(name.c_str());
  EXPECT_EQ(write(fd, bytes.data(), bytes.size()),
            static_cast<ssize_t>(bytes.size()));
  lseek(fd, 0, SEEK_SET);
  return fd;
}

// What the file gives, one step a line: "P<number>@<line> YC=... <title>",
// "B<number>@<line> col <column> <title>", "E", "R" or "N<line>:<column>".
std::vector<std::string> steps(const std::string& bytes) {
  const int fd = file_with(bytes);
  ProblemFile file(fd, read_on);
  std::vector<std::string> got;
  for (;;) {
    const FileProblem p = file.next();
    const std::string where =
        std::to_string(p.number) + "@" + std::to_string(p.line);
    if (p.kind == FileProblem::Kind::Problem) {
      got.push_back("P" + where + " YC=" + std::to_string(p.problem.YC) + " " +
                    p.title);
    } else if (p.kind == FileProblem::Kind::BadRecord) {
      got.push_back("B" + where + " col " + std::to_string(p.fault.column) +
                    " " + p.title);
    } else if (p.kind == FileProblem::Kind::NotText) {
      std::string at = std::to_string(p.line);
      at += ':';
      at += std::to_string(p.column);
      got.push_back("N" + at);
      break;
    } else {
      got.push_back(p.kind == FileProblem::Kind::End ? "E" : "R");
      break;
    }
  }
  close(fd);
  return got;
}

TEST(ProblemFile, ReadsTheRecordsAsWedgeDoes) {
  const std::string v1 = " 16.375  3.750 18.2500.110 28.00026.5651 1.500\n";
  const std::string v2 = "  16375   3750  18250  110  50000 265651  1500\n";
  const std::string bad = " 16.375  3.750 18.2500.110 2B.00026.5651 1.500\n";
  // A value record is read in its 46 columns: what follows never matters.
  const std::string long_v1 =
      v1.substr(0, 46) + std::string(100000, 'x') + "\r\n";
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> steps;
  };
  const Case cases[] = {
      {"empty", "", {"E"}},
      {"title only", "TITLE\n", {"E"}},
      {"one problem, no end record",
       "T\n" + v1 + "OUT\n",
       {"P1@2 YC=16.375000 T", "E"}},
      {"the name is passed over once; titles come before their values",
       "T\n" + v1 + "OUT\nNEXT\n" + v2 + "LAST\n" + long_v1 + "END\n",
       {"P1@2 YC=16.375000 T", "P2@5 YC=16.375000 NEXT",
        "P3@7 YC=16.375000 LAST", "E"}},
      {"a bad record in the middle",
       "T\n" + v1 + "OUT\nNEXT\n" + bad + "NEXT\n" + v1,
       {"P1@2 YC=16.375000 T", "B2@5 col 29 NEXT", "P3@7 YC=16.375000 NEXT",
        "E"}},
      {"a NUL byte ends the file",
       "T\n" + v1 + "OUT\nNE" + std::string(1, '\0') + "XT\n" + v1,
       {"P1@2 YC=16.375000 T", "N4:3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(steps(c.bytes), c.steps);
  }
}

TEST(ProblemFile, TellsWhichValuesWereReadFromBlankFields) {
  const int fd = file_with(
      "T\n 16.375  3.750 18.2500.110 28.00026.5651 1.500\nOUT\n"
      // GAMMA left blank, and the line ends before WSC.
      "NEXT\n  16375   3750  18250       50000 265651\n"
      // A bad record tells nothing of its blanks.
      "NEXT\n       3.750 18.250      2B.000\n");
  ProblemFile file(fd, read_on);
  struct Step {
    FileProblem::Kind kind;
    std::uint32_t blank;  // bit i for value i, YC to WSC
  };
  const Step steps[] = {
      {FileProblem::Kind::Problem, 0},
      {FileProblem::Kind::Problem, 0b1001000},
      {FileProblem::Kind::BadRecord, 0},
      {FileProblem::Kind::End, 0},
  };
  for (const Step& step : steps) {
    const FileProblem p = file.next();
    SCOPED_TRACE(p.number);
    EXPECT_EQ(p.kind, step.kind);
    EXPECT_EQ(p.blank, step.blank);
  }
  close(fd);
}

TEST(ProblemFile, KeepsTheFirstBytesOfALongTitleInWholeCharacters) {
  // Two-byte characters, one of them cut by the end of the kept bytes.
  std::string title = "A";
  while (title.size() < 2 * kTitleBytes) title += "\xC3\xA9";  // e acute
  const int fd =
      file_with(title + "\n 16.375  3.750 18.2500.110 28.00026.5651 1.500\n");
  ProblemFile file(fd, read_on);
  const FileProblem p = file.next();
  ASSERT_EQ(p.kind, FileProblem::Kind::Problem);
  EXPECT_EQ(p.title, title.substr(0, kTitleBytes - 1));
  close(fd);
}

TEST(ProblemFile, LeavesTheByteOrderMarkOfAFileOutOfItsFirstTitle) {
  const std::string mark = "\xEF\xBB\xBF";
  const std::string values = " 16.375  3.750 18.2500.110 28.00026.5651 1.500\n";
  const int fd = file_with(mark + "FIRST\n" + values + "OUT\n" + mark +
                           "SECOND\n" + values);
  ProblemFile file(fd, read_on);
  EXPECT_EQ(file.next().title, "FIRST");
  // Further on, it is a character of the title.
  EXPECT_EQ(file.next().title, mark + "SECOND");
  close(fd);
}

TEST(ProblemFile, CountsItsProblemsAndTellsOfCrOnlyLines) {
  // A problem in a file whose lines end in CR alone is one long title.
  const int fd = file_with(
      "TITLE\r 16.375  3.750 18.2500.110 28.00026.5651 1.500\rOUT\rEND\r");
  ProblemFile file(fd, read_on);
  EXPECT_EQ(file.next().kind, FileProblem::Kind::End);
  EXPECT_EQ(file.problems(), 0);
  EXPECT_TRUE(file.saw_lone_cr());
  close(fd);
}

TEST(ProblemFile, ReportsARefusedRead) {
  // A directory opens but cannot be read.
  const int fd = open(testing::TempDir().c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ProblemFile file(fd, read_on);
  const FileProblem p = file.next();
  EXPECT_EQ(p.kind, FileProblem::Kind::ReadError);
  EXPECT_EQ(p.sys_error, EISDIR);
  EXPECT_EQ(file.next().kind, FileProblem::Kind::ReadError);
  close(fd);
}

}  // namespace
}  // namespace wedge::run
