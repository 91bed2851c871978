// The fixed-field record reader: one call takes one record from a unit and
// fills an ordered list of destinations from it, field by field, as a field
// layout prescribes (parsing in io/field_parsing.h). A record the unit
// cannot give, or a field that is not a number, ends the run with its
// run-time error inside the call.
//
// The pure parsing comes with it, for a program that reads records its own
// way; the record sources over descriptors are the console's, in
// io/posix/posix_io.h.

#pragma once

#include <span>

#include "io/field_parsing.h"

namespace wedge::io {

// Whether a read hands the end of the input back to its caller.
enum class EndOfFileBranch {
  Without,  // the end of the input is run-time error 24
  With,     // the end of the input is the result EndOfFile
};

// The result of a read that returns.
enum class ReadResult { Done, EndOfFile };

// Reads one record from unit `unit` into `destinations` by `layout`. With
// the end-of-file branch, end of input gives EndOfFile and leaves the
// destinations untouched. Otherwise end of input is run-time error 24; a
// failed read is error 39 and a field that is not a number error 64,
// with or without the branch. Errors end the run.
// REQUIRES: as parse_fields.
ReadResult read_fields(int unit, FieldLayout layout,
                       std::span<const Destination> destinations,
                       EndOfFileBranch branch);

// Reads the next record of `unit` and discards it, whatever it holds; end
// of input is run-time error 24.
void skip_record(int unit);

}  // namespace wedge::io
