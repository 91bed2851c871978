#include "io/posix/posix_io.h"

#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace wedge::io {

namespace {

constexpr std::size_t kBlockSize = 4096;

bool is_canonical_terminal(int fd) {
  termios mode;
  return isatty(fd) && tcgetattr(fd, &mode) == 0 &&
         (mode.c_lflag & ICANON) != 0;
}

int stat_descriptor(int fd, struct stat& st) {
  return retry_interrupted([&] { return ::fstat(fd, &st); });
}

int open_retrying(const std::string& name, int flags) {
  return retry_interrupted(
      [&] { return ::open(name.c_str(), flags | O_CLOEXEC | O_NOCTTY, 0666); });
}

// Whether `name` is a FIFO or a character device: a stream whose reader
// needs no write end. Where the system will not tell, the open that follows
// meets the same refusal and reports it.
bool is_stream_to_read(const std::string& name) {
  struct stat st;
  return retry_interrupted([&] { return ::stat(name.c_str(), &st); }) == 0 &&
         (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode));
}

}  // namespace

Written write_whole(int fd, std::string_view bytes,
                    bool (*wait_to_write)(int fd)) {
  Written written;
  while (written.bytes < bytes.size()) {
    if (wait_to_write != nullptr && !wait_to_write(fd)) {
      written.error = EINTR;
      break;
    }
    const ssize_t n =
        ::write(fd, bytes.data() + written.bytes, bytes.size() - written.bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      written.error = errno;
      break;
    }
    written.bytes += static_cast<std::size_t>(n);
  }
  return written;
}

int write_all(int fd, std::string_view bytes) {
  return write_whole(fd, bytes).error;
}

OpenedFile open_file(const std::string& name, bool create, FileUse use) {
  const int create_flags = create ? O_CREAT | O_EXCL : 0;
  OpenedFile opened;
  if (use == FileUse::Input && !create && is_stream_to_read(name)) {
    opened.fd = open_retrying(name, O_RDONLY);
    opened.read_only = opened.fd >= 0;
  } else {
    opened.fd = open_retrying(name, O_RDWR | create_flags);
    if (opened.fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS ||
                          errno == ETXTBSY)) {
      // Refused for access, or held by a running program: the file may
      // still be read.
      opened.fd = open_retrying(name, O_RDONLY | create_flags);
      opened.read_only = opened.fd >= 0;
    }
  }
  if (opened.fd < 0) {
    opened.error = errno;
    return opened;
  }
  // Whether the file is a disk file decides whether an old report is cut;
  // a guess could leave the end of its former contents behind.
  struct stat st;
  if (stat_descriptor(opened.fd, st) != 0) {
    opened.error = errno;
    close_file(opened.fd);
    opened.fd = -1;
    return opened;
  }
  opened.disk_file = S_ISREG(st.st_mode);
  return opened;
}

SameFile is_same_file(const std::string& name, int fd) {
  struct stat named;
  if (retry_interrupted([&] { return ::stat(name.c_str(), &named); }) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return {};
    return {false, errno};
  }
  struct stat held;
  if (stat_descriptor(fd, held) != 0) return {false, errno};
  return {named.st_dev == held.st_dev && named.st_ino == held.st_ino, 0};
}

bool is_non_directory(const std::string& name) {
  struct stat st;
  return retry_interrupted([&] { return ::stat(name.c_str(), &st); }) == 0 &&
         !S_ISDIR(st.st_mode);
}

int truncate_at_position(int fd) {
  const off_t end = retry_interrupted([&] { return ::lseek(fd, 0, SEEK_CUR); });
  if (end < 0 || retry_interrupted([&] { return ::ftruncate(fd, end); }) != 0) {
    return errno;
  }
  return 0;
}

int close_file(int fd) {
  // Not retried: on Linux the descriptor is released even when the close
  // reports a failure, and a second close could take one that another
  // thread has just opened. Interrupted, it has released the descriptor and
  // lost nothing, since every record went out whole by its own write.
  if (::close(fd) == 0 || errno == EINTR) return 0;
  return errno;
}

RecordSource::RecordSource(int fd, Sharing sharing)
    : fd_(fd), sharing_(sharing) {}

void RecordSource::choose_feed() {
  struct stat st;
  // Not knowing the kind, the source reads a byte at a time, which suits
  // every kind of stream.
  const bool known = stat_descriptor(fd_, st) == 0;
  if (sharing_ == Sharing::Owned) {
    feed_ = Feed::Block;
  } else if (known && S_ISREG(st.st_mode)) {
    feed_ = Feed::Seek;
  } else if (is_canonical_terminal(fd_)) {
    feed_ = Feed::Line;
  } else {
    feed_ = Feed::Byte;
  }
  // The writer closing a shared pipe is how its input ends; the report of
  // that end carries the system's broken-pipe text.
  if (sharing_ == Sharing::Shared && known && S_ISFIFO(st.st_mode)) {
    end_error_ = EPIPE;
  }
}

bool RecordSource::take_buffered(std::string& record, std::size_t keep) {
  if (start_ >= buffer_.size()) return false;
  const RecordPiece piece =
      splitter_.split(std::string_view(buffer_).substr(start_), keep, record);
  start_ += piece.used;
  return piece.status == RecordPiece::Status::Record;
}

int RecordSource::refill() {
  start_ = 0;
  buffer_.resize(feed_ == Feed::Byte ? 1 : kBlockSize);
  const ssize_t got = retry_interrupted(
      [&] { return ::read(fd_, buffer_.data(), buffer_.size()); });
  if (got < 0) {
    const int failure = errno;
    buffer_.clear();
    return failure;
  }
  buffer_.resize(static_cast<std::size_t>(got));
  if (feed_ != Feed::Seek) return 0;
  // Give back what follows the LF, so that the other unit reading this
  // file starts at the next line.
  const void* const lf = memchr(buffer_.data(), '\n', buffer_.size());
  if (lf == nullptr) return 0;
  const auto keep = static_cast<std::size_t>(static_cast<const char*>(lf) -
                                             buffer_.data() + 1);
  const auto back = static_cast<off_t>(buffer_.size() - keep);
  if (back != 0 &&
      retry_interrupted([&] { return ::lseek(fd_, -back, SEEK_CUR); }) < 0) {
    const int failure = errno;
    buffer_.clear();
    return failure;
  }
  buffer_.resize(keep);
  return 0;
}

TakeOutcome RecordSource::take_record(std::string& record, std::size_t keep) {
  using Status = TakeOutcome::Status;
  if (feed_ == Feed::Unknown) choose_feed();
  record.clear();
  for (;;) {
    if (take_buffered(record, keep)) return {Status::Record, 0};
    if (const int failure = refill(); failure != 0) {
      return {Status::Error, failure};
    }
    if (buffer_.empty()) {
      // A last line without LF is a record; no byte at all is the end.
      if (splitter_.end(record).status == RecordPiece::Status::End) {
        return {Status::EndOfFile, end_error_};
      }
      return {Status::Record, 0};
    }
  }
}

}  // namespace wedge::io
