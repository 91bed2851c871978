// The statements on units that the program flow makes: opening a file on a
// unit, asking whether a file exists, and the output side of a unit for the
// record writer. Each ends the run through its run-time error when the
// system refuses it (io/run_time_errors.h); the unit table itself is in
// io/unit_table.h.
//
// Units are opened by the program flow and closed only by close_all_units.
// Every record reaches the operating system in one write as soon as it is
// complete.

#pragma once

#include <string>
#include <string_view>

#include "io/unit_and_error_numbers.h"
#include "io/unit_table.h"
#include "report/record_writer.h"

namespace wedge::io {

// Returns the file name that a 24-character name record denotes: its
// io::name_in_record made absolute against `directory` and normalized. An
// all-blank record gives "".
std::string file_name(std::string_view name_record, std::string_view directory);

// Returns the file name of `name_record` against the current directory.
std::string file_name(std::string_view name_record);

// Connects `unit` to the file `name_record` names (connect_unit). Ends the
// run with the run-time error of a refusal.
void open_unit(int unit, std::string_view name_record, FileStatus status,
               report::CarriageControl carriage = report::CarriageControl::List,
               FileUse use = FileUse::ReadWrite);

// Returns whether `name_record` names a connected unit's file or an entry
// that is not a directory. The empty name gives false.
bool file_exists(std::string_view name_record);

// Returns the output side of unit -1 or 6, binding a preconnected unit to
// standard output at its first use. A write the system refuses ends the run
// with its run-time error.
report::RecordSink& output_unit(int unit);

}  // namespace wedge::io
