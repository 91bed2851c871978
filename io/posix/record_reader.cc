#include "io/record_reader.h"

#include <string>

#include "io/run_time_errors.h"
#include "io/unit_table.h"

namespace wedge::io {

ReadResult read_fields(int unit, FieldLayout layout,
                       std::span<const Destination> destinations,
                       EndOfFileBranch branch) {
  // Only the columns the layout reads are kept, so that a record of any
  // length takes the same memory.
  std::string record;
  const UnitOutcome taken =
      take_unit_record(unit, record, columns_read(layout));
  if (taken.status == UnitOutcome::Status::EndOfFile &&
      branch == EndOfFileBranch::With) {
    return ReadResult::EndOfFile;
  }
  if (taken.status != UnitOutcome::Status::Done) end_statement(taken, unit);
  if (parse_fields(record, layout, destinations).fault != FieldFault::None) {
    run_time_error(ErrorNumber::ConversionError, unit);
  }
  return ReadResult::Done;
}

void skip_record(int unit) {
  // A read with no fields: the record is taken and nothing of it examined.
  read_fields(unit, {}, {}, EndOfFileBranch::Without);
}

}  // namespace wedge::io
