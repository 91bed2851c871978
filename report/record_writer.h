// The fixed-field record writer: the only way the program writes text. A
// write walks a field layout (report/field_layout.h) over an ordered list of
// values, edits each value into its fixed-width field (report/
// field_editing.h), and hands every record to its output the moment the
// record ends, translated by the output's carriage control.
//
// Editing never fails. Failures of the output itself belong to the sink,
// which never returns from one.

#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "report/field_editing.h"
#include "report/field_layout.h"

namespace wedge::report {

// One value of a write: a double for an F field, a 32-bit integer for an I
// field, a text for an A field. Holds a view: the text must outlive the write.
struct FieldValue {
  enum class Kind { Real, Integer, Text };
  Kind kind;
  double real = 0.0;
  std::int32_t integer = 0;
  std::string_view text;

  FieldValue(double x) : kind(Kind::Real), real(x) {}
  FieldValue(std::int32_t n) : kind(Kind::Integer), integer(n) {}
  FieldValue(std::string_view s) : kind(Kind::Text), text(s) {}
};

enum class CarriageControl {
  List,         // the record as it stands, then CR LF (the screen)
  LinePrinter,  // column 1 is an ASA control character (the report)
};

// The part of a unit's output state that carriage control reads.
struct OutputControl {
  CarriageControl carriage = CarriageControl::List;
  // Line-printer only: the last line written still lacks its LF.
  bool line_open = false;
};

// Where a unit's finished records go. The unit table implements it and
// keeps the output state.
class RecordSink {
 public:
  // The output's state as of the last record that reached it.
  virtual const OutputControl& output_control() const = 0;
  // Hands the bytes of one whole record, as carriage control made them, to
  // the output in one operation; once they are written, `after` is the
  // output's state. Does not return if the output refuses them.
  virtual void write_record(std::string_view bytes,
                            const OutputControl& after) = 0;

 protected:
  ~RecordSink() = default;
};

// Appends to `out` the bytes that carriage control makes of one record (its
// columns 1 to its length) on an output in state `control`, and returns the
// output's state after them.
OutputControl translate_record(const OutputControl& control,
                               std::string_view record, std::string& out);

// Returns the bytes that complete an open line when its unit closes ("\n"
// for a line-printer unit whose line is open, else nothing). After them the
// line is closed.
std::string_view line_end_at_close(const OutputControl& control);

// Walks `layout` over `values` and writes every record it produces to
// `sink`, each as soon as it ends, in one write_record call per record.
// Literals and nX move the current column on; a record is its columns 1 to
// the last one written, so nX alone does not lengthen it. A value field
// reached with no value left ends the current record and the write; when
// the layout ends with values left, the record ends and the layout is walked
// again (a layout without value fields leaves them unwritten). A value of
// the wrong kind for its field fills the field with asterisks. Keeps no
// state between writes apart from the sink's line-open flag.
// REQUIRES: every width and repeat count of `layout` is >= 1 (nX: n >= 0).
void write_fields(RecordSink& sink, FieldLayout layout,
                  std::span<const FieldValue> values);

// Writes the records of `layout` and `values`, as the write above makes
// them, to `first` and then the same records to `second`: every record of
// the write to `first`, then every one to `second`. Each record is edited
// once and framed in place for each output's carriage control.
void write_fields(RecordSink& first, RecordSink& second, FieldLayout layout,
                  std::span<const FieldValue> values);

// A layout of one record whose columns are known before any value: its
// literals and value fields only, worked out once, for a record written
// over and over. The literals stand in a copy of the record's image, and a
// write edits only the values into it.
class OneRecordLayout {
 public:
  static constexpr std::size_t kMaxColumns = 160;
  static constexpr std::size_t kMaxFields = 16;

  // Works out `layout` when it holds literals and value fields alone, of at
  // most kMaxColumns columns and kMaxFields fields in all; any other layout
  // is walked at every write. REQUIRES: `layout` outlives this.
  explicit OneRecordLayout(FieldLayout layout);

  // Writes what write_fields(first, second, layout, values) writes; with a
  // value for every field of a layout worked out, without walking it.
  void write(RecordSink& first, RecordSink& second,
             std::span<const FieldValue> values) const;

 private:
  struct Slot {
    const FieldItem* item;
    std::size_t column;  // 0-based
  };

  FieldLayout layout_;
  bool one_record_ = false;
  std::size_t length_ = 0;
  std::size_t fields_ = 0;
  std::array<char, kMaxColumns> image_{};
  std::array<Slot, kMaxFields> slots_{};
};

// Writes `texts` as list-directed records: a blank, then the texts one after
// another without separators, in lines of at most 80 columns. A text that
// does not fit in the rest of a line starts a new record, and one longer
// than a whole line is split across records.
void write_list_directed(RecordSink& sink,
                         std::span<const std::string_view> texts);

}  // namespace wedge::report
