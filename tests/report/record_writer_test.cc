#include "report/record_writer.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/report/recording_sink.h"

namespace wall::report {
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

TEST(WriteFields, WalksTheLayoutOneRecordPerCall) {
  struct Case {
    const char* what;
    std::vector<FieldItem> layout;
    std::vector<FieldValue> values;
    std::vector<std::string> expected;
  };
  const std::string wide = std::string(301, ' ') + "END";
  const Case cases[] = {
      {"a skip alone does not lengthen the record",
       {Lit(" AB"), X(5)},
       {},
       {" AB"}},
      {"skipped columns are blanks once something follows",
       {X(2), Lit("C"), X(1), I(2)},
       {std::int32_t{7}},
       {"  C  7"}},
      {"a closing record end leaves one more, empty, record",
       {Lit(" A"), kSlash},
       {},
       {" A", ""}},
      {"record ends alone", {kSlash, kSlash}, {}, {"", "", ""}},
      {"a field with no value left ends the write after the literals before "
       "it",
       {Lit(" X="), I(3), Lit(" Y="), I(3), Lit(" END")},
       {std::int32_t{1}},
       {" X=  1 Y="}},
      {"a repeat count runs out of values",
       {Lit(" "), F(3, 5, 1), Lit(" END")},
       {1.0, 2.0},
       {"   1.0  2.0"}},
      {"no values: a value field first gives one empty record",
       {I(3), Lit("X")},
       {},
       {""}},
      {"values left over walk the layout again",
       {Lit(" V="), I(2)},
       {std::int32_t{1}, std::int32_t{2}, std::int32_t{3}},
       {" V= 1", " V= 2", " V= 3"}},
      {"a layout without value fields takes none of the values",
       {Lit(" TEXT")},
       {1.0},
       {" TEXT"}},
      {"a value of the wrong kind gives asterisks",
       {Lit(" "), I(3), A(2), F(4, 1)},
       {1.5, std::int32_t{2}, std::string_view("x")},
       {" *********"}},
      {"one-character values in a repeated A1 field",
       {Lit(" "), A(3, 1), A(4), Lit("|")},
       {std::string_view("a"), std::string_view("b"), std::string_view("c"),
        std::string_view("    ")},
       {" abc    |"}},
      {"a record longer than the writer keeps in place",
       {Lit(" "), X(300), Lit("END"), kSlash, Lit(" SHORT")},
       {},
       {wide, " SHORT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(screen_records(c.layout, c.values), c.expected);
  }
}

TEST(TranslateRecord, ColumnOneControlsTheLinePrinter) {
  struct Case {
    const char* record;
    bool open;
    const char* expected;
  };
  const Case cases[] = {
      {" DATA", false, "DATA\r"},
      {" DATA", true, "\nDATA\r"},
      {"0DATA", false, "\nDATA\r"},
      {"0DATA", true, "\n\nDATA\r"},
      {"1DATA", false, "\fDATA\r"},
      {"1DATA", true, "\fDATA\r"},
      {"+DATA", false, "DATA\r"},
      {"+DATA", true, "DATA\r"},
      {"$DATA", false, "DATA"},
      {"$DATA", true, "\nDATA"},
      {"2DATA", true, "\nDATA\r"},  // any other character acts as a blank
      {"-DATA", false, "DATA\r"},
      {"ADATA", true, "\nDATA\r"},
      {"", false, "\r"},  // an empty record acts as a blank
      {"", true, "\n\r"},
      {"0", true, "\n\n\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "record \"" << c.record << "\" open " << c.open);
    OutputControl control{CarriageControl::LinePrinter, c.open};
    std::string out = "before";
    translate_record(control, c.record, out);
    EXPECT_EQ(out, std::string("before") + c.expected);
    EXPECT_TRUE(control.line_open);
  }

  // Column 1 of code 0 writes the data only.
  for (bool open : {false, true}) {
    OutputControl control{CarriageControl::LinePrinter, open};
    std::string out;
    translate_record(control, std::string_view("\0DATA", 5), out);
    EXPECT_EQ(out, "DATA");
    EXPECT_TRUE(control.line_open);
  }
}

TEST(TranslateRecord, ListControlShowsEveryColumn) {
  OutputControl control{CarriageControl::List, false};
  std::string out;
  translate_record(control, "0ABC ", out);
  translate_record(control, "", out);
  EXPECT_EQ(out, "0ABC \r\n\r\n");
  EXPECT_FALSE(control.line_open);
  EXPECT_EQ(line_end_at_close(control), "");
}

TEST(WriteFields, LinePrinterLineStaysOpenUntilTheNextRecordOrTheClose) {
  RecordingSink report(CarriageControl::LinePrinter);
  const FieldItem layout[] = {kSlash,    Lit(" A"), kSlash,    kSlash,
                              Lit("0B"), kSlash,    Lit("+C"), kSlash,
                              Lit("1D"), kSlash,    Lit("$E")};
  write_fields(report, layout, {});
  const std::vector<std::string> expected = {
      "\r",       // the very first record, empty: no line is open yet
      "\nA\r",    //
      "\n\r",     // empty
      "\n\nB\r",  // "0": one empty line, then B
      "C\r",      // "+": over the B line
      "\fD\r",    // "1": the page's first line takes no LF
      "\nE",      // "$": no carriage return
  };
  EXPECT_EQ(report.records, expected);
  EXPECT_EQ(report.bytes_at_close(), "\r\nA\r\n\r\n\nB\rC\r\fD\r\nE\n");
  // A second close finds the line complete.
  EXPECT_EQ(line_end_at_close(report.output_control()), "");
}

TEST(WriteFields, ReportStartingWithZeroBeginsWithOneLineFeed) {
  RecordingSink report(CarriageControl::LinePrinter);
  const FieldItem layout[] = {Lit("0FIRST"), kSlash, Lit(" SECOND")};
  write_fields(report, layout, {});
  EXPECT_EQ(report.bytes_at_close(), "\nFIRST\r\nSECOND\r\n");
}

TEST(WriteListDirected, JoinsTextsAfterALeadingBlank) {
  struct Case {
    const char* what;
    std::vector<std::string_view> texts;
    std::vector<std::string> expected;  // each record after its blank
  };
  const std::string a50(50, 'a'), b40(40, 'b'), c79(79, 'c'), d200(200, 'd');
  const Case cases[] = {
      {"no separator between texts",
       {"OUTPUT FILE ALREADY EXISTS. ",
        " DO YOU WISH TO DELETE IT [DEFAULT IS N]? (Y/N) "},
       {"OUTPUT FILE ALREADY EXISTS.  DO YOU WISH TO DELETE IT [DEFAULT IS "
        "N]? (Y/N) "}},
      {"no texts", {}, {""}},
      {"a text that does not fit starts a new record", {a50, b40}, {a50, b40}},
      {"a text of 79 columns fills a line", {c79}, {c79}},
      {"a text longer than a line is split",
       {"ab", d200},
       {"ab", d200.substr(0, 79), d200.substr(79, 79), d200.substr(158)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingSink screen(CarriageControl::List);
    write_list_directed(screen, c.texts);
    std::vector<std::string> expected;
    for (const std::string& text : c.expected) {
      std::string record = " ";
      record += text;
      expected.push_back(record + "\r\n");
    }
    EXPECT_EQ(screen.records, expected);
  }
}

TEST(WriteListDirected, GoesThroughTheUnitsCarriageControl) {
  RecordingSink report(CarriageControl::LinePrinter);
  const std::string_view texts[] = {"EXITING PROGRAM"};
  write_list_directed(report, texts);
  write_list_directed(report, texts);
  EXPECT_EQ(report.bytes_at_close(), "EXITING PROGRAM\r\nEXITING PROGRAM\r\n");
}

}  // namespace
}  // namespace wall::report
