// A shared library that a test loads with LD_PRELOAD into a real program to
// fail one of its calls to the file system. From the start of main it counts
// the program's calls to open, mkstemp, read, write, lseek, ftruncate, stat,
// fchmod, close, rename, unlink, mkdir and the stdio calls (every glibc name
// of each), and it can fail call N in one of several ways. Nothing before main
// is counted, so the numbers do not depend on the loader or on libc's start-up.
//
// Driven by the environment:
//   FAULT_CALL=N     the call to fail, counted from 1; none when absent.
//   FAULT_KIND=K     how it fails:
//     EIO ENOSPC EACCES EINTR EAGAIN   the call is not made and fails with
//                       that errno (close and fclose are made first: Linux
//                       releases the descriptor of a close that fails);
//     short             read takes one byte, write half of its bytes;
//     kill              the process is killed with SIGKILL before the call;
//     interrupt         the process is sent SIGINT and the call waits until
//                       another thread either sleeps or calls on the same
//                       descriptor; such a call goes first, the held call
//                       then, and the other thread returns after both.
//   FAULT_TRACE=path one line per counted call, in order: number, call,
//                    target, result, errno and the first bytes written,
//                    separated by tabs.
//   FAULT_TIME=t     time() returns t, so that stamps repeat from run to run.
//
// Every wrapper calls the next definition of its name (glibc's, or a
// sanitizer's interceptor), found with dlsym(RTLD_NEXT).

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

#include <atomic>

namespace {

enum class Kind { None, Errno, Short, Kill, Interrupt };

struct Plan {
  long call = 0;
  Kind kind = Kind::None;
  int error = 0;
  int trace_fd = -1;
  bool pin_time = false;
  time_t time = 0;
};

Plan g_plan;
std::atomic<bool> g_armed{false};
std::atomic<long> g_count{0};

template <typename F>
F next_definition(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

#define WALL_NEXT(name) \
  static const auto next_##name = next_definition<decltype(&::name)>(#name)

// The file each descriptor was opened on, for the trace.
constexpr int kMaxDescriptors = 1024;
constexpr int kMaxPath = 512;
char g_paths[kMaxDescriptors][kMaxPath];
pthread_mutex_t g_paths_lock = PTHREAD_MUTEX_INITIALIZER;

void remember_path(int fd, const char* path) {
  if (fd < 0 || fd >= kMaxDescriptors) return;
  pthread_mutex_lock(&g_paths_lock);
  snprintf(g_paths[fd], kMaxPath, "%s", path);
  pthread_mutex_unlock(&g_paths_lock);
}

void forget_path(int fd) { remember_path(fd, ""); }

// The target of a call on a descriptor, as the trace names it.
void descriptor_target(int fd, char* out, size_t size) {
  pthread_mutex_lock(&g_paths_lock);
  if (fd >= 0 && fd < kMaxDescriptors && g_paths[fd][0] != '\0') {
    snprintf(out, size, "%s", g_paths[fd]);
  } else if (fd >= 0 && fd <= 2) {
    const char* names[] = {"stdin", "stdout", "stderr"};
    snprintf(out, size, "%s", names[fd]);
  } else {
    snprintf(out, size, "fd:%d", fd);
  }
  pthread_mutex_unlock(&g_paths_lock);
}

// One counted call: what it is, and what came of it.
struct Call {
  const char* name;
  int fd = -1;                  // -1 when the call names a path
  const char* path = nullptr;   // the path it names, if any
  const void* bytes = nullptr;  // what a write writes
  size_t length = 0;
  long number = 0;  // 0 when not counted
  long result = 0;
  int error = 0;
  char target[kMaxPath] = "";  // named when counted, before a close forgets
};

void append_escaped(char*& out, char* end, const unsigned char* bytes,
                    size_t length) {
  for (size_t i = 0; i < length && end - out > 5; ++i) {
    const unsigned char c = bytes[i];
    if (c == '\\') {
      out += snprintf(out, static_cast<size_t>(end - out), "\\\\");
    } else if (c == '\r') {
      out += snprintf(out, static_cast<size_t>(end - out), "\\r");
    } else if (c == '\n') {
      out += snprintf(out, static_cast<size_t>(end - out), "\\n");
    } else if (c >= 32 && c < 127) {
      *out++ = static_cast<char>(c);
    } else {
      out += snprintf(out, static_cast<size_t>(end - out), "\\x%02x", c);
    }
  }
}

void trace(const Call& call, const char* result_text) {
  if (g_plan.trace_fd < 0 || call.number == 0) return;
  const char* const target = call.target;
  char line[2 * kMaxPath];
  char* out = line;
  char* const end = line + sizeof line - 2;
  out += snprintf(out, static_cast<size_t>(end - out), "%ld\t%s\t%s\t",
                  call.number, call.name, target);
  if (result_text != nullptr) {
    out +=
        snprintf(out, static_cast<size_t>(end - out), "%s\t0\t", result_text);
  } else {
    out += snprintf(out, static_cast<size_t>(end - out), "%ld\t%d\t",
                    call.result, call.error);
  }
  if (call.bytes != nullptr) {
    constexpr size_t kShown = 40;
    append_escaped(out, end, static_cast<const unsigned char*>(call.bytes),
                   call.length < kShown ? call.length : kShown);
  }
  *out++ = '\n';
  WALL_NEXT(write);
  next_write(g_plan.trace_fd, line, static_cast<size_t>(out - line));
}

// The call held by an interrupt, and the thread that holds it.
struct Hold {
  pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
  pthread_cond_t changed = PTHREAD_COND_INITIALIZER;
  bool holding = false;
  bool released = false;
  bool finished = false;
  pthread_t holder{};
  int fd = -1;
};
Hold g_hold;

// Whether another thread holds a call, on descriptor `fd` when fd >= 0.
bool held_by_other_thread(int fd) {
  pthread_mutex_lock(&g_hold.lock);
  const bool held = g_hold.holding &&
                    !pthread_equal(g_hold.holder, pthread_self()) &&
                    (fd < 0 || fd == g_hold.fd);
  pthread_mutex_unlock(&g_hold.lock);
  return held;
}

// Sends the interrupt and waits until another thread lets the call go.
void hold_call(int fd) {
  pthread_mutex_lock(&g_hold.lock);
  g_hold.holding = true;
  g_hold.holder = pthread_self();
  g_hold.fd = fd;
  pthread_mutex_unlock(&g_hold.lock);
  ::kill(::getpid(), SIGINT);
  pthread_mutex_lock(&g_hold.lock);
  while (!g_hold.released) pthread_cond_wait(&g_hold.changed, &g_hold.lock);
  pthread_mutex_unlock(&g_hold.lock);
}

void finish_held_call() {
  pthread_mutex_lock(&g_hold.lock);
  g_hold.finished = true;
  g_hold.holding = false;
  pthread_cond_broadcast(&g_hold.changed);
  pthread_mutex_unlock(&g_hold.lock);
}

void release_held_call() {
  pthread_mutex_lock(&g_hold.lock);
  g_hold.released = true;
  pthread_cond_broadcast(&g_hold.changed);
  pthread_mutex_unlock(&g_hold.lock);
}

// Another thread's call on the held descriptor has been made: the held call
// goes now, and this thread waits for it to finish.
void after_call_on_held_descriptor() {
  pthread_mutex_lock(&g_hold.lock);
  g_hold.released = true;
  pthread_cond_broadcast(&g_hold.changed);
  while (!g_hold.finished) pthread_cond_wait(&g_hold.changed, &g_hold.lock);
  pthread_mutex_unlock(&g_hold.lock);
}

// What a wrapper does with its call.
enum class Action {
  Make,     // make the call as asked
  Fail,     // return the failure with g_plan.error, the call not made
  Shorten,  // make it with fewer bytes
};

// Counts `call` and decides what becomes of it. A held call returns from
// here once it may go.
Action begin(Call& call) {
  if (!g_armed.load()) return Action::Make;
  call.number = g_count.fetch_add(1) + 1;
  if (call.path != nullptr) {
    snprintf(call.target, sizeof call.target, "%s", call.path);
  } else {
    descriptor_target(call.fd, call.target, sizeof call.target);
  }
  if (call.number != g_plan.call) return Action::Make;
  switch (g_plan.kind) {
    case Kind::None:
      return Action::Make;
    case Kind::Errno:
      return Action::Fail;
    case Kind::Short:
      return Action::Shorten;
    case Kind::Kill:
      trace(call, "killed");
      ::kill(::getpid(), SIGKILL);
      return Action::Make;
    case Kind::Interrupt:
      hold_call(call.fd);
      return Action::Make;
  }
  return Action::Make;
}

// Records what came of `call`, and lets a held call go where this call was
// another thread's on the held descriptor.
void end(Call& call, long result) {
  call.result = result;
  call.error = result < 0 ? errno : 0;
  const int saved = errno;
  trace(call, nullptr);
  if (call.number != 0 && call.number == g_plan.call &&
      g_plan.kind == Kind::Interrupt) {
    finish_held_call();
  } else if (call.fd >= 0 && held_by_other_thread(call.fd)) {
    after_call_on_held_descriptor();
  }
  errno = saved;
}

// Ends a call that was not made, failing with the planned errno.
long fail(Call& call, long failure) {
  errno = g_plan.error;
  end(call, -1);
  errno = g_plan.error;
  return failure;
}

int errno_named(const char* name) {
  struct Named {
    const char* name;
    int error;
  };
  static const Named kErrors[] = {{"EIO", EIO},
                                  {"ENOSPC", ENOSPC},
                                  {"EACCES", EACCES},
                                  {"EINTR", EINTR},
                                  {"EAGAIN", EAGAIN}};
  for (const Named& e : kErrors) {
    if (strcmp(name, e.name) == 0) return e.error;
  }
  return 0;
}

// Reads the plan before main, from the environment.
__attribute__((constructor)) void read_plan() {
  const char* call = getenv("FAULT_CALL");
  const char* kind = getenv("FAULT_KIND");
  if (call != nullptr && kind != nullptr) {
    g_plan.call = strtol(call, nullptr, 10);
    if (strcmp(kind, "short") == 0) {
      g_plan.kind = Kind::Short;
    } else if (strcmp(kind, "kill") == 0) {
      g_plan.kind = Kind::Kill;
    } else if (strcmp(kind, "interrupt") == 0) {
      g_plan.kind = Kind::Interrupt;
    } else if ((g_plan.error = errno_named(kind)) != 0) {
      g_plan.kind = Kind::Errno;
    } else {
      static const char kBad[] = "fault injector: unknown FAULT_KIND\n";
      ::write(STDERR_FILENO, kBad, sizeof kBad - 1);
      ::_exit(125);
    }
  }
  if (const char* path = getenv("FAULT_TRACE")) {
    const int fd =
        ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    // Kept far above the descriptors the program opens, which then get the
    // same numbers as in a run without a trace.
    g_plan.trace_fd = fd < 0 ? -1 : fcntl(fd, F_DUPFD_CLOEXEC, 900);
    if (fd >= 0) ::close(fd);
  }
  if (const char* t = getenv("FAULT_TIME")) {
    g_plan.pin_time = true;
    g_plan.time = static_cast<time_t>(strtoll(t, nullptr, 10));
  }
}

using Main = int (*)(int, char**, char**);
Main g_main = nullptr;

int counted_main(int argc, char** argv, char** envp) {
  g_armed.store(true);
  return g_main(argc, argv, envp);
}

mode_t mode_argument(int flags, va_list args) {
  return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE
             ? static_cast<mode_t>(va_arg(args, int))
             : 0;
}

int open_call(const char* name, int dirfd, const char* path, int flags,
              mode_t mode) {
  Call call{name};
  call.path = path;
  if (begin(call) == Action::Fail) return static_cast<int>(fail(call, -1));
  WALL_NEXT(openat);
  const int fd = next_openat(dirfd, path, flags, mode);
  if (fd >= 0) remember_path(fd, path);
  end(call, fd);
  return fd;
}

// A call on a descriptor or a path that returns -1 for a failure and has no
// shorter form.
template <typename Make>
auto plain_call(Call call, Make make) -> decltype(make()) {
  if (begin(call) == Action::Fail) {
    return static_cast<decltype(make())>(fail(call, -1));
  }
  const auto result = make();
  end(call, static_cast<long>(result));
  return result;
}

Call on_fd(const char* name, int fd) {
  Call call{name};
  call.fd = fd;
  return call;
}

Call on_path(const char* name, const char* path) {
  Call call{name};
  call.path = path;
  return call;
}

ssize_t read_call(const char* name, int fd, void* buffer, size_t count,
                  ssize_t (*make)(int, void*, size_t)) {
  Call call = on_fd(name, fd);
  const Action action = begin(call);
  if (action == Action::Fail) return fail(call, -1);
  if (action == Action::Shorten && count > 1) count = 1;
  const ssize_t got = make(fd, buffer, count);
  end(call, got);
  return got;
}

ssize_t write_call(const char* name, int fd, const void* bytes, size_t count,
                   ssize_t (*make)(int, const void*, size_t)) {
  Call call = on_fd(name, fd);
  call.bytes = bytes;
  call.length = count;
  const Action action = begin(call);
  if (action == Action::Fail) return fail(call, -1);
  if (action == Action::Shorten && count > 1) count /= 2;
  const ssize_t put = make(fd, bytes, count);
  end(call, put);
  return put;
}

// A close that fails still releases the descriptor, as Linux does.
int close_call(int fd) {
  Call call = on_fd("close", fd);
  const Action action = begin(call);
  WALL_NEXT(close);
  const int closed = next_close(fd);
  if (closed == 0) forget_path(fd);
  if (action == Action::Fail) return static_cast<int>(fail(call, -1));
  end(call, closed);
  return closed;
}

// Waiting by another thread lets a held call go.
void before_sleep() {
  if (held_by_other_thread(-1)) release_held_call();
}

// Makes a temporary file from `name_template` with `make`. The trace, and
// the calls on the new descriptor, name it by its template, which is the
// same from run to run, rather than by the name drawn at random.
template <typename Make>
int temporary_file_call(const char* name, char* name_template, Make make) {
  char named[kMaxPath];
  snprintf(named, sizeof named, "%s", name_template);
  Call call = on_path(name, named);
  if (begin(call) == Action::Fail) return static_cast<int>(fail(call, -1));
  const int fd = make();
  if (fd >= 0) remember_path(fd, named);
  end(call, fd);
  return fd;
}

}  // namespace

extern "C" {

int __libc_start_main(Main main, int argc, char** argv, void (*init)(),
                      void (*fini)(), void (*rtld_fini)(), void* stack_end) {
  using Start =
      int (*)(Main, int, char**, void (*)(), void (*)(), void (*)(), void*);
  static const auto next_start = next_definition<Start>("__libc_start_main");
  g_main = main;
  return next_start(counted_main, argc, argv, init, fini, rtld_fini, stack_end);
}

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = mode_argument(flags, args);
  va_end(args);
  return open_call("open", AT_FDCWD, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = mode_argument(flags, args);
  va_end(args);
  return open_call("open", AT_FDCWD, path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = mode_argument(flags, args);
  va_end(args);
  return open_call("openat", dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = mode_argument(flags, args);
  va_end(args);
  return open_call("openat", dirfd, path, flags, mode);
}

ssize_t read(int fd, void* buffer, size_t count) {
  WALL_NEXT(read);
  return read_call("read", fd, buffer, count, next_read);
}

ssize_t write(int fd, const void* bytes, size_t count) {
  WALL_NEXT(write);
  return write_call("write", fd, bytes, count, next_write);
}

ssize_t writev(int fd, const struct iovec* iov, int iovcnt) {
  Call call = on_fd("writev", fd);
  if (iovcnt > 0) {
    call.bytes = iov[0].iov_base;
    call.length = iov[0].iov_len;
  }
  const Action action = begin(call);
  if (action == Action::Fail) return fail(call, -1);
  WALL_NEXT(writev);
  ssize_t put = 0;
  if (action == Action::Shorten) {
    size_t total = 0;
    for (int i = 0; i < iovcnt; ++i) total += iov[i].iov_len;
    // Half of the bytes, cut inside the buffer that holds the middle.
    constexpr int kMaxBuffers = 64;
    struct iovec half[kMaxBuffers];
    size_t left = total > 1 ? total / 2 : total;
    int used = 0;
    for (int i = 0; i < iovcnt && i < kMaxBuffers && left > 0; ++i) {
      half[used] = iov[i];
      if (half[used].iov_len > left) half[used].iov_len = left;
      left -= half[used].iov_len;
      ++used;
    }
    put = next_writev(fd, half, used);
  } else {
    put = next_writev(fd, iov, iovcnt);
  }
  end(call, put);
  return put;
}

off_t lseek(int fd, off_t offset, int whence) {
  WALL_NEXT(lseek);
  return plain_call(on_fd("lseek", fd),
                    [&] { return next_lseek(fd, offset, whence); });
}

off64_t lseek64(int fd, off64_t offset, int whence) {
  WALL_NEXT(lseek64);
  return plain_call(on_fd("lseek", fd),
                    [&] { return next_lseek64(fd, offset, whence); });
}

int ftruncate(int fd, off_t length) {
  WALL_NEXT(ftruncate);
  return plain_call(on_fd("ftruncate", fd),
                    [&] { return next_ftruncate(fd, length); });
}

int ftruncate64(int fd, off64_t length) {
  WALL_NEXT(ftruncate64);
  return plain_call(on_fd("ftruncate", fd),
                    [&] { return next_ftruncate64(fd, length); });
}

int fstat(int fd, struct stat* st) {
  WALL_NEXT(fstat);
  return plain_call(on_fd("fstat", fd), [&] { return next_fstat(fd, st); });
}

int fstat64(int fd, struct stat64* st) {
  WALL_NEXT(fstat64);
  return plain_call(on_fd("fstat", fd), [&] { return next_fstat64(fd, st); });
}

int stat(const char* path, struct stat* st) {
  WALL_NEXT(stat);
  return plain_call(on_path("stat", path), [&] { return next_stat(path, st); });
}

int stat64(const char* path, struct stat64* st) {
  WALL_NEXT(stat64);
  return plain_call(on_path("stat", path),
                    [&] { return next_stat64(path, st); });
}

int lstat(const char* path, struct stat* st) {
  WALL_NEXT(lstat);
  return plain_call(on_path("lstat", path),
                    [&] { return next_lstat(path, st); });
}

int lstat64(const char* path, struct stat64* st) {
  WALL_NEXT(lstat64);
  return plain_call(on_path("lstat", path),
                    [&] { return next_lstat64(path, st); });
}

int fstatat(int dirfd, const char* path, struct stat* st, int flags) {
  WALL_NEXT(fstatat);
  return plain_call(on_path("fstatat", path),
                    [&] { return next_fstatat(dirfd, path, st, flags); });
}

int fstatat64(int dirfd, const char* path, struct stat64* st, int flags) {
  WALL_NEXT(fstatat64);
  return plain_call(on_path("fstatat", path),
                    [&] { return next_fstatat64(dirfd, path, st, flags); });
}

int close(int fd) { return close_call(fd); }

int rename(const char* from, const char* to) {
  WALL_NEXT(rename);
  return plain_call(on_path("rename", to),
                    [&] { return next_rename(from, to); });
}

int renameat(int from_dir, const char* from, int to_dir, const char* to) {
  WALL_NEXT(renameat);
  return plain_call(on_path("rename", to),
                    [&] { return next_renameat(from_dir, from, to_dir, to); });
}

int unlink(const char* path) {
  WALL_NEXT(unlink);
  return plain_call(on_path("unlink", path), [&] { return next_unlink(path); });
}

int unlinkat(int dirfd, const char* path, int flags) {
  WALL_NEXT(unlinkat);
  return plain_call(on_path("unlink", path),
                    [&] { return next_unlinkat(dirfd, path, flags); });
}

int mkdir(const char* path, mode_t mode) {
  WALL_NEXT(mkdir);
  return plain_call(on_path("mkdir", path),
                    [&] { return next_mkdir(path, mode); });
}

int mkdirat(int dirfd, const char* path, mode_t mode) {
  WALL_NEXT(mkdirat);
  return plain_call(on_path("mkdir", path),
                    [&] { return next_mkdirat(dirfd, path, mode); });
}

int mkstemp(char* name_template) {
  WALL_NEXT(mkstemp);
  return temporary_file_call("mkstemp", name_template,
                             [&] { return next_mkstemp(name_template); });
}

int mkstemp64(char* name_template) {
  WALL_NEXT(mkstemp64);
  return temporary_file_call("mkstemp", name_template,
                             [&] { return next_mkstemp64(name_template); });
}

int mkostemp(char* name_template, int flags) {
  WALL_NEXT(mkostemp);
  return temporary_file_call("mkostemp", name_template, [&] {
    return next_mkostemp(name_template, flags);
  });
}

int mkostemp64(char* name_template, int flags) {
  WALL_NEXT(mkostemp64);
  return temporary_file_call("mkostemp", name_template, [&] {
    return next_mkostemp64(name_template, flags);
  });
}

int fchmod(int fd, mode_t mode) {
  WALL_NEXT(fchmod);
  return plain_call(on_fd("fchmod", fd), [&] { return next_fchmod(fd, mode); });
}

// Stdio. A failure here is the call's own failure value with errno set; a
// short count does not apply.

FILE* fopen(const char* path, const char* mode) {
  Call call = on_path("fopen", path);
  if (begin(call) == Action::Fail) {
    fail(call, -1);
    return nullptr;
  }
  WALL_NEXT(fopen);
  FILE* const file = next_fopen(path, mode);
  if (file != nullptr) remember_path(fileno(file), path);
  end(call, file == nullptr ? -1 : fileno(file));
  return file;
}

FILE* fopen64(const char* path, const char* mode) { return fopen(path, mode); }

int fclose(FILE* file) {
  Call call = on_fd("fclose", fileno(file));
  const Action action = begin(call);
  WALL_NEXT(fclose);
  const int fd = fileno(file);
  const int closed = next_fclose(file);
  if (closed == 0) forget_path(fd);
  if (action == Action::Fail) return static_cast<int>(fail(call, EOF));
  end(call, closed);
  return closed;
}

size_t fread(void* buffer, size_t size, size_t count, FILE* file) {
  Call call = on_fd("fread", fileno(file));
  if (begin(call) == Action::Fail) {
    fail(call, -1);
    return 0;
  }
  WALL_NEXT(fread);
  const size_t got = next_fread(buffer, size, count, file);
  end(call, static_cast<long>(got));
  return got;
}

size_t fwrite(const void* bytes, size_t size, size_t count, FILE* file) {
  Call call = on_fd("fwrite", fileno(file));
  call.bytes = bytes;
  call.length = size * count;
  if (begin(call) == Action::Fail) {
    fail(call, -1);
    return 0;
  }
  WALL_NEXT(fwrite);
  const size_t put = next_fwrite(bytes, size, count, file);
  end(call, static_cast<long>(put));
  return put;
}

int fputs(const char* text, FILE* file) {
  Call call = on_fd("fputs", fileno(file));
  call.bytes = text;
  call.length = strlen(text);
  if (begin(call) == Action::Fail) return static_cast<int>(fail(call, EOF));
  WALL_NEXT(fputs);
  const int put = next_fputs(text, file);
  end(call, put);
  return put;
}

int vfprintf(FILE* file, const char* format, va_list args) {
  Call call = on_fd("fprintf", fileno(file));
  call.bytes = format;
  call.length = strlen(format);
  if (begin(call) == Action::Fail) return static_cast<int>(fail(call, -1));
  WALL_NEXT(vfprintf);
  const int put = next_vfprintf(file, format, args);
  end(call, put);
  return put;
}

int fprintf(FILE* file, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int put = vfprintf(file, format, args);
  va_end(args);
  return put;
}

int fflush(FILE* file) {
  WALL_NEXT(fflush);
  if (file == nullptr) return next_fflush(file);
  Call call = on_fd("fflush", fileno(file));
  if (begin(call) == Action::Fail) return static_cast<int>(fail(call, EOF));
  const int flushed = next_fflush(file);
  end(call, flushed);
  return flushed;
}

// Waiting, which lets a held call go; not counted.

int usleep(useconds_t microseconds) {
  before_sleep();
  WALL_NEXT(usleep);
  return next_usleep(microseconds);
}

int nanosleep(const struct timespec* wanted, struct timespec* left) {
  before_sleep();
  WALL_NEXT(nanosleep);
  return next_nanosleep(wanted, left);
}

int clock_nanosleep(clockid_t clock, int flags, const struct timespec* wanted,
                    struct timespec* left) {
  before_sleep();
  WALL_NEXT(clock_nanosleep);
  return next_clock_nanosleep(clock, flags, wanted, left);
}

int sched_yield() {
  before_sleep();
  WALL_NEXT(sched_yield);
  return next_sched_yield();
}

time_t time(time_t* out) {
  WALL_NEXT(time);
  if (!g_plan.pin_time) return next_time(out);
  if (out != nullptr) *out = g_plan.time;
  return g_plan.time;
}

}  // extern "C"
