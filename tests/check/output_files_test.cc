#include "check/posix/output_files.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace wedge::check {
namespace {

namespace fs = std::filesystem;

// A fresh directory, removed with what it holds.
struct Directory {
  Directory() {
    std::string name = testing::TempDir() + "output_files_XXXXXX";
    path = mkdtemp(name.data());
  }
  ~Directory() { fs::remove_all(path); }
  std::string operator/(const std::string& name) const {
    return (path / name).string();
  }
  fs::path path;
};

std::string contents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file),
          std::istreambuf_iterator<char>()};
}

std::string row(int i) {
  return "WALL.DAT," + std::to_string(i) + std::string(50, ',') + "\r\n";
}

TEST(FileId, SameFileWhateverTheSpellingOrLink) {
  Directory dir;
  std::ofstream(dir / "real.dat") << "x";
  fs::create_symlink("real.dat", dir / "link.dat");
  ASSERT_TRUE(file_id(dir / "real.dat").has_value());
  EXPECT_EQ(file_id(dir / "link.dat"), file_id(dir / "real.dat"));
  EXPECT_EQ(file_id(dir / "./sub/../real.dat"), std::nullopt);  // no sub
  fs::create_directory(dir / "sub");
  EXPECT_EQ(file_id(dir / "./sub/../real.dat"), file_id(dir / "real.dat"));
  EXPECT_FALSE(file_id(dir / "missing.dat").has_value());
  const int fd = open((dir / "real.dat").c_str(), O_RDONLY);
  EXPECT_EQ(file_id(fd), file_id(dir / "link.dat"));
  close(fd);
}

TEST(FileId, TheDeviceTellsFilesOfTheSameInodeApart) {
  struct Case {
    dev_t device;
    ino_t inode;
    bool same;  // as device 1, inode 7
  };
  const Case cases[] = {
      {1, 7, true},
      {2, 7, false},  // another file system, the same inode number
      {1, 8, false},
  };
  struct stat first = {};
  first.st_dev = 1;
  first.st_ino = 7;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.device << ":" << c.inode);
    struct stat other = {};
    other.st_dev = c.device;
    other.st_ino = c.inode;
    EXPECT_EQ(file_id(other) == file_id(first), c.same);
  }
}

TEST(RowOutput, AnOldFileIsEmptiedFirst) {
  Directory dir;
  const std::string path = dir / "rows.csv";
  std::ofstream(path) << row(1) << row(2) << row(3);
  const int fd = open_row_file(path);
  ASSERT_GE(fd, 0);
  RowOutput rows(fd, true);
  ASSERT_EQ(rows.add(row(9)), 0);
  ASSERT_EQ(rows.close(), 0);
  EXPECT_EQ(contents(path), row(9));
}

TEST(RowOutput, AFileCutShortHoldsWholeRowsOnly) {
  struct Case {
    const char* what;
    std::size_t room;  // bytes the file may grow by after its ten rows
  };
  const std::size_t next_row = row(10).size();
  const Case cases[] = {
      {"in the middle of a row", next_row + 40},
      {"at the end of a row", next_row},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Directory dir;
    const std::string path = dir / "rows.csv";
    const int fd = open_row_file(path);
    ASSERT_GE(fd, 0);
    RowOutput rows(fd, true);
    for (int i = 0; i < 10; ++i) ASSERT_EQ(rows.add(row(i)), 0);
    ASSERT_EQ(rows.flush(), 0);
    const std::string whole = contents(path);
    ASSERT_EQ(whole.size(), 10 * row(0).size());

    // The write of the next batch is cut short where the file may grow no
    // further.
    const rlimit old = [] {
      rlimit limit;
      getrlimit(RLIMIT_FSIZE, &limit);
      return limit;
    }();
    const rlimit small = {static_cast<rlim_t>(whole.size() + c.room),
                          old.rlim_max};
    const sighandler_t old_handler = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    for (int i = 10; i < 40; ++i) rows.add(row(i));
    const int error = rows.flush();
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, old_handler);

    EXPECT_EQ(error, EFBIG);
    EXPECT_TRUE(rows.failed());
    EXPECT_EQ(rows.add(row(41)), EFBIG);  // nothing more is written
    EXPECT_EQ(rows.close(), EFBIG);
    // The one row that went out whole stays; any part of the next goes.
    EXPECT_EQ(contents(path), whole + row(10));
  }
}

TEST(RowOutput, EachRowIsOneWriteToAPipe) {
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  {
    RowOutput rows(pipe_ends[1], false);
    for (int i = 0; i < 3; ++i) {
      ASSERT_EQ(rows.add(row(i)), 0);
      char got[4096];
      EXPECT_EQ(read(pipe_ends[0], got, sizeof got),
                static_cast<ssize_t>(row(i).size()));
    }
    close(pipe_ends[0]);
    const sighandler_t old_handler = signal(SIGPIPE, SIG_IGN);
    EXPECT_EQ(rows.add(row(3)), EPIPE);  // the reader has gone
    signal(SIGPIPE, old_handler);
  }
  // Not owned: still open after the output has gone.
  EXPECT_NE(fcntl(pipe_ends[1], F_GETFD), -1);
  close(pipe_ends[1]);
}

TEST(WriteWholeFile, WholeOrAsBefore) {
  Directory dir;
  const std::string path = dir / "wall-1.svg";
  std::ofstream(path) << "old drawing";
  ASSERT_EQ(write_whole_file(path, "new drawing"), 0);
  EXPECT_EQ(contents(path), "new drawing");
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);

  // A directory in the way: the rename fails, and nothing is left over.
  fs::create_directory(dir / "wall-2.svg");
  EXPECT_EQ(write_whole_file(dir / "wall-2.svg", "drawing"), EISDIR);
  EXPECT_EQ(write_whole_file(dir / "no/wall-3.svg", "drawing"), ENOENT);
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path)) {
    ++entries;
  }
  EXPECT_EQ(entries, 2);  // wall-1.svg and the directory
  EXPECT_EQ(contents(path), "new drawing");
}

TEST(WriteWholeFile, TakesEveryNameTheSystemTakes) {
  Directory dir;
  // 255 bytes is the longest name; one of 2-byte characters is cut within
  // the temporary's name where a character begins.
  std::string accented = "w";
  for (int i = 0; i < 125; ++i) accented += "\xc3\xa9";
  const std::string names[] = {std::string(250, 'w') + ".svg",
                               std::string(251, 'w') + ".svg",
                               accented + ".svg"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name.size());
    ASSERT_LE(name.size(), 255u);
    ASSERT_EQ(write_whole_file(dir / name, "drawing"), 0);
    EXPECT_EQ(contents(dir / name), "drawing");
  }
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path)) {
    ++entries;
  }
  EXPECT_EQ(entries, 3);  // no temporary file is left
}

}  // namespace
}  // namespace wedge::check
