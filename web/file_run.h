// One input file run through both programs at once, for the page's worker:
// its bytes come in pieces, and each piece goes through wedge's reading of
// the file (its file-mode report, up to where wedge would stop) and through
// wedge-check's (a CSV row or a read error for every value record). The
// outputs are taken in parts as they grow, so that a file of any size runs
// in bounded memory.

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "check/second_opinion.h"
#include "check/unit_system.h"
#include "io/record_splitter.h"
#include "io/unit_and_error_numbers.h"
#include "report/text_sink.h"
#include "run/problem_reader.h"
#include "run/stamps.h"
#include "web/check_reading.h"
#include "web/page_answers.h"

namespace wedge::web {

class FileRun {
 public:
  // `input_name` names the file in the CSV's file column and the messages;
  // `clock` stamps the report.
  FileRun(std::string input_name, check::UnitSystem units, const Clock& clock);
  FileRun(const FileRun&) = delete;
  FileRun& operator=(const FileRun&) = delete;

  // Takes the next bytes of the file. Returns the JSON answer: the problems
  // read so far, the rows and read errors new since the last answer, the
  // report's name and why wedge's report stops, if it does.
  std::string feed(std::string_view bytes);

  // Ends the file: its last line, and how each program ends the reading.
  // Returns the last answer, marked done.
  std::string finish();

  // Ends the run where it is, for a stop asked by the user: a record not
  // yet whole is dropped, and the report of the problems solved is closed.
  // Returns the last answer, marked done.
  std::string stop();

  // The report bytes written since the last take; wedge's CSV likewise.
  std::string take_report() { return report_.take(); }
  std::string take_csv();

 private:
  void check_pieces(std::string_view bytes);
  void check_problem(const run::FileProblem& got);
  void wedge_pieces(std::string_view bytes);
  void wedge_record(std::uint64_t length);
  void wedge_end();
  void open_report();
  void solve(const solver::PROBLEM& problem);
  void stop_wedge(io::ErrorNumber error);
  // What a stop of wedge's with `error` means for its report, in words.
  std::string stop_in_words(io::ErrorNumber error) const;
  void add_error(std::uint64_t line, std::uint64_t column,
                 std::string_view reason, const std::string& message);
  std::string answer(bool done);

  std::string name_;
  const check::UnitLabels& labels_;
  run::DateStamp date_;
  run::TimeStamp time_;

  // wedge-check's reading: a NUL ends it.
  CheckReading check_reading_;
  bool check_done_ = false;
  std::string csv_;

  // wedge's reading and its report: the same record order, the problem
  // reader's, but a NUL is a byte like any other there, and the first bad
  // value record or an end inside a problem stops it.
  io::RecordSplitter wedge_records_{io::RecordSplitter::Nul::Ordinary};
  std::string wedge_kept_;
  run::ProblemReader wedge_problems_;
  std::uint64_t wedge_line_ = 0;
  bool wedge_done_ = false;
  std::optional<solver::PROBLEM> first_;  // read, waiting for the name
  std::int32_t counter_ = 0;
  bool report_open_ = false;
  std::string report_name_;
  std::string report_stopped_;
  std::string report_stopped_why_;  // the stop in words, for the page
  report::TextSink screen_{report::CarriageControl::List};
  report::TextSink report_{report::CarriageControl::LinePrinter};

  // The parts of the answer new since the last one.
  std::string rows_;
  std::string errors_;
};

}  // namespace wedge::web
