// The unit table: every record the program reads or writes goes through a
// numbered unit bound to a console stream or a file (numbers in
// io/numbers.h). The table owns each unit's descriptor, name, record source
// and output state; the output state changes only once a record has been
// written whole.
//
// The console units (-4, -1, 5, 6) are preconnected and bind to their
// stream at first use. Nothing here ends the run: each statement returns
// an outcome, and the caller that raises run-time errors acts on it.
//
// A statement marks its unit busy while it runs. A console event closes the
// idle units from another thread (close_idle_units); a statement that
// starts after that does not touch its unit and returns RunEnding.

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "io/file_use.h"
#include "io/unit_and_error_numbers.h"
#include "report/record_writer.h"

namespace wedge::io {

enum class FileStatus {
  Old,  // the file must exist
  New,  // the file must not exist; it is created
};

// What a statement on a unit gave.
struct UnitOutcome {
  enum class Status {
    Done,
    EndOfFile,  // a read found no record left
    Failed,     // `error` ends the run
    RunEnding,  // a console event is ending the run; the unit was not used
  };
  Status status = Status::Done;
  ErrorNumber error = ErrorNumber::None;
  int sys_error = 0;  // the system's errno behind it, or 0
};

// Binds preconnected `unit` to its console stream if it has not been used
// yet. Done, or RunEnding.
UnitOutcome bind_unit(int unit);

// Takes the next record of `unit`, keeping its first `keep` bytes in
// `record` and skipping the rest, binding a preconnected unit first. Done;
// EndOfFile (with EPIPE when a shared pipe's writer has gone); Failed with
// ReadError; or RunEnding. The unit is busy while the read blocks. REQUIRES:
// `unit` is a console input unit or connected for reading.
UnitOutcome take_unit_record(int unit, std::string& record, std::size_t keep);

// Writes `bytes`, one whole record as carriage control made it, to `unit`
// in one write, after which `after` is its output state. A unit opened
// read-only fails with ReadOnlyWrite; a refused write fails with WriteError
// and leaves the output state as it was. Before the first record written
// to a disk file opened by connect_unit, the file is cut at its start
// (WriteError if that is refused), so that it holds only what the unit
// writes.
// REQUIRES: `unit` is connected (bind_unit) for writing.
UnitOutcome write_unit_record(int unit, std::string_view bytes,
                              const report::OutputControl& after);

// The output state of `unit` as of its last record written.
const report::OutputControl& unit_output_control(int unit);

// Connects `unit` to the file `name` (an absolute name, or "") with
// `status`, for reading and writing, or for reading only where writing is
// refused or where `use` is Input and the file is a FIFO or a device (as
// open_file), with `carriage` control. A unit already connected to that very
// file is left exactly as it is; a unit connected to another file or a
// stream is closed first (CloseError if that fails). The name is stored
// first, so that a failure names it. Failures: NameError for a NUL inside
// the name; CannotOverwrite for status old on a file another unit has open
// (or status new on an existing one); the system's refusal, of the open or
// of a look-up that compares files, mapped to FileNotFound,
// PermissionDenied, NoSuchDevice, NameError or OpenFailure.
UnitOutcome connect_unit(int unit, const std::string& name, FileStatus status,
                         report::CarriageControl carriage,
                         FileUse use = FileUse::ReadWrite);

// Whether a connected unit bears the name `name`.
bool unit_bears_name(const std::string& name);

// Returns the name the unit bears in messages: CONIN$, CONOUT$, a file's
// full path, or "" (also for a number the program does not use).
std::string unit_name(int unit);

// Whether a statement is using `unit` now.
bool unit_busy(int unit);

// A unit whose close was refused.
struct CloseFailure {
  int unit = 0;
  int sys_error = 0;
};

// Closes every connected unit in order of number: completes a line-printer
// line that is still open with its LF, and closes file descriptors, never
// the process's standard streams. Stops at the first refusal and returns
// it; the units after it stay connected.
std::optional<CloseFailure> close_connected_units();

// Closes the units for a console event arriving on another thread, and
// reports nothing. From its start every statement that begins returns
// RunEnding. A unit busy in the interrupted statement is left alone, except
// a report on a disk file: its record finishes at once, so the event waits
// for it and then closes the unit, keeping the file's last line whole.
void close_idle_units();

}  // namespace wedge::io
