#include "io/whole_characters.h"

#include <gtest/gtest.h>

namespace wedge::io {
namespace {

TEST(WithoutCutCharacter, DropsOnlyACharacterCutShortAtTheEnd) {
  struct Case {
    std::string_view text;
    std::string_view expected;
  };
  const Case cases[] = {
      {"", ""},
      {"plain", "plain"},
      {"a\xC3", "a"},                              // 1 of 2
      {"a\xC3\xA9", "a\xC3\xA9"},                  // whole
      {"a\xE2\x82", "a"},                          // 2 of 3
      {"a\xF0\x9F\x98", "a"},                      // 3 of 4
      {"a\xF0\x9F\x98\x80", "a\xF0\x9F\x98\x80"},  // whole
      {"\xF0", ""},                                // nothing before it
      // Bytes that no cut made are left as they are.
      {"a\xA9", "a\xA9"},                          // a stray continuation
      {"a\xC3\xA9\xA9", "a\xC3\xA9\xA9"},          // one too many
      {"a\xC0", "a\xC0"},                          // never a lead
      {"a\xF5\x80", "a\xF5\x80"},                  // beyond U+10FFFF
      {"\xC3 x", "\xC3 x"},                        // not at the end
      {"a\x80\x80\x80\x80", "a\x80\x80\x80\x80"},  // no lead within 4
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(without_cut_character(c.text), c.expected);
  }
}

}  // namespace
}  // namespace wedge::io
