#include "io/units.h"

#include <gtest/gtest.h>

namespace wedge::io {
namespace {

TEST(FileName, TrimsTheRecordAndMakesItAbsolute) {
  struct Case {
    const char* record;
    const char* expected;
  };
  const Case cases[] = {
      {"SAMPLE.OUT              ", "/jobs/SAMPLE.OUT"},
      {"   SAMPLE.OUT   ", "/jobs/SAMPLE.OUT"},  // blanks on both sides
      {"                        ", ""},          // all blank: the empty name
      {"", ""},
      {"/tmp/report.out", "/tmp/report.out"},  // already absolute
      {"sub/../r.out", "/jobs/r.out"},
      {"./Mixed Case.out", "/jobs/Mixed Case.out"},  // inner blank kept
      // A character cut short by the last column goes before the blanks.
      {"a \xC3", "/jobs/a"},
      {"\xC3 R.OUT", "/jobs/\xC3 R.OUT"},  // half a character inside stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    EXPECT_EQ(file_name(c.record, "/jobs"), c.expected);
  }
  // Trailing NULs go like trailing blanks.
  EXPECT_EQ(file_name(std::string_view("R.OUT\0\0", 7), "/jobs"),
            "/jobs/R.OUT");
}

}  // namespace
}  // namespace wedge::io
