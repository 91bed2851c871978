/*
 * Checks FileRun by feeding it whole files in pieces and comparing its report, CSV and JSON
 * answers with what is expected. run_file() joins what each answer adds, while report_of() builds
 * the expected report by calling the solver's writing functions directly. The tests then look for
 * exact JSON fragments in the last answer or in the joined rows and errors. The test of stop()
 * drives FileRun itself, since run_file() always ends with finish().
 */
#include "web/file_run.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "io/error_messages.h"
#include "io/field_parsing.h"
#include "run/input_layouts.h"
#include "run/solver_lines.h"
#include "web/json_text.h"

namespace wedge::web {
namespace {

// One fixed time goes to both FileRun and report_of(), so the page headers of the two reports can
// match exactly.
const Clock kClock = {2026, 3, 14, 9, 26, 53};
constexpr const char* kInput = "walls.dat";

const std::string kV1 = " 16.375  3.750 18.2500.110 28.00026.5651 1.500\n";
// The numbers have no decimal points but keep the column widths of kV1: 46 characters come before
// the line feed, which is why a case below cuts the record with substr(0, 46).
const std::string kV2 = "  16375   3750  18250  110  50000 265651  1500\n";
const std::string kBad = " 16.375  3.750 18.2500.110 2B.00026.5651 1.500\n";

// What a file run gave, gathered over all its answers.
struct Outcome {
  std::string report;
  std::string csv;
  std::string rows;    // the rows of every answer, in order
  std::string errors;  // likewise the read errors
  std::string last;    // the last answer
};

// The part of `answer` between `from` and `to`.
std::string between(const std::string& answer, const std::string& from,
                    const std::string& to) {
  const std::size_t start = answer.find(from);
  // The search starts at `from`, so an earlier `to` cannot match.
  const std::size_t end = answer.find(to, start);
  EXPECT_NE(start, std::string::npos) << answer;
  EXPECT_NE(end, std::string::npos) << answer;
  // EXPECT_NE does not end the function, so this return keeps npos out of the arithmetic below.
  if (start == std::string::npos || end == std::string::npos) return {};
  return answer.substr(start + from.size(), end - start - from.size());
}

// Runs `bytes` through a file run in pieces of `piece` bytes, then ends the
// file.
Outcome run_file(const std::string& bytes, std::size_t piece) {
  FileRun run(kInput, check::UnitSystem::Us, kClock);
  Outcome got;
  auto gather = [&](const std::string& answer) {
    // These bounds follow the order of the fields in FileRun::answer(); a change of order there
    // has to be made here too.
    for (auto [part, from, to] :
         {std::tuple(&got.rows, "\"rows\":[", "],\"errors\":["),
          std::tuple(&got.errors, "],\"errors\":[", "],\"report_name\":")}) {
      const std::string new_part = between(answer, from, to);
      // Many answers add nothing when the pieces are small. A comma goes in only between two parts
      // that both hold something, so the joined text reads like one JSON list.
      if (!part->empty() && !new_part.empty()) *part += ',';
      *part += new_part;
    }
    got.report += run.take_report();
    got.csv += run.take_csv();
    got.last = answer;
  };
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    gather(run.feed(std::string_view(bytes).substr(at, piece)));
  }
  // The last answer is gathered like the others, because a last line without a line feed gives its
  // row or error only here.
  gather(run.finish());
  return got;
}

// Reads a record by the same layout table as the run. The expectation fails the test if the record
// itself is bad, so a wrong expected report does not pass unnoticed.
solver::PROBLEM problem_of(const std::string& record) {
  solver::PROBLEM p;
  EXPECT_EQ(
      io::parse_fields(record, run::kFileValues, run::problem_destinations(p))
          .fault,
      io::FieldFault::None);
  return p;
}

// wedge's report of `records` solved in turn, closed; none for no records.
std::string report_of(const std::vector<std::string>& records) {
  // No records means no report at all, not a report with only its header: FileRun writes the
  // header only when it opens the report.
  if (records.empty()) return {};
  report::TextSink report(report::CarriageControl::LinePrinter);
  report::TextSink screen(report::CarriageControl::List);
  run::write_page_header(report, run::format_date_stamp(broken_down(kClock)),
                         run::format_time_stamp(broken_down(kClock)));
  std::int32_t counter = 0;
  for (const std::string& record : records) {
    run::write_solution(problem_of(record), ++counter, screen, report);
  }
  // FileRun closes its report when wedge ends or is stopped, so the expected text is taken from a
  // closed report as well.
  report.close();
  return report.text();
}

// Gives the field as answer() writes it, with the comma that follows. The quotes around the value
// make the match exact, so an empty text matches only an empty field.
std::string field(const char* name, const std::string& text) {
  std::string key = "\"";
  key += name;
  key += "\":";
  return key + json_string(text) + ",";
}

std::string stop_line(io::ErrorNumber error) {
  return io::message_line(error, io::kInputFileUnit, kInput);
}

// The end of the file is normal only where a value record is due. "T\n" alone therefore ends
// without an error, while "T\n" and kV1 end where the name is to be read, which gives EndOfFile
// and no report.
TEST(FileRun, WritesWedgesReportAndStopsWhereWedgeStops) {
  using io::ErrorNumber;
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> solved;  // the value records in the report
    std::string report_name;
    std::string stopped;  // wedge's last line, if it stops with an error
  };
  const Case cases[] = {
      {"empty", "", {}, "", stop_line(ErrorNumber::EndOfFile)},
      {"title only", "T\n", {}, "", ""},
      {"no name after the first problem",
       "T\n" + kV1,
       {},
       "",
       stop_line(ErrorNumber::EndOfFile)},
      {"one problem, no title after it",
       "T\n" + kV1 + "OUT\n",
       {kV1},
       "OUT",
       stop_line(ErrorNumber::EndOfFile)},
      {"one problem and a title", "T\n" + kV1 + "OUT\nT2\n", {kV1}, "OUT", ""},
      {"two problems, no last line end",
       "T\n" + kV1 + "OUT\nT2\n" + kV2.substr(0, 46),
       {kV1, kV2},
       "OUT",
       stop_line(ErrorNumber::EndOfFile)},
      {"three problems, ending at a value record",
       "T\n" + kV1 + "OUT\nT2\n" + kV2 + "T3\n" + kV1 + "T4\n",
       {kV1, kV2, kV1},
       "OUT",
       ""},
      {"a bad first value record",
       "T\n" + kBad + "OUT\nT2\n" + kV2 + "T3\n",
       {},
       "",
       stop_line(ErrorNumber::ConversionError)},
      {"a bad second value record",
       "T\n" + kV1 + "OUT\nT2\n" + kBad + "T3\n" + kV2 + "T4\n",
       {kV1},
       "OUT",
       stop_line(ErrorNumber::ConversionError)},
      {"a NUL byte, ordinary to wedge",
       std::string("T\0\n", 3) + kV1 + "OUT\nT2\n",
       {kV1},
       "OUT",
       ""},
  };
  for (const Case& c : cases) {
    for (const std::size_t piece : {std::size_t{1}, std::size_t{5},
                                    std::max<std::size_t>(c.bytes.size(), 1)}) {
      SCOPED_TRACE(std::string(c.what) + ", pieces of " +
                   std::to_string(piece));
      const Outcome got = run_file(c.bytes, piece);
      EXPECT_EQ(got.report, report_of(c.solved));
      EXPECT_NE(got.last.find(field("report_name", c.report_name)),
                std::string::npos)
          << got.last;
      EXPECT_NE(got.last.find(field("report_stopped", c.stopped)),
                std::string::npos)
          << got.last;
      // The reason in words goes with an error stop and with nothing else: the empty field must be
      // missing exactly when a stop line is expected.
      EXPECT_EQ(
          got.last.find(field("report_stopped_why", "")) == std::string::npos,
          !c.stopped.empty())
          << got.last;
      EXPECT_TRUE(got.last.ends_with(",\"done\":true}")) << got.last;
    }
  }
}

// In the cut case 22 letters and the x fill 23 columns, so the first byte of the two-byte
// character falls in column 24 and its second byte is left out. The name then ends at the x.
TEST(FileRun, TakesTheReportsNameAsWedgeDoes) {
  struct Case {
    std::string record;
    std::string name;
  };
  const Case cases[] = {
      {"  R.OUT  ", "R.OUT"},
      {"R.OUT\r", "R.OUT"},
      {std::string("R.OUT\0\0", 7), "R.OUT"},
      {"                        ", ""},
      // Only the first 24 columns are read: half a character there is cut.
      {std::string(22, 'a') + "x\xC3\xA9" + "yz", std::string(22, 'a') + "x"},
      // A shorter line is blanks to its 24th column: nothing is cut.
      {"ab\xC3", "ab\xC3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    // The file ends right after the name, where a title is due. Wedge stops there, but the one
    // problem is already in the report.
    const Outcome got = run_file("T\n" + kV1 + c.record + "\n", 3);
    EXPECT_NE(got.last.find(field("report_name", c.name)), std::string::npos)
        << got.last;
    EXPECT_EQ(got.report, report_of({kV1}));
  }
}

TEST(FileRun, ChecksEveryValueRecordWhereWedgeStops) {
  const std::string bytes =
      "T\n" + kV1 + "OUT\nT2\n" + kBad + "T3\n" + kV2 + "T4\n";
  const Outcome got = run_file(bytes, 4);
  EXPECT_NE(got.last.find("{\"problems\":3,"), std::string::npos) << got.last;
  EXPECT_NE(got.rows.find("\"number\":1,\"title\":\"T\""), std::string::npos);
  EXPECT_NE(got.rows.find("\"number\":3,\"title\":\"T3\""), std::string::npos);
  EXPECT_EQ(got.rows.find("\"number\":2"), std::string::npos);
  EXPECT_NE(got.errors.find("{\"line\":5,\"column\":29,"), std::string::npos)
      << got.errors;
  // The header and a row for each good problem.
  EXPECT_EQ(std::count(got.csv.begin(), got.csv.end(), '\n'), 3);
  EXPECT_EQ(got.report, report_of({kV1}));
}

TEST(FileRun, EndsTheCheckAtANulByteButNotWedgesReport) {
  const std::string nul = std::string(1, '\0');
  const std::string bytes =
      "T\n" + kV1 + "OUT\nT2\n" + kV2 + "T" + nul + "3\n" + kV1;
  const Outcome got = run_file(bytes, 6);
  EXPECT_NE(got.last.find("{\"problems\":2,"), std::string::npos) << got.last;
  EXPECT_NE(got.errors.find("{\"line\":6,\"column\":2,"), std::string::npos)
      << got.errors;
  EXPECT_EQ(got.report, report_of({kV1, kV2, kV1}));
}

TEST(FileRun, AStopClosesTheReportOfTheProblemsSolved) {
  FileRun run(kInput, check::UnitSystem::Us, kClock);
  // The third value record is cut after 20 characters. stop() must drop this part, not read it as
  // a last line, so the report holds two problems.
  run.feed("T\n" + kV1 + "OUT\nT2\n" + kV2 + "T3\n" + kV1.substr(0, 20));
  const std::string answer = run.stop();
  EXPECT_EQ(run.take_report(), report_of({kV1, kV2}));
  EXPECT_NE(answer.find(field("report_stopped", "")), std::string::npos);
  EXPECT_TRUE(answer.ends_with(",\"done\":true}")) << answer;
  // Nothing more is read after a stop.
  run.feed(kV1.substr(20) + "T4\n");
  // The report was already taken above, so any text here would have to come from the bytes fed
  // after the stop.
  EXPECT_EQ(run.take_report(), "");
}

}  // namespace
}  // namespace wedge::web
