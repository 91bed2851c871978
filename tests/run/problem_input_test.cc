#include "run/problem_input.h"

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace wedge::run {
namespace {

using io::Destination;
using io::FieldFault;

struct Values {
  std::array<double, 7> v;
  std::array<Destination, 7> to;

  explicit Values(double fill) {
    v.fill(fill);
    for (std::size_t i = 0; i < v.size(); ++i) to[i].real = &v[i];
  }
  Values(const Values&) = delete;
  Values& operator=(const Values&) = delete;
};

TEST(ProblemInput, ValueLayoutsCutTheirColumns) {
  struct Case {
    const char* record;
    report::FieldLayout layout;
    std::array<double, 7> values;
  };
  const char* const sample = " 16.375  3.750 18.2500.110 28.00026.5651 1.500";
  const char* const bare = "  16375   3750  18250  110  50000 265651  1500";
  const Case cases[] = {
      {"", kKeyboardValues, {0, 0, 0, 0, 0, 0, 0}},
      {"16", kKeyboardValues, {16, 0, 0, 0, 0, 0, 0}},
      {"16", kFileValues, {0.016, 0, 0, 0, 0, 0, 0}},
      {" 16.375", kKeyboardValues, {16.375, 0, 0, 0, 0, 0, 0}},
      {sample, kKeyboardValues, {16.375, 3.75, 18.25, 0.11, 28, 26.5651, 1.5}},
      {sample, kFileValues, {16.375, 3.75, 18.25, 0.11, 28, 26.5651, 1.5}},
      // Digits without points take each field's implied decimals.
      {bare, kFileValues, {16.375, 3.75, 18.25, 0.11, 5, 26.5651, 1.5}},
      {bare, kKeyboardValues, {16375, 3750, 18250, 0.11, 5, 26.5651, 1.5}},
      // Columns 47 and on are ignored.
      {" 16.375  3.750 18.2500.110 28.00026.5651 1.5009999",
       kFileValues,
       {16.375, 3.75, 18.25, 0.11, 28, 26.5651, 1.5}},
      {"10.5,20,3,", kKeyboardValues, {10.5, 20, 3, 0, 0, 0, 0}},
      {"10.5,20,3,", kFileValues, {10.5, 0.02, 0.003, 0, 0, 0, 0}},
      {",,,,28,", kKeyboardValues, {0, 0, 0, 0, 0.0028, 0, 0}},
      {",,,,28.,", kKeyboardValues, {0, 0, 0, 0, 28, 0, 0}},
      {",5", kKeyboardValues, {0, 5, 0, 0, 0, 0, 0}},
      // A value that fills its field leaves its comma to the next field,
      // which reads as empty; the value after it lands one field later.
      {"1234567,89,", kKeyboardValues, {1234567, 0, 89, 0, 0, 0, 0}},
      // Free-form values are cut at the fixed columns.
      {"10.5 20 3", kKeyboardValues, {10.52, 3, 0, 0, 0, 0, 0}},
      {"\t12", kKeyboardValues, {12, 0, 0, 0, 0, 0, 0}},
      {"1,2,3,4,5,6,7,x",
       kKeyboardValues,
       {1, 2, 3, 0.004, 0.0005, 0.0006, 0.007}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "record \"" << c.record << "\"");
    Values got(-1.0);
    EXPECT_EQ(io::parse_fields(c.record, c.layout, got.to).fault,
              FieldFault::None);
    EXPECT_EQ(got.v, c.values);
  }
}

TEST(ProblemInput, NameAndAnswerTakeCharactersAsTheyAre) {
  struct Case {
    const char* record;
    report::FieldLayout layout;
    const char* expected;
  };
  const Case cases[] = {
      {"SAMPLE.OUT", kNameRecord, "SAMPLE.OUT              "},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", kNameRecord,
       "ABCDEFGHIJKLMNOPQRSTUVWX"},
      {" a,b\tC\r", kNameRecord, " a,b\tC\r                 "},
      {"", kAnswerRecord, " "},
      {"yes", kAnswerRecord, "y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "record \"" << c.record << "\"");
    std::string got(std::string_view(c.expected).size(), '?');
    std::vector<Destination> to(got.size());
    for (std::size_t i = 0; i < got.size(); ++i) to[i].character = &got[i];
    EXPECT_EQ(io::parse_fields(c.record, c.layout, to).fault, FieldFault::None);
    EXPECT_EQ(got, c.expected);
  }
}

}  // namespace
}  // namespace wedge::run
