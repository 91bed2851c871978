// Parsing of fixed-field records: the text of one record in, its values or
// the place and kind of a fault out. Pure functions: no unit, no I/O, no
// process end. Both programs read their records through these; the caller
// that knows where the record came from decides what a fault means.
//
// A layout (report/field_layout.h) read by these functions holds only F
// fields (a number with `decimals` implied decimals) and A fields (one
// character each).

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "report/field_layout.h"

namespace wedge::io {

using report::FieldLayout;

// Why a numeric field is not a number.
enum class FieldFault {
  None,
  UnexpectedCharacter,  // a byte that no number may hold where it stands
  SecondPoint,          // a second decimal point in the mantissa
  NotAWord,             // letters that spell neither INF, INFINITY nor NAN
  TooLarge,             // beyond the largest double
};

// The value of one numeric field, or why it could not be read.
struct FieldRead {
  double value = 0.0;
  FieldFault fault = FieldFault::None;
  std::size_t at = 0;  // offset in the field of the byte at fault
  bool blank = false;  // the field held no digit and no word, and so reads
                       // as 0: blanks only, or a sign, a point or an
                       // exponent with no digit before it
};

// Converts the characters of one fixed-point field with `decimals` implied
// decimals: leading white space skipped, then blanks ignored anywhere; a
// sign; INF / INFINITY / NAN in any case; or a mantissa with at most one
// point, then an exponent (a letter E D Q in either case with an optional
// sign, or a sign alone, then digits). A written point overrides
// `decimals`. The value is the double nearest the decimal value, ties to
// even; one too small is a subnormal or a signed zero. No mantissa digit
// gives zero, and sets `blank`. A fault leaves `value` 0.
FieldRead convert_fixed(std::string_view field, int decimals);

// One destination of a read: a double for an F field, a char for an A
// field. Exactly one pointer is set.
struct Destination {
  double* real = nullptr;
  char* character = nullptr;
};

// Where and why a record could not be read, and which of its numeric
// fields read as 0 for want of a digit.
struct RecordParse {
  FieldFault fault = FieldFault::None;
  std::size_t column = 0;   // 1-based column of the record at fault
  char byte = ' ';          // the byte there (a blank past the record's end)
  std::uint64_t blank = 0;  // bit i: destination i is a real whose field
                            // was blank (FieldRead::blank), missing columns
                            // and a field cut short by a comma included
};

// Fills `destinations` from `record` by `layout`: fixed columns, a comma
// ending a numeric field early (and consumed), missing columns read as
// blanks, the rest of the record ignored. An A field stores the last of its
// columns. Stops at the first field that is not a number; the destinations
// before it keep their new values, the others are not touched.
// REQUIRES: `layout` holds only F and A fields, with one destination of the
// right kind per field, at most 64 in all.
RecordParse parse_fields(std::string_view record, FieldLayout layout,
                         std::span<const Destination> destinations);

// Returns how many columns of a record parse_fields reads by `layout`: the
// sum of its fields' widths. A comma only ends a field sooner, so no column
// past these is ever read.
std::size_t columns_read(FieldLayout layout);

// Returns a short text that says what is wrong, for a message such as
// "column 28: unexpected character 'B'".
// REQUIRES: parse.fault != FieldFault::None.
std::string describe_fault(const RecordParse& parse);

}  // namespace wedge::io
