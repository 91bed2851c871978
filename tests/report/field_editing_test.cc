#include "report/field_editing.h"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace wedge::report {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(EditFixed, EditsTheExactStoredValue) {
  struct Case {
    double x;
    int width, decimals;
    const char* expected;
  };
  const Case cases[] = {
      {0.5, 9, 4, "   0.5000"},
      {123.45678, 9, 4, " 123.4568"},
      {-1.0, 9, 4, "  -1.0000"},
      {0.0, 9, 4, "   0.0000"},
      {-0.0, 9, 4, "   0.0000"},        // minus zero has no sign
      {-0.00004, 9, 4, "   0.0000"},    // rounds to zero: no sign
      {-0.00005, 9, 4, "  -0.0001"},    // stored a little beyond the half
      {-5e-324, 9, 4, "   0.0000"},     // smallest subnormal
      {0.125, 5, 2, " 0.12"},           // exact tie goes to the even digit
      {0.625, 5, 2, " 0.62"},           // exact tie
      {0.375, 5, 2, " 0.38"},           // exact tie, up to even
      {1.00005, 7, 4, " 1.0001"},       // stored a little above the half
      {2.00025, 7, 4, " 2.0002"},       // stored a little below the half
      {10000.0, 9, 4, "*********"},     // needs ten columns
      {-1000.0, 9, 4, "*********"},     // needs ten columns with its sign
      {-999.99994, 9, 4, "-999.9999"},  // fills the field exactly
      {-999.99996, 9, 4, "*********"},  // rounds up to -1000.0000
      {1.7e308, 9, 4, "*********"},     // huge
      {-1.7e308, 12, 0, "************"},
      {9.9996, 5, 3, "*****"},            // rounds up to 10.000
      {0.9995, 5, 3, "1.000"},            // rounds up into the integer part
      {-0.998, 5, 3, "-.998"},            // no room for the leading zero
      {-0.9995, 5, 3, "*****"},           // rounds to -1.000
      {12345.6789, 10, 4, "12345.6789"},  // all ten columns
      {0.5, 3, 1, "0.5"},                 // room for the leading zero
      {0.5, 2, 1, ".5"},                  // no room for it
      {-0.5, 3, 1, "-.5"},
      {-0.5, 4, 1, "-0.5"},
      {2.5, 4, 0, "  2."},  // the point ends the text
      {3.5, 4, 0, "  4."},  // tie to even, upwards
      {0.4, 4, 0, "  0."},
      {0.4, 1, 0, "."},    // zero with no room for its digit
      {-0.6, 2, 0, "**"},  // -1. needs three columns
      {0.0, 3, 3, "***"},  // the point and three digits
      {0.0, 4, 3, ".000"},
      {1e22, 30, 2, "    10000000000000000000000.00"},
      {1e23, 30, 2, "    99999999999999991611392.00"},  // stored below 1e23
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "x = " << c.x << " F" << c.width << "." << c.decimals);
    EXPECT_EQ(edit_fixed(c.x, c.width, c.decimals), c.expected);
  }
}

TEST(EditFixed, NotANumberAndInfinitiesHaveFixedForms) {
  struct Case {
    double x;
    int width, decimals;
    const char* expected;
  };
  const Case cases[] = {
      {kNaN, 9, 4, " NaN     "},  {kInf, 9, 4, " Infinity"},
      {-kInf, 9, 4, " -Infinit"},  // cut to the field
      {kNaN, 5, 3, " NaN "},      {kInf, 5, 3, " Infi"},
      {-kInf, 5, 3, " -Inf"},     {kNaN, 3, 1, " Na"},
      {kNaN, 2, 1, "**"},  // NaN below three columns
      {kInf, 2, 1, " I"},         {-kInf, 12, 2, " -Infinity  "},
      {-kNaN, 4, 0, " NaN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "x = " << c.x << " F" << c.width << "." << c.decimals);
    EXPECT_EQ(edit_fixed(c.x, c.width, c.decimals), c.expected);
  }
}

TEST(EditInteger, RightJustifiesOrFillsWithAsterisks) {
  struct Case {
    std::int32_t n;
    int width;
    const char* expected;
  };
  const Case cases[] = {
      {1, 10, "         1"},
      {-5, 10, "        -5"},
      {0, 1, "0"},
      {300, 4, " 300"},
      {-10, 2, "**"},  // the sign needs a column too
      {std::numeric_limits<std::int32_t>::min(), 11, "-2147483648"},
      {std::numeric_limits<std::int32_t>::max(), 9, "*********"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "n = " << c.n << " I" << c.width);
    EXPECT_EQ(edit_integer(c.n, c.width), c.expected);
  }
}

TEST(EditCharacter, PadsInFrontOrKeepsTheFirstColumns) {
  EXPECT_EQ(edit_character("AB", 4), "  AB");
  EXPECT_EQ(edit_character("ABCD", 2), "AB");
  EXPECT_EQ(edit_character("ABCD", 4), "ABCD");
  EXPECT_EQ(edit_character("", 2), "  ");
}

}  // namespace
}  // namespace wedge::report
