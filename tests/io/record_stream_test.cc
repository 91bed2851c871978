#include "io/record_stream.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace wedge::io {
namespace {

using namespace std::string_literals;

// Every read goes ahead.
bool read_on(int) { return true; }

// A file holding `bytes`, open for reading at its start, removed at once.
int file_with(const std::string& bytes) {
  std::string name = testing::TempDir() + "record_stream_XXXXXX";
  const int fd = mkstemp(name.data());
  EXPECT_GE(fd, 0);
  unlink(name.c_str());
  EXPECT_EQ(write(fd, bytes.data(), bytes.size()),
            static_cast<ssize_t>(bytes.size()));
  lseek(fd, 0, SEEK_SET);
  return fd;
}

// Each record of `bytes` with `keep` bytes kept, as "kept/length", then
// how the stream ended.
std::vector<std::string> records(const std::string& bytes, std::size_t keep) {
  const int fd = file_with(bytes);
  RecordStream stream(fd, read_on);
  std::vector<std::string> got;
  std::string kept;
  for (;;) {
    const RecordTake t = stream.take(keep, kept);
    if (t.status != RecordTake::Status::Record) {
      got.push_back(t.status == RecordTake::Status::End ? "end"
                    : t.status == RecordTake::Status::NulByte
                        ? "NUL at " + std::to_string(stream.line()) + ":" +
                              std::to_string(t.column)
                        : "other");
      break;
    }
    got.push_back(kept + "/" + std::to_string(t.length));
  }
  close(fd);
  return got;
}

TEST(RecordStream, TakesRecordsAsWedgeReadsThem) {
  using V = std::vector<std::string>;
  struct Case {
    const char* what;
    std::string bytes;
    std::size_t keep;
    V records;
  };
  const Case cases[] = {
      {"LF and CR LF alike", "ab\r\ncd\n", 10, V{"ab/2", "cd/2", "end"}},
      {"a second CR stays", "ab\r\r\n", 10, V{"ab\r/3", "end"}},
      {"a last line without LF", "ab\ncd", 10, V{"ab/2", "cd/2", "end"}},
      {"empty lines", "\n\n", 10, V{"/0", "/0", "end"}},
      {"empty file", "", 10, V{"end"}},
      {"only the first bytes kept", "abcdef\r\ngh\n", 3,
       V{"abc/6", "gh/2", "end"}},
      {"a CR LF past the kept bytes", "abc\r\n", 3, V{"abc/3", "end"}},
      {"a CR LF right at them", "abc\r\n", 4, V{"abc/3", "end"}},
      {"nothing kept", "abc\n", 0, V{"/3", "end"}},
      {"a NUL ends the file", "ab\ncd\0ef\ngh\n"s, 10, V{"ab/2", "NUL at 2:3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(records(c.bytes, c.keep), c.records);
  }
}

TEST(RecordStream, ALongRecordStreamsPastItsKeptBytes) {
  // Longer than any block the stream reads at once.
  const std::string title(1 << 20, 'T');
  EXPECT_EQ(records(title + "\r\nnext\n", 5),
            (std::vector<std::string>{"TTTTT/1048576", "next/4", "end"}));
  EXPECT_EQ(records(title + std::string(1, '\0'), 5),
            (std::vector<std::string>{"NUL at 1:1048577"}));
}

TEST(RecordStream, TellsOfCarriageReturnsThatEndNoLine) {
  struct Case {
    std::string bytes;
    bool lone;
  };
  const Case cases[] = {
      {"TITLE\r 16.375  3.750\rOUT\r", true},  // CR-only line ends
      {"TITLE\r\n 16.375\r\n", false},         // CR LF
      {"TITLE\r", true},                       // no LF at all
      {"TITLE\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    const int fd = file_with(c.bytes);
    RecordStream stream(fd, read_on);
    std::string kept;
    while (stream.take(100, kept).status == RecordTake::Status::Record) {
    }
    EXPECT_EQ(stream.saw_lone_cr(), c.lone);
    close(fd);
  }
}

TEST(RecordStream, ReportsARefusedReadAndStaysDone) {
  // A directory opens but cannot be read.
  const int fd = open(testing::TempDir().c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  RecordStream stream(fd, read_on);
  std::string kept;
  for (int i = 0; i < 2; ++i) {
    const RecordTake t = stream.take(10, kept);
    EXPECT_EQ(t.status, RecordTake::Status::Error);
    EXPECT_EQ(t.sys_error, EISDIR);
  }
  close(fd);
}

}  // namespace
}  // namespace wedge::io
