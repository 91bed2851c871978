// Runs the built program as a child process with its working directory,
// standard input and signals under the test's control, and collects its
// standard output, standard error and exit status.

#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace wedge::testing {

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const {
    return path_ / name;
  }
  // Writes `bytes` to the file `name` in the directory.
  void write(std::string_view name, std::string_view bytes) const;
  // Returns the bytes of the file `name`, or "<missing>" if there is none.
  std::string read(std::string_view name) const;
  bool exists(std::string_view name) const;

 private:
  std::filesystem::path path_;
};

struct RunResult {
  std::string out;  // standard output
  std::string err;  // standard error
  int status = -1;  // exit status, or -1 when ended by a signal
  int signal = 0;   // the signal that ended the program, or 0
  // With ChildOptions::stdout_packets: standard output as the program wrote
  // it, one string per write.
  std::vector<std::string> packets;
};

enum class Stdin {
  Pipe,      // the input is written to a pipe, which is then closed
  File,      // the input is a regular file opened as standard input
  OpenPipe,  // a pipe kept open: the input is written, nothing closes it
};

// How a child is started, beyond its directory and input.
struct ChildOptions {
  Stdin mode = Stdin::Pipe;
  // 0 or more caps the size of every file the program writes: a write past
  // it is refused (the signal it would raise ignored).
  long file_size_limit = -1;
  // 0 or more runs the program as that user and group (the test must be
  // the superuser to ask for it).
  int run_as = -1;
  // 0 or more caps the program's address space, in bytes.
  long memory_limit = -1;
  // Standard output is a socket that keeps each write as one packet.
  bool stdout_packets = false;
  // The program that runs ("" for wedge), and its arguments after its name.
  std::string program{};
  std::vector<std::string> arguments{};
  // Settings added to the program's environment, each "NAME=value".
  std::vector<std::string> environment{};
  // A child still running this long after its start is killed, and the
  // test fails.
  std::chrono::seconds deadline{10};
};

class Child {
 public:
  // Starts the program in `dir` with `input` on its standard input.
  Child(const std::filesystem::path& dir, std::string_view input,
        const ChildOptions& options = {});
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Reads standard output until it holds `marker`; false if the program
  // ends or its deadline passes first.
  bool wait_for_output(std::string_view marker);
  // Waits until the program sleeps in one of the system calls `calls`
  // (SYS_ppoll, say), where only a signal or another process wakes it;
  // false if it ends or its deadline passes first. Nothing of its output is
  // read meanwhile.
  bool wait_until_asleep_in(std::initializer_list<long> calls);
  // Waits until the program is stopped (by SIGSTOP); false if it ends or
  // its deadline passes first.
  bool wait_until_stopped();
  // Waits until the program has read at least `bytes` bytes, from all its
  // files together as the system counts them; false if it ends or its
  // deadline passes first.
  bool wait_until_read(std::uint64_t bytes);
  void send_signal(int signal_number);
  // Reads both streams to their end and waits for the exit; at the deadline
  // kills the program and fails the test.
  RunResult finish();

 private:
  void pump(int timeout_ms);
  // The state letter of /proc/PID/stat ('S' asleep, 'T' stopped, ...), or
  // 'X' when the process is gone.
  char state() const;
  // Waits until `reached` holds for the program's state; false if it ends
  // or its deadline passes first.
  bool wait_for_state(const std::function<bool(char)>& reached);
  // Whether the deadline has passed; then the child is killed, once.
  bool past_deadline();
  pid_t pid_ = -1;
  bool timed_out_ = false;
  std::chrono::steady_clock::time_point deadline_;
  bool packets_ = false;
  int stdin_fd_ = -1;
  int out_fd_ = -1;
  int err_fd_ = -1;
  RunResult result_;
};

// Runs the program to its end with `input` on its standard input.
RunResult run_wedge(const std::filesystem::path& dir, std::string_view input,
                    Stdin mode = Stdin::Pipe);

// Runs `program` with `arguments` in `dir` to its end, with `input` on a
// pipe as its standard input.
RunResult run_program(const std::string& program,
                      const std::vector<std::string>& arguments,
                      const std::filesystem::path& dir,
                      std::string_view input = {});

// Returns `report` with the date and time stamps of its page header replaced
// by 10-JUN-08 and 09:05:07, after checking their form; a report without a
// well-formed header comes back unchanged.
std::string mask_stamps(std::string report);

}  // namespace wedge::testing
