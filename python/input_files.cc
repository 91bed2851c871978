#include "python/input_files.h"

#include <fcntl.h>
#include <poll.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <utility>

#include "io/field_parsing.h"
#include "io/posix/posix_io.h"
#include "python/arguments.h"

namespace wedge::python {

namespace {

// Raises `input_error` for the record at `line` of file `path`, refused at
// `column` for `reason`.
[[noreturn]] void raise_input_error(const py::object& input_error,
                                    const py::str& path, std::uint64_t line,
                                    std::uint64_t column,
                                    std::string_view reason_text) {
  const py::str reason{std::string(reason_text)};
  py::object error = input_error(
      py::str("{}:{}: column {}: {}").format(path, line, column, reason));
  error.attr("file") = path;
  error.attr("line") = line;
  error.attr("column") = column;
  error.attr("reason") = reason;
  PyErr_SetObject(input_error.ptr(), error.ptr());
  throw py::error_already_set();
}

[[noreturn]] void raise_os_error(int error, const py::str& path) {
  errno = error;
  PyErr_SetFromErrnoWithFilenameObject(PyExc_OSError, path.ptr());
  throw py::error_already_set();
}

// Raises `error_type` for `e`, the error of the wall file at `path`.
[[noreturn]] void raise_wall_file_error(const py::object& error_type,
                                        const py::str& path,
                                        const check::WallFileError& e) {
  py::object error = error_type(
      py::str(check::describe_wall_file_error(path.cast<std::string>(), e)));
  error.attr("file") = path;
  error.attr("line") = e.line;
  error.attr("column") = e.column;
  error.attr("key") = py::str(e.key);
  error.attr("reason") = py::str(e.reason);
  PyErr_SetObject(error_type.ptr(), error.ptr());
  throw py::error_already_set();
}

// A record's bytes as text: UTF-8, with any other byte kept as a lone
// surrogate, as Python does for file names.
py::str record_text(const std::string& record) {
  PyObject* const text = PyUnicode_DecodeUTF8(
      record.data(), static_cast<Py_ssize_t>(record.size()), "surrogateescape");
  if (text == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(text);
}

// Waits until `fd` has bytes to read or is at its end, with the interpreter
// released, taking it back every kSignalLook to run the handlers of signals
// that came meanwhile. False when a handler raised, its exception set.
bool wait_to_read(int fd) {
  for (;;) {
    int ready;
    int error;
    {
      py::gil_scoped_release release;
      pollfd p = {fd, POLLIN, 0};
      ready = ::poll(&p, 1, static_cast<int>(kSignalLook.count()));
      error = errno;
    }
    // A refused poll is left for the read to report.
    if (ready > 0 || (ready < 0 && error != EINTR)) return true;
    if (PyErr_CheckSignals() != 0) return false;
  }
}

}  // namespace

ProblemIterator::ProblemIterator(py::str path, int fd)
    : path_(std::move(path)),
      fd_(fd),
      file_(std::make_unique<run::ProblemFile>(fd, &wait_to_read)) {}

ProblemIterator::~ProblemIterator() { close(); }

ProblemIterator::ProblemIterator(ProblemIterator&& other) noexcept
    : path_(std::move(other.path_)),
      fd_(std::exchange(other.fd_, -1)),
      file_(std::move(other.file_)) {}

Problem ProblemIterator::next(const py::object& input_error) {
  if (!file_) throw py::stop_iteration();
  const run::FileProblem step = file_->next();
  using Kind = run::FileProblem::Kind;
  if (step.kind == Kind::Problem) {
    return {record_text(step.title), step.problem};
  }
  close();
  if (step.kind == Kind::BadRecord) {
    raise_input_error(input_error, path_, step.line, step.fault.column,
                      io::describe_fault(step.fault));
  }
  if (step.kind == Kind::NotText) {
    raise_input_error(input_error, path_, step.line, step.column,
                      run::kNulByteReason);
  }
  if (step.kind == Kind::ReadError) raise_os_error(step.sys_error, path_);
  if (step.kind == Kind::Stopped) throw py::error_already_set();
  throw py::stop_iteration();
}

void ProblemIterator::close() {
  file_.reset();
  if (fd_ >= 0) io::close_file(std::exchange(fd_, -1));
}

ProblemIterator read_problems(const py::object& path) {
  const py::module_ os = py::module_::import("os");
  const std::string name = os.attr("fsencode")(path).cast<std::string>();
  // Opened without waiting, a FIFO with no writer yet waits in wait_to_read
  // instead, where signals are seen; then reads wait as wedge's do.
  const int fd = io::retry_interrupted([&name] {
    return ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  });
  const int open_error = errno;
  py::str text = os.attr("fsdecode")(path);
  if (fd < 0) raise_os_error(open_error, text);
  ProblemIterator problems(std::move(text), fd);
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
    raise_os_error(errno, problems.path());
  }
  return problems;
}

WallRecord next_wall(WallIterator& it, const py::object& error_type) {
  if (it.next < it.file.walls.size()) {
    const check::WallEntry& entry = it.file.walls[it.next++];
    return {py::str(entry.title), it.file.units, entry.wall};
  }
  if (it.over || !it.file.error) {
    it.over = true;
    throw py::stop_iteration();
  }
  it.over = true;
  raise_wall_file_error(error_type, it.path, *it.file.error);
}

const check::SheetFields& sheet_of(const WallIterator& it,
                                   const py::object& error_type) {
  if (it.file.error) {
    const std::string_view key = it.file.error->key;
    if (key.empty() || key == "sheet" || key.starts_with("sheet.")) {
      raise_wall_file_error(error_type, it.path, *it.file.error);
    }
  }
  return it.file.sheet;
}

WallIterator read_walls(const py::object& path) {
  const py::module_ os = py::module_::import("os");
  WallIterator it;
  it.path = os.attr("fsdecode")(path);
  const py::object open = py::module_::import("io").attr("open");
  const py::object file = open(path, "rb");
  std::string text;
  try {
    text = file.attr("read")().cast<std::string>();
  } catch (...) {
    file.attr("close")();
    throw;
  }
  file.attr("close")();
  {
    py::gil_scoped_release release;
    it.file = check::read_wall_file(text);
  }
  return it;
}

}  // namespace wedge::python
