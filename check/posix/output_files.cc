#include "check/posix/output_files.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string_view>

#include "check/posix/stop_signals.h"
#include "io/posix/posix_io.h"
#include "io/whole_characters.h"

namespace wedge::check {

namespace {

// Rows of a regular file go out once this many bytes are waiting.
constexpr std::size_t kBatchBytes = 16384;

// The mode a new file gets from open(2) with 0666 under the process umask.
mode_t new_file_mode() {
  static const mode_t mode = [] {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
  }();
  return mode;
}

// The "." and ".XXXXXX" around the start of a name in a temporary's name.
constexpr std::size_t kTemporaryMarks = 8;

// As much of `name` as a temporary's name holds: within NAME_MAX less the
// marks, without a character cut short there.
std::string name_start(const std::string& name) {
  const std::size_t size = std::min(name.size(), NAME_MAX - kTemporaryMarks);
  return std::string(
      io::without_cut_character(std::string_view(name).substr(0, size)));
}

}  // namespace

FileId file_id(const struct stat& st) { return {st.st_dev, st.st_ino}; }

LookedUp look_up(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return {std::nullopt, errno};
  return {file_id(st), 0};
}

bool names_no_file(int error) { return error == ENOENT || error == ENOTDIR; }

std::optional<FileId> file_id(const std::string& path) {
  return look_up(path).id;
}

std::optional<FileId> file_id(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return std::nullopt;
  return file_id(st);
}

RowOutput::RowOutput(int fd, bool owned, bool (*wait_to_write)(int fd))
    : fd_(fd), owned_(owned), wait_to_write_(wait_to_write) {
  struct stat st;
  batched_ = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (owned_) {
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    whole_ = at < 0 ? 0 : at;
  }
}

RowOutput::~RowOutput() { close(); }

int RowOutput::add(std::string_view row) {
  if (error_ != 0) return error_;
  pending_.append(row);
  row_ends_.push_back(pending_.size());
  if (!batched_ || pending_.size() >= kBatchBytes) return flush();
  return 0;
}

int RowOutput::flush() {
  if (error_ != 0 || pending_.empty()) return error_;
  const io::Written written =
      io::write_whole(fd_, pending_, batched_ ? nullptr : wait_to_write_);
  const std::size_t done = written.bytes;
  error_ = written.error;
  if (error_ != 0 && owned_ && batched_) {
    // Keep the rows that went out whole, and cut off the part of the next.
    const auto whole_rows =
        std::upper_bound(row_ends_.begin(), row_ends_.end(), done);
    const std::size_t kept =
        whole_rows == row_ends_.begin() ? 0 : *(whole_rows - 1);
    whole_ += static_cast<off_t>(kept);
    if (::ftruncate(fd_, whole_) == 0) ::lseek(fd_, whole_, SEEK_SET);
  } else {
    whole_ += static_cast<off_t>(done);
  }
  pending_.clear();
  row_ends_.clear();
  return error_;
}

int RowOutput::close() {
  flush();
  if (owned_ && fd_ >= 0) {
    const int closed = io::close_file(fd_);
    if (error_ == 0) error_ = closed;
  }
  fd_ = -1;
  return error_;
}

int open_row_file(const std::string& path) {
  return open_unless_stopped(path.c_str(),
                             O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}

WholeFile::WholeFile(const std::string& path) : path_(path) {
  // The temporary file is hidden beside its target, so that the rename
  // stays within one file system.
  const std::size_t slash = path.rfind('/');
  const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
  const std::string pattern =
      path.substr(0, name) + "." + name_start(path.substr(name)) + ".XXXXXX";
  fd_ = io::retry_interrupted([&] {
    // A try that failed may have left letters in place of the X's.
    temporary_ = pattern;
    return ::mkostemp(temporary_.data(), O_CLOEXEC);
  });
  if (fd_ < 0) {
    error_ = errno;
    return;
  }
  if (io::retry_interrupted([&] { return ::fchmod(fd_, new_file_mode()); }) !=
      0) {
    error_ = errno;
    ::close(fd_);
    fd_ = -1;
    ::unlink(temporary_.c_str());
  }
}

WholeFile::~WholeFile() {
  if (fd_ < 0) return;
  ::close(fd_);
  ::unlink(temporary_.c_str());
}

int WholeFile::commit() {
  if (fd_ < 0) return error_;
  int error = io::close_file(fd_);
  fd_ = -1;
  if (error == 0 && ::rename(temporary_.c_str(), path_.c_str()) != 0) {
    error = errno;
  }
  if (error != 0) ::unlink(temporary_.c_str());
  return error;
}

int write_whole_file(const std::string& path, std::string_view bytes) {
  WholeFile file(path);
  if (file.fd() < 0) return file.error();
  if (const int error = io::write_all(file.fd(), bytes); error != 0) {
    return error;
  }
  return file.commit();
}

}  // namespace wedge::check
