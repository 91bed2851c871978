#include "io/record_reader.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace wall::io {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// A field written with "_" for a blank and "T" for a tab.
std::string field(std::string_view pattern) {
  std::string text(pattern);
  for (char& c : text) {
    if (c == '_') c = ' ';
    if (c == 'T') c = '\t';
  }
  return text;
}

// The texts one after the other. (GCC 12 warns falsely about operator+ on a
// literal and a string.)
std::string joined(std::initializer_list<std::string_view> texts) {
  std::string text;
  for (const std::string_view t : texts) text.append(t);
  return text;
}

struct ConversionCase {
  std::string text;
  int decimals;  // -1: the same for 0, 3 and 4 implied decimals
  double value;
  int error;
};

void check_conversions(const std::vector<ConversionCase>& cases) {
  for (const ConversionCase& c : cases) {
    for (const int d : {0, 3, 4}) {
      if (c.decimals >= 0 && d != c.decimals) continue;
      SCOPED_TRACE(testing::Message()
                   << "field \"" << c.text << "\", d = " << d);
      const FieldRead read = convert_fixed(c.text, d);
      EXPECT_EQ(read.error, c.error);
      if (c.error == 0) {
        EXPECT_EQ(read.value, c.value);
      }
    }
  }
}

TEST(ConvertFixed, GivesTheWorkedValues) {
  check_conversions({
      {field("_16.375"), -1, 16.375, 0},  {field("__12___"), 0, 12.0, 0},
      {field("__12___"), 3, 0.012, 0},  // blanks ignored, 3 implied decimals
      {field("1_2.5__"), 0, 12.5, 0},     {field("1.5E2__"), 0, 150.0, 0},
      {field("1.5D2__"), 0, 150.0, 0},    {field("1.5q2__"), 0, 150.0, 0},
      {field("15+1___"), 0, 150.0, 0},  // a sign alone starts the exponent
      {field("1.5e_2_"), 0, 150.0, 0},    {field("15-1___"), 3, 0.0015, 0},
      {field("1234567"), 3, 1234.567, 0}, {field("-_12.5_"), -1, -12.5, 0},
      {field("_______"), -1, 0.0, 0},     {field("__-____"), -1, 0.0, 0},
      {field("___.___"), -1, 0.0, 0},     {field("INF____"), -1, kInf, 0},
      {field("-Inf___"), -1, -kInf, 0},   {field("1.8E308"), -1, 0.0, 64},
      {field("1E-400_"), -1, 0.0, 0},     {field("abc____"), -1, 0.0, 64},
      {field("1.2.3__"), -1, 0.0, 64},    {field("1.5E2X_"), -1, 0.0, 64},
      {field("_12T___"), -1, 0.0, 64},    {field("T_12___"), 0, 12.0, 0},
  });
}

TEST(ConvertFixed, ReadsSignsPointsAndExponents) {
  check_conversions({
      {"\r\n\v\f\t 12", 0, 12.0, 0},  // any leading white space
      {"1000.5", -1, 1000.5, 0},
      {"1 000.5", -1, 1000.5, 0},
      {"+ 7", 0, 7.0, 0},
      {"5.", 3, 5.0, 0},  // a written point overrides d
      {".5", 3, 0.5, 0},
      {"5", 4, 0.0005, 0},
      {"3", 1, 0.3, 0},   // 3 / 10, not 3 * 0.1
      {"1E", 0, 1.0, 0},  // letter without digits: exponent 0
      {"1E", 3, 0.001, 0},
      {"15+", 0, 15.0, 0},
      {"1E-", 0, 1.0, 0},
      {"1 E - 2", 0, 0.01, 0},
      {"1d+2", 0, 100.0, 0},
      {"1Q-2", 0, 0.01, 0},
      {"E5", -1, 0.0, 0},  // only an exponent
      {".E5", -1, 0.0, 0},
      {"+-5", -1, 0.0, 0},  // a second sign starts the exponent
      {"-E", -1, 0.0, 0},
      {"-0.0", -1, 0.0, 0},
      {"0E999999999999999999999", -1, 0.0, 0},  // zero never overflows
      {"..", -1, 0.0, 64},
      {"1E.5", -1, 0.0, 64},
      {"1E5.", -1, 0.0, 64},
      {"+-+5", -1, 0.0, 64},
      {"1E+-2", -1, 0.0, 64},
      {"1E+2-", -1, 0.0, 64},
      {"1EE2", -1, 0.0, 64},
      {"1F2", -1, 0.0, 64},
      {"1\r", -1, 0.0, 64},  // a CR after a digit
      {"-\t1", -1, 0.0, 64},
      {"1E\t2", -1, 0.0, 64},
      {std::string("1\0", 2), -1, 0.0, 64},
  });
}

TEST(ConvertFixed, ReadsTheWords) {
  check_conversions({
      {"inf", -1, kInf, 0},
      {"Infinity", -1, kInf, 0},
      {"-INFINITY  ", -1, -kInf, 0},
      {"+ in f", -1, kInf, 0},  // blanks are ignored inside a word too
      {"I", -1, 0.0, 64},
      {"IN", -1, 0.0, 64},
      {"INFIN", -1, 0.0, 64},
      {"INFX", -1, 0.0, 64},
      {"INFINITYY", -1, 0.0, 64},
      {"INF\t", -1, 0.0, 64},
      {"NA", -1, 0.0, 64},
      {"NAN1", -1, 0.0, 64},
      {"1INF", -1, 0.0, 64},
      {"+-INF", -1, 0.0, 64},
  });
  for (const char* text : {"nan", "NaN", "-nan", " N A N "}) {
    SCOPED_TRACE(text);
    const FieldRead read = convert_fixed(text, 0);
    EXPECT_EQ(read.error, 0);
    EXPECT_TRUE(std::isnan(read.value));
  }
}

TEST(ConvertFixed, GivesTheNearestDouble) {
  const std::string midpoint =
      "1.00000000000000011102230246251565404236316680908203125";
  const std::string far_zeros(900, '0');
  const std::string zeros(400, '0');
  check_conversions({
      {"2.2250738585072011e-308", -1, 2.2250738585072011e-308, 0},
      {"9007199254740993", 0, 9007199254740992.0, 0},  // tie to even
      {"1.7976931348623157e308", -1, std::numeric_limits<double>::max(), 0},
      {"1.7976931348623158e308", -1, std::numeric_limits<double>::max(), 0},
      {"1.7976931348623159e308", -1, 0.0, 64},
      {"1E999999999999999999999", -1, 0.0, 64},
      {"1e-310", 0, 1e-310, 0},  // subnormal
      {"4.9406564584124654e-324", -1, std::numeric_limits<double>::denorm_min(),
       0},
      {"2.4703282292062328e-324", -1, std::numeric_limits<double>::denorm_min(),
       0},
      {"2.4703282292062327e-324", -1, 0.0, 0},  // under half the least: zero
      {"1E-999999999999999999999", -1, 0.0, 0},
      {midpoint, -1, 1.0, 0},  // exactly halfway: to even
      {joined({midpoint, far_zeros}), -1, 1.0, 0},
      {joined({midpoint, far_zeros, "1"}), -1, 1.0 + 0x1p-52, 0},  // above it
      {joined({"0.", zeros, "1E400"}), -1, 0.1, 0},
      {joined({"1", zeros, "E-400"}), 0, 1.0, 0},
      {joined({std::string(400, '9'), "E-400"}), 0, 1.0, 0},
  });
  // The sign of a written zero, and of a value that underflows, is kept.
  for (const char* text : {"-0", "-1E-400"}) {
    SCOPED_TRACE(text);
    const FieldRead read = convert_fixed(text, 0);
    EXPECT_EQ(read.error, 0);
    EXPECT_EQ(read.value, 0.0);
    EXPECT_TRUE(std::signbit(read.value));
  }
}

struct Values {
  std::array<double, 7> v;
  std::array<Destination, 7> to;

  explicit Values(double fill) {
    v.fill(fill);
    for (std::size_t i = 0; i < v.size(); ++i) to[i].real = &v[i];
  }
  Values(const Values&) = delete;
  Values& operator=(const Values&) = delete;
};

TEST(ReadRecordFields, CutsTheValueColumns) {
  struct Case {
    const char* record;
    InputLayout layout;
    std::array<double, 7> values;
  };
  const char* const sample = " 16.375  3.750 18.2500.110 28.00026.5651 1.500";
  const char* const bare = "  16375   3750  18250  110  50000 265651  1500";
  const Case cases[] = {
      {"", kKeyboardValues, {0, 0, 0, 0, 0, 0, 0}},
      {"16", kKeyboardValues, {16, 0, 0, 0, 0, 0, 0}},
      {"16", kFileValues, {0.016, 0, 0, 0, 0, 0, 0}},
      {" 16.375", kKeyboardValues, {16.375, 0, 0, 0, 0, 0, 0}},
      {sample, kKeyboardValues, {16.375, 3.75, 18.25, 0.11, 28, 26.5651, 1.5}},
      {sample, kFileValues, {16.375, 3.75, 18.25, 0.11, 28, 26.5651, 1.5}},
      // Digits without points take each field's implied decimals.
      {bare, kFileValues, {16.375, 3.75, 18.25, 0.11, 5, 26.5651, 1.5}},
      {bare, kKeyboardValues, {16375, 3750, 18250, 0.11, 5, 26.5651, 1.5}},
      // Columns 47 and on are ignored.
      {" 16.375  3.750 18.2500.110 28.00026.5651 1.5009999",
       kFileValues,
       {16.375, 3.75, 18.25, 0.11, 28, 26.5651, 1.5}},
      {"10.5,20,3,", kKeyboardValues, {10.5, 20, 3, 0, 0, 0, 0}},
      {"10.5,20,3,", kFileValues, {10.5, 0.02, 0.003, 0, 0, 0, 0}},
      {",,,,28,", kKeyboardValues, {0, 0, 0, 0, 0.0028, 0, 0}},
      {",,,,28.,", kKeyboardValues, {0, 0, 0, 0, 28, 0, 0}},
      {",5", kKeyboardValues, {0, 5, 0, 0, 0, 0, 0}},
      // A value that fills its field leaves its comma to the next field,
      // which reads as empty; the value after it lands one field later.
      {"1234567,89,", kKeyboardValues, {1234567, 0, 89, 0, 0, 0, 0}},
      // Free-form values are cut at the fixed columns.
      {"10.5 20 3", kKeyboardValues, {10.52, 3, 0, 0, 0, 0, 0}},
      {"\t12", kKeyboardValues, {12, 0, 0, 0, 0, 0, 0}},
      {"1,2,3,4,5,6,7,x",
       kKeyboardValues,
       {1, 2, 3, 0.004, 0.0005, 0.0006, 0.007}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "record \"" << c.record << "\"");
    Values got(-1.0);
    EXPECT_EQ(read_record_fields(c.record, c.layout, got.to), 0);
    EXPECT_EQ(got.v, c.values);
  }
}

TEST(ReadRecordFields, StopsAtTheFirstBadField) {
  struct Case {
    const char* record;
    std::array<double, 7> values;  // -1: left as it was
  };
  const Case cases[] = {
      {"12\t", {-1, -1, -1, -1, -1, -1, -1}},  // a tab after a digit
      {"12\r", {-1, -1, -1, -1, -1, -1, -1}},  // the CR that CR CR LF leaves
      {"1,2,x", {1, 2, -1, -1, -1, -1, -1}},
      {"      1      2      3    4      5      6 1E999",
       {1, 2, 3, 0.004, 0.0005, 0.0006, -1}},  // too large
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "record \"" << c.record << "\"");
    Values got(-1.0);
    EXPECT_EQ(read_record_fields(c.record, kKeyboardValues, got.to), 64);
    EXPECT_EQ(got.v, c.values);
  }
}

TEST(ReadRecordFields, TakesCharactersAsTheyAre) {
  struct Case {
    const char* record;
    InputLayout layout;
    const char* expected;
  };
  const Case cases[] = {
      {"SAMPLE.OUT", kNameRecord, "SAMPLE.OUT              "},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", kNameRecord,
       "ABCDEFGHIJKLMNOPQRSTUVWX"},
      {" a,b\tC\r", kNameRecord, " a,b\tC\r                 "},
      {"", kAnswerRecord, " "},
      {"yes", kAnswerRecord, "y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "record \"" << c.record << "\"");
    std::string got(std::string_view(c.expected).size(), '?');
    std::vector<Destination> to(got.size());
    for (std::size_t i = 0; i < got.size(); ++i) to[i].character = &got[i];
    EXPECT_EQ(read_record_fields(c.record, c.layout, to), 0);
    EXPECT_EQ(got, c.expected);
  }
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

Taken take_all(Source kind, std::string bytes) {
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
    taken.end = source.take_record(record);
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
    EXPECT_EQ(s.source->take_record(record).status,
              TakeOutcome::Status::Record);
    EXPECT_EQ(record, s.record);
    EXPECT_EQ(lseek(fd, 0, SEEK_CUR), s.offset);
  }
  EXPECT_EQ(keyboard.take_record(record).status,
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
    EXPECT_EQ(source.take_record(record).status, TakeOutcome::Status::Record);
    got.push_back(record);
  }
  writer.join();
  EXPECT_EQ(got, (std::vector<std::string>{"one", "two", "", "four", "five"}));
  EXPECT_EQ(answer.take_record(record).status, TakeOutcome::Status::EndOfFile);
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
  EXPECT_EQ(keyboard.take_record(record).status, TakeOutcome::Status::Record);
  EXPECT_EQ(record, "one");
  EXPECT_EQ(answer.take_record(record).status, TakeOutcome::Status::Record);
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
    const TakeOutcome outcome = source.take_record(record);
    EXPECT_EQ(outcome.status, TakeOutcome::Status::Error);
    EXPECT_EQ(outcome.sys_error, EISDIR);
  }
}

std::atomic<int> interrupts{0};

TEST(RecordSource, RetriesAReadInterruptedByASignal) {
  struct sigaction action = {};
  struct sigaction before = {};
  action.sa_handler = [](int) { ++interrupts; };
  // Without SA_RESTART the blocked read fails with EINTR.
  ASSERT_EQ(sigaction(SIGUSR1, &action, &before), 0);
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const pthread_t reader = pthread_self();
  std::thread writer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    pthread_kill(reader, SIGUSR1);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(write(ends[1], "x\n", 2), 2);
  });
  RecordSource source(ends[0], RecordSource::Sharing::Shared);
  std::string record;
  const TakeOutcome outcome = source.take_record(record);
  writer.join();
  sigaction(SIGUSR1, &before, nullptr);
  close(ends[0]);
  close(ends[1]);
  EXPECT_EQ(interrupts, 1);
  EXPECT_EQ(outcome.status, TakeOutcome::Status::Record);
  EXPECT_EQ(record, "x");
}

}  // namespace
}  // namespace wall::io
