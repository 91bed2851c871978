#include "io/record_splitter.h"

#include <algorithm>
#include <cstring>

namespace wedge::io {

namespace {

std::uint64_t count_of(const char* begin, const char* end, char byte) {
  std::uint64_t n = 0;
  for (const char* p = begin; p < end; ++p) {
    p = static_cast<const char*>(
        std::memchr(p, byte, static_cast<std::size_t>(end - p)));
    if (p == nullptr) break;
    ++n;
  }
  return n;
}

}  // namespace

RecordPiece RecordSplitter::split(std::string_view bytes, std::size_t keep,
                                  std::string& kept) {
  if (!started_) {
    kept.clear();
    started_ = true;
  }
  const char* const begin = bytes.data();
  const char* const lf =
      static_cast<const char*>(std::memchr(begin, '\n', bytes.size()));
  const std::size_t size =
      lf == nullptr ? bytes.size() : static_cast<std::size_t>(lf - begin);
  if (nul_ == Nul::EndsInput) {
    if (const void* nul = std::memchr(begin, '\0', size); nul != nullptr) {
      const auto at =
          static_cast<std::size_t>(static_cast<const char*>(nul) - begin);
      RecordPiece piece{RecordPiece::Status::NulByte, at, 0, length_ + at + 1};
      started_ = false;
      length_ = 0;
      carriage_returns_ = 0;
      return piece;
    }
  }
  carriage_returns_ += count_of(begin, begin + size, '\r');
  if (kept.size() < keep) {
    kept.append(begin, std::min(size, keep - kept.size()));
  }
  if (size > 0) last_byte_ = begin[size - 1];
  length_ += size;
  if (lf == nullptr) return {RecordPiece::Status::Partial, size};
  RecordPiece piece = finish_record(kept, true);
  piece.used = size + 1;
  return piece;
}

RecordPiece RecordSplitter::end(std::string& kept) {
  if (!started_ || length_ == 0) {
    kept.clear();
    started_ = false;
    return {RecordPiece::Status::End};
  }
  return finish_record(kept, false);
}

RecordPiece RecordSplitter::finish_record(std::string& kept, bool line_feed) {
  if (line_feed && length_ > 0 && last_byte_ == '\r') {
    // The carriage return of a CR LF line end belongs to no record.
    --length_;
    --carriage_returns_;
    if (kept.size() > length_) kept.pop_back();
  }
  if (carriage_returns_ > 0) saw_lone_cr_ = true;
  const RecordPiece piece{RecordPiece::Status::Record, 0, length_};
  started_ = false;
  length_ = 0;
  carriage_returns_ = 0;
  last_byte_ = '\0';
  return piece;
}

}  // namespace wedge::io
