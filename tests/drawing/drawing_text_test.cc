#include "drawing/drawing_text.h"

#include <string>

#include <gtest/gtest.h>

#include "check/table_output.h"

namespace wedge::check {
namespace {

// The drawing measures and cuts its text by the table's width rule: an
// emoji takes two columns, a combining accent none, a byte-order mark none.
TEST(DrawingText, MeasuresAndCutsAsTheTableDoes) {
  struct Case {
    std::string text;
    std::size_t columns;
    std::string shortened;  // to 6 columns
    std::string front;      // to 6 columns, keeping the end
  };
  const std::string smile = "\xF0\x9F\x98\x80";
  const std::string accent = "e\xCC\x81";
  const Case cases[] = {
      {"PLAIN", 5, "PLAIN", "PLAIN"},
      {smile + smile + smile, 6, smile + smile + smile, smile + smile + smile},
      {smile + smile + smile + "A", 7, smile + "...", "..." + smile + "A"},
      {accent + accent + accent + accent + accent + accent, 6,
       accent + accent + accent + accent + accent + accent,
       accent + accent + accent + accent + accent + accent},
      {"ABCD" + accent + "FG", 7, "ABC...", "..." + accent + "FG"},
      {"\xEF\xBB\xBF"
       "ABCDEF",
       6,
       "\xEF\xBB\xBF"
       "ABCDEF",
       "\xEF\xBB\xBF"
       "ABCDEF"},
      {"\xE3\x80\xBF"
       "ABCDE",
       6,
       "\xE3\x80\xBF"
       "ABCDE",
       "\xE3\x80\xBF"
       "ABCDE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string clean = clean_text(c.text);
    EXPECT_EQ(clean, c.text);
    EXPECT_EQ(columns(clean), c.columns);
    EXPECT_EQ(columns(clean), width_in_columns(clean));
    EXPECT_EQ(shorten(clean, 6), c.shortened);
    EXPECT_EQ(shorten_front(clean, 6), c.front);
  }
}

// Bytes that form no character become one replacement character for the
// start of a character they hold, or one for each byte that begins none.
TEST(DrawingText, ReplacesEachMalformedSequenceOnce) {
  const std::string bad = "\xEF\xBF\xBD";
  EXPECT_EQ(clean_text("A\xE2\x82"
                       "B"),
            "A" + bad + "B");
  EXPECT_EQ(clean_text("A\xF0\x9F\x98"), "A" + bad);
  EXPECT_EQ(clean_text("A\xC0\x80"
                       "B"),
            "A" + bad + bad + "B");
  EXPECT_EQ(clean_text("A\xED\xA0\x80"), "A" + bad + bad + bad);
  EXPECT_EQ(clean_text("T\tE\x01"
                       "X"),
            "T E" + bad + "X");
}

}  // namespace
}  // namespace wedge::check
