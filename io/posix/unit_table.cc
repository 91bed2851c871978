#include "io/unit_table.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>

#include "io/posix/posix_io.h"

namespace wedge::io {

namespace {

using report::CarriageControl;
using Status = UnitOutcome::Status;

enum class Console { None, Input, Output };

struct Unit {
  Unit(int number_, Console console_)
      : number(number_),
        console(console_),
        name(console_ == Console::Input    ? "CONIN$"
             : console_ == Console::Output ? "CONOUT$"
                                           : "") {}
  Unit(const Unit&) = delete;
  Unit& operator=(const Unit&) = delete;

  int number;
  Console console;   // the stream a preconnected unit binds to
  std::string name;  // a preconnected unit bears its console name at once
  int fd = -1;
  bool connected = false;
  bool opened_file = false;  // connected by connect_unit, not to a stream
  bool read_only = false;
  bool disk_file = false;
  bool truncate_at_first_write = false;
  report::OutputControl control;  // as of the last record written
  std::optional<RecordSource> source;
  // Set while a main-thread statement uses the unit; the console-event
  // thread reads it to leave that unit alone.
  std::atomic<bool> busy{false};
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

// Set by a console event before it closes anything. A statement checks it
// after marking its unit busy, and the event checks the marks after setting
// it, so one of the two always sees the other.
std::atomic<bool> g_closing_for_event{false};

Unit* find_unit(int number) {
  if (number < kLowestUnit || number > kHighestUnit) return nullptr;
  return &g_units[static_cast<std::size_t>(number - kLowestUnit)];
}

// The program uses only the numbers of the table.
Unit& unit_of(int number) { return *find_unit(number); }

// Marks a unit busy for the length of one statement, unless a console
// event is closing the units: the statement must then leave the unit alone.
class BusyMark {
 public:
  explicit BusyMark(Unit& unit) : unit_(unit) {
    unit_.busy.store(true);
    if (g_closing_for_event.load()) {
      unit_.busy.store(false);
      ending_ = true;
    }
  }
  // The end of the mark only has to publish the statement's work to the
  // event that reads it: a release, which costs no fence.
  ~BusyMark() {
    if (!ending_) unit_.busy.store(false, std::memory_order_release);
  }
  BusyMark(const BusyMark&) = delete;
  BusyMark& operator=(const BusyMark&) = delete;

  bool run_ending() const { return ending_; }

 private:
  Unit& unit_;
  bool ending_ = false;
};

UnitOutcome done() { return {}; }
UnitOutcome run_ending() { return {Status::RunEnding}; }
UnitOutcome failed(ErrorNumber error, int sys_error = 0) {
  return {Status::Failed, error, sys_error};
}

bool is_standard_stream(int fd) { return fd >= 0 && fd <= 2; }

void bind_console(Unit& u) {
  if (u.connected || u.console == Console::None) return;
  u.connected = true;
  u.opened_file = false;
  if (u.console == Console::Input) {
    u.fd = STDIN_FILENO;
    u.name = "CONIN$";
    u.source.emplace(STDIN_FILENO, RecordSource::Sharing::Shared);
  } else {
    u.fd = STDOUT_FILENO;
    u.name = "CONOUT$";
    u.control = {CarriageControl::List, false};
  }
}

// Closes one unit. Returns 0, or the errno of the refused line end or close.
int close_unit(Unit& u) {
  int failure = write_all(u.fd, report::line_end_at_close(u.control));
  u.control.line_open = false;
  if (failure == 0 && !is_standard_stream(u.fd)) failure = close_file(u.fd);
  u.connected = false;
  u.opened_file = false;
  u.disk_file = false;
  u.fd = -1;
  u.source.reset();
  return failure;
}

// The run-time error for an open the system refused with `e`, and whether
// the system's own text goes with it.
UnitOutcome refused_open(int e) {
  switch (e) {
    case ENOENT:
    case ENOTDIR:
      return failed(ErrorNumber::FileNotFound);
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return failed(ErrorNumber::PermissionDenied);
    case EEXIST:
      return failed(ErrorNumber::CannotOverwrite);
    case ENXIO:
    case ENODEV:
      return failed(ErrorNumber::NoSuchDevice);
    case ENAMETOOLONG:
    case EINVAL:
      return failed(ErrorNumber::NameError);
    case EMFILE:
    case ENFILE:
      return failed(ErrorNumber::OpenFailure);
    default:
      return failed(ErrorNumber::OpenFailure, e);
  }
}

// Whether the file `name` is the file another unit has open; such a file
// may not be opened again as an old file to write over.
SameFile open_elsewhere(const Unit& u, const std::string& name) {
  for (const Unit& other : g_units) {
    if (&other == &u || !other.connected || !other.opened_file) continue;
    const SameFile same = is_same_file(name, other.fd);
    if (same.same || same.error != 0) return same;
  }
  return {};
}

UnitOutcome open_new_connection(Unit& u, FileStatus status,
                                CarriageControl carriage, FileUse use) {
  if (status == FileStatus::Old) {
    const SameFile elsewhere = open_elsewhere(u, u.name);
    if (elsewhere.error != 0) return refused_open(elsewhere.error);
    if (elsewhere.same) return failed(ErrorNumber::CannotOverwrite);
  }
  const OpenedFile file = open_file(u.name, status == FileStatus::New, use);
  if (file.fd < 0) return refused_open(file.error);
  u.fd = file.fd;
  u.connected = true;
  u.opened_file = true;
  u.read_only = file.read_only;
  u.disk_file = file.disk_file;
  u.truncate_at_first_write = file.disk_file && !file.read_only;
  u.control = {carriage, false};
  u.source.emplace(file.fd, RecordSource::Sharing::Owned);
  return done();
}

}  // namespace

UnitOutcome bind_unit(int unit) {
  Unit& u = unit_of(unit);
  BusyMark mark(u);
  if (mark.run_ending()) return run_ending();
  bind_console(u);
  return done();
}

UnitOutcome take_unit_record(int unit, std::string& record, std::size_t keep) {
  Unit& u = unit_of(unit);
  BusyMark mark(u);
  if (mark.run_ending()) return run_ending();
  bind_console(u);
  const TakeOutcome taken = u.source->take_record(record, keep);
  switch (taken.status) {
    case TakeOutcome::Status::Record:
      return done();
    case TakeOutcome::Status::EndOfFile:
      return {Status::EndOfFile, ErrorNumber::EndOfFile, taken.sys_error};
    case TakeOutcome::Status::Error:
      break;
  }
  return failed(ErrorNumber::ReadError, taken.sys_error);
}

UnitOutcome write_unit_record(int unit, std::string_view bytes,
                              const report::OutputControl& after) {
  Unit& u = unit_of(unit);
  BusyMark mark(u);
  if (mark.run_ending()) return run_ending();
  if (u.read_only) return failed(ErrorNumber::ReadOnlyWrite);
  if (u.truncate_at_first_write) {
    // An old file opened as the report keeps nothing of its former contents.
    // It is cut before its first record rather than after it, so that a
    // failure or a kill at any point leaves either the old file whole or
    // the new records alone, never the new ones before the old ones' end.
    if (const int e = truncate_at_position(u.fd); e != 0) {
      return failed(ErrorNumber::WriteError, e);
    }
    u.truncate_at_first_write = false;
  }
  if (const int e = write_all(u.fd, bytes); e != 0) {
    return failed(ErrorNumber::WriteError, e);
  }
  u.control = after;
  return done();
}

const report::OutputControl& unit_output_control(int unit) {
  return unit_of(unit).control;
}

UnitOutcome connect_unit(int unit, const std::string& name, FileStatus status,
                         CarriageControl carriage, FileUse use) {
  Unit& u = unit_of(unit);
  BusyMark mark(u);
  if (mark.run_ending()) return run_ending();
  bind_console(u);
  // The system takes a name up to its first NUL; a name with one inside
  // would open some other file.
  const bool valid_name = name.find('\0') == std::string::npos;
  if (u.connected) {
    const SameFile same = valid_name ? is_same_file(name, u.fd) : SameFile{};
    if (same.same) {
      return done();  // the same file: handle, buffer and position stay
    }
    u.name = name;
    if (const int e = close_unit(u); e != 0) {
      return failed(ErrorNumber::CloseError, e);
    }
    // A name the system will not look up cannot be opened either. Opening
    // it anyway could succeed a moment later and read the file again from
    // its start.
    if (same.error != 0) return refused_open(same.error);
  }
  u.name = name;
  if (!valid_name) return failed(ErrorNumber::NameError);
  return open_new_connection(u, status, carriage, use);
}

bool unit_bears_name(const std::string& name) {
  for (const Unit& u : g_units) {
    if (u.connected && u.name == name) return true;
  }
  return false;
}

std::string unit_name(int unit) {
  const Unit* u = find_unit(unit);
  return u == nullptr ? std::string() : u->name;
}

bool unit_busy(int unit) {
  const Unit* u = find_unit(unit);
  return u != nullptr && u->busy.load();
}

std::optional<CloseFailure> close_connected_units() {
  for (Unit& u : g_units) {
    if (!u.connected) continue;
    if (const int e = close_unit(u); e != 0) {
      return CloseFailure{u.number, e};
    }
  }
  return std::nullopt;
}

void close_idle_units() {
  g_closing_for_event.store(true);
  for (Unit& u : g_units) {
    if (!u.connected) continue;
    if (u.busy.load()) {
      // A read may wait for ever, so a busy unit is left alone; but a record
      // going to a disk file finishes at once, and waiting for it keeps the
      // file's last line whole.
      if (!u.disk_file || u.control.carriage != CarriageControl::LinePrinter) {
        continue;
      }
      while (u.busy.load()) ::usleep(1000);
    }
    close_unit(u);
  }
}

}  // namespace wedge::io
