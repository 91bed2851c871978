// The splitting of an input file's bytes into records as wedge reads them:
// a record is the bytes up to a line feed, less the line feed and one
// carriage return right before it; a last line without a line feed counts.
// Bytes come in pieces of any size, in order, and only the first bytes of a
// record are kept, so that a record of any length takes bounded memory.
// Pure: no I/O; the caller brings the bytes.

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace wedge::io {

// What the bytes handed to RecordSplitter::split made.
struct RecordPiece {
  enum class Status {
    Partial,  // every byte was taken and the record goes on
    Record,   // a record ended within the bytes
    NulByte,  // a NUL byte, which ends the input where NULs end it
    End,      // (end only) no byte was left at the start of a record
  };
  Status status = Status::Partial;
  std::size_t used = 0;      // bytes taken from the front of the input
  std::uint64_t length = 0;  // Record: the record's whole length
  std::uint64_t column = 0;  // NulByte: 1-based column of the NUL
};

class RecordSplitter {
 public:
  enum class Nul {
    EndsInput,  // a NUL ends the input (no text file holds one)
    Ordinary,   // a NUL is a byte like any other, as wedge's own reads take it
  };
  explicit RecordSplitter(Nul nul) : nul_(nul) {}

  // Takes bytes from the front of `bytes` into the record being taken, up
  // to and including the line feed that ends it, keeping at most its first
  // `keep` bytes in `kept`. `kept` is cleared when a record starts and must
  // be left alone by the caller until the record ends; `keep` must be the
  // same for every call of one record. Returns Record when the record
  // ended (`used` counts its line feed), NulByte when a NUL came (with
  // Nul::EndsInput; `used` stops before it), else Partial.
  RecordPiece split(std::string_view bytes, std::size_t keep,
                    std::string& kept);

  // The end of the input: Record for a last line without a line feed, End
  // when no byte of a record is held.
  RecordPiece end(std::string& kept);

  // Whether some record so far holds a carriage return that does not end a
  // CR LF line: a file whose lines end in CR alone.
  bool saw_lone_cr() const { return saw_lone_cr_; }

 private:
  RecordPiece finish_record(std::string& kept, bool line_feed);

  Nul nul_;
  bool started_ = false;  // some byte of the record being taken has come
  std::uint64_t length_ = 0;
  std::uint64_t carriage_returns_ = 0;
  char last_byte_ = '\0';
  bool saw_lone_cr_ = false;
};

}  // namespace wedge::io
