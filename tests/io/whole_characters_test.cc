#include "io/whole_characters.h"

#include <cstdint>
#include <string>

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

TEST(DecodeCharacter, GivesTheCodeOrOneReplacementPerMalformedSequence) {
  struct Case {
    std::string_view text;
    char32_t code;
    std::size_t length;
    bool valid;
  };
  constexpr char32_t kBad = kReplacementCharacter;
  const Case cases[] = {
      {"A", U'A', 1, true},
      {"\xC3\xA9x", U'\u00E9', 2, true},
      {"\xE2\x82\xAC", U'\u20AC', 3, true},
      {"\xF0\x9F\x98\x80", U'\U0001F600', 4, true},
      {"\xF4\x8F\xBF\xBF", U'\U0010FFFF', 4, true},
      // A sequence cut short stands as one character for its start.
      {"\xE2\x82", kBad, 2, false},
      {"\xF0\x9F\x98x", kBad, 3, false},
      {"\xC3x", kBad, 1, false},
      // Bytes that begin no character, one each.
      {"\xA9\xA9", kBad, 1, false},
      {"\xC0\x80", kBad, 1, false},  // overlong
      {"\xF5\x80\x80\x80", kBad, 1, false},
      {"\xFF", kBad, 1, false},
      // Forbidden second bytes: overlong, surrogate, beyond U+10FFFF.
      {"\xE0\x80\x80", kBad, 1, false},
      {"\xED\xA0\x80", kBad, 1, false},
      {"\xF4\x90\x80\x80", kBad, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    const Utf8Character got = decode_character(c.text, 0);
    EXPECT_EQ(static_cast<std::uint32_t>(got.code),
              static_cast<std::uint32_t>(c.code));
    EXPECT_EQ(got.length, c.length);
    EXPECT_EQ(got.valid, c.valid);
  }
}

// The columns a terminal shows: the cases where the table and the drawing
// once disagreed, and the edges of the ranges around them.
TEST(WidthInColumns, CountsAsATerminalShows) {
  struct Case {
    std::string_view text;
    std::size_t columns;
  };
  const Case cases[] = {
      {"", 0},
      {"WALL 1", 6},
      {"\xC3\xA9t\xC3\xA9", 3},         // precomposed accents
      {"e\xCC\x81", 1},                 // e + U+0301
      {"\xE6\x93\x81\xE5\xA3\x81", 4},  // two CJK ideographs
      {"\xEF\xBC\xA1", 2},              // fullwidth A
      {"\xEF\xBD\xB1", 1},              // halfwidth katakana
      {"\xF0\x9F\x98\x80", 2},          // U+1F600, an emoji
      {"\xE3\x80\xBE", 2},              // U+303E, wide
      {"\xE3\x80\xBF", 1},              // U+303F, half fill space
      {"\xE3\x81\x81", 2},              // U+3041, wide
      {"\xEF\xBB\xBF"
       "A",
       1},  // byte-order mark
      {"A\xE2\x80\x8B"
       "B",
       2},                      // zero-width space
      {"\xC2\xAD", 1},          // soft hyphen shows
      {"\xEA\xB0\x80", 2},      // Hangul syllable
      {"\xF0\xA0\x80\x80", 2},  // U+20000
      {"\xE2\x82x", 2},         // cut: one replacement
      {"\xFF\xFE", 2},          // two stray bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(width_in_columns(c.text), c.columns);
  }
}

}  // namespace
}  // namespace wedge::io
