#include "report/record_writer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/report/recording_sink.h"

namespace wedge::report {
namespace {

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
    const OutputControl control{CarriageControl::LinePrinter, c.open};
    std::string out = "before";
    const OutputControl after = translate_record(control, c.record, out);
    EXPECT_EQ(out, std::string("before") + c.expected);
    EXPECT_TRUE(after.line_open);
  }

  // Column 1 of code 0 writes the data only.
  for (bool open : {false, true}) {
    const OutputControl control{CarriageControl::LinePrinter, open};
    std::string out;
    const OutputControl after =
        translate_record(control, std::string_view("\0DATA", 5), out);
    EXPECT_EQ(out, "DATA");
    EXPECT_TRUE(after.line_open);
  }
}

TEST(TranslateRecord, ListControlShowsEveryColumn) {
  OutputControl control{CarriageControl::List, false};
  std::string out;
  control = translate_record(control, "0ABC ", out);
  control = translate_record(control, "", out);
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
}

TEST(WriteFields, ReportStartingWithZeroBeginsWithOneLineFeed) {
  RecordingSink report(CarriageControl::LinePrinter);
  const FieldItem layout[] = {Lit("0FIRST"), kSlash, Lit(" SECOND")};
  write_fields(report, layout, {});
  EXPECT_EQ(report.bytes_at_close(), "\nFIRST\r\nSECOND\r\n");
}

TEST(WriteFields, TwoOutputsGetTheSameRecordsEachInItsControl) {
  // The report first, its line open: its "0" record is framed over column 1,
  // which the screen must still show.
  RecordingSink report(CarriageControl::LinePrinter);
  write_fields(report, std::vector<FieldItem>{Lit(" OPEN")}, {});
  RecordingSink screen(CarriageControl::List);
  const FieldItem layout[] = {Lit("0"), F(6, 2), kSlash, Lit(" "), I(3)};
  const FieldValue values[] = {1.5, std::int32_t{7}};
  write_fields(report, screen, layout, values);
  EXPECT_EQ(report.records,
            (std::vector<std::string>{"OPEN\r", "\n\n  1.50\r", "\n  7\r"}));
  EXPECT_EQ(screen.records,
            (std::vector<std::string>{"0  1.50\r\n", "   7\r\n"}));
}

TEST(OneRecordLayout, WritesWhatTheWalkOfItsLayoutWrites) {
  struct Case {
    const char* what;
    std::vector<FieldItem> layout;
    std::vector<FieldValue> values;
  };
  const Case cases[] = {
      {"a value for every field",
       {Lit(" THETA="), F(9, 4), Lit(" N="), I(4), Lit(" "), A(3)},
       {10.0, std::int32_t{-5}, std::string_view("TEXT")}},
      {"repeated fields, values too wide and of the wrong kind",
       {Lit(" "), F(3, 6, 2), I(2)},
       {1e9, -0.004, std::string_view("X"), std::int32_t{123}}},
      {"a first column that the report consumes",
       {Lit("0"), F(6, 2), Lit(" END")},
       {1.5}},
      {"fields alone", {F(5, 1), A(2)}, {-2.25, std::string_view("AB")}},
      {"no fields", {Lit(" TITLE")}, {}},
      {"values left over walk the layout again",
       {Lit(" X="), F(5, 1)},
       {1.0, 2.0, 3.0}},
      {"a record end and a skip", {Lit(" A"), X(2), I(2), kSlash}, {7}},
      {"more columns than a worked-out layout holds",
       {Lit(" "), F(20, 9, 4)},
       std::vector<FieldValue>(20, FieldValue(1.0))},
      {"too few values end the record early",
       {Lit(" X="), F(5, 1), Lit(" Y="), F(5, 1)},
       {1.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const OneRecordLayout one(c.layout);
    // Twice over, with the report's line open the second time, and both
    // orders of the two outputs.
    for (const bool report_first : {true, false}) {
      RecordingSink walked_screen(CarriageControl::List);
      RecordingSink walked_report(CarriageControl::LinePrinter);
      RecordingSink screen(CarriageControl::List);
      RecordingSink report(CarriageControl::LinePrinter);
      for (int time = 0; time < 2; ++time) {
        if (report_first) {
          write_fields(walked_report, walked_screen, c.layout, c.values);
          one.write(report, screen, c.values);
        } else {
          write_fields(walked_screen, walked_report, c.layout, c.values);
          one.write(screen, report, c.values);
        }
      }
      EXPECT_EQ(screen.records, walked_screen.records);
      EXPECT_EQ(report.records, walked_report.records);
    }
  }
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
}  // namespace wedge::report
