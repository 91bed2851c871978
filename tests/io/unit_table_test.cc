#include "io/unit_table.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/io/wait_until.h"

namespace wedge::io {
namespace {

using report::CarriageControl;
using report::OutputControl;
using Status = UnitOutcome::Status;

// The folders that temp_dir() made in this process.
std::vector<std::string>& made_dirs() {
  static std::vector<std::string> dirs;
  return dirs;
}

// The unit table is the process's own, so each test changes it in a child
// process: `body` returns what went wrong, "" when nothing did. The child
// removes the folders it made before it ends.
void in_child(const std::function<std::string()>& body) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const std::string failures = body();
        for (const std::string& dir : made_dirs()) {
          std::error_code ec;
          std::filesystem::remove_all(dir, ec);
        }
        std::fputs(failures.c_str(), stderr);
        std::fflush(stderr);
        ::_exit(failures.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "^$");
}

// Collects failed expectations as text.
struct Checks {
  std::ostringstream out;
  template <typename A, typename B>
  void equal(const A& got, const B& want, const char* what) {
    if (!(got == want)) out << what << ": got " << got << ", want " << want;
    if (!(got == want)) out << "\n";
  }
  std::string text() const { return out.str(); }
};

std::string status_text(Status s) {
  switch (s) {
    case Status::Done:
      return "Done";
    case Status::EndOfFile:
      return "EndOfFile";
    case Status::Failed:
      return "Failed";
    case Status::RunEnding:
      return "RunEnding";
  }
  return "?";
}

std::string read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file),
          std::istreambuf_iterator<char>()};
}

std::string temp_dir() {
  std::string pattern = ::testing::TempDir() + "unit_table_XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) ::abort();
  made_dirs().push_back(pattern);
  return pattern;
}

TEST(UnitTable, RefusedWriteLeavesTheOutputStateAsItWas) {
  in_child([] {
    Checks check;
    const std::string dir = temp_dir();
    const std::string report = dir + "/REPORT.OUT";
    const OutputControl open_line{CarriageControl::LinePrinter, true};
    check.equal(status_text(connect_unit(kReportUnit, report, FileStatus::New,
                                         CarriageControl::LinePrinter)
                                .status),
                "Done", "open the report");
    check.equal(
        status_text(
            write_unit_record(kReportUnit, "FIRST\r", open_line).status),
        "Done", "first record");
    check.equal(unit_output_control(kReportUnit).line_open, true,
                "line open after a record");

    // The input file's unit on a full device: the record never arrives.
    check.equal(
        status_text(connect_unit(kInputFileUnit, "/dev/full", FileStatus::Old,
                                 CarriageControl::LinePrinter)
                        .status),
        "Done", "open /dev/full");
    const UnitOutcome refused =
        write_unit_record(kInputFileUnit, "LOST\r", open_line);
    check.equal(status_text(refused.status), "Failed", "refused write");
    check.equal(static_cast<int>(refused.error), 38, "its error");
    check.equal(refused.sys_error, ENOSPC, "the system's reason");
    check.equal(unit_output_control(kInputFileUnit).line_open, false,
                "line state after the refusal");

    // Closing completes the report's line and leaves /dev/full's alone.
    check.equal(close_connected_units().has_value(), false, "close refused");
    check.equal(read_file(report), std::string("FIRST\r\n"), "report bytes");
    return check.text();
  });
}

TEST(UnitTable, ConsoleEventLeavesTheBusyUnitAndStopsLaterStatements) {
  in_child([] {
    Checks check;
    const std::string dir = temp_dir();
    const std::string fifo = dir + "/INPUT.FIFO";
    const std::string report = dir + "/REPORT.OUT";
    if (::mkfifo(fifo.c_str(), 0600) != 0) return std::string("no FIFO\n");
    connect_unit(kInputFileUnit, fifo, FileStatus::Old, CarriageControl::List);
    connect_unit(kReportUnit, report, FileStatus::New,
                 CarriageControl::LinePrinter);
    write_unit_record(kReportUnit, "HEADER\r",
                      {CarriageControl::LinePrinter, true});

    // The main thread of the run, waiting for a line of the input file.
    UnitOutcome first;
    UnitOutcome second;
    std::string record;
    std::atomic<bool> finished{false};
    std::thread reader([&] {
      first = take_unit_record(kInputFileUnit, record, 100);
      std::string next;
      second = take_unit_record(kInputFileUnit, next, 100);
      finished = true;
    });
    reader.detach();
    check.equal(wait_until([] { return unit_busy(kInputFileUnit); }), true,
                "reader busy");

    // The event closes the idle report at once, LF included, and leaves the
    // busy unit to its read.
    close_idle_units();
    check.equal(read_file(report), std::string("HEADER\r\n"), "report");
    check.equal(unit_busy(kInputFileUnit), true, "reader still busy");

    // One line only: a second read that touched the unit would wait for ever.
    const int writer = ::open(fifo.c_str(), O_WRONLY);
    if (::write(writer, "a\n", 2) != 2) check.out << "FIFO write\n";
    if (!wait_until([&] { return finished.load(); })) {
      return check.text() + "the reader did not finish\n";
    }
    check.equal(status_text(first.status), "Done", "the read under way");
    check.equal(record, std::string("a"), "its record");
    check.equal(status_text(second.status), "RunEnding", "the next read");
    return check.text();
  });
}

TEST(UnitTable, ReopeningTheSameFileKeepsThePosition) {
  in_child([] {
    Checks check;
    const std::string dir = temp_dir();
    const std::string input = dir + "/WALL.DAT";
    std::ofstream(input) << "one\ntwo\nthree\n";
    std::string record;
    connect_unit(kInputFileUnit, input, FileStatus::Old, CarriageControl::List);
    take_unit_record(kInputFileUnit, record, 100);
    // The same file by another name: nothing is closed or reopened.
    check.equal(status_text(connect_unit(kInputFileUnit, dir + "/./WALL.DAT",
                                         FileStatus::New, CarriageControl::List)
                                .status),
                "Done", "reopen");
    take_unit_record(kInputFileUnit, record, 100);
    check.equal(record, std::string("two"), "record after the reopen");
    check.equal(unit_name(kInputFileUnit), input, "name kept");
    return check.text();
  });
}

TEST(UnitTable, RefusedOpensMapToTheirErrors) {
  in_child([] {
    Checks check;
    const std::string dir = temp_dir();
    std::ofstream(dir + "/PLAIN") << "a plain file, not a directory\n";
    struct Case {
      std::string name;
      FileStatus status;
      int error;
    };
    const Case cases[] = {
        {dir + "/MISSING.DAT", FileStatus::Old, 29},
        {"", FileStatus::New, 29},
        {dir + "/no/such/dir/R.OUT", FileStatus::New, 29},
        // A plain file on the path where a directory should be (ENOTDIR).
        {dir + "/PLAIN/WALL.DAT", FileStatus::Old, 29},
        {dir + "/PLAIN/R.OUT", FileStatus::New, 29},
        {dir, FileStatus::New, 10},  // a directory exists already
        {dir + std::string("/A\0B", 4), FileStatus::New, 43},
        {dir + "/" + std::string(300, 'x'), FileStatus::New, 43},
    };
    for (const Case& c : cases) {
      const UnitOutcome opened = connect_unit(kReportUnit, c.name, c.status,
                                              CarriageControl::LinePrinter);
      check.equal(static_cast<int>(opened.error), c.error, c.name.c_str());
      check.equal(unit_name(kReportUnit), c.name, "name kept for the message");
    }
    return check.text();
  });
}

}  // namespace
}  // namespace wedge::io
