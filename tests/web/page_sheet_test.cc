/*
 * Checks the JSON sheets made for a range of problems in a fixed-column file and for a wall file.
 * file_of() writes problems with numbered titles, sheet_of() feeds them until the sheet wants no
 * more, and shown() finds the numbers again from the titles in the JSON. What a sheet lacks is
 * expected under "note" when it still shows something, and under "error" when it shows nothing.
 */
#include "web/page_sheet.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace wedge::web {
namespace {

const std::string kV1 = " 16.375  3.750 18.2500.110 28.00026.5651 1.500\n";
const std::string kBad = " 16.375  3.750 18.2500.110 2B.00026.5651 1.500\n";

SheetRequest request() {
  SheetRequest r;
  r.clock = {2026, 3, 14, 9, 26, 53};
  r.header.project = "Riverside walls";
  r.build = {"wedge-check 1.0", "0123", {1, 1, 1, 1}};
  return r;
}

// A file of `count` problems titled "Problem-1", "Problem-2", ...; the value
// record of each number in `bad` does not read.
std::string file_of(int count, const std::vector<int>& bad = {}) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    text += "Problem-" + std::to_string(i) + "\n";
    bool is_bad = false;
    for (const int b : bad) is_bad = is_bad || b == i;
    text += is_bad ? kBad : kV1;
    // The report's name comes once, after the first value record.
    if (i == 1) text += "OUT\n";
  }
  return text;
}

// The sheet of `first` to `last` of `bytes`, fed in pieces of `piece`
// bytes until the sheet wants no more; `fed` is how many bytes it took.
std::string sheet_of(const std::string& bytes, int first, int last,
                     std::size_t piece, std::size_t* fed = nullptr) {
  FileSheet sheet("walls.dat", first, last, request());
  std::size_t at = 0;
  while (at < bytes.size()) {
    const bool more = sheet.feed(std::string_view(bytes).substr(at, piece));
    // The piece counts as taken even when feed() answers that it wants no more, so this step comes
    // before the break.
    at += piece;
    if (!more) break;
  }
  // The last piece may be shorter than `piece`, which would carry `at` past the end of the bytes.
  if (fed) *fed = std::min(at, bytes.size());
  return sheet.finish("ab12");
}

// The problems whose titles the sheet shows, by number.
std::vector<int> shown(const std::string& json, int count) {
  std::vector<int> numbers;
  for (int i = 1; i <= count; ++i) {
    // A title ends where its text does: "Problem-1" is not "Problem-12".
    const std::string title = "Problem-" + std::to_string(i) + "<";
    if (json.find(title) != std::string::npos) numbers.push_back(i);
  }
  return numbers;
}

// Both ends belong to the range: 951 to 1000 is 50 problems and allowed, while 1 to 51 is one too
// many.
TEST(FileSheet, RangeRule) {
  struct Case {
    std::int64_t first, last;
    const char* error;
  };
  const Case cases[] = {
      {1, 1, ""},
      {1, 50, ""},
      {951, 1000, ""},
      {0, 3, "the first problem is 1 or later"},
      {4, 3, "the last problem comes before the first"},
      {1, 51, "at most 50 problems make one sheet here"},
      {7, 1000000, "at most 50 problems make one sheet here"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sheet_range_error(c.first, c.last), c.error)
        << c.first << " to " << c.last;
  }
}

TEST(FileSheet, HoldsTheRangeAndReadsNoFurther) {
  // With twelve problems some numbers have two digits, so the titles of 1 and 10 to 12 begin
  // alike.
  const std::string bytes = file_of(12);
  for (const std::size_t piece :
       {std::size_t{1}, std::size_t{7}, bytes.size()}) {
    SCOPED_TRACE(piece);
    std::size_t fed = 0;
    const std::string json = sheet_of(bytes, 3, 5, piece, &fed);
    EXPECT_EQ(shown(json, 12), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(json.find("\"note\""), std::string::npos) << json;
    EXPECT_NE(json.find("ab12"), std::string::npos);
    // Read up to the end of problem 5's value record, and no further.
    const std::size_t end_of_5 = bytes.find("Problem-6");
    // `fed` grows by whole pieces, so it is held to less than one piece on either side of the end.
    // With pieces of one byte the two bounds leave just one value, end_of_5 itself; with the whole
    // file as one piece they say little.
    EXPECT_GT(fed + piece, end_of_5);
    EXPECT_LT(fed, end_of_5 + piece);
  }
}

TEST(FileSheet, SaysWhatTheRangeLacks) {
  struct Case {
    const char* what;
    std::string bytes;
    int first, last;
    std::vector<int> shown;
    std::string note;  // or the error, where nothing is shown
  };
  const Case cases[] = {
      {"the last beyond the file",
       file_of(4),
       3,
       9,
       {3, 4},
       "wedge-check reads 4 problems in the file: the sheet is of 3 to 4"},
      {"the first beyond the file",
       file_of(4),
       5,
       9,
       {},
       "wedge-check reads 4 problems in the file, none from 5"},
      {"a bad record in the range",
       file_of(6, {4}),
       3,
       5,
       {3, 5},
       "walls.dat:9:"},
      {"a bad record before the range, counted",
       file_of(6, {2}),
       3,
       4,
       {3, 4},
       ""},
      {"a bad record after the range, not read",
       file_of(6, {6}),
       3,
       4,
       {3, 4},
       ""},
      {"a NUL byte in the range",
       file_of(3) + std::string("\0\n", 2) + kV1,
       2,
       5,
       {2, 3},
       "NUL"},
      {"a NUL byte before the range",
       file_of(3) + std::string("\0\n", 2) + kV1,
       4,
       5,
       {},
       "walls.dat:8: "},
      {"a NUL byte after the range",
       file_of(3) + std::string("\0\n", 2),
       2,
       3,
       {2, 3},
       ""},
      {"every problem of the range bad",
       file_of(3, {2}),
       2,
       2,
       {},
       "walls.dat:5:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Pieces of five bytes make titles and value records run across calls of feed().
    const std::string json = sheet_of(c.bytes, c.first, c.last, 5);
    EXPECT_EQ(shown(json, 12), c.shown) << json.substr(0, 300);
    if (c.note.empty()) {
      EXPECT_EQ(json.find("\"note\""), std::string::npos);
    } else {
      const char* key = c.shown.empty() ? "\"error\":\"" : "\"note\":\"";
      const std::size_t at = json.find(key);
      // An ASSERT, because the lines below search and cut from `at` and mean nothing if the key
      // was not found.
      ASSERT_NE(at, std::string::npos) << json.substr(0, 300);
      EXPECT_NE(json.find(c.note, at), std::string::npos)
          << json.substr(at, 300);
    }
  }
}

TEST(WallFileSheet, SaysWhereTheFileStops) {
  const std::string units = "units = \"US\"\n";
  const std::string wall =
      "[[wall]]\ntitle = \"Quay wall\"\nheight = 10.0\nbatter = 0.0\n"
      "wall_friction = 15.0\n"
      "[wall.soil]\nunit_weight = 0.12\nfriction_angle = 30.0\n";
  struct Case {
    const char* what;
    std::string text;
    bool pages;
    std::string said;  // in the note, or the error where there are no pages
  };
  const Case cases[] = {
      {"one wall", units + wall, true, ""},
      {"a wall, then a fault", units + wall + "[[wall]]\nheight = \"tall\"\n",
       true, "quay.toml:10:1: wall[2].title"},
      {"no wall", units, false, "quay.toml:1:1: wall: no [[wall]]"},
      {"a fault before any wall", "units = \"feet\"\n" + wall, false,
       "quay.toml:1:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string json =
        wall_file_sheet(c.text, "quay.toml", "", request());
    // The title must be followed by the start of a tag, as in shown(), so this finds the wall on a
    // page and not its name in a message.
    EXPECT_EQ(json.find("Quay wall<") != std::string::npos, c.pages);
    const char* key = c.pages ? "\"note\":\"" : "\"error\":\"";
    const std::size_t at = json.find(key);
    if (c.said.empty()) {
      EXPECT_EQ(at, std::string::npos) << json.substr(0, 300);
    } else {
      ASSERT_NE(at, std::string::npos) << json.substr(0, 300);
      // The message must begin with the expected text straight after the key, not just hold it
      // somewhere.
      EXPECT_EQ(json.compare(at + std::strlen(key), c.said.size(), c.said), 0)
          << json.substr(at, 300);
    }
    // An input whose bytes were not hashed says so, as the console does.
    if (c.pages) {
      EXPECT_NE(json.find("not known"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace wedge::web
