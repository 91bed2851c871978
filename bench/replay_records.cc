// The floor for a file-mode run: replays the records a run wrote, one plain
// write each, to the same kinds of destination. Usage:
//   replay_records SCREEN REPORT SCREEN_COPY REPORT_COPY
// SCREEN holds records ended by CR LF; REPORT holds line-printer records,
// each ended by its CR, and the closing LF. Prints the seconds the writes
// took.

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string slurp(const char* path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file),
          std::istreambuf_iterator<char>()};
}

// Splits `bytes` after every occurrence of `end`; a tail without it is a
// last piece of its own.
std::vector<std::string_view> split_after(std::string_view bytes,
                                          std::string_view end) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (std::size_t at = bytes.find(end); at != std::string_view::npos;
       at = bytes.find(end, start)) {
    pieces.push_back(bytes.substr(start, at + end.size() - start));
    start = at + end.size();
  }
  if (start < bytes.size()) pieces.push_back(bytes.substr(start));
  return pieces;
}

bool write_one(int fd, std::string_view record) {
  return ::write(fd, record.data(), record.size()) ==
         static_cast<ssize_t>(record.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s SCREEN REPORT SCREEN_COPY REPORT_COPY\n",
                 argv[0]);
    return 2;
  }
  const std::string screen = slurp(argv[1]);
  const std::string report = slurp(argv[2]);
  const auto screen_records = split_after(screen, "\r\n");
  const auto report_records = split_after(report, "\r");
  const int screen_fd = ::open(argv[3], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int report_fd = ::open(argv[4], O_RDWR | O_CREAT | O_TRUNC, 0644);
  if (screen_fd < 0 || report_fd < 0) return 1;
  const auto start = std::chrono::steady_clock::now();
  // Interleave as a run does: a share of screen records, then report ones.
  const std::size_t total = screen_records.size() + report_records.size();
  std::size_t s = 0;
  std::size_t r = 0;
  for (std::size_t i = 0; i < total; ++i) {
    const bool take_screen =
        r >= report_records.size() ||
        (s < screen_records.size() &&
         s * report_records.size() <= r * screen_records.size());
    if (take_screen) {
      if (!write_one(screen_fd, screen_records[s++])) return 1;
    } else {
      if (!write_one(report_fd, report_records[r++])) return 1;
    }
  }
  ::close(screen_fd);
  ::close(report_fd);
  // Reading the records in is not part of the replay: its time goes out.
  const std::chrono::duration<double> seconds =
      std::chrono::steady_clock::now() - start;
  std::printf("%.6f\n", seconds.count());
  return 0;
}
