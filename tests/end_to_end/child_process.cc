#include "tests/end_to_end/child_process.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>
#include <system_error>

#include <gtest/gtest.h>

namespace wedge::testing {

TempDir::TempDir() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "wedge-e2e-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) ::abort();
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void TempDir::write(std::string_view name, std::string_view bytes) const {
  std::ofstream file(path_ / name, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDir::read(std::string_view name) const {
  std::ifstream file(path_ / name, std::ios::binary);
  if (!file) return "<missing>";
  return {std::istreambuf_iterator<char>(file),
          std::istreambuf_iterator<char>()};
}

bool TempDir::exists(std::string_view name) const {
  return std::filesystem::exists(path_ / name);
}

Child::Child(const std::filesystem::path& dir, std::string_view input,
             const ChildOptions& options) {
  const Stdin mode = options.mode;
  int in[2] = {-1, -1};
  int out[2];
  int err[2];
  std::string input_file;
  if (mode == Stdin::File) {
    input_file = (dir / ".stdin").string();
    std::ofstream(input_file, std::ios::binary)
        .write(input.data(), static_cast<std::streamsize>(input.size()));
  } else if (::pipe(in) != 0) {
    ::abort();
  }
  packets_ = options.stdout_packets;
  if (packets_) {
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, out) != 0) ::abort();
  } else if (::pipe(out) != 0) {
    ::abort();
  }
  if (::pipe(err) != 0) ::abort();
  const std::string program =
      options.program.empty() ? std::string(WEDGE_PATH) : options.program;
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : options.arguments) {
    argv.push_back(const_cast<char*>(a.c_str()));
  }
  argv.push_back(nullptr);
  // Copied before the fork: the child only hands them to putenv.
  std::vector<std::string> environment = options.environment;
  deadline_ = std::chrono::steady_clock::now() + options.deadline;

  pid_ = ::fork();
  if (pid_ == 0) {
    // A test ended from outside (by its time limit) takes the program with
    // it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::chdir(dir.c_str()) != 0) ::_exit(127);
    if (mode == Stdin::File) {
      const int fd = ::open(input_file.c_str(), O_RDONLY);
      ::dup2(fd, STDIN_FILENO);
    } else {
      ::dup2(in[0], STDIN_FILENO);
    }
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    ::closefrom(3);
    // The test runner's own signal dispositions are not the program's.
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGQUIT, SIG_DFL);
    ::signal(SIGHUP, SIG_DFL);
    ::signal(SIGPIPE, SIG_DFL);
    if (options.file_size_limit >= 0) {
      const rlimit limit = {static_cast<rlim_t>(options.file_size_limit),
                            static_cast<rlim_t>(options.file_size_limit)};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      ::signal(SIGXFSZ, SIG_IGN);
    }
    if (options.memory_limit >= 0) {
      const rlimit limit = {static_cast<rlim_t>(options.memory_limit),
                            static_cast<rlim_t>(options.memory_limit)};
      ::setrlimit(RLIMIT_AS, &limit);
    }
    if (options.run_as >= 0) {
      const auto id = static_cast<uid_t>(options.run_as);
      if (::setgroups(0, nullptr) != 0 || ::setgid(id) != 0 ||
          ::setuid(id) != 0) {
        ::_exit(126);
      }
    }
    for (std::string& setting : environment) ::putenv(setting.data());
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  out_fd_ = out[0];
  err_fd_ = err[0];
  if (mode != Stdin::File) {
    ::close(in[0]);
    // Small inputs only: a pipe holds 64 KiB before a write would wait.
    std::size_t done = 0;
    while (done < input.size()) {
      const ssize_t n =
          ::write(in[1], input.data() + done, input.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    if (mode == Stdin::Pipe) {
      ::close(in[1]);
    } else {
      stdin_fd_ = in[1];
    }
  }
}

Child::~Child() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    finish();
  }
}

bool Child::past_deadline() {
  if (std::chrono::steady_clock::now() < deadline_) return false;
  if (pid_ > 0 && !timed_out_) {
    timed_out_ = true;
    ::kill(pid_, SIGKILL);
    ADD_FAILURE() << "the program was still running at its deadline: killed";
  }
  return true;
}

void Child::pump(int timeout_ms) {
  pollfd fds[2] = {{out_fd_, POLLIN, 0}, {err_fd_, POLLIN, 0}};
  if (::poll(fds, 2, timeout_ms) <= 0) return;
  int* const owners[2] = {&out_fd_, &err_fd_};
  std::string* const sinks[2] = {&result_.out, &result_.err};
  for (int i = 0; i < 2; ++i) {
    if (fds[i].fd < 0 || fds[i].revents == 0) continue;
    // A packet socket gives one write of the program per read.
    char buffer[65536];
    const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
    if (n > 0) {
      sinks[i]->append(buffer, static_cast<std::size_t>(n));
      if (i == 0 && packets_) {
        result_.packets.emplace_back(buffer, static_cast<std::size_t>(n));
      }
    } else {
      ::close(*owners[i]);
      *owners[i] = -1;
    }
  }
}

bool Child::wait_for_output(std::string_view marker) {
  while (result_.out.find(marker) == std::string::npos) {
    if (out_fd_ < 0 || past_deadline()) return false;
    pump(100);
  }
  return true;
}

char Child::state() const {
  // The state follows the command name, which is in parentheses.
  std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
  const std::string fields{std::istreambuf_iterator<char>(stat),
                           std::istreambuf_iterator<char>()};
  const std::size_t name_end = fields.rfind(')');
  if (name_end == std::string::npos || name_end + 2 >= fields.size()) {
    return 'X';  // the process is gone
  }
  return fields[name_end + 2];
}

bool Child::wait_for_state(const std::function<bool(char)>& reached) {
  for (;;) {
    if (past_deadline()) return false;
    const char now = state();
    if (now == 'Z' || now == 'X') return false;
    if (reached(now)) return true;
    ::usleep(1000);
  }
}

bool Child::wait_until_asleep_in(std::initializer_list<long> calls) {
  const std::string call_path = "/proc/" + std::to_string(pid_) + "/syscall";
  return wait_for_state([&](char now) {
    // The file opens with the number of the system call that the process
    // is in ("running" when it is not in one).
    long call = -1;
    if (now != 'S' || !(std::ifstream(call_path) >> call)) return false;
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  });
}

bool Child::wait_until_stopped() {
  return wait_for_state([](char now) { return now == 'T'; });
}

bool Child::wait_until_read(std::uint64_t bytes) {
  const std::string io_path = "/proc/" + std::to_string(pid_) + "/io";
  return wait_for_state([&](char) {
    // "rchar: N" is the file's first line.
    std::ifstream io(io_path);
    std::string field;
    std::uint64_t read = 0;
    return io >> field >> read && field == "rchar:" && read >= bytes;
  });
}

void Child::send_signal(int signal_number) { ::kill(pid_, signal_number); }

RunResult Child::finish() {
  while (out_fd_ >= 0 || err_fd_ >= 0) {
    // A killed program's streams close with it.
    past_deadline();
    pump(100);
  }
  if (stdin_fd_ >= 0) {
    ::close(stdin_fd_);
    stdin_fd_ = -1;
  }
  if (pid_ > 0) {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    result_.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result_.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    pid_ = -1;
  }
  return result_;
}

RunResult run_wedge(const std::filesystem::path& dir, std::string_view input,
                    Stdin mode) {
  Child child(dir, input, {.mode = mode});
  return child.finish();
}

RunResult run_program(const std::string& program,
                      const std::vector<std::string>& arguments,
                      const std::filesystem::path& dir,
                      std::string_view input) {
  Child child(dir, input, {.program = program, .arguments = arguments});
  return child.finish();
}

std::string mask_stamps(std::string report) {
  static const std::regex date(
      "^\n[0-3][0-9]-(JAN|FEB|MAR|APR|MAY|JUN|JUL|AUG|"
      "SEP|OCT|NOV|DEC)-[0-9][0-9] ");
  static const std::regex time("^[0-2][0-9]:[0-5][0-9]:[0-5][0-9]  ");
  if (report.size() < 200 || !std::regex_search(report.substr(0, 16), date)) {
    return report;
  }
  const std::size_t line2 = report.find("\r\n") + 2;
  if (!std::regex_search(report.substr(line2, 10), time)) return report;
  report.replace(1, 9, "10-JUN-08");
  report.replace(line2, 8, "09:05:07");
  return report;
}

}  // namespace wedge::testing
