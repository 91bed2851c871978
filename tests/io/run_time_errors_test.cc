#include "io/run_time_errors.h"

#include <string>

#include <gtest/gtest.h>

namespace wall::io {
namespace {

TEST(MessageLine, NamesTheErrorTheUnitAndItsFile) {
  struct Case {
    int number, unit;
    const char* name;
    const char* expected;
  };
  const Case cases[] = {
      {29, 7, "/jobs/wall1.dat",
       "forrtl: severe (29): file not found, unit 7, file /jobs/wall1.dat"},
      {24, -4, "CONIN$",
       "forrtl: severe (24): end-of-file during read, unit -4, file CONIN$"},
      {29, 6, "", "forrtl: severe (29): file not found, unit 6, file "},
      {9, 6, "/r", "forrtl: severe (9): permission to access file denied, "
                   "unit 6, file /r"},
      {10, 6, "/r", "forrtl: severe (10): cannot overwrite existing file, "
                    "unit 6, file /r"},
      {28, 6, "/r", "forrtl: severe (28): CLOSE error, unit 6, file /r"},
      {30, 7, "/r", "forrtl: severe (30): open failure, unit 7, file /r"},
      {38, -1, "CONOUT$",
       "forrtl: severe (38): error during write, unit -1, file CONOUT$"},
      {39, 5, "CONIN$",
       "forrtl: severe (39): error during read, unit 5, file CONIN$"},
      {42, 7, "/r", "forrtl: severe (42): no such device, unit 7, file /r"},
      {43, 7, "/r",
       "forrtl: severe (43): file name specification error, unit 7, file /r"},
      {47, 6, "/r",
       "forrtl: severe (47): write to READONLY file, unit 6, file /r"},
      {64, 5, "CONIN$",
       "forrtl: severe (64): input conversion error, unit 5, file CONIN$"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(message_line(c.number, c.unit, c.name), c.expected);
  }
}

TEST(Traceback, HeadingAndRowsKeepTheirColumns) {
  const std::string heading = traceback_heading();
  ASSERT_EQ(heading.size(), 79u);
  // Each word starts in its column: 1, 20, 30, 49 and 61.
  EXPECT_EQ(heading.find("Image"), 0u);
  EXPECT_EQ(heading.find("PC"), 19u);
  EXPECT_EQ(heading.find("Routine"), 29u);
  EXPECT_EQ(heading.find("Line"), 48u);
  EXPECT_EQ(heading.find("Source"), 60u);
  EXPECT_EQ(heading.find_last_not_of(' '), 65u);

  EXPECT_EQ(traceback_row("wedge", 0x1a2b, "run_time_error", 0, ""),
            "wedge              00001A2B  run_time_error        Unknown  "
            "Unknown");
  // Long names are cut to 17 characters; a known line is right-aligned.
  EXPECT_EQ(traceback_row("a_very_long_module_name", 0x123456789ul,
                          "an_even_longer_routine_name", 1234, "flow.cc"),
            "a_very_long_modul  23456789  an_even_longer_ro        1234  "
            "flow.cc");
}

TEST(RunTimeError, ReportsAndExitsWithTheErrorNumber) {
  EXPECT_EXIT(run_time_error(64, 5), ::testing::ExitedWithCode(64),
              "^forrtl: severe \\(64\\): input conversion error, unit 5, "
              "file CONIN\\$\nImage +PC +Routine +Line +Source");
  EXPECT_EXIT(run_time_error(38, -1, 28), ::testing::ExitedWithCode(38),
              "^forrtl: No space left on device\nforrtl: severe \\(38\\)");
}

TEST(StopRun, ExitsWithZeroAndPrintsNothing) {
  EXPECT_EXIT(stop_run(), ::testing::ExitedWithCode(0), "^$");
}

}  // namespace
}  // namespace wall::io
