#include "io/units.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>

#include "io/run_time_errors.h"

namespace wall::io {

namespace {

using report::CarriageControl;

// Who is ending the run: nobody yet, the main thread (a stop or a run-time
// error), or the console-event thread.
enum RunEnd : int { kRunning = 0, kMainEnding = 1, kEventEnding = 2 };
std::atomic<int> g_run_end{kRunning};

// Called by a main-thread statement that finds a console event ending the
// run: the event thread ends the process, so this thread just waits for it.
// Every signal is blocked on this thread, so pause() does not return.
[[noreturn]] void wait_for_end() {
  for (;;) {
    pause();
  }
}

enum class Console { None, Input, Output };

class Unit final : public report::RecordSink {
 public:
  Unit(int number, Console console)
      : number_(number),
        console_(console),
        name_(console == Console::Input    ? "CONIN$"
              : console == Console::Output ? "CONOUT$"
                                           : "") {}
  Unit(const Unit&) = delete;
  Unit& operator=(const Unit&) = delete;

  const report::OutputControl& output_control() const override {
    return control_;
  }
  void write_record(std::string_view bytes,
                    const report::OutputControl& after) override;

  int number_;
  Console console_;  // the stream a preconnected unit binds to
  // A preconnected unit bears its console name from the start.
  std::string name_;
  int fd_ = -1;
  bool connected_ = false;
  bool opened_file_ = false;  // connected by open_unit, not to a console stream
  bool read_only_ = false;
  bool disk_file_ = false;
  bool truncate_at_first_write_ = false;
  report::OutputControl control_;  // as of the last record written
  std::optional<RecordSource> source_;
  // Set while a main-thread statement uses the unit; the console-event
  // thread reads it to leave that unit alone.
  std::atomic<bool> busy_{false};
};

// Marks a unit busy for the length of one statement. A statement that starts
// after a console event has begun ending the run never touches the unit.
class BusyMark {
 public:
  explicit BusyMark(Unit& unit) : unit_(unit) {
    unit_.busy_.store(true);
    if (g_run_end.load() == kEventEnding) {
      unit_.busy_.store(false);
      wait_for_end();
    }
  }
  ~BusyMark() { unit_.busy_.store(false); }
  BusyMark(const BusyMark&) = delete;
  BusyMark& operator=(const BusyMark&) = delete;

 private:
  Unit& unit_;
};

constexpr int kLowestUnit = -4;
constexpr int kHighestUnit = 7;

std::array<Unit, kHighestUnit - kLowestUnit + 1> g_units = {
    Unit(-4, Console::Input), Unit(-3, Console::None),
    Unit(-2, Console::None),  Unit(-1, Console::Output),
    Unit(0, Console::None),   Unit(1, Console::None),
    Unit(2, Console::None),   Unit(3, Console::None),
    Unit(4, Console::None),   Unit(5, Console::Input),
    Unit(6, Console::Output), Unit(7, Console::None),
};

Unit* find_unit(int number) {
  if (number < kLowestUnit || number > kHighestUnit) return nullptr;
  return &g_units[static_cast<std::size_t>(number - kLowestUnit)];
}

// The program uses only the numbers of the table.
Unit& unit_of(int number) { return *find_unit(number); }

bool is_standard_stream(int fd) { return fd >= 0 && fd <= 2; }

// Binds a preconnected unit that has not been used yet to its console stream.
void bind_console(Unit& u) {
  if (u.connected_ || u.console_ == Console::None) return;
  u.connected_ = true;
  u.opened_file_ = false;
  if (u.console_ == Console::Input) {
    u.fd_ = STDIN_FILENO;
    u.name_ = "CONIN$";
    u.source_.emplace(STDIN_FILENO, RecordSource::Sharing::Shared);
  } else {
    u.fd_ = STDOUT_FILENO;
    u.name_ = "CONOUT$";
    u.control_ = {CarriageControl::List, false};
  }
}

void Unit::write_record(std::string_view bytes,
                        const report::OutputControl& after) {
  BusyMark mark(*this);
  if (read_only_) run_time_error(47, number_);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      run_time_error(38, number_, errno);
    }
    done += static_cast<std::size_t>(n);
  }
  // A record that never reached the file leaves the line as it was.
  control_ = after;
  if (truncate_at_first_write_) {
    // An old file opened as the report keeps nothing beyond the first record.
    truncate_at_first_write_ = false;
    const off_t end = ::lseek(fd_, 0, SEEK_CUR);
    if (end < 0 || ::ftruncate(fd_, end) != 0) {
      run_time_error(38, number_, errno);
    }
  }
}

// Closes one unit. Returns 0, or the errno of the refused line end or close.
int close_unit(Unit& u) {
  int failure = 0;
  const std::string_view line_end = report::line_end_at_close(u.control_);
  u.control_.line_open = false;
  if (!line_end.empty()) {
    ssize_t n;
    do {
      n = ::write(u.fd_, line_end.data(), line_end.size());
    } while (n < 0 && errno == EINTR);
    if (n < 0) failure = errno;
  }
  if (failure == 0 && !is_standard_stream(u.fd_) && ::close(u.fd_) != 0) {
    failure = errno;
  }
  u.connected_ = false;
  u.opened_file_ = false;
  u.disk_file_ = false;
  u.fd_ = -1;
  u.source_.reset();
  return failure;
}

// The run-time error for an open the system refused with `e`, and whether
// the system's own text goes with it.
struct OpenError {
  int number;
  bool with_text;
};

OpenError open_error(int e) {
  switch (e) {
    case ENOENT:
    case ENOTDIR:
      return {29, false};
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return {9, false};
    case EEXIST:
      return {10, false};
    case ENXIO:
    case ENODEV:
      return {42, false};
    case ENAMETOOLONG:
    case EINVAL:
      return {43, false};
    case EMFILE:
    case ENFILE:
      return {30, false};
    default:
      return {30, true};
  }
}

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the file `name` is the file another unit has open; such a file
// may not be opened again as an old file to write over.
bool open_elsewhere(const Unit& u, const std::string& name) {
  struct stat named;
  if (::stat(name.c_str(), &named) != 0) return false;
  for (const Unit& other : g_units) {
    struct stat held;
    if (&other == &u || !other.connected_ || !other.opened_file_) continue;
    if (::fstat(other.fd_, &held) == 0 && same_file(named, held)) return true;
  }
  return false;
}

void open_new_connection(Unit& u, FileStatus status, CarriageControl carriage) {
  if (status == FileStatus::Old && open_elsewhere(u, u.name_)) {
    run_time_error(10, u.number_);
  }
  const int create = status == FileStatus::New ? O_CREAT | O_EXCL : 0;
  int fd =
      ::open(u.name_.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | create, 0666);
  bool read_only = false;
  if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS ||
                 errno == ETXTBSY)) {
    // Refused for access, or held by a running program: the file may still
    // be read, and the unit then refuses its first write.
    fd =
        ::open(u.name_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | create, 0666);
    read_only = fd >= 0;
  }
  if (fd < 0) {
    const int e = errno;
    const OpenError error = open_error(e);
    run_time_error(error.number, u.number_, error.with_text ? e : 0);
  }
  struct stat st;
  const bool disk_file = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  u.fd_ = fd;
  u.connected_ = true;
  u.opened_file_ = true;
  u.read_only_ = read_only;
  u.disk_file_ = disk_file;
  u.truncate_at_first_write_ = disk_file && !read_only;
  u.control_ = {carriage, false};
  u.source_.emplace(fd, RecordSource::Sharing::Owned);
}

}  // namespace

std::string file_name(std::string_view name_record,
                      std::string_view directory) {
  std::string_view name = name_record;
  while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) {
    name.remove_suffix(1);
  }
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  if (name.empty()) return {};
  std::filesystem::path path(name);
  if (path.is_relative()) {
    if (directory.empty()) return std::string(name);
    path = std::filesystem::path(directory) / path;
  }
  return path.lexically_normal().string();
}

std::string file_name(std::string_view name_record) {
  std::error_code ec;
  const std::filesystem::path cwd = std::filesystem::current_path(ec);
  return file_name(name_record, ec ? std::string() : cwd.string());
}

void open_unit(int unit, std::string_view name_record, FileStatus status,
               CarriageControl carriage) {
  Unit& u = unit_of(unit);
  BusyMark mark(u);
  bind_console(u);
  const std::string name = file_name(name_record);
  // The system takes a name up to its first NUL; a name with one inside
  // would open some other file.
  const bool valid_name = name.find('\0') == std::string::npos;
  if (u.connected_) {
    struct stat named;
    struct stat held;
    if (valid_name && ::stat(name.c_str(), &named) == 0 &&
        ::fstat(u.fd_, &held) == 0 && same_file(named, held)) {
      return;  // the same file: handle, buffer and position stay as they are
    }
    u.name_ = name;
    if (const int e = close_unit(u); e != 0) run_time_error(28, unit, e);
  }
  u.name_ = name;
  if (!valid_name) run_time_error(43, unit);
  open_new_connection(u, status, carriage);
}

bool file_exists(std::string_view name_record) {
  const std::string name = file_name(name_record);
  if (name.empty() || name.find('\0') != std::string::npos) return false;
  for (const Unit& u : g_units) {
    if (u.connected_ && u.name_ == name) return true;
  }
  struct stat st;
  return ::stat(name.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

void skip_record(int unit) {
  // A read with no fields: the record is taken and nothing of it examined.
  read_fields(unit, {}, {}, false);
}

report::RecordSink& output_unit(int unit) {
  Unit& u = unit_of(unit);
  if (!u.connected_) {
    BusyMark mark(u);
    bind_console(u);
  }
  return u;
}

TakeOutcome take_unit_record(int unit, std::string& record) {
  Unit& u = unit_of(unit);
  BusyMark mark(u);
  bind_console(u);
  return u.source_->take_record(record);
}

std::string unit_name(int unit) {
  const Unit* u = find_unit(unit);
  return u == nullptr ? std::string() : u->name_;
}

void close_all_units() {
  // A refused close reports error 28, whose own stop comes back here: that
  // second visit closes nothing more.
  static bool closing = false;
  if (closing) return;
  closing = true;
  for (Unit& u : g_units) {
    if (!u.connected_) continue;
    if (const int e = close_unit(u); e != 0) run_time_error(28, u.number_, e);
  }
}

void close_idle_units() {
  for (Unit& u : g_units) {
    if (!u.connected_) continue;
    if (u.busy_.load()) {
      // A read may wait for ever, so a busy unit is left alone; but a record
      // going to a disk file finishes at once, and waiting for it keeps the
      // file's last line whole. The statement after it finds the run ending
      // and does not touch the unit.
      if (!u.disk_file_ ||
          u.control_.carriage != CarriageControl::LinePrinter) {
        continue;
      }
      while (u.busy_.load()) ::usleep(1000);
    }
    close_unit(u);
  }
}

bool claim_run_end(bool console_event) {
  const int mine = console_event ? kEventEnding : kMainEnding;
  int expected = kRunning;
  if (g_run_end.compare_exchange_strong(expected, mine)) return true;
  return expected == mine;
}

}  // namespace wall::io
