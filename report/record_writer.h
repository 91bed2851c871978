// The fixed-field record writer: the only way the program writes text. A
// write walks a field layout over an ordered list of values, edits each value
// into its fixed-width field, and hands every record to its output the moment
// the record ends, translated by the output's carriage control.
//
// Editing never fails: a value that does not fit prints as asterisks, and NaN
// and infinities have fixed forms. Failures of the output itself belong to
// the sink, which never returns from one.

#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace wall::report {

// One item of a field layout, in the notation of the program's layouts:
// "text", Fw.d, Iw, Aw (each with a repeat count r in front), nX and /.
struct FieldItem {
  enum class Kind { Literal, Fixed, Integer, Character, Skip, RecordEnd };
  Kind kind = Kind::Literal;
  std::string_view text;  // Literal
  int repeat = 1;         // value fields: how many values get this field
  int width = 0;          // value fields: w; Skip: n
  int decimals = 0;       // Fixed: d
};

using FieldLayout = std::span<const FieldItem>;

// Layout items, so that a layout reads as its notation: {Lit("0"), A(1, 9),
// X(14), ...}.
constexpr FieldItem Lit(std::string_view text) {
  return {FieldItem::Kind::Literal, text, 1, 0, 0};
}
constexpr FieldItem F(int repeat, int width, int decimals) {
  return {FieldItem::Kind::Fixed, {}, repeat, width, decimals};
}
constexpr FieldItem F(int width, int decimals) { return F(1, width, decimals); }
constexpr FieldItem I(int width) {
  return {FieldItem::Kind::Integer, {}, 1, width, 0};
}
constexpr FieldItem A(int repeat, int width) {
  return {FieldItem::Kind::Character, {}, repeat, width, 0};
}
constexpr FieldItem A(int width) { return A(1, width); }
constexpr FieldItem X(int n) { return {FieldItem::Kind::Skip, {}, 1, n, 0}; }
constexpr FieldItem kSlash = {FieldItem::Kind::RecordEnd, {}, 1, 0, 0};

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

// The part of a unit's output state that carriage control reads and keeps.
struct OutputControl {
  CarriageControl carriage = CarriageControl::List;
  bool line_open =
      false;  // line-printer only: the last line still lacks its LF
};

// Where a unit's finished records go. The unit table implements it.
class RecordSink {
 public:
  // The unit's carriage control and line-open state; the writer updates
  // line_open as it translates each record.
  virtual OutputControl& output_control() = 0;
  // Hands the bytes of one whole record, as carriage control made them, to
  // the output in one operation. Does not return if the output refuses them.
  virtual void write_record(std::string_view bytes) = 0;

 protected:
  ~RecordSink() = default;
};

// Edits `x` into `field`, an Fw.d field whose width is field.size(), by the
// rules of edit_fixed. Writes every character of `field` and allocates
// nothing unless the field is wider than 126 columns.
// REQUIRES: field.size() >= 1, decimals >= 0.
void edit_fixed_into(std::span<char> field, double x, int decimals);

// Edits `n` into `field`, an Iw field, by the rules of edit_integer.
// REQUIRES: field.size() >= 1.
void edit_integer_into(std::span<char> field, std::int32_t n);

// Edits `text` into `field`, an Aw field, by the rules of edit_character.
// REQUIRES: field.size() >= 1.
void edit_character_into(std::span<char> field, std::string_view text);

// Returns `x` edited into an Fw.d field: the exact stored value rounded to
// `decimals` places, ties to even; no sign on a result of zero; a leading
// "0" only where the field has room; `width` asterisks when too wide; NaN
// and infinities as " NaN" and " Infinity" / " -Infinity" cut or padded
// with blanks on the right, except that NaN in fewer than 3 columns is
// asterisks.
// REQUIRES: width >= 1, decimals >= 0.
std::string edit_fixed(double x, int width, int decimals);

// Returns `n` in an Iw field, right-justified; asterisks when too wide.
// REQUIRES: width >= 1.
std::string edit_integer(std::int32_t n, int width);

// Returns `text` in an Aw field: blanks in front when the field is wider,
// else its first `width` characters. REQUIRES: width >= 1.
std::string edit_character(std::string_view text, int width);

// Appends to `out` the bytes that carriage control `control` makes of one
// record (its columns 1 to its length), and updates control.line_open.
void translate_record(OutputControl& control, std::string_view record,
                      std::string& out);

// Returns the bytes that complete an open line when its unit closes ("\n"
// for a line-printer unit whose line is open, else nothing), and marks the
// line closed.
std::string_view line_end_at_close(OutputControl& control);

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

// Writes `texts` as list-directed records: a blank, then the texts one after
// another without separators, in lines of at most 80 columns. A text that
// does not fit in the rest of a line starts a new record, and one longer
// than a whole line is split across records.
void write_list_directed(RecordSink& sink,
                         std::span<const std::string_view> texts);

}  // namespace wall::report
