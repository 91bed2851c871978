#include "report/layouts.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/report/recording_sink.h"

namespace wedge::report {
namespace {

std::string blanks(std::size_t n) { return std::string(n, ' '); }

// The default problem, its two single-precision constants widened.
const FieldValue kDefaultEcho[] = {std::int32_t{1},
                                   16.375,
                                   3.75,
                                   18.25,
                                   static_cast<double>(0.11f),
                                   28.0,
                                   static_cast<double>(26.5651f),
                                   1.5};

// The default problem's first trial.
const FieldValue kFirstTrial[] = {10.0, 8.993327021482303, 52.473215032577755,
                                  0.17138890795806655, 23.358935160271493};

// The default problem's converged trial, PAH and MOT.
const FieldValue kDefaultResults[] = {37.52,
                                      14.784859485230854,
                                      14.792721559674124,
                                      8.203397240021959,
                                      44.77687660178652,
                                      8.30931217284967,
                                      0.99946851737785};

TEST(Layouts, RecordsHaveTheirColumns) {
  const std::array<FieldValue, 18> header =
      page_header_values("10-JUN-08", "    ", "09:05:07");
  const FieldValue trials[] = {std::int32_t{300}};
  struct Column {
    std::size_t record;
    std::size_t first;  // 1-based
    std::string text;
  };
  struct Case {
    const char* layout_name;
    FieldLayout layout;
    std::span<const FieldValue> values;
    std::vector<std::size_t> lengths;
    std::vector<Column> columns;
  };
  const Case cases[] = {
      {"input-file prompt",
       kInputFilePrompt,
       {},
       {0, 67, 73},
       {{1, 1, "      SIMPLY <RETURN> IN ORDER TO INPUT VALUES HERE AT"},
        {1, 55, "  THE SCREEN."},
        {2, 1, "  IF YOU'RE GOING WITH THE INPUT FILE THOUGH,"},
        {2, 46, "  ENTER THE INPUT FILE NAME:"}}},
      {"value prompt",
       kValuePrompt,
       {},
       {56, 56, 47},
       {{0, 1, " ENTER VALUES FOR YC, XG, YG,   GAMMA,   PHI, BETA,  WSC"},
        {1, 22, "FT."},
        {1, 33, "K/FT3"},
        {1, 44, "DEG."},
        {1, 54, "KSF"},
        {2, 2, "YCYC&YC"},
        {2, 42, "WSCWSC"}}},
      {"output-file prompt",
       kOutputFilePrompt,
       {},
       {24},
       {{0, 1, " ENTER OUTPUT FILE NAME:"}}},
      {"page header",
       kPageHeader,
       header,
       {84, 73, 59, 53, 0, 0},
       {{0, 1, "010-JUN-08" + blanks(14)},
        {0, 25, "KALDORE DEPARTMENT OF TRANSPORTATION" + blanks(10)},
        {0, 71, "PROB. NO.     "},
        {1, 1, " 09:05:07  "},
        {1, 12, "KALDORE PLANNING BRANCH - UNIT OF VIADUCTS &"},
        {1, 56, " RETAINING SYSTEMS"},
        {2, 1, blanks(24) + "COEFFICIENT OF ACTIVE SOIL PRESSURE"},
        {3, 1, blanks(30) + "REVISED:  JUNE 10, 2008"}}},
      {"input echo",
       kInputEcho,
       kDefaultEcho,
       {0, 38, 69, 70, 0, 0, 0, 18},
       {{1, 1, "       CHECK OF INPUT VALUES"},
        {1, 29, blanks(9) + "1"},
        {2, 6, "YC"},
        {2, 16, "XG"},
        {2, 26, "YG"},
        {2, 36, "GAMMA"},
        {2, 46, "PHI"},
        {2, 56, "BETA"},
        {2, 67, "WSC"},
        {3, 1, "   16.3750"},
        {3, 61, "    1.5000"},
        {7, 1, "       BEGIN AGAIN"}}},
      {"progress line",
       kProgressLine,
       kFirstTrial,
       {76},
       {{0, 1, " THETA="},
        {0, 17, " WABD="},
        {0, 32, " WACGB="},
        {0, 48, " RATIO="},
        {0, 64, " XB="},
        {0, 68, "  23.3589"}}},
      {"final results block",
       kFinalResults,
       kDefaultResults,
       {20, 20, 20, 20, 20, 39},
       {{0, 1, " THETA....."},
        {3, 1, " PAH......."},
        {5, 21, "        RATIO="},
        {5, 35, "0.999"}}},
      {"closing line",
       kClosingLine,
       {},
       {31},
       {{0, 1, "       UNLESS NO FURTHER INPUT "}}},
      {"no convergence",
       kNoConvergence,
       trials,
       {32},
       {{0, 1, " NO CONVERGENCE AFTER 300 TRIALS"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout_name);
    const std::vector<std::string> records = screen_records(c.layout, c.values);
    std::vector<std::size_t> lengths;
    for (const std::string& record : records) lengths.push_back(record.size());
    EXPECT_EQ(lengths, c.lengths);
    for (const Column& column : c.columns) {
      ASSERT_LT(column.record, records.size());
      EXPECT_EQ(
          records[column.record].substr(column.first - 1, column.text.size()),
          column.text)
          << "record " << column.record + 1 << " from column " << column.first;
    }
  }
}

TEST(Layouts, ReportBeginsWithHeaderEchoAndFirstProgressLine) {
  RecordingSink report(CarriageControl::LinePrinter);
  write_fields(report, kPageHeader,
               page_header_values("10-JUN-08", "    ", "09:05:07"));
  EXPECT_EQ(report.records.size(), 6u);
  write_fields(report, kInputEcho, kDefaultEcho);
  EXPECT_EQ(report.records.size(), 6u + 8u);
  write_fields(report, kProgressLine, kFirstTrial);
  EXPECT_EQ(report.records.size(), 6u + 8u + 1u);

  const std::vector<std::string> lines = {
      "10-JUN-08" + blanks(14) + "KALDORE DEPARTMENT OF TRANSPORTATION" +
          blanks(10) + "PROB. NO. " + blanks(4),
      "09:05:07" + blanks(2) + "KALDORE PLANNING BRANCH - UNIT OF VIADUCTS &" +
          " RETAINING SYSTEMS",
      blanks(23) + "COEFFICIENT OF ACTIVE SOIL PRESSURE",
      blanks(29) + "REVISED:  JUNE 10, 2008",
      "",
      "",
      "",
      "      CHECK OF INPUT VALUES" + blanks(9) + "1",
      "    YC        XG        YG        GAMMA     PHI       BETA       WSC",
      "  16.3750    3.7500   18.2500    0.1100   28.0000   26.5651    1.5000",
      "",
      "",
      "",
      "      BEGIN AGAIN",
      "THETA=  10.0000 WABD=   8.9933 WACGB=  52.4732 RATIO=   0.1714 XB=  "
      "23.3589",
  };
  const std::vector<std::size_t> lengths = {83, 72, 58, 52, 0, 0,  0, 37,
                                            68, 69, 0,  0,  0, 17, 75};
  ASSERT_EQ(lines.size(), lengths.size());
  // The header's "0" gives the file a lone LF first; every later record
  // brings the LF that completes the line before it.
  std::string expected = "\n";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].size(), lengths[i]) << "line " << i;
    expected += (i == 0 ? "" : "\n") + lines[i] + "\r";
  }
  EXPECT_EQ(report.bytes_at_close(), expected + "\n");
}

TEST(Layouts, ScreenShowsProgressAndFinalResults) {
  RecordingSink screen(CarriageControl::List);
  write_fields(screen, kProgressLine, kFirstTrial);
  write_fields(screen, kFinalResults, kDefaultResults);
  const std::vector<std::string> expected = {
      " THETA=  10.0000 WABD=   8.9933 WACGB=  52.4732 RATIO=   0.1714 XB=  "
      "23.3589\r\n",
      " THETA.....  37.5200\r\n",
      " WABD......  14.7849\r\n",
      " WACGB.....  14.7927\r\n",
      " PAH.......   8.2034\r\n",
      " MOT.......  44.7769\r\n",
      " XB........   8.3093        RATIO=0.999\r\n",
  };
  EXPECT_EQ(screen.records, expected);
}

TEST(Layouts, WideYCMeetsTheReportsCarriageControl) {
  struct Case {
    double YC;
    const char* screen;  // YC's field on the screen
    const char* report;  // the values record's bytes up to XG's field
  };
  const Case cases[] = {
      {12345.6789, "12345.6789", "\f2345.6789    3.7500"},  // "1": form feed
      {-1000.0, "-1000.0000", "\n1000.0000    3.7500"},     // sign lost
      {100000.0, "**********", "\n*********    3.7500"},
      {9999.99994, " 9999.9999", "\n9999.9999    3.7500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "YC = " << c.YC);
    const FieldValue values[] = {std::int32_t{1}, c.YC, 3.75, 18.25, 0.11, 28.0,
                                 26.5651,         1.5};
    EXPECT_EQ(screen_records(kInputEcho, values)[3].substr(0, 10), c.screen);
    RecordingSink report(CarriageControl::LinePrinter);
    write_fields(report, kInputEcho, values);
    ASSERT_EQ(report.records.size(), 8u);
    const std::string prefix = c.report;
    EXPECT_EQ(report.records[3].substr(0, prefix.size()), prefix);
  }
}

TEST(Layouts, RatioFieldsDifferInWidth) {
  struct Case {
    double RATIO;
    const char* progress;  // the progress line's RATIO field
    const char* results;   // the final results block's RATIO field
  };
  const Case cases[] = {
      {0.99946851737785, "   0.9995", "0.999"},
      {1.0005, "   1.0005", "1.000"},  // stored a little below the half
      {-0.998, "  -0.9980", "-.998"},  // no room for the leading zero
      {10.0, "  10.0000", "*****"},
      {9999.99994, "9999.9999", "*****"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "RATIO = " << c.RATIO);
    const FieldValue trial[] = {10.0, 1.0, 1.0, c.RATIO, 1.0};
    EXPECT_EQ(screen_records(kProgressLine, trial)[0].substr(54, 9),
              c.progress);
    const FieldValue results[] = {10.0, 1.0, 1.0, 1.0, 1.0, 1.0, c.RATIO};
    EXPECT_EQ(screen_records(kFinalResults, results)[5].substr(34), c.results);
  }
}

}  // namespace
}  // namespace wedge::report
