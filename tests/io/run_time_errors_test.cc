#include "io/run_time_errors.h"

#include <cerrno>
#include <string>

#include <gtest/gtest.h>

namespace wedge::io {
namespace {

TEST(MessageLine, NamesTheErrorTheUnitAndItsFile) {
  struct Case {
    ErrorNumber number;
    int unit;
    const char* name;
    const char* expected;
  };
  const Case cases[] = {
      {ErrorNumber::FileNotFound, 7, "/jobs/wall1.dat",
       "forrtl: severe (29): file not found, unit 7, file /jobs/wall1.dat"},
      {ErrorNumber::EndOfFile, -4, "CONIN$",
       "forrtl: severe (24): end-of-file during read, unit -4, file CONIN$"},
      {ErrorNumber::FileNotFound, 6, "",
       "forrtl: severe (29): file not found, unit 6, file "},
      {ErrorNumber::PermissionDenied, 6, "/r",
       "forrtl: severe (9): permission to access file denied, "
       "unit 6, file /r"},
      {ErrorNumber::CannotOverwrite, 6, "/r",
       "forrtl: severe (10): cannot overwrite existing file, "
       "unit 6, file /r"},
      {ErrorNumber::CloseError, 6, "/r",
       "forrtl: severe (28): CLOSE error, unit 6, file /r"},
      {ErrorNumber::OpenFailure, 7, "/r",
       "forrtl: severe (30): open failure, unit 7, file /r"},
      {ErrorNumber::WriteError, -1, "CONOUT$",
       "forrtl: severe (38): error during write, unit -1, file CONOUT$"},
      {ErrorNumber::ReadError, 5, "CONIN$",
       "forrtl: severe (39): error during read, unit 5, file CONIN$"},
      {ErrorNumber::NoSuchDevice, 7, "/r",
       "forrtl: severe (42): no such device, unit 7, file /r"},
      {ErrorNumber::NameError, 7, "/r",
       "forrtl: severe (43): file name specification error, unit 7, file /r"},
      {ErrorNumber::ReadOnlyWrite, 6, "/r",
       "forrtl: severe (47): write to READONLY file, unit 6, file /r"},
      {ErrorNumber::ConversionError, 5, "CONIN$",
       "forrtl: severe (64): input conversion error, unit 5, file CONIN$"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.number));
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
  EXPECT_EXIT(run_time_error(ErrorNumber::ConversionError, kKeyboardUnit),
              ::testing::ExitedWithCode(64),
              "^forrtl: severe \\(64\\): input conversion error, unit 5, "
              "file CONIN\\$\nImage +PC +Routine +Line +Source");
  EXPECT_EXIT(run_time_error(ErrorNumber::WriteError, kScreenUnit, ENOSPC),
              ::testing::ExitedWithCode(38),
              "^forrtl: No space left on device\nforrtl: severe \\(38\\)");
}

TEST(StopRun, ExitsWithZeroAndPrintsNothing) {
  EXPECT_EXIT(stop_run(), ::testing::ExitedWithCode(0), "^$");
}

}  // namespace
}  // namespace wedge::io
