// The fixed-field record reader: takes one line of a unit's source as a
// record and fills an ordered list of destinations from it, field by field,
// as an input layout prescribes. Also the program's input layouts.
//
// Below `read_fields` everything returns plain values: taking a record gives
// an outcome, converting a field gives a value or an error number. Only
// `read_fields` raises run-time errors.

#pragma once

#include <span>
#include <string>
#include <string_view>

namespace wall::io {

// One descriptor of an input layout: `repeat` fields of one kind.
struct InputField {
  enum class Kind {
    Fixed,      // Fw.d: `width` columns, `decimals` implied decimals
    Character,  // Aw: `width` columns into one character, the last of them
  };
  Kind kind = Kind::Fixed;
  int repeat = 1;
  int width = 0;
  int decimals = 0;
};

using InputLayout = std::span<const InputField>;

// The record of a 24-character name: 24 one-character fields.
extern const InputLayout kNameRecord;
// The seven values typed at the keyboard: YC, XG, YG with no implied decimals.
extern const InputLayout kKeyboardValues;
// The seven values of an input-file record: YC, XG, YG with 3 implied decimals.
extern const InputLayout kFileValues;
// The answer to the overwrite question: one character in column 1.
extern const InputLayout kAnswerRecord;

// One destination of a read: a double for a Fixed field, a char for a
// Character field. Exactly one pointer is set.
struct Destination {
  double* real = nullptr;
  char* character = nullptr;
};

// The value of one numeric field, or why it could not be read.
struct FieldRead {
  double value = 0.0;
  int error = 0;  // run-time error number (64); 0 when `value` is good
};

// Converts the characters of one fixed-point field with `decimals` implied
// decimals: blanks ignored after leading white space, sign, INF / INFINITY /
// NAN, exponent letters E D Q in either case or a bare sign, a written point
// overriding `decimals`, the nearest double. No mantissa digit gives zero;
// anything else malformed, or too large, is error 64.
FieldRead convert_fixed(std::string_view field, int decimals);

// Fills `destinations` from `record` by `layout`: fixed columns, a comma
// ending a numeric field early (and consumed), missing columns read as
// blanks, the rest of the record ignored. Returns 0, or 64 at the first
// field that is not a number (destinations before it keep their values).
// REQUIRES: one destination of the right kind per field of `layout`.
int read_record_fields(std::string_view record, InputLayout layout,
                       std::span<const Destination> destinations);

// What taking a record from a source gave.
struct TakeOutcome {
  enum class Status { Record, EndOfFile, Error };
  Status status = Status::Record;
  int sys_error = 0;  // errno of a failed read, or of an end that the system
                      // reports as a failure (a pipe whose writer is gone)
};

// Reads records from one file descriptor, which it does not own. A disk file
// that the source has to itself is read in blocks, and what follows a record
// stays buffered. A shared stream (standard input, read by two units) never
// loses a byte past the record it returns: a terminal gives a line per read,
// a pipe is read a byte at a time, and a regular file is read in blocks
// with the file position moved back to just after the record's line feed.
class RecordSource {
 public:
  enum class Sharing { Owned, Shared };
  RecordSource(int fd, Sharing sharing);

  // Takes the next record into `record`: the bytes up to the next LF, less
  // the LF and one CR before it; a last line without LF counts. End of file
  // when no byte is left at the start of a record.
  TakeOutcome take_record(std::string& record);

  int fd() const { return fd_; }

 private:
  // How bytes are read from `fd_`, chosen at the first take from the kind of
  // file it is.
  enum class Feed {
    Unknown,
    Block,  // Owned: blocks, the rest kept in `buffer_`
    Line,   // Shared terminal in canonical mode: one line per read
    Seek,   // Shared regular file: a block, then back to after the LF
    Byte,   // Shared pipe, FIFO or anything else: one byte per read
  };

  int fd_;
  Sharing sharing_;
  Feed feed_ = Feed::Unknown;
  int end_error_ = 0;   // sys_error given at end of file
  std::string buffer_;  // bytes read but not yet taken
  std::size_t start_ = 0;
};

// The result of `read_fields` that returns.
enum class ReadResult { Done, EndOfFile };

// Reads one record from unit `unit` into `destinations` by `layout`. With
// `eof_branch`, end of input gives EndOfFile and leaves the destinations
// untouched; without it, end of input is run-time error 24. A failed read
// is error 39 and a bad field error 64. Errors end the run.
ReadResult read_fields(int unit, InputLayout layout,
                       std::span<const Destination> destinations,
                       bool eof_branch);

}  // namespace wall::io
