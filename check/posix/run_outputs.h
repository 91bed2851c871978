// The outputs of one run of wedge-check: the table on standard output, the
// CSV file of --csv and the drawings of --svg, and the messages on standard
// error. Refuses an output that is an input before anything is written,
// and tells of each failed write once.

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "check/posix/command_line.h"
#include "check/posix/output_files.h"
#include "check/unit_system.h"

namespace wedge::check {

// What came of the run so far.
struct RunTally {
  int problems = 0;  // of fixed-column files and --values
  int walls = 0;     // of wall files
  int flagged = 0;
  int not_read = 0;       // value records that could not be read
  int failed_inputs = 0;  // inputs not read to their end, or with nothing
  // Whether a fixed-column file (or --values) and a wall file were begun,
  // which names what a run that checked nothing did not check.
  bool fixed_column_begun = false;
  bool wall_begun = false;
  bool failed = false;  // some output could not be written
};

// The two kinds of input file, whose tables and CSV files differ.
enum class InputKind { FixedColumn, Wall };

class RunOutputs {
 public:
  // `line` outlives the outputs.
  explicit RunOutputs(const CommandLine& line, RunTally& tally);

  // Refuses an output that is an input, makes the drawing directory and
  // opens the CSV file, all before anything is written. False after
  // printing why the run cannot go on.
  bool prepare();

  // Begins the rows of input `file` of `kind` (`units` labels a wall
  // file's table): the table's heading where the kind, or for a wall file
  // the file, changes, and the CSV header before its first row. False,
  // after telling why, where the CSV file already holds rows of the other
  // kind: the input is then not checked.
  bool begin(std::string_view file, InputKind kind, const UnitLabels& units);

  // Adds a row to the table, or to the CSV file; either may be absent.
  void table_row(std::string_view row);
  void csv_row(std::string_view row);
  bool has_table() const { return table_.rows.has_value(); }
  bool has_csv() const { return csv_.rows.has_value(); }

  // The width of the table's file column.
  std::size_t file_width() const { return file_width_; }

  // Whether the run makes drawings, and writes `svg` as drawing `number`
  // of input `index` (line.inputs, then --values).
  bool draws() const { return !line_.svg.empty() && !drawings_stopped_; }
  void drawing(std::size_t index, int number, std::string_view svg);

  // Prints `text` on standard error as one line, after the table so far
  // (which, where nothing began, has the heading of fixed-column files).
  void print_error(const std::string& text);

  // Adds the summary line (unless a signal stops the run) and closes the
  // outputs. The name of the output whose reader went away, if any.
  void finish();
  const std::string& closed_pipe() const { return closed_pipe_; }

 private:
  // One of the row outputs, with the name its messages give it.
  struct Output {
    std::optional<RowOutput> rows;
    std::string name;
    bool reported = false;  // its failure has been told
  };

  bool inputs_are_no_outputs();
  bool csv_is_no_input();
  bool make_drawing_directory(bool& made);
  bool open_outputs(bool made_directory);
  void add(Output& output, std::string_view row);
  void write_failed(Output& output, int error);
  void fixed_column_heading();
  const std::string* input_at(const std::optional<FileId>& id) const;
  bool drawings_spare_inputs();
  bool csv_is_no_drawing();

  const CommandLine& line_;
  RunTally& tally_;
  const bool csv_file_;  // --csv names a file, not "-"
  std::vector<std::string> stems_;
  std::vector<std::pair<FileId, std::string>> input_ids_;
  std::size_t file_width_ = 0;
  Output table_;
  Output csv_;
  // The kind whose rows the table shows now, and the CSV holds.
  std::optional<InputKind> table_kind_;
  std::optional<InputKind> csv_kind_;
  std::string closed_pipe_;        // the output whose reader went away
  bool drawings_stopped_ = false;  // the disk is full: no more are tried
};

}  // namespace wedge::check
