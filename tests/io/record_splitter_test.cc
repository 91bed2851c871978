#include "io/record_splitter.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace wedge::io {
namespace {

using namespace std::string_literals;

// The records of `bytes` handed over in pieces of `piece` bytes, each as
// "kept/length" with `keep` bytes kept, then how the input ended.
std::vector<std::string> records(const std::string& bytes, std::size_t piece,
                                 std::size_t keep, RecordSplitter::Nul nul) {
  RecordSplitter splitter(nul);
  std::vector<std::string> got;
  std::string kept;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::string_view chunk =
        std::string_view(bytes).substr(at, std::min(piece, bytes.size() - at));
    std::size_t used = 0;
    while (used < chunk.size()) {
      const RecordPiece p = splitter.split(chunk.substr(used), keep, kept);
      used += p.used;
      if (p.status == RecordPiece::Status::NulByte) {
        got.push_back("NUL at column " + std::to_string(p.column));
        return got;
      }
      if (p.status == RecordPiece::Status::Record) {
        got.push_back(kept + "/" + std::to_string(p.length));
      }
    }
    at += chunk.size();
  }
  const RecordPiece last = splitter.end(kept);
  if (last.status == RecordPiece::Status::Record) {
    got.push_back(kept + "/" + std::to_string(last.length));
  }
  got.push_back(splitter.saw_lone_cr() ? "end, lone CR" : "end");
  return got;
}

// Wherever the pieces break, the records are those of the whole input.
TEST(RecordSplitter, GivesTheSameRecordsForPiecesOfAnySize) {
  using V = std::vector<std::string>;
  using Nul = RecordSplitter::Nul;
  struct Case {
    const char* what;
    std::string bytes;
    std::size_t keep;
    Nul nul;
    V records;
  };
  const Case cases[] = {
      {"LF and CR LF alike", "ab\r\ncd\n", 10, Nul::EndsInput,
       V{"ab/2", "cd/2", "end"}},
      {"a second CR stays", "ab\r\r\n", 10, Nul::EndsInput,
       V{"ab\r/3", "end, lone CR"}},
      {"a last line without LF, its CR kept", "ab\ncd\r", 10, Nul::EndsInput,
       V{"ab/2", "cd\r/3", "end, lone CR"}},
      {"empty lines", "\n\r\n\n", 10, Nul::EndsInput,
       V{"/0", "/0", "/0", "end"}},
      {"only the first bytes kept", "abcdef\r\ngh\n", 3, Nul::EndsInput,
       V{"abc/6", "gh/2", "end"}},
      {"a CR LF right after the kept bytes", "abc\r\n", 4, Nul::EndsInput,
       V{"abc/3", "end"}},
      {"a NUL ends the input", "ab\ncd\0ef\ngh\n"s, 10, Nul::EndsInput,
       V{"ab/2", "NUL at column 3"}},
      {"or is a byte like any other", "ab\ncd\0ef\ngh\n"s, 10, Nul::Ordinary,
       V{"ab/2", "cd\0ef/5"s, "gh/2", "end"}},
  };
  for (const Case& c : cases) {
    for (std::size_t piece = 1; piece <= c.bytes.size(); ++piece) {
      SCOPED_TRACE(testing::Message() << c.what << ", pieces of " << piece);
      EXPECT_EQ(records(c.bytes, piece, c.keep, c.nul), c.records);
    }
  }
}

}  // namespace
}  // namespace wedge::io
