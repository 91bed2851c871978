#include "io/record_stream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace wedge::io {

namespace {

constexpr std::size_t kBlockSize = 65536;

bool is_regular_file(int fd) {
  struct stat st;
  return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

RecordStream::RecordStream(int fd, bool (*wait_to_read)(int fd))
    : fd_(fd),
      wait_to_read_(wait_to_read),
      may_wait_(!is_regular_file(fd)),
      buffer_(new char[kBlockSize]) {}

RecordTake RecordStream::refill() {
  for (;;) {
    if (may_wait_ && wait_to_read_ != nullptr && !wait_to_read_(fd_)) {
      return {RecordTake::Status::Stopped};
    }
    const ssize_t got = ::read(fd_, buffer_.get(), kBlockSize);
    if (got >= 0) {
      start_ = 0;
      end_ = static_cast<std::size_t>(got);
      return {RecordTake::Status::Record};
    }
    if (errno != EINTR) {
      return {RecordTake::Status::Error, 0, 0, errno};
    }
  }
}

RecordTake RecordStream::take(std::size_t keep, std::string& kept) {
  using Status = RecordTake::Status;
  if (done_) {
    kept.clear();
    return last_;
  }
  for (;;) {
    if (start_ == end_) {
      const RecordTake read = refill();
      if (read.status != Status::Record) {
        done_ = true;
        last_ = read;
        return last_;
      }
      if (end_ == 0) {
        const RecordPiece last = splitter_.end(kept);
        if (last.status == RecordPiece::Status::End) {
          done_ = true;
          last_ = {Status::End};
          return last_;
        }
        ++line_;
        return {Status::Record, last.length};
      }
    }
    const RecordPiece piece = splitter_.split(
        std::string_view(buffer_.get() + start_, end_ - start_), keep, kept);
    start_ += piece.used;
    if (piece.status == RecordPiece::Status::NulByte) {
      done_ = true;
      last_ = {Status::NulByte, 0, piece.column};
      line_ += 1;
      return last_;
    }
    if (piece.status == RecordPiece::Status::Record) {
      ++line_;
      return {Status::Record, piece.length};
    }
  }
}

}  // namespace wedge::io
