#include "tests/end_to_end/fault_runs.h"

#include <errno.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace wedge::testing {

namespace {

// The clock of every run: 10 June 2008, 09:05:07 UTC.
constexpr const char* kFixedTime = "1213088707";

std::vector<std::string> split(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = line.find(separator, start);
    fields.push_back(line.substr(start, end - start));
    if (end == std::string::npos) return fields;
    start = end + 1;
  }
}

// Reads the injector's trace, naming the files of `dir` by their names in it.
std::vector<TracedCall> read_trace(const std::filesystem::path& trace_file,
                                   const std::filesystem::path& dir) {
  std::ifstream in(trace_file, std::ios::binary);
  const std::string prefixes[] = {
      dir.string() + "/", std::filesystem::canonical(dir).string() + "/"};
  std::vector<TracedCall> trace;
  for (std::string line; std::getline(in, line);) {
    const std::vector<std::string> f = split(line, '\t');
    if (f.size() != 6) continue;
    TracedCall call;
    call.number = std::stol(f[0]);
    call.call = f[1];
    call.target = f[2];
    for (const std::string& prefix : prefixes) {
      if (call.target.starts_with(prefix)) {
        call.target.erase(0, prefix.size());
      }
    }
    call.result = f[3] == "killed" ? -1 : std::stol(f[3]);
    call.error = std::stoi(f[4]);
    call.bytes = f[5];
    trace.push_back(std::move(call));
  }
  return trace;
}

std::string asan_options() {
  const char* given = ::getenv("ASAN_OPTIONS");
  // A sanitized program checks that its runtime comes first among the
  // libraries; the injector comes before it.
  std::string options = "verify_asan_link_order=0";
  if (given != nullptr && given[0] != '\0') options = given + (":" + options);
  return "ASAN_OPTIONS=" + options;
}

}  // namespace

const char* injector_name(FaultKind kind) {
  switch (kind) {
    case FaultKind::Eio:
      return "EIO";
    case FaultKind::NoSpace:
      return "ENOSPC";
    case FaultKind::Denied:
      return "EACCES";
    case FaultKind::Interrupted:
      return "EINTR";
    case FaultKind::Again:
      return "EAGAIN";
    case FaultKind::Short:
      return "short";
    case FaultKind::Kill:
      return "kill";
    case FaultKind::Interrupt:
      return "interrupt";
  }
  return "";
}

std::string test_name(FaultKind kind) {
  const std::string name = injector_name(kind);
  return name == "short" ? "Short" : name == "kill" ? "Kill" : name;
}

void PrintTo(FaultKind kind, std::ostream* out) { *out << injector_name(kind); }

int fault_errno(FaultKind kind) {
  switch (kind) {
    case FaultKind::Eio:
      return EIO;
    case FaultKind::NoSpace:
      return ENOSPC;
    case FaultKind::Denied:
      return EACCES;
    case FaultKind::Interrupted:
      return EINTR;
    case FaultKind::Again:
      return EAGAIN;
    default:
      return 0;
  }
}

bool applies(FaultKind kind, std::string_view call) {
  return kind != FaultKind::Short || call == "read" || call == "write" ||
         call == "writev";
}

JobRun run_job(const Job& job, Fault fault) {
  TempDir dir;      // the program's own
  TempDir scratch;  // the trace, out of the program's sight
  for (const auto& [name, bytes] : job.files) {
    std::filesystem::create_directories((dir / name).parent_path());
    dir.write(name, bytes);
  }
  ChildOptions options{.mode = job.stdin_mode,
                       .program = job.program,
                       .arguments = job.arguments};
  options.environment = {
      std::string("LD_PRELOAD=") + FAULT_INJECTOR_PATH,
      "FAULT_TRACE=" + (scratch / "trace").string(),
      std::string("FAULT_TIME=") + kFixedTime,
      "TZ=UTC",
      asan_options(),
  };
  if (fault.call > 0) {
    options.environment.push_back("FAULT_CALL=" + std::to_string(fault.call));
    options.environment.push_back(std::string("FAULT_KIND=") +
                                  injector_name(fault.kind));
  }
  JobRun run;
  run.directory = std::filesystem::canonical(dir.path()).string();
  {
    Child child(dir.path(), job.input, options);
    run.result = child.finish();
  }
  for (const auto& [name, bytes] : job.files) run.files[name] = dir.read(name);
  for (const std::string& name : job.outputs) run.files[name] = dir.read(name);
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(dir.path())) {
    if (!entry.is_regular_file()) continue;
    const std::string name =
        std::filesystem::relative(entry.path(), dir.path()).string();
    run.files[name] = dir.read(name);
  }
  run.trace = read_trace(scratch / "trace", dir.path());
  return run;
}

std::vector<long> calls_to_fault(const std::vector<TracedCall>& trace,
                                 std::span<const std::string> sites,
                                 FaultKind kind, bool every_call) {
  std::vector<long> chosen;
  std::set<std::string> met;
  for (std::size_t i = 0; i < trace.size() && i < sites.size(); ++i) {
    if (!applies(kind, trace[i].call)) continue;
    if (every_call || met.insert(sites[i]).second) {
      chosen.push_back(trace[i].number);
    }
  }
  return chosen;
}

bool full_matrix() {
  const char* matrix = ::getenv("FAULT_MATRIX");
  return matrix != nullptr && std::string_view(matrix) == "full";
}

std::string written_before(const std::vector<TracedCall>& trace,
                           const std::string& whole, std::string_view target,
                           long call) {
  std::size_t length = 0;
  for (const TracedCall& c : trace) {
    if (c.number >= call) break;
    if (c.target == target && c.call == "write" && c.result > 0) {
      length += static_cast<std::size_t>(c.result);
    }
  }
  return whole.substr(0, length);
}

::testing::AssertionResult same_bytes(const std::string& got,
                                      const std::string& want) {
  if (got == want) return ::testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  const std::size_t from = at < 40 ? 0 : at - 40;
  return ::testing::AssertionFailure()
         << got.size() << " bytes where " << want.size()
         << " were wanted, the first difference at byte " << at << ":\n  got  "
         << ::testing::PrintToString(got.substr(from, 80)) << "\n  want "
         << ::testing::PrintToString(want.substr(from, 80));
}

std::string fault_table(
    std::span<const TableColumn> columns, const std::vector<std::string>& sites,
    const std::function<std::string(std::size_t, FaultKind)>& cell) {
  // Built with append: GCC 12 warns falsely on some chains of operator+.
  std::string table = "| Call |";
  std::string rule = "|---|";
  for (const TableColumn& column : columns) {
    table.append(" ").append(column.heading).append(" |");
    rule.append("---|");
  }
  table.append("\n").append(rule).append("\n");
  for (std::size_t i = 0; i < sites.size(); ++i) {
    const std::string& site = sites[i];
    table.append("| ").append(site).append(" |");
    const std::string call = site.substr(0, site.find(':'));
    for (const TableColumn& column : columns) {
      table.append(" ")
          .append(applies(column.kind, call) ? cell(i, column.kind) : "-")
          .append(" |");
    }
    table.append("\n");
  }
  return table;
}

::testing::AssertionResult document_holds(const std::string& path,
                                          const std::string& name,
                                          const std::string& table) {
  std::string document;
  {
    std::ifstream in(path, std::ios::binary);
    if (!in) return ::testing::AssertionFailure() << "cannot read " << path;
    document.assign(std::istreambuf_iterator<char>(in),
                    std::istreambuf_iterator<char>());
  }
  const std::string begin =
      "<!-- begin " + name + ": generated by make faults-doc -->\n";
  const std::string end = "<!-- end " + name + " -->\n";
  const std::size_t from = document.find(begin);
  const std::size_t to = document.find(end);
  if (from == std::string::npos || to == std::string::npos || to < from) {
    return ::testing::AssertionFailure()
           << path << " has no lines " << begin << " and " << end;
  }
  const std::size_t body = from + begin.size();
  if (::getenv("FAULT_DOC_UPDATE") != nullptr) {
    document.replace(body, to - body, table);
    std::ofstream(path, std::ios::binary) << document;
    return ::testing::AssertionSuccess();
  }
  if (document.compare(body, to - body, table) == 0) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "the table " << name << " of " << path
         << " differs from the cases of the test (make faults-doc rewrites "
            "it):\n"
         << same_bytes(document.substr(body, to - body), table).message();
}

}  // namespace wedge::testing
