/*
 * Checks that a fixed-column file gives the same steps whether it is read from a descriptor or fed
 * in pieces. Both helpers put each result into words with step() and then add the problem count
 * and the lone CR mark, so the test only compares two lists. The console side runs
 * run::ProblemFile over a temporary file, and the other side drives CheckReading through next()
 * and end().
 */
#include "web/check_reading.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "run/problem_file.h"

namespace wedge::web {
namespace {

const std::string kV1 = " 16.375  3.750 18.2500.110 28.00026.5651 1.500\n";
// Differs from kV1 only in column 29, where a letter B stands for the digit 8, so the fifth value
// does not read as a number.
const std::string kBad = " 16.375  3.750 18.2500.110 2B.00026.5651 1.500\n";

bool read_on(int) { return true; }

// One step of a reading, in words: "P<number>@<line> YC=... <title>",
// "B<number>@<line> col <column> <title>" or "N<line>:<column>".
std::string step(const run::FileProblem& p) {
  const std::string where =
      std::to_string(p.number) + "@" + std::to_string(p.line);
  switch (p.kind) {
    case run::FileProblem::Kind::Problem:
      return "P" + where + " YC=" + std::to_string(p.problem.YC) + " " +
             p.title;
    case run::FileProblem::Kind::BadRecord:
      return "B" + where + " col " + std::to_string(p.fault.column) + " " +
             p.title;
    case run::FileProblem::Kind::NotText: {
      std::string at = "N";
      at += std::to_string(p.line);
      at += ':';
      at += std::to_string(p.column);
      return at;
    }
    default:
      return "?";
  }
}

// The steps of wedge-check's console reading of `bytes`, then its count of
// problems and whether it saw a lone CR.
std::vector<std::string> console_steps(const std::string& bytes) {
  std::string name = testing::TempDir() + "check_reading_XXXXXX";
  const int fd = mkstemp(name.data());
  EXPECT_GE(fd, 0);
  // Once unlinked, the file lives only as long as its descriptor, so nothing is left on disk after
  // close(), even when an expectation fails.
  unlink(name.c_str());
  EXPECT_EQ(write(fd, bytes.data(), bytes.size()),
            static_cast<ssize_t>(bytes.size()));
  // The write leaves the offset at the end of the file; without this seek the reading would meet
  // the end at once.
  lseek(fd, 0, SEEK_SET);
  run::ProblemFile file(fd, read_on);
  std::vector<std::string> got;
  for (;;) {
    const run::FileProblem p = file.next();
    if (p.kind == run::FileProblem::Kind::Problem ||
        p.kind == run::FileProblem::Kind::BadRecord) {
      got.push_back(step(p));
      continue;
    }
    if (p.kind == run::FileProblem::Kind::NotText) got.push_back(step(p));
    break;
  }
  got.push_back(std::to_string(file.problems()) +
                (file.saw_lone_cr() ? " lone CR" : ""));
  close(fd);
  return got;
}

// The same of `bytes` fed in pieces of `piece` bytes; the file is ended
// unless a NUL stopped the reading.
std::vector<std::string> piece_steps(const std::string& bytes,
                                     std::size_t piece) {
  CheckReading reading;
  std::vector<std::string> got;
  bool stopped = false;
  for (std::size_t at = 0; at < bytes.size() && !stopped; at += piece) {
    std::string_view rest = std::string_view(bytes).substr(at, piece);
    // One piece can hold several value records, so next() is asked again until it gives nothing.
    // Fed whole, the "two problems" case gives both from a single piece.
    while (!stopped) {
      const std::optional<run::FileProblem> p = reading.next(rest);
      if (!p) break;
      got.push_back(step(*p));
      stopped = p->kind == run::FileProblem::Kind::NotText;
    }
  }
  // After a NUL nothing more may be taken, so end() is called only when the reading ran through
  // all the bytes.
  if (!stopped) {
    if (const std::optional<run::FileProblem> p = reading.end()) {
      got.push_back(step(*p));
    }
  }
  got.push_back(std::to_string(reading.problems()) +
                (reading.saw_lone_cr() ? " lone CR" : ""));
  return got;
}

TEST(CheckReading, ReadsInPiecesAsTheConsoleReadsTheFile) {
  const std::string nul(1, '\0');
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"two problems", "T\n" + kV1 + "OUT\nT2\n" + kV1},
      {"a bad record between good ones",
       "T\n" + kV1 + "OUT\nT2\n" + kBad + "T3\n" + kV1},
      {"a last line without a line feed",
       "T\n" + kV1 + "OUT\nT2\n" + kV1.substr(0, kV1.size() - 1)},
      {"CR LF lines", "T\r\n" + kV1.substr(0, kV1.size() - 1) + "\r\nOUT\r\n"},
      {"lines ended by CR alone", "T\r" + kV1 + "OUT\r"},
      {"a NUL in a title", "T\n" + kV1 + "OUT\nT" + nul + "2\n" + kV1},
      {"a NUL in a value record",
       "T\n" + kV1 + "OUT\nT2\n" + kV1.substr(0, 9) + nul + kV1.substr(9)},
      {"a title longer than is kept",
       std::string(300, 'x') + "\n" + kV1 + "OUT\n"},
      {"a byte-order mark", "\xEF\xBB\xBFT\n" + kV1},
      {"no value record", "T\n"},
      {"nothing", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> console = console_steps(c.bytes);
    // Pieces of one byte put a break at every place, also between a CR and its LF. The last size
    // feeds the whole file at once, and is 1 for the empty file.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{5},
                                    std::max<std::size_t>(c.bytes.size(), 1)}) {
      SCOPED_TRACE(piece);
      EXPECT_EQ(piece_steps(c.bytes, piece), console);
    }
  }
}

}  // namespace
}  // namespace wedge::web
