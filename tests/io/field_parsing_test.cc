#include "io/field_parsing.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace wedge::io {
namespace {

using report::A;
using report::F;

constexpr double kInf = std::numeric_limits<double>::infinity();

// A field written with "_" for a blank and "T" for a tab.
std::string field(std::string_view pattern) {
  std::string text(pattern);
  for (char& c : text) {
    if (c == '_') c = ' ';
    if (c == 'T') c = '\t';
  }
  return text;
}

// The texts one after the other. (GCC 12 warns falsely about operator+ on a
// literal and a string.)
std::string joined(std::initializer_list<std::string_view> texts) {
  std::string text;
  for (const std::string_view t : texts) text.append(t);
  return text;
}

// Seven numeric fields in 46 columns, as a value record has them.
constexpr report::FieldItem kSevenValuesItems[] = {F(3, 7, 0), F(5, 3),
                                                   F(2, 7, 4), F(6, 3)};
constexpr FieldLayout kSevenValues = kSevenValuesItems;

struct ConversionCase {
  std::string text;
  int decimals;  // -1: the same for 0, 3 and 4 implied decimals
  double value;
  int error;  // 64 for a field that is not a number
};

void check_conversions(const std::vector<ConversionCase>& cases) {
  for (const ConversionCase& c : cases) {
    for (const int d : {0, 3, 4}) {
      if (c.decimals >= 0 && d != c.decimals) continue;
      SCOPED_TRACE(testing::Message()
                   << "field \"" << c.text << "\", d = " << d);
      const FieldRead read = convert_fixed(c.text, d);
      EXPECT_EQ(read.fault == FieldFault::None ? 0 : 64, c.error);
      if (c.error == 0) {
        EXPECT_EQ(read.value, c.value);
      }
    }
  }
}

TEST(ConvertFixed, GivesTheWorkedValues) {
  check_conversions({
      {field("_16.375"), -1, 16.375, 0},  {field("__12___"), 0, 12.0, 0},
      {field("__12___"), 3, 0.012, 0},  // blanks ignored, 3 implied decimals
      {field("1_2.5__"), 0, 12.5, 0},     {field("1.5E2__"), 0, 150.0, 0},
      {field("1.5D2__"), 0, 150.0, 0},    {field("1.5q2__"), 0, 150.0, 0},
      {field("15+1___"), 0, 150.0, 0},  // a sign alone starts the exponent
      {field("1.5e_2_"), 0, 150.0, 0},    {field("15-1___"), 3, 0.0015, 0},
      {field("1234567"), 3, 1234.567, 0}, {field("-_12.5_"), -1, -12.5, 0},
      {field("_______"), -1, 0.0, 0},     {field("__-____"), -1, 0.0, 0},
      {field("___.___"), -1, 0.0, 0},     {field("INF____"), -1, kInf, 0},
      {field("-Inf___"), -1, -kInf, 0},   {field("1.8E308"), -1, 0.0, 64},
      {field("1E-400_"), -1, 0.0, 0},     {field("abc____"), -1, 0.0, 64},
      {field("1.2.3__"), -1, 0.0, 64},    {field("1.5E2X_"), -1, 0.0, 64},
      {field("_12T___"), -1, 0.0, 64},    {field("T_12___"), 0, 12.0, 0},
  });
}

TEST(ConvertFixed, ReadsSignsPointsAndExponents) {
  check_conversions({
      {"\r\n\v\f\t 12", 0, 12.0, 0},  // any leading white space
      {"1000.5", -1, 1000.5, 0},
      {"1 000.5", -1, 1000.5, 0},
      {"+ 7", 0, 7.0, 0},
      {"5.", 3, 5.0, 0},  // a written point overrides d
      {".5", 3, 0.5, 0},
      {"5", 4, 0.0005, 0},
      {"3", 1, 0.3, 0},   // 3 / 10, not 3 * 0.1
      {"1E", 0, 1.0, 0},  // letter without digits: exponent 0
      {"1E", 3, 0.001, 0},
      {"15+", 0, 15.0, 0},
      {"1E-", 0, 1.0, 0},
      {"1 E - 2", 0, 0.01, 0},
      {"1d+2", 0, 100.0, 0},
      {"1Q-2", 0, 0.01, 0},
      {"E5", -1, 0.0, 0},  // only an exponent
      {".E5", -1, 0.0, 0},
      {"+-5", -1, 0.0, 0},  // a second sign starts the exponent
      {"-E", -1, 0.0, 0},
      {"-0.0", -1, 0.0, 0},
      {"0E999999999999999999999", -1, 0.0, 0},  // zero never overflows
      {"..", -1, 0.0, 64},
      {"1E.5", -1, 0.0, 64},
      {"1E5.", -1, 0.0, 64},
      {"+-+5", -1, 0.0, 64},
      {"1E+-2", -1, 0.0, 64},
      {"1E+2-", -1, 0.0, 64},
      {"1EE2", -1, 0.0, 64},
      {"1F2", -1, 0.0, 64},
      {"1\r", -1, 0.0, 64},  // a CR after a digit
      {"-\t1", -1, 0.0, 64},
      {"1E\t2", -1, 0.0, 64},
      {std::string("1\0", 2), -1, 0.0, 64},
  });
}

TEST(ConvertFixed, TellsAFieldWithNoDigit) {
  struct Case {
    std::string text;
    bool blank;
  };
  const Case cases[] = {
      {"", true},
      {field("_______"), true},
      {field("__-____"), true},  // a sign alone
      {".", true},
      {"E5", true},  // an exponent alone
      {"+-5", true},
      {"0", false},
      {"-0.0", false},
      {"5E", false},
      {"INF", false},
      {"nan", false},
      {"1.2.3", false},  // not a number: a fault, not a blank
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "field \"" << c.text << "\"");
    const FieldRead read = convert_fixed(c.text, 3);
    EXPECT_EQ(read.blank, c.blank);
    if (c.blank) {
      EXPECT_EQ(read.value, 0.0);
    }
  }
}

TEST(ConvertFixed, ReadsTheWords) {
  check_conversions({
      {"inf", -1, kInf, 0},
      {"Infinity", -1, kInf, 0},
      {"-INFINITY  ", -1, -kInf, 0},
      {"+ in f", -1, kInf, 0},  // blanks are ignored inside a word too
      {"I", -1, 0.0, 64},
      {"IN", -1, 0.0, 64},
      {"INFIN", -1, 0.0, 64},
      {"INFX", -1, 0.0, 64},
      {"INFINITYY", -1, 0.0, 64},
      {"INF\t", -1, 0.0, 64},
      {"NA", -1, 0.0, 64},
      {"NAN1", -1, 0.0, 64},
      {"1INF", -1, 0.0, 64},
      {"+-INF", -1, 0.0, 64},
  });
  for (const char* text : {"nan", "NaN", "-nan", " N A N "}) {
    SCOPED_TRACE(text);
    const FieldRead read = convert_fixed(text, 0);
    EXPECT_EQ(read.fault, FieldFault::None);
    EXPECT_TRUE(std::isnan(read.value));
  }
}

TEST(ConvertFixed, GivesTheNearestDouble) {
  const std::string midpoint =
      "1.00000000000000011102230246251565404236316680908203125";
  const std::string far_zeros(900, '0');
  const std::string zeros(400, '0');
  check_conversions({
      {"2.2250738585072011e-308", -1, 2.2250738585072011e-308, 0},
      {"9007199254740993", 0, 9007199254740992.0, 0},  // tie to even
      {"1.7976931348623157e308", -1, std::numeric_limits<double>::max(), 0},
      {"1.7976931348623158e308", -1, std::numeric_limits<double>::max(), 0},
      {"1.7976931348623159e308", -1, 0.0, 64},
      {"1E999999999999999999999", -1, 0.0, 64},
      {"1e-310", 0, 1e-310, 0},  // subnormal
      {"4.9406564584124654e-324", -1, std::numeric_limits<double>::denorm_min(),
       0},
      {"2.4703282292062328e-324", -1, std::numeric_limits<double>::denorm_min(),
       0},
      {"2.4703282292062327e-324", -1, 0.0, 0},  // under half the least: zero
      {"1E-999999999999999999999", -1, 0.0, 0},
      {midpoint, -1, 1.0, 0},  // exactly halfway: to even
      {joined({midpoint, far_zeros}), -1, 1.0, 0},
      {joined({midpoint, far_zeros, "1"}), -1, 1.0 + 0x1p-52, 0},  // above it
      {joined({"0.", zeros, "1E400"}), -1, 0.1, 0},
      {joined({"1", zeros, "E-400"}), 0, 1.0, 0},
      {joined({std::string(400, '9'), "E-400"}), 0, 1.0, 0},
  });
  // The sign of a written zero, and of a value that underflows, is kept.
  for (const char* text : {"-0", "-1E-400"}) {
    SCOPED_TRACE(text);
    const FieldRead read = convert_fixed(text, 0);
    EXPECT_EQ(read.fault, FieldFault::None);
    EXPECT_EQ(read.value, 0.0);
    EXPECT_TRUE(std::signbit(read.value));
  }
}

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

TEST(ParseFields, StopsAtTheFirstBadField) {
  struct Case {
    const char* record;
    std::array<double, 7> values;  // -1: left as it was
    FieldFault fault;
    std::size_t column;
    const char* reason;
  };
  const Case cases[] = {
      {"12\t",
       {-1, -1, -1, -1, -1, -1, -1},
       FieldFault::UnexpectedCharacter,
       3,
       "unexpected byte 0x09"},  // a tab after a digit
      {"12\r",
       {-1, -1, -1, -1, -1, -1, -1},
       FieldFault::UnexpectedCharacter,
       3,
       "unexpected byte 0x0D"},  // the CR that CR CR LF leaves
      {"1,2,x",
       {1, 2, -1, -1, -1, -1, -1},
       FieldFault::UnexpectedCharacter,
       5,
       "unexpected character 'x'"},
      {" 16.375  3.750 18.2500.110 2B.00026.5651 1.500",
       {16.375, 3.75, 18.25, 0.11, -1, -1, -1},
       FieldFault::UnexpectedCharacter,
       29,
       "unexpected character 'B'"},
      {"      1      2      3    4      5 1.2.3",
       {1, 2, 3, 0.004, 0.0005, -1, -1},
       FieldFault::SecondPoint,
       38,
       "a second decimal point"},
      {"      1      2      3    4 -INFIN",
       {1, 2, 3, 0.004, -1, -1, -1},
       FieldFault::NotAWord,
       29,
       "letters that are not INF, INFINITY or NAN"},
      {"      1      2      3    4      5      6 1E999",
       {1, 2, 3, 0.004, 0.0005, 0.0006, -1},
       FieldFault::TooLarge,
       42,
       "a value beyond 1.7976931348623157e+308, the largest the program holds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "record \"" << c.record << "\"");
    Values got(-1.0);
    const RecordParse parse = parse_fields(c.record, kSevenValues, got.to);
    EXPECT_EQ(parse.fault, c.fault);
    EXPECT_EQ(parse.column, c.column);
    EXPECT_EQ(describe_fault(parse), c.reason);
    EXPECT_EQ(got.v, c.values);
  }
}

TEST(ParseFields, TellsWhichRealsWereBlank) {
  struct Case {
    const char* what;
    const char* record;
    std::uint64_t blank;  // bit i for value i
  };
  const Case cases[] = {
      {"every field written", " 16.375  3.750 18.2500.110 28.00026.5651 1.500",
       0},
      {"GAMMA blank, BETA a sign alone",
       " 16.375  3.750 18.250      28.000      - 1.500", 0b0101000},
      {"a short record: the missing columns", " 16.375  3.750 18.250",
       0b1111000},
      {"an empty field before a comma", "1,,3,4,5,6,.", 0b1000010},
      {"an empty record", "", 0b1111111},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Values got(-1.0);
    const RecordParse parse = parse_fields(c.record, kSevenValues, got.to);
    EXPECT_EQ(parse.fault, FieldFault::None);
    EXPECT_EQ(parse.blank, c.blank);
  }
  // Character fields are never counted, and the bits follow the
  // destinations: the real after two characters is bit 2.
  const report::FieldItem layout[] = {A(2, 1), F(3, 0)};
  char a = '?', b = '?';
  double x = -1.0;
  const Destination to[] = {{nullptr, &a}, {nullptr, &b}, {&x, nullptr}};
  EXPECT_EQ(parse_fields("", layout, to).blank, 0b100u);
  EXPECT_EQ(parse_fields("ab  7", layout, to).blank, 0u);
}

TEST(ParseFields, LongFieldsGiveTheNearestDouble) {
  // Each midpoint lies exactly halfway between a double and the next one
  // up (their exact decimal expansions worked out apart from the program):
  // it goes to the neighbour with the even significand, anything above it
  // to the upper one, anything below to the lower one.
  struct Case {
    const char* field;
    int decimals;
    double expected;
  };
  const Case cases[] = {
      {"0.100000000000000012490009027033011079765856266021728515625", 0, 0.1},
      {"0.1000000000000000124900090270330110797658562660217285156251", 0,
       0.10000000000000002},
      {"0.100000000000000012490009027033011079765856266021728515624999", 0,
       0.1},
      // The same digits without a point take the implied decimals.
      {"100000000000000012490009027033011079765856266021728515625", 57, 0.1},
      {"16.3750000000000017763568394002504646778106689453125", 0, 16.375},
      {"16.37500000000000177635683940025046467781066894531250001", 0,
       16.375000000000004},
      {"123456.7890000000115833245217800140380859375", 0, 123456.78900000002},
      {"123456.78900000001158332452178001403808593749", 0, 123456.789},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const report::FieldItem layout[] = {F(80, c.decimals)};
    double value = -1.0;
    const Destination to[] = {{&value, nullptr}};
    EXPECT_EQ(parse_fields(c.field, layout, to).fault, FieldFault::None);
    EXPECT_EQ(value, c.expected);
  }
}

TEST(ParseFields, CharacterFieldsTakeTheLastOfTheirColumns) {
  // A1 fields take each column as it is, commas and tabs included; an A2
  // field keeps its second column; columns past the record are blanks.
  const report::FieldItem layout[] = {A(4, 1), A(2), F(3, 0), A(2, 1)};
  std::array<char, 7> got;
  got.fill('?');
  double number = -1.0;
  std::array<Destination, 8> to;
  for (std::size_t i = 0; i < 5; ++i) to[i].character = &got[i];
  to[5].real = &number;
  to[6].character = &got[5];
  to[7].character = &got[6];
  const RecordParse parse = parse_fields(",\tb;xy1,Z", layout, to);
  EXPECT_EQ(parse.fault, FieldFault::None);
  EXPECT_EQ(std::string(got.data(), got.size()), ",\tb;yZ ");
  EXPECT_EQ(number, 1.0);
}

}  // namespace
}  // namespace wedge::io
