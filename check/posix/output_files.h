// How wedge-check writes: files told apart by device and inode, a stream
// of rows that holds whole rows only whatever stops the run, and files
// that appear whole or not at all. Every function returns the system's
// errno (0 for success) instead of ending anything.

#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wedge::check {

// A file as the system knows it, whatever name or link leads to it.
struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileId&) const = default;
};

// The file that `st` describes.
FileId file_id(const struct stat& st);

// The file that `path` names, following links, or why the system will not
// say.
struct LookedUp {
  std::optional<FileId> id;
  int error = 0;  // errno of the look-up when there is no id
};
LookedUp look_up(const std::string& path);

// Whether a look-up refused with `error` means that no file is there
// (ENOENT, ENOTDIR), rather than that one may be there unseen.
bool names_no_file(int error);

// The file that `path` names, following links; nothing when it cannot be
// looked up (it does not exist, for one).
std::optional<FileId> file_id(const std::string& path);

// The file open on `fd`; nothing when the system will not say.
std::optional<FileId> file_id(int fd);

// Rows written to a descriptor so that it only ever holds whole rows: each
// row, or each batch of whole rows, goes out in one write, continued where
// the system takes less (and retried where a signal interrupts it). When a
// write fails after part of a batch went out, a file of our own is cut back
// to the last row that went out whole. Rows go out one by one to a pipe
// (one write of at most PIPE_BUF bytes is never split there) or a
// terminal, in batches to a regular file.
class RowOutput {
 public:
  // Writes to `fd`, which it closes at close() only when `owned`: only a
  // file of our own is ever cut back. `wait_to_write`, unless null, is
  // called before each write to a descriptor that is not a regular file,
  // where a write may wait: false fails the write with EINTR.
  RowOutput(int fd, bool owned, bool (*wait_to_write)(int fd) = nullptr);
  RowOutput(const RowOutput&) = delete;
  RowOutput& operator=(const RowOutput&) = delete;
  ~RowOutput();

  // Adds a whole row, `row` ending with its line end. Returns 0, or the
  // errno of a failed write; after a failure nothing more is written.
  int add(std::string_view row);

  // Writes the rows not yet written. Returns 0 or errno.
  int flush();

  // Flushes, and closes the descriptor when owned. Returns 0 or the errno
  // of the first failure of this output.
  int close();

  bool failed() const { return error_ != 0; }

 private:
  int fd_;
  bool owned_;
  bool (*wait_to_write_)(int fd);
  bool batched_ = false;
  std::string pending_;
  std::vector<std::size_t> row_ends_;  // in `pending_`
  off_t whole_ = 0;  // the length of the file's whole rows, when owned
  int error_ = 0;
};

// Opens `path` to write rows, as a new empty file (an old one is emptied).
// An open that waits (a FIFO without a reader) ends when the run is to stop.
// Returns the descriptor, or -1 with errno set (EINTR for a stop).
int open_row_file(const std::string& path);

// A file that appears whole or not at all: what is written goes to a
// temporary file beside `path`, which commit() renames over it; one dropped
// without a commit is removed, and a file of that name is left as it was.
// The temporary's name is hidden and begins with as much of the file's name
// as leaves it within the system's length for one, so that any name the
// system takes can be written.
class WholeFile {
 public:
  explicit WholeFile(const std::string& path);
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;
  ~WholeFile();

  // The temporary's descriptor, or -1 when it could not be made.
  int fd() const { return fd_; }
  // The errno of the temporary's making; 0 when made.
  int error() const { return error_; }
  // Closes the temporary and renames it over the file. Returns 0 or errno;
  // the temporary is gone either way.
  int commit();

 private:
  std::string path_;
  std::string temporary_;
  int fd_ = -1;
  int error_ = 0;
};

// Writes `bytes` to `path` so that it is either the whole of them or what
// it was before, through a WholeFile. Returns 0 or errno.
int write_whole_file(const std::string& path, std::string_view bytes);

}  // namespace wedge::check
