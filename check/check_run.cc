#include "check/check_run.h"

#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "check/command_line.h"
#include "check/csv_output.h"
#include "check/problem_file.h"
#include "check/second_opinion.h"
#include "check/svg_output.h"
#include "check/table_output.h"

namespace wall::check {

namespace {

// The name that stands for --values in the file column.
constexpr std::string_view kValuesName = "--values";

void print_error(const std::string& text) {
  std::fprintf(stderr, "wedge-check: %s\n", text.c_str());
}

// Where the results of the run go, and what came of it so far.
class Outputs {
 public:
  Outputs(const CommandLine& line, std::size_t file_width)
      : line_(line), table_(file_width) {}

  // Opens the CSV file and makes the SVG directory. False after printing
  // why one of them failed.
  bool open() {
    if (!line_.csv.empty()) {
      csv_ = std::fopen(line_.csv.c_str(), "wb");
      if (csv_ == nullptr) {
        print_error(line_.csv + ": " + strerror(errno));
        return false;
      }
      write_csv(csv_header());
    }
    if (!line_.svg.empty()) {
      std::error_code ec;
      std::filesystem::create_directories(line_.svg, ec);
      if (ec) {
        print_error(line_.svg + ": " + ec.message());
        return false;
      }
    }
    std::fputs(table_.heading().c_str(), stdout);
    return true;
  }

  void problem(std::string_view file, int number, const solver::PROBLEM& p) {
    const SecondOpinion o = second_opinion(p, line_.tolerance);
    ++problems_;
    if (o.flags.any()) ++flagged_;
    std::fputs(table_.row(file, number, o).c_str(), stdout);
    if (csv_ != nullptr) write_csv(csv_row(file, number, p, o));
    if (!line_.svg.empty()) write_svg(file, number, p, o);
  }

  void not_read() { ++not_read_; }
  void failed() { failed_ = true; }

  // Prints the summary, closes the CSV file, and returns the exit status.
  int finish() {
    std::fputs(summary_line(problems_, flagged_, not_read_).c_str(), stdout);
    if (csv_ != nullptr && (std::fclose(csv_) != 0 || csv_failed_)) {
      print_error(line_.csv + ": " + strerror(csv_errno_ ? csv_errno_ : errno));
      failed_ = true;
    }
    if (std::fflush(stdout) != 0) failed_ = true;
    if (failed_ || not_read_ > 0) return 2;
    return flagged_ > 0 ? 1 : 0;
  }

 private:
  void write_csv(const std::string& text) {
    if (csv_failed_) return;
    if (std::fwrite(text.data(), 1, text.size(), csv_) != text.size()) {
      csv_failed_ = true;
      csv_errno_ = errno;
    }
  }

  void write_svg(std::string_view file, int number, const solver::PROBLEM& p,
                 const SecondOpinion& o) {
    const std::string stem =
        file == kValuesName
            ? std::string("values")
            : std::filesystem::path(std::string(file)).stem().string();
    const std::filesystem::path path =
        std::filesystem::path(line_.svg) /
        (stem + "-" + std::to_string(number) + ".svg");
    const std::string drawing = svg_drawing(
        {file, number, "", p, o, labels_of(UnitSystem::Us)});
    std::FILE* out = std::fopen(path.c_str(), "wb");
    const bool written =
        out != nullptr &&
        std::fwrite(drawing.data(), 1, drawing.size(), out) == drawing.size();
    if (out == nullptr || std::fclose(out) != 0 || !written) {
      print_error(path.string() + ": " + strerror(errno));
      failed_ = true;
    }
  }

  const CommandLine& line_;
  Table table_;
  std::FILE* csv_ = nullptr;
  bool csv_failed_ = false;
  int csv_errno_ = 0;
  int problems_ = 0;
  int flagged_ = 0;
  int not_read_ = 0;
  bool failed_ = false;
};

// Checks every problem of the input file `name`.
void check_file(const std::string& name, Outputs& outputs) {
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    print_error(name + ": " + strerror(errno));
    outputs.failed();
    return;
  }
  ProblemFile file(fd);
  for (;;) {
    const FileProblem next = file.next();
    if (next.kind == FileProblem::Kind::Problem) {
      outputs.problem(name, next.number, next.problem);
    } else if (next.kind == FileProblem::Kind::BadRecord) {
      print_error(name + ":" + std::to_string(next.line) + ": column " +
                  std::to_string(next.fault.column) + ": " +
                  io::describe_fault(next.fault));
      outputs.not_read();
    } else {
      if (next.kind == FileProblem::Kind::ReadError) {
        print_error(name + ": " + strerror(next.sys_error));
        outputs.failed();
      }
      break;
    }
  }
  ::close(fd);
}

}  // namespace

int run_check(int argc, const char* const* argv) {
  const ParsedCommandLine parsed = parse_command_line(argc, argv);
  if (!parsed.command_line) {
    std::fputs(parsed.text.c_str(), parsed.to_standard_error ? stderr : stdout);
    return parsed.exit_status;
  }
  const CommandLine& line = *parsed.command_line;
  std::size_t file_width = line.values ? kValuesName.size() : 0;
  for (const std::string& input : line.inputs) {
    file_width = std::max(file_width, input.size());
  }
  Outputs outputs(line, file_width);
  if (!outputs.open()) return 2;
  for (const std::string& input : line.inputs) check_file(input, outputs);
  if (line.values) outputs.problem(kValuesName, 1, *line.values);
  return outputs.finish();
}

}  // namespace wall::check
