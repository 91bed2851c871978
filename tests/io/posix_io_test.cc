#include "io/posix/posix_io.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/io/wait_until.h"

namespace wedge::io {
namespace {

// The texts one after the other. (GCC 12 warns falsely about operator+ on a
// literal and a string.)
std::string joined(std::initializer_list<std::string_view> texts) {
  std::string text;
  for (const std::string_view t : texts) text.append(t);
  return text;
}

// File descriptors of the test, closed at its end.
struct Fds {
  std::vector<int> fds;
  int add(int fd) {
    fds.push_back(fd);
    return fd;
  }
  ~Fds() {
    for (const int fd : fds) close(fd);
  }
};

// A regular file holding `bytes`, open for reading at its start.
int regular_file(Fds& fds, std::string_view bytes) {
  std::string name = testing::TempDir() + "record_reader_XXXXXX";
  const int fd = fds.add(mkstemp(name.data()));
  EXPECT_GE(fd, 0);
  unlink(name.c_str());
  EXPECT_EQ(write(fd, bytes.data(), bytes.size()),
            static_cast<ssize_t>(bytes.size()));
  lseek(fd, 0, SEEK_SET);
  return fd;
}

// The read end of a pipe that a thread fills with `bytes` and then closes.
int pipe_with(Fds& fds, std::string bytes, std::thread& writer) {
  int ends[2];
  EXPECT_EQ(pipe(ends), 0);
  writer = std::thread([fd = ends[1], bytes = std::move(bytes)] {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    close(fd);
  });
  return fds.add(ends[0]);
}

enum class Source { OwnedFile, SharedFile, OwnedPipe, SharedPipe };

struct Taken {
  std::vector<std::string> records;
  TakeOutcome end;
};

// More than any record of these tests holds.
constexpr std::size_t kWhole = 1 << 20;

// Takes every record of `bytes`, keeping the first `keep` bytes of each.
Taken take_all(Source kind, std::string bytes, std::size_t keep = kWhole) {
  Fds fds;
  std::thread writer;
  const bool is_pipe = kind == Source::OwnedPipe || kind == Source::SharedPipe;
  const int fd = is_pipe ? pipe_with(fds, std::move(bytes), writer)
                         : regular_file(fds, bytes);
  const bool shared = kind == Source::SharedFile || kind == Source::SharedPipe;
  RecordSource source(fd, shared ? RecordSource::Sharing::Shared
                                 : RecordSource::Sharing::Owned);
  Taken taken;
  std::string record;
  for (;;) {
    taken.end = source.take_record(record, keep);
    if (taken.end.status != TakeOutcome::Status::Record) break;
    taken.records.push_back(record);
  }
  if (writer.joinable()) writer.join();
  return taken;
}

TEST(RecordSource, AppliesTheRecordRulesToEveryKindOfSource) {
  const std::string long_line(100000, 'x');
  const std::string bytes =
      joined({"a\r\nb\n\n\nc\r\r\n", long_line, "\n",
              std::string_view("\0\xff\t \x1a\n", 6), "last"});
  const std::vector<std::string> expected = {
      "a",   "b", "", "", "c\r", long_line, std::string("\0\xff\t \x1a", 5),
      "last"};
  struct Case {
    Source kind;
    const char* name;
    int end_error;
  };
  const Case cases[] = {
      {Source::OwnedFile, "owned file", 0},
      {Source::SharedFile, "shared file", 0},
      {Source::OwnedPipe, "owned pipe", 0},
      {Source::SharedPipe, "shared pipe", EPIPE},  // its writer has gone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Taken taken = take_all(c.kind, bytes);
    EXPECT_EQ(taken.records, expected);
    EXPECT_EQ(taken.end.status, TakeOutcome::Status::EndOfFile);
    EXPECT_EQ(taken.end.sys_error, c.end_error);
    // An empty source, and one ending in its line feed, end where they should.
    EXPECT_EQ(take_all(c.kind, "").records.size(), 0u);
    EXPECT_EQ(take_all(c.kind, "x\r\n").records, std::vector<std::string>{"x"});
    // Keeping fewer bytes gives the same records cut short: the CR of a
    // CR LF end goes whether or not it is kept.
    for (const std::size_t keep :
         {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{5000}}) {
      SCOPED_TRACE(keep);
      std::vector<std::string> cut;
      for (const std::string& r : expected) cut.push_back(r.substr(0, keep));
      EXPECT_EQ(take_all(c.kind, bytes, keep).records, cut);
    }
  }
}

TEST(RecordSource, SharedFileLeavesTheRestToTheOtherReader) {
  Fds fds;
  const int fd = regular_file(fds, "one\ntwo\r\n\nfour");
  RecordSource keyboard(fd, RecordSource::Sharing::Shared);
  RecordSource answer(fd, RecordSource::Sharing::Shared);
  struct Step {
    RecordSource* source;
    const char* record;
    off_t offset;  // the file position after the take
  };
  const Step steps[] = {
      {&keyboard, "one", 4},
      {&answer, "two", 9},
      {&keyboard, "", 10},
      {&answer, "four", 14},
  };
  std::string record;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.record);
    EXPECT_EQ(s.source->take_record(record, kWhole).status,
              TakeOutcome::Status::Record);
    EXPECT_EQ(record, s.record);
    EXPECT_EQ(lseek(fd, 0, SEEK_CUR), s.offset);
  }
  EXPECT_EQ(keyboard.take_record(record, kWhole).status,
            TakeOutcome::Status::EndOfFile);
}

TEST(RecordSource, SharedPipeLeavesTheRestToTheOtherReader) {
  Fds fds;
  std::thread writer;
  const int fd = pipe_with(fds, "one\ntwo\r\n\nfour\nfive", writer);
  RecordSource keyboard(fd, RecordSource::Sharing::Shared);
  RecordSource answer(fd, RecordSource::Sharing::Shared);
  std::vector<std::string> got;
  std::string record;
  for (int i = 0; i < 5; ++i) {
    RecordSource& source = i % 2 == 0 ? keyboard : answer;
    EXPECT_EQ(source.take_record(record, kWhole).status,
              TakeOutcome::Status::Record);
    got.push_back(record);
  }
  writer.join();
  EXPECT_EQ(got, (std::vector<std::string>{"one", "two", "", "four", "five"}));
  EXPECT_EQ(answer.take_record(record, kWhole).status,
            TakeOutcome::Status::EndOfFile);
}

TEST(RecordSource, SharedTerminalLeavesTheRestToTheOtherReader) {
  Fds fds;
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    if (master >= 0) close(master);
    GTEST_SKIP() << "no pseudo-terminal";
  }
  fds.add(master);
  const int terminal = fds.add(open(ptsname(master), O_RDWR | O_NOCTTY));
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(write(master, "one\ntwo\n", 8), 8);
  RecordSource keyboard(terminal, RecordSource::Sharing::Shared);
  RecordSource answer(terminal, RecordSource::Sharing::Shared);
  std::string record;
  EXPECT_EQ(keyboard.take_record(record, kWhole).status,
            TakeOutcome::Status::Record);
  EXPECT_EQ(record, "one");
  EXPECT_EQ(answer.take_record(record, kWhole).status,
            TakeOutcome::Status::Record);
  EXPECT_EQ(record, "two");
}

TEST(RecordSource, ReportsAFailedRead) {
  for (const auto sharing :
       {RecordSource::Sharing::Owned, RecordSource::Sharing::Shared}) {
    Fds fds;
    const int directory = fds.add(open(testing::TempDir().c_str(), O_RDONLY));
    ASSERT_GE(directory, 0);
    RecordSource source(directory, sharing);
    std::string record;
    const TakeOutcome outcome = source.take_record(record, kWhole);
    EXPECT_EQ(outcome.status, TakeOutcome::Status::Error);
    EXPECT_EQ(outcome.sys_error, EISDIR);
  }
}

std::atomic<int> interrupts{0};

// Whether the thread `tid` of this process sleeps in read(2), where only a
// signal or a writer wakes it.
bool asleep_in_read(pid_t tid) {
  const std::string task = "/proc/self/task/" + std::to_string(tid);
  std::ifstream stat(task + "/stat");
  const std::string fields{std::istreambuf_iterator<char>(stat),
                           std::istreambuf_iterator<char>()};
  // The state follows the command name, which is in parentheses.
  const std::size_t name_end = fields.rfind(')');
  if (name_end == std::string::npos || name_end + 2 >= fields.size() ||
      fields[name_end + 2] != 'S') {
    return false;
  }
  long call = -1;
  return std::ifstream(task + "/syscall") >> call && call == SYS_read;
}

TEST(RecordSource, RetriesAReadInterruptedByASignal) {
  interrupts = 0;
  struct sigaction action = {};
  struct sigaction before = {};
  action.sa_handler = [](int) { ++interrupts; };
  // Without SA_RESTART the blocked read fails with EINTR.
  ASSERT_EQ(sigaction(SIGUSR1, &action, &before), 0);
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const pthread_t reader = pthread_self();
  const pid_t reader_id = gettid();
  bool waited = false;
  bool retried = false;
  std::thread writer([&] {
    // The signal comes once the read waits, and the line once the read,
    // interrupted, waits again.
    waited = wait_until([&] { return asleep_in_read(reader_id); });
    pthread_kill(reader, SIGUSR1);
    retried = wait_until(
        [&] { return interrupts == 1 && asleep_in_read(reader_id); });
    EXPECT_EQ(write(ends[1], "x\n", 2), 2);
  });
  RecordSource source(ends[0], RecordSource::Sharing::Shared);
  std::string record;
  const TakeOutcome outcome = source.take_record(record, kWhole);
  writer.join();
  sigaction(SIGUSR1, &before, nullptr);
  close(ends[0]);
  close(ends[1]);
  EXPECT_TRUE(waited) << "the read never waited";
  EXPECT_TRUE(retried) << "the interrupted read was not taken up again";
  EXPECT_EQ(interrupts, 1);
  EXPECT_EQ(outcome.status, TakeOutcome::Status::Record);
  EXPECT_EQ(record, "x");
}

}  // namespace
}  // namespace wedge::io
