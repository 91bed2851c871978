// The unit table: every record the program reads or writes goes through a
// numbered unit bound to a console stream or a file.
//
//   -1  the screen (standard output), list carriage control
//   -4  the overwrite answer (standard input)
//    5  names and values typed at the keyboard (standard input)
//    6  the screen for the overwrite question, then the report file
//    7  the input file
//
// The console units are preconnected and bind to their stream at first use.
// Units are opened by the program flow and closed only by close_all_units.
// Every record reaches the operating system in one write as soon as it is
// complete. Failures end the run through run_time_error; nothing here
// returns an error.

#pragma once

#include <string>
#include <string_view>

#include "io/record_reader.h"
#include "report/record_writer.h"

namespace wall::io {

enum class FileStatus {
  Old,  // the file must exist
  New,  // the file must not exist; it is created
};

// Returns the file name that a 24-character name record denotes: leading
// and trailing blanks (and trailing NULs) dropped, the rest made absolute
// against `directory` and normalized. An all-blank record gives "".
std::string file_name(std::string_view name_record, std::string_view directory);

// Returns the file name of `name_record` against the current directory.
std::string file_name(std::string_view name_record);

// Connects `unit` to the file `name_record` names, for reading and writing
// (read-only where access is refused), with `carriage` control. A unit that
// is connected to that same file already is left exactly as it is. Ends the
// run with the mapped run-time error when the system refuses the open.
void open_unit(int unit, std::string_view name_record, FileStatus status,
               report::CarriageControl carriage = report::CarriageControl::List);

// Returns whether `name_record` names a connected unit's file or an entry
// that is not a directory. The empty name gives false.
bool file_exists(std::string_view name_record);

// Reads the next record of `unit` and discards it; end of input is run-time
// error 24.
void skip_record(int unit);

// Returns the output side of unit -1 or 6, binding a preconnected unit to
// standard output at its first use.
report::RecordSink& output_unit(int unit);

// Takes the next record of `unit` into `record`, binding a preconnected unit
// at its first use. The unit is marked busy while the read blocks.
TakeOutcome take_unit_record(int unit, std::string& record);

// Returns the name the unit bears in messages: CONIN$, CONOUT$, a file's
// full path, or "" (also for a unit number the program does not use).
std::string unit_name(int unit);

// Closes every connected unit: completes a report's open line with LF and
// closes file handles, never the process's standard streams. A refusal is
// run-time error 28, which ends the process at once.
void close_all_units();

// Like close_all_units, but for a console event arriving on another thread:
// skips any unit busy in the interrupted statement, and reports nothing.
void close_idle_units();

// Marks the run as ending, by the main thread or by a console event, and
// returns whether the caller's side owns the end (it marked it first, or
// had already). The side that loses must not touch the units again; a
// main-thread statement started after an event's mark waits for the end.
bool claim_run_end(bool console_event);

}  // namespace wall::io
