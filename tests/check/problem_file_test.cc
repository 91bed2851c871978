#include "check/problem_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace wall::check {
namespace {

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

// What the file gives, one step a line: "P<number>@<line> YC=...",
// "B<number>@<line> col <column>", "E" or "R".
std::vector<std::string> steps(const std::string& bytes) {
  const int fd = file_with(bytes);
  ProblemFile file(fd);
  std::vector<std::string> got;
  for (;;) {
    const FileProblem p = file.next();
    const std::string where =
        std::to_string(p.number) + "@" + std::to_string(p.line);
    if (p.kind == FileProblem::Kind::Problem) {
      got.push_back("P" + where + " YC=" + std::to_string(p.problem.YC));
    } else if (p.kind == FileProblem::Kind::BadRecord) {
      got.push_back("B" + where + " col " + std::to_string(p.fault.column));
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
       {"P1@2 YC=16.375000", "E"}},
      {"the name is passed over once",
       "T\n" + v1 + "OUT\nNEXT\n" + v2 + "NEXT\n" + v1 + "END\n",
       {"P1@2 YC=16.375000", "P2@5 YC=16.375000", "P3@7 YC=16.375000", "E"}},
      {"a bad record in the middle",
       "T\n" + v1 + "OUT\nNEXT\n" + bad + "NEXT\n" + v1,
       {"P1@2 YC=16.375000", "B2@5 col 29", "P3@7 YC=16.375000", "E"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(steps(c.bytes), c.steps);
  }
}

TEST(ProblemFile, ReportsARefusedRead) {
  // A directory opens but cannot be read.
  const int fd = open(testing::TempDir().c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ProblemFile file(fd);
  const FileProblem p = file.next();
  EXPECT_EQ(p.kind, FileProblem::Kind::ReadError);
  EXPECT_EQ(p.sys_error, EISDIR);
  EXPECT_EQ(file.next().kind, FileProblem::Kind::ReadError);
  close(fd);
}

}  // namespace
}  // namespace wall::check
