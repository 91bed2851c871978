// wedge-check --sheet stopped by a signal, or refused a write, as a child
// process: whether the signal comes while the problems are checked or while
// the PDF is written, no file of the sheet's name is left but the one that
// was there before, untouched, no temporary stays behind, and the standard
// error says that the sheet was not written.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/end_to_end/child_process.h"

namespace wedge::testing {
namespace {

namespace fs = std::filesystem;

// An input file of `count` problems, each a few pages of the sheet.
std::string problems(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    char record[64];
    std::snprintf(record, sizeof record,
                  " 16.375  3.750 18.2500.110%7.3f26.5651 1.500\n",
                  26.0 + i % 11);
    text += "PROBLEM " + std::to_string(i) + "\n" + record;
    if (i == 1) text += "RUN.OUT\n";
  }
  return text + "END\n";
}

std::set<std::string> files_in(const fs::path& path) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(path)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Waits until `dir` holds a file whose name begins with `prefix`; false if
// none has come within `timeout`.
bool wait_for_file(const fs::path& dir, const std::string& prefix,
                   std::chrono::seconds timeout) {
  const int fd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (fd < 0 || ::inotify_add_watch(fd, dir.c_str(), IN_CREATE) < 0) {
    if (fd >= 0) ::close(fd);
    return false;
  }
  const auto found = [&] {
    for (const std::string& name : files_in(dir)) {
      if (name.starts_with(prefix)) return true;
    }
    return false;
  };
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  bool seen = found();
  while (!seen) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd events{fd, POLLIN, 0};
    if (left.count() <= 0 ||
        ::poll(&events, 1, static_cast<int>(left.count())) <= 0) {
      seen = found();
      break;
    }
    char buffer[4096];
    while (::read(fd, buffer, sizeof buffer) > 0) {
    }
    seen = found();
  }
  ::close(fd);
  return seen;
}

RunResult run_with_limit(const TempDir& dir,
                         const std::vector<std::string>& arguments,
                         long file_size_limit) {
  // What the libraries that write the PDF keep for the process's life is
  // no leak of the program's.
  Child child(dir.path(), "",
              {.file_size_limit = file_size_limit,
               .program = WEDGE_CHECK_PATH,
               .arguments = arguments,
               .environment = {std::string("LSAN_OPTIONS=suppressions=") +
                               SHEET_LEAKS_PATH + ":print_suppressions=0"},
               .deadline = std::chrono::seconds(120)});
  return child.finish();
}

TEST(WedgeCheckSheet, AStopLeavesNoSheetAndAnOlderOneAsItWas) {
  constexpr const char* kOlder = "an older sheet\n";
  struct Case {
    const char* what;
    int signal_number;
    const char* checked;  // as the stop's message counts them
  };
  const Case cases[] = {
      // Three problems checked, then the run waits for a FIFO's first
      // record.
      {"while the problems are checked", SIGINT, "3 problems"},
      // Forty problems checked, and their sheet begun.
      {"while the PDF is written", SIGTERM, "40 problems"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.write("sheet.pdf", kOlder);
    const bool writing = c.signal_number == SIGTERM;
    std::vector<std::string> arguments{"--sheet", "sheet.pdf"};
    int writer = -1;
    if (writing) {
      dir.write("MANY.DAT", problems(40));
      arguments.push_back("MANY.DAT");
    } else {
      dir.write("FEW.DAT", problems(3));
      ASSERT_EQ(::mkfifo((dir / "FIFO").c_str(), 0600), 0);
      // Held open for writing, the FIFO opens at once and is never written.
      writer = ::open((dir / "FIFO").c_str(), O_RDWR);
      ASSERT_GE(writer, 0);
      arguments.insert(arguments.end(), {"FEW.DAT", "FIFO"});
    }
    const std::set<std::string> before = files_in(dir.path());
    Child child(dir.path(), "",
                {.program = WEDGE_CHECK_PATH,
                 .arguments = arguments,
                 .deadline = std::chrono::seconds(120)});
    if (writing) {
      // The PDF's temporary is there once its first page is under way.
      ASSERT_TRUE(
          wait_for_file(dir.path(), ".sheet.pdf.", std::chrono::seconds(100)));
    } else {
      ASSERT_TRUE(child.wait_until_asleep_in({SYS_ppoll, SYS_read}));
    }
    child.send_signal(c.signal_number);
    const RunResult r = child.finish();
    if (writer >= 0) ::close(writer);
    EXPECT_EQ(r.signal, c.signal_number);
    EXPECT_EQ(r.err, std::string("wedge-check: --sheet sheet.pdf: the run was "
                                 "stopped; nothing written\nwedge-check: ") +
                         strsignal(c.signal_number) + ": stopped after " +
                         c.checked + " checked\n");
    EXPECT_TRUE(dir.read("sheet.pdf") == kOlder) << "sheet.pdf replaced";
    EXPECT_EQ(files_in(dir.path()), before);
  }
}

TEST(WedgeCheckSheet, AWriteRefusedLeavesTheOlderSheetAsItWas) {
  TempDir dir;
  dir.write("sheet.pdf", "an older sheet\n");
  dir.write("FEW.DAT", problems(3));
  const std::set<std::string> before = files_in(dir.path());
  // The sheet outgrows the files the run may write.
  const RunResult r =
      run_with_limit(dir, {"--sheet", "sheet.pdf", "FEW.DAT"}, 64 << 10);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "wedge-check: --sheet sheet.pdf: File too large\n");
  EXPECT_TRUE(dir.read("sheet.pdf") == "an older sheet\n")
      << "sheet.pdf replaced";
  EXPECT_EQ(files_in(dir.path()), before);
}

}  // namespace
}  // namespace wedge::testing
