// The thin layer over the POSIX calls that units are made of: taking records
// from a descriptor, writing all of a record, opening, comparing and closing
// files. Every function returns the system's errno (0 for success) instead
// of ending anything; a call interrupted by a signal is retried here, once
// for all callers (all but close, which is not made twice).

#pragma once

#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>

#include "io/file_use.h"
#include "io/record_splitter.h"

namespace wedge::io {

// Calls `call` again for as long as it fails with EINTR; returns its last
// result.
template <typename Call>
auto retry_interrupted(Call call) {
  auto result = call();
  while (result < 0 && errno == EINTR) result = call();
  return result;
}

// How far writing all of some bytes went.
struct Written {
  std::size_t bytes = 0;  // the bytes that went out, from the first
  int error = 0;          // errno of the refusal that stopped it, or 0
};

// Writes every byte of `bytes` to `fd`, in one write where the system takes
// them whole, continuing where it takes less, until all went out or a write
// is refused. `wait_to_write`, unless null, is called before each write:
// false ends the writing as refused with EINTR, and an interrupted write is
// then retried only after it has been asked again.
Written write_whole(int fd, std::string_view bytes,
                    bool (*wait_to_write)(int fd) = nullptr);

// write_whole for a caller that needs only the outcome: 0 or the errno of
// the refusal.
int write_all(int fd, std::string_view bytes);

// A file opened for a unit.
struct OpenedFile {
  int fd = -1;
  int error = 0;           // errno of the refusal when fd < 0
  bool read_only = false;  // writing was refused, reading was not
  bool disk_file = false;  // a regular file, not a device, pipe or socket
};

// Opens `name` for reading and writing, without making a terminal the
// controlling one and closed on exec. With `create`, only a file that does
// not exist yet, which is then made. Where writing is refused for access
// or because a running program holds the file, opens it for reading only.
// An input that is a FIFO or a character device is opened for reading only
// from the first: holding a FIFO's write end itself, a reader would never
// see its end. A file whose kind the system will not tell is closed again
// and refused.
OpenedFile open_file(const std::string& name, bool create,
                     FileUse use = FileUse::ReadWrite);

// Whether a name names the file a descriptor has open.
struct SameFile {
  bool same = false;
  int error = 0;  // errno of a look-up the system refused, or 0
};

// Whether `name` names the file that `fd` has open (same device and inode).
// A name of no existing file (ENOENT, ENOTDIR) names no open file; any other
// refusal of the look-up, of the name or of `fd`, is returned as its errno.
SameFile is_same_file(const std::string& name, int fd);

// Whether the file system holds an entry `name` that is not a directory.
bool is_non_directory(const std::string& name);

// Cuts the file open on `fd` at its current position. Returns 0 or errno.
int truncate_at_position(int fd);

// Closes `fd`. Returns 0 or errno. An interrupted close is no failure: the
// descriptor is released all the same.
int close_file(int fd);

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
// A record of any length takes the same memory: only its first bytes are
// kept, and the rest streams past.
class RecordSource {
 public:
  enum class Sharing { Owned, Shared };
  RecordSource(int fd, Sharing sharing);

  // Takes the next record, the bytes up to the next LF less the LF and one
  // CR before it (a last line without LF counts), keeping at most its
  // first `keep` bytes in `record`. End of file when no byte is left at the
  // start of a record.
  TakeOutcome take_record(std::string& record, std::size_t keep);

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

  void choose_feed();
  // Passes the bytes of `buffer_` up to the next LF to the record, keeping
  // its first `keep` bytes in `record`. Returns whether the record ended.
  bool take_buffered(std::string& record, std::size_t keep);
  // Reads the next bytes into `buffer_`. Returns 0, or the errno.
  int refill();

  int fd_;
  Sharing sharing_;
  Feed feed_ = Feed::Unknown;
  int end_error_ = 0;   // sys_error given at end of file
  std::string buffer_;  // bytes read but not yet taken
  std::size_t start_ = 0;
  // A NUL is a byte like any other here: it may stand in a record.
  RecordSplitter splitter_{RecordSplitter::Nul::Ordinary};
};

}  // namespace wedge::io
