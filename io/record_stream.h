// The records of one input file, taken in bounded memory whatever their
// length: a record is what wedge reads as one (the bytes up to a line feed,
// less the line feed and one carriage return right before it; a last line
// without a line feed counts), but only its first bytes are kept and the
// rest is discarded as it streams past.
//
// A NUL byte ends the file: no text file of wedge's layout holds one, and a
// device that gives nothing else (/dev/zero) would otherwise be one endless
// record.

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "io/record_splitter.h"

namespace wedge::io {

// What taking a record gave.
struct RecordTake {
  enum class Status {
    Record,   // a record, its first bytes kept
    End,      // no byte left at the start of a record
    Error,    // the system refused a read (`sys_error`)
    NulByte,  // a NUL byte at `column` of the record
    Stopped,  // the run is to stop while a read waited
  };
  Status status = Status::Record;
  std::uint64_t length = 0;  // Record: its whole length in bytes
  std::uint64_t column = 0;  // NulByte: 1-based column of the NUL
  int sys_error = 0;
};

// Reads the records of one open file descriptor, which it does not own.
class RecordStream {
 public:
  // `wait_to_read`, unless null, is called before each read of a
  // descriptor that is not a regular file, where a read may wait: false
  // ends the take with Stopped.
  RecordStream(int fd, bool (*wait_to_read)(int fd));
  RecordStream(const RecordStream&) = delete;
  RecordStream& operator=(const RecordStream&) = delete;

  // Takes the next record, keeping at most its first `keep` bytes in
  // `kept`. After anything but Record the stream is done and gives End,
  // Error, NulByte or Stopped again.
  RecordTake take(std::size_t keep, std::string& kept);

  // The number of records taken so far: the line of the last one.
  std::uint64_t line() const { return line_; }

  // Whether some record taken so far holds a carriage return that is not
  // right before its line feed: a file whose lines end in CR alone.
  bool saw_lone_cr() const { return splitter_.saw_lone_cr(); }

 private:
  // Reads the next block. Returns the outcome that ends the take, or
  // Record when bytes came.
  RecordTake refill();

  int fd_;
  bool (*wait_to_read_)(int fd);
  bool may_wait_;  // not a regular file
  std::unique_ptr<char[]> buffer_;
  std::size_t start_ = 0;  // next byte of `buffer_` not yet taken
  std::size_t end_ = 0;    // end of the bytes read into `buffer_`
  std::uint64_t line_ = 0;
  RecordSplitter splitter_{RecordSplitter::Nul::EndsInput};
  bool done_ = false;
  RecordTake last_;  // what ended the stream, once done
};

}  // namespace wedge::io
