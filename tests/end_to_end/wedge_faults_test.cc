// Every call of two reference runs of wedge failed in turn, one run per call
// and kind of fault: at the keyboard over an old report answered Y, and from
// an input file of three problems, one of which stops at the trial bound.
// After each run: no crash and no hang, EINTR and short counts retried to
// the same run byte for byte, a refusal ended by the run-time error of the
// statement that met it, the input file unchanged, an old report untouched
// until the run starts to replace it, and a report of whole records only,
// the beginning of the report of the run without a fault.
//
// The subset run by default fails the first call of every call site with
// every kind; FAULT_MATRIX=full fails every call. The cases below also make
// the tables of docs/faults.md (make faults-doc rewrites them).

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/end_to_end/fault_runs.h"

namespace wedge::testing {
namespace {

// What the user sees after a fault.
struct Seen {
  enum class End {
    Same,    // the run without the fault, byte for byte
    Error,   // a run-time error ends the run
    Killed,  // the process died by SIGKILL
  };
  End end = End::Same;
  int number = 0;         // the run-time error, also the exit status
  int unit = 0;           // the unit its message names
  const char* file = "";  // CONIN$, CONOUT$, or a file of the job
  bool reason = false;    // the system's text of the errno comes first
};

constexpr Seen kSame{};
constexpr Seen kKilled{Seen::End::Killed};

constexpr Seen error(int number, int unit, const char* file, bool reason) {
  return {Seen::End::Error, number, unit, file, reason};
}

// One call site of a job, and what a fault there shows: `refused` for EIO,
// ENOSPC and EAGAIN, `denied` for EACCES. EINTR and a short count give the
// same run everywhere, and SIGKILL kills it.
struct SiteCase {
  const char* site;
  Seen refused;
  Seen denied;
};

Seen expected(const SiteCase& c, FaultKind kind) {
  switch (kind) {
    case FaultKind::Eio:
    case FaultKind::NoSpace:
    case FaultKind::Again:
      return c.refused;
    case FaultKind::Denied:
      return c.denied;
    case FaultKind::Kill:
      return kKilled;
    default:
      return kSame;
  }
}

constexpr const char kScreen[] = "CONOUT$";
constexpr const char kKeyboard[] = "CONIN$";

// At the keyboard: an empty value line gives the default problem; the report
// REPORT.OUT exists, longer than the new one, and the answer is Y.
const SiteCase kKeyboardCases[] = {
    {"write: a screen record", error(38, -1, kScreen, true),
     error(38, -1, kScreen, true)},
    {"fstat: the keyboard, unit 5 (how to read it)", kSame, kSame},
    {"read: the keyboard, unit 5", error(39, 5, kKeyboard, true),
     error(39, 5, kKeyboard, true)},
    {"lseek: the keyboard, unit 5 (back to the line's end)",
     error(39, 5, kKeyboard, true), error(39, 5, kKeyboard, true)},
    // A name that cannot be looked up is no existing file; the open as a
    // new file then finds it.
    {"stat: the report's name (does it exist?)",
     error(10, 6, "REPORT.OUT", false), error(10, 6, "REPORT.OUT", false)},
    {"write: the overwrite question", error(38, 6, kScreen, true),
     error(38, 6, kScreen, true)},
    {"fstat: the keyboard, unit -4 (how to read it)", kSame, kSame},
    {"read: the keyboard, unit -4", error(39, -4, kKeyboard, true),
     error(39, -4, kKeyboard, true)},
    {"lseek: the keyboard, unit -4 (back to the line's end)",
     error(39, -4, kKeyboard, true), error(39, -4, kKeyboard, true)},
    {"stat: the report's name (is it the unit's file?)",
     error(30, 6, "REPORT.OUT", true), error(9, 6, "REPORT.OUT", false)},
    {"fstat: the screen (is it the report?)", error(30, 6, "REPORT.OUT", true),
     error(9, 6, "REPORT.OUT", false)},
    // Refused for access, the report opens for reading only, and its first
    // record is refused before anything is written.
    {"open: the report", error(30, 6, "REPORT.OUT", true),
     error(47, 6, "REPORT.OUT", false)},
    {"fstat: the report (a disk file?)", error(30, 6, "REPORT.OUT", true),
     error(9, 6, "REPORT.OUT", false)},
    {"lseek: the report (where to cut it)", error(38, 6, "REPORT.OUT", true),
     error(38, 6, "REPORT.OUT", true)},
    {"ftruncate: the report", error(38, 6, "REPORT.OUT", true),
     error(38, 6, "REPORT.OUT", true)},
    {"write: a report record", error(38, 6, "REPORT.OUT", true),
     error(38, 6, "REPORT.OUT", true)},
    {"write: the report's last line end", error(28, 6, "REPORT.OUT", true),
     error(28, 6, "REPORT.OUT", true)},
    {"close: the report", error(28, 6, "REPORT.OUT", true),
     error(28, 6, "REPORT.OUT", true)},
};

// From WALL.DAT: three problems, the second of which stops at the trial
// bound; the report WALL.OUT is new.
const SiteCase kFileCases[] = {
    {"write: a screen record", error(38, -1, kScreen, true),
     error(38, -1, kScreen, true)},
    {"fstat: the keyboard, unit 5 (how to read it)", kSame, kSame},
    {"read: the keyboard, unit 5", error(39, 5, kKeyboard, true),
     error(39, 5, kKeyboard, true)},
    // Looked up before its first open, as a FIFO or a device opens for
    // reading only; a name the look-up refuses is opened as a file, and the
    // open meets the refusal if the system still has one.
    {"stat: the input file's name (a stream to read?)", kSame, kSame},
    // Refused for access, the input file opens for reading, all it needs.
    {"open: the input file", error(30, 7, "WALL.DAT", true), kSame},
    {"fstat: the input file (a disk file?)", error(30, 7, "WALL.DAT", true),
     error(9, 7, "WALL.DAT", false)},
    {"fstat: the input file (how to read it)", kSame, kSame},
    {"read: the input file", error(39, 7, "WALL.DAT", true),
     error(39, 7, "WALL.DAT", true)},
    // The open before every later problem keeps the file open where it is.
    {"stat: the input file's name (is it the unit's file?)",
     error(30, 7, "WALL.DAT", true), error(9, 7, "WALL.DAT", false)},
    {"fstat: the input file (is it the unit's file?)",
     error(30, 7, "WALL.DAT", true), error(9, 7, "WALL.DAT", false)},
    // A new report: no answer is asked for, and nothing is there to lose.
    {"stat: the report's name (does it exist?)", kSame, kSame},
    {"stat: the report's name (is it the unit's file?)",
     error(30, 6, "WALL.OUT", true), error(9, 6, "WALL.OUT", false)},
    {"open: the report", error(30, 6, "WALL.OUT", true),
     error(47, 6, "WALL.OUT", false)},
    {"fstat: the report (a disk file?)", error(30, 6, "WALL.OUT", true),
     error(9, 6, "WALL.OUT", false)},
    {"lseek: the report (where to cut it)", error(38, 6, "WALL.OUT", true),
     error(38, 6, "WALL.OUT", true)},
    {"ftruncate: the report", error(38, 6, "WALL.OUT", true),
     error(38, 6, "WALL.OUT", true)},
    {"write: a report record", error(38, 6, "WALL.OUT", true),
     error(38, 6, "WALL.OUT", true)},
    {"write: the report's last line end", error(28, 6, "WALL.OUT", true),
     error(28, 6, "WALL.OUT", true)},
    {"close: the report", error(28, 6, "WALL.OUT", true),
     error(28, 6, "WALL.OUT", true)},
    {"close: the input file", error(28, 7, "WALL.DAT", true),
     error(28, 7, "WALL.DAT", true)},
};

std::string old_report() {
  std::string text;
  for (int i = 1; i <= 400; ++i) {
    text += "OLD REPORT LINE " + std::to_string(i) + "\n";
  }
  return text;
}

const char kThreeProblems[] =
    "BROKEN-BACK SLOPE\n"
    " 16.375  3.750 18.2500.110 28.00026.5651 1.500\n"
    "WALL.OUT\n"
    "NO FRICTION: STOPS AT THE TRIAL BOUND\n"
    " 16.375  3.750 18.2500.110  0.00026.5651 1.500\n"
    "UNBROKEN SLOPE\n"
    " 16.375999.999516.3750.110 28.00026.5651 0.000\n"
    "END OF PROBLEMS\n";

// A reference run of wedge, with the names of its files and its cases.
struct WedgeJob {
  const char* name;
  Job job;
  std::string report;  // the report's name in the job's directory
  std::string input;   // the input file's name, or ""
  std::span<const SiteCase> cases;
};

const std::vector<WedgeJob>& wedge_jobs() {
  static const std::vector<WedgeJob> jobs = {
      {"KeyboardOverOldReport",
       {.program = WEDGE_PATH,
        .input = "\n\nREPORT.OUT\nY\nNOT READ\n",
        .stdin_mode = Stdin::File,
        .files = {{"REPORT.OUT", old_report()}}},
       "REPORT.OUT",
       "",
       kKeyboardCases},
      {"ThreeProblemFile",
       {.program = WEDGE_PATH,
        .input = "WALL.DAT\n",
        .files = {{"WALL.DAT", kThreeProblems}},
        .outputs = {"WALL.OUT"}},
       "WALL.OUT",
       "WALL.DAT",
       kFileCases},
  };
  return jobs;
}

// Names the call site of every call of a run of wedge: the call, and the
// statement of the program that makes it.
std::vector<std::string> wedge_sites(const WedgeJob& job,
                                     const std::vector<TracedCall>& trace) {
  std::vector<std::string> sites;
  bool asked = false;  // the overwrite question has been written
  bool report_looked_up = false;
  bool input_opened = false;
  for (std::size_t i = 0; i < trace.size(); ++i) {
    const TracedCall& c = trace[i];
    const TracedCall* before = i > 0 ? &trace[i - 1] : nullptr;
    std::string what;
    if (c.target == "stdout") {
      if (c.call == "write") {
        asked = asked || c.bytes.starts_with(" OUTPUT FILE ALREADY EXISTS");
        what = c.bytes.starts_with(" OUTPUT FILE ALREADY EXISTS")
                   ? "the overwrite question"
                   : "a screen record";
      } else if (c.call == "fstat") {
        what = "the screen (is it the report?)";
      }
    } else if (c.target == "stdin") {
      const std::string unit = asked ? "unit -4" : "unit 5";
      if (c.call == "read") what = "the keyboard, " + unit;
      if (c.call == "lseek") {
        what = "the keyboard, " + unit + " (back to the line's end)";
      }
      if (c.call == "fstat") {
        what = "the keyboard, " + unit + " (how to read it)";
      }
    } else if (c.target == job.report) {
      if (c.call == "stat") {
        what = report_looked_up ? "the report's name (is it the unit's file?)"
                                : "the report's name (does it exist?)";
        report_looked_up = true;
      } else if (c.call == "fstat") {
        what = "the report (a disk file?)";
      } else if (c.call == "lseek") {
        what = "the report (where to cut it)";
      } else if (c.call == "write") {
        what =
            c.bytes == "\\n" ? "the report's last line end" : "a report record";
      } else {
        what = "the report";
      }
    } else if (!job.input.empty() && c.target == job.input) {
      if (c.call == "stat") {
        what = input_opened ? "the input file's name (is it the unit's file?)"
                            : "the input file's name (a stream to read?)";
      } else if (c.call == "fstat") {
        const std::string previous = before != nullptr ? before->call : "";
        what = previous == "open"   ? "the input file (a disk file?)"
               : previous == "stat" ? "the input file (is it the unit's file?)"
                                    : "the input file (how to read it)";
      } else {
        input_opened = input_opened || c.call == "open";
        what = "the input file";
      }
    }
    sites.push_back(c.call + ": " + (what.empty() ? c.target : what));
  }
  return sites;
}

const SiteCase* find_case(const WedgeJob& job, const std::string& site) {
  for (const SiteCase& c : job.cases) {
    if (site == c.site) return &c;
  }
  return nullptr;
}

// The run of a job without a fault, once per process.
const JobRun& clean_run(std::size_t job) {
  static std::map<std::size_t, JobRun> runs;
  auto at = runs.find(job);
  if (at == runs.end()) {
    at = runs.emplace(job, run_job(wedge_jobs()[job].job)).first;
  }
  return at->second;
}

// The lines of standard error before the traceback's heading.
std::string error_lines(const std::string& err) {
  const std::size_t heading = err.find("Image              PC");
  return heading == std::string::npos ? err : err.substr(0, heading);
}

// The message line that `seen` shows, less the directory of a job's file.
std::string expected_error_lines(const Seen& seen, FaultKind kind) {
  std::string lines;
  if (seen.reason) {
    lines += "forrtl: " + std::string(std::strerror(fault_errno(kind))) + "\n";
  }
  static const std::map<int, const char*> kTexts = {
      {9, "permission to access file denied"},
      {10, "cannot overwrite existing file"},
      {28, "CLOSE error"},
      {30, "open failure"},
      {38, "error during write"},
      {39, "error during read"},
      {47, "write to READONLY file"},
  };
  lines += "forrtl: severe (" + std::to_string(seen.number) +
           "): " + kTexts.at(seen.number) + ", unit " +
           std::to_string(seen.unit) + ", file ";
  return lines;
}

// Checks what a faulted run left against the run without a fault and the
// case of its call site.
void check_run(const WedgeJob& wj, const JobRun& clean, const JobRun& run,
               const TracedCall& at, FaultKind kind, const Seen& seen) {
  const Job& job = wj.job;
  // The fault met the call it was meant for.
  ASSERT_GE(run.trace.size(), static_cast<std::size_t>(at.number));
  const TracedCall& met = run.trace[static_cast<std::size_t>(at.number - 1)];
  EXPECT_EQ(met.call + " " + met.target, at.call + " " + at.target);

  const RunResult& r = run.result;
  EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << r.err;
  switch (seen.end) {
    case Seen::End::Same:
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.err, "");
      EXPECT_TRUE(same_bytes(r.out, clean.result.out));
      for (const auto& [name, bytes] : clean.files) {
        EXPECT_TRUE(same_bytes(run.files.at(name), bytes)) << name;
      }
      return;
    case Seen::End::Killed:
      EXPECT_EQ(r.status, -1);
      EXPECT_EQ(r.err, "");
      break;
    case Seen::End::Error: {
      EXPECT_EQ(r.status, seen.number);
      const std::string lines = error_lines(r.err);
      const std::string start = expected_error_lines(seen, kind);
      // A file is named by its full path.
      const std::string file = seen.file;
      const std::string name =
          file.ends_with("$") ? file : run.directory + "/" + file;
      EXPECT_EQ(lines, start + name + "\n");
      EXPECT_NE(r.err.find("Image              PC"), std::string::npos);
      break;
    }
  }

  EXPECT_TRUE(same_bytes(r.out, written_before(clean.trace, clean.result.out,
                                               "stdout", at.number)));
  if (!wj.input.empty()) {
    EXPECT_TRUE(same_bytes(run.files.at(wj.input), clean.files.at(wj.input)));
  }
  // The report: untouched until the run first changes it, then whole
  // records from its start, with the line end of the close after an error.
  long first_change = 0;
  for (const TracedCall& c : clean.trace) {
    if (c.target == wj.report && (c.call == "write" || c.call == "ftruncate")) {
      first_change = c.number;
      break;
    }
  }
  const std::string& report = run.files.at(wj.report);
  std::string before_run = "<missing>";
  for (const auto& [name, bytes] : job.files) {
    if (name == wj.report) before_run = bytes;
  }
  if (at.number <= first_change) {
    if (before_run == "<missing>") {
      EXPECT_TRUE(report == "<missing>" || report.empty()) << report;
    } else {
      EXPECT_TRUE(same_bytes(report, before_run)) << "the old report";
    }
    return;
  }
  std::string whole = written_before(clean.trace, clean.files.at(wj.report),
                                     wj.report, at.number);
  const bool closed_after_error =
      seen.end == Seen::End::Error &&
      !(at.target == wj.report && at.call == "write" && at.bytes == "\\n");
  if (closed_after_error && whole.ends_with("\r")) whole += "\n";
  EXPECT_TRUE(same_bytes(report, whole)) << "the report";
}

class Matrix : public ::testing::TestWithParam<std::tuple<int, FaultKind>> {};

TEST_P(Matrix, EveryChosenCallEndsTheRunAsItsCaseSays) {
  const auto job_index = static_cast<std::size_t>(std::get<0>(GetParam()));
  const FaultKind kind = std::get<1>(GetParam());
  const WedgeJob& wj = wedge_jobs()[job_index];
  const JobRun& clean = clean_run(job_index);
  ASSERT_EQ(clean.result.status, 0) << clean.result.err;
  ASSERT_FALSE(clean.trace.empty()) << "the injector traced nothing";

  const std::vector<std::string> sites = wedge_sites(wj, clean.trace);
  const std::vector<long> calls =
      calls_to_fault(clean.trace, sites, kind, full_matrix());
  for (const long n : calls) {
    const TracedCall& at = clean.trace[static_cast<std::size_t>(n - 1)];
    const std::string& site = sites[static_cast<std::size_t>(n - 1)];
    SCOPED_TRACE("call " + std::to_string(n) + ", " + site + ", " +
                 injector_name(kind));
    const SiteCase* c = find_case(wj, site);
    ASSERT_NE(c, nullptr) << "no case for this call site";
    const JobRun run = run_job(wj.job, {n, kind});
    check_run(wj, clean, run, at, kind, expected(*c, kind));
    if (::testing::Test::HasFailure()) return;
  }
  std::cout << wj.name << " " << injector_name(kind) << ": " << calls.size()
            << " runs\n";
}

INSTANTIATE_TEST_SUITE_P(
    WedgeFaults, Matrix,
    ::testing::Combine(::testing::Values(0, 1),
                       ::testing::ValuesIn(kMatrixKinds)),
    [](const ::testing::TestParamInfo<Matrix::ParamType>& param) {
      return std::string(wedge_jobs()[static_cast<std::size_t>(
                                          std::get<0>(param.param))]
                             .name) +
             "_" + test_name(std::get<1>(param.param));
    });

TEST(WedgeFaultCases, EveryCallSiteOfTheReferenceRunsHasOneAndNoneIsStale) {
  for (std::size_t j = 0; j < wedge_jobs().size(); ++j) {
    const WedgeJob& wj = wedge_jobs()[j];
    SCOPED_TRACE(wj.name);
    const std::vector<std::string> sites = wedge_sites(wj, clean_run(j).trace);
    const std::set<std::string> met(sites.begin(), sites.end());
    for (const std::string& site : met) {
      EXPECT_NE(find_case(wj, site), nullptr) << "no case for " << site;
    }
    for (const SiteCase& c : wj.cases) {
      EXPECT_TRUE(met.contains(c.site)) << "no call of " << c.site;
    }
  }
}

TEST(WedgeFaultCases, ReferenceRunsAreTheProgramsOwn) {
  // The injector changes nothing: the keyboard run's report is the golden
  // one (the clock is fixed at its stamps), and the file run reaches the
  // trial bound once among its three problems.
  std::ifstream golden(std::string(GOLDEN_DIR) + "/keyboard_default.report",
                       std::ios::binary);
  const std::string report{std::istreambuf_iterator<char>(golden),
                           std::istreambuf_iterator<char>()};
  EXPECT_EQ(clean_run(0).files.at("REPORT.OUT"), report);
  const std::string& out = clean_run(1).result.out;
  EXPECT_NE(out.find("NO CONVERGENCE AFTER 300 TRIALS"), std::string::npos);
  EXPECT_NE(out.find("CHECK OF INPUT VALUES         3"), std::string::npos);
}

TEST(WedgeFaultCases, ARefusedLookUpBeforeAnOldReportIsOpenedEndsTheRun) {
  // From WALL.DAT over an old report answered Y: the old report's name is
  // compared with the input file, which unit 7 holds open, before the
  // report is opened to be written over. No reference run makes that
  // look-up.
  const WedgeJob wj{
      "FileOverOldReport",
      {.program = WEDGE_PATH,
       .input = "WALL.DAT\nY\n",
       .files = {{"WALL.DAT", kThreeProblems}, {"WALL.OUT", old_report()}}},
      "WALL.OUT",
      "WALL.DAT",
      {}};
  const JobRun clean = run_job(wj.job);
  ASSERT_EQ(clean.result.status, 0) << clean.result.err;
  const TracedCall* look_up = nullptr;
  for (std::size_t i = 0; i + 1 < clean.trace.size(); ++i) {
    const TracedCall& c = clean.trace[i];
    const TracedCall& next = clean.trace[i + 1];
    if (c.call == "stat" && c.target == wj.report && next.call == "fstat" &&
        next.target == wj.input) {
      look_up = &c;
      break;
    }
  }
  ASSERT_NE(look_up, nullptr) << "no look-up of the report beside the input";
  const std::pair<FaultKind, Seen> faults[] = {
      {FaultKind::Eio, error(30, 6, "WALL.OUT", true)},
      {FaultKind::Denied, error(9, 6, "WALL.OUT", false)},
  };
  for (const auto& [kind, seen] : faults) {
    SCOPED_TRACE(injector_name(kind));
    const JobRun run = run_job(wj.job, {look_up->number, kind});
    check_run(wj, clean, run, *look_up, kind, seen);
  }
}

// The text of a cell of the document's table: what the user sees.
std::string cell(const Seen& seen) {
  switch (seen.end) {
    case Seen::End::Same:
      return "same run";
    case Seen::End::Killed:
      return "killed";
    case Seen::End::Error:
      break;
  }
  return "error " + std::to_string(seen.number) + " (unit " +
         std::to_string(seen.unit) + ")" + (seen.reason ? " + reason" : "");
}

// The table of a job's call sites and what each kind of fault shows there.
std::string fault_table(const WedgeJob& wj) {
  const TableColumn columns[] = {{"EIO, ENOSPC, EAGAIN", FaultKind::Eio},
                                 {"EACCES", FaultKind::Denied},
                                 {"EINTR", FaultKind::Interrupted},
                                 {"short count", FaultKind::Short},
                                 {"SIGKILL", FaultKind::Kill}};
  std::vector<std::string> sites;
  for (const SiteCase& c : wj.cases) sites.emplace_back(c.site);
  return testing::fault_table(columns, sites, [&](std::size_t i, FaultKind k) {
    return cell(expected(wj.cases[i], k));
  });
}

TEST(WedgeFaultCases, DocumentShowsTheCases) {
  for (const WedgeJob& wj : wedge_jobs()) {
    EXPECT_TRUE(document_holds(
        FAULTS_DOC, std::string("fault-table-") + wj.name, fault_table(wj)));
  }
}

}  // namespace
}  // namespace wedge::testing
