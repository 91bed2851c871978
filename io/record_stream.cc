#include "io/record_stream.h"

#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace wall::io {

namespace {

constexpr std::size_t kBlockSize = 65536;

std::uint64_t count_of(const char* begin, const char* end, char byte) {
  std::uint64_t n = 0;
  for (const char* p = begin; p < end; ++p) {
    p = static_cast<const char*>(
        memchr(p, byte, static_cast<std::size_t>(end - p)));
    if (p == nullptr) break;
    ++n;
  }
  return n;
}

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
  kept.clear();
  if (done_) return last_;
  std::uint64_t length = 0;  // bytes of the line so far, its LF left out
  std::uint64_t carriage_returns = 0;
  char last_byte = '\0';
  bool line_feed = false;
  for (;;) {
    if (start_ == end_) {
      const RecordTake read = refill();
      if (read.status != Status::Record) {
        done_ = true;
        last_ = read;
        return last_;
      }
      if (end_ == 0) {
        if (length == 0) {
          done_ = true;
          last_ = {Status::End};
          return last_;
        }
        break;  // a last line without a line feed
      }
    }
    const char* const begin = buffer_.get() + start_;
    const std::size_t available = end_ - start_;
    const char* const lf =
        static_cast<const char*>(memchr(begin, '\n', available));
    const std::size_t size =
        lf == nullptr ? available : static_cast<std::size_t>(lf - begin);
    if (const void* nul = memchr(begin, '\0', size); nul != nullptr) {
      done_ = true;
      last_ = {Status::NulByte, 0,
               length +
                   static_cast<std::uint64_t>(static_cast<const char*>(nul) -
                                              begin) +
                   1};
      line_ += 1;
      return last_;
    }
    carriage_returns += count_of(begin, begin + size, '\r');
    if (kept.size() < keep) {
      kept.append(begin, std::min(size, keep - kept.size()));
    }
    if (size > 0) last_byte = begin[size - 1];
    length += size;
    start_ += size;
    if (lf != nullptr) {
      ++start_;
      line_feed = true;
      break;
    }
  }
  if (line_feed && length > 0 && last_byte == '\r') {
    // The carriage return of a CR LF line end belongs to no record.
    --length;
    --carriage_returns;
    if (kept.size() > length) kept.pop_back();
  }
  if (carriage_returns > 0) saw_lone_cr_ = true;
  ++line_;
  return {Status::Record, length};
}

}  // namespace wall::io
