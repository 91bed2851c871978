// Every call of a reference run of wedge-check failed in turn, one run per
// call and kind of fault: two input files, checked with a CSV file and a
// drawing of every problem. After each run: no crash and no hang, EINTR and
// short counts retried to the same run byte for byte, a refusal told in one
// line that names the file and the system's reason, with exit status 2, the
// input files unchanged, the CSV file and the table whole rows of the run
// without a fault, each drawing whole or absent, and no temporary file left
// over (a killed run may leave one, hidden and never named as a drawing).
//
// The subset run by default fails the first call of every call site: with
// EINTR, a short count and SIGKILL at every site, and with one of the four
// refusals (EIO, ENOSPC, EACCES, EAGAIN), which wedge-check treats alike
// (but for ENOSPC at a drawing, a full disk that ends the drawings),
// taking turns from site to site. FAULT_MATRIX=full fails every call with
// every kind. The cases below also make the table of docs/faults.md (make
// faults-doc rewrites it).

#include <signal.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/end_to_end/fault_runs.h"

namespace wedge::testing {
namespace {

// What the user is left with after a fault. Every effect but Same and
// Killed comes with one line on the standard error, "wedge-check: FILE:
// REASON", and exit status 2.
enum class Effect {
  Same,            // the run without the fault, byte for byte
  NothingWritten,  // refused before any output is opened
  InputLost,       // the input the call is for is left out: none of its
                   // problems in the table, the CSV file or the drawings
  InputEnd,        // every problem of the input is checked, and the input
                   // is then told as failed
  DrawingLost,     // the drawing the call is for is absent, and with ENOSPC
                   // every later one; the run goes on
  TableCut,        // the table ends where the call failed; the run goes on
  CsvCut,          // the CSV file holds what went out before the call
  Killed,          // died by SIGKILL: every output holds what went out
                   // before the call, and every drawing is whole or absent
};

struct Seen {
  Effect effect = Effect::Same;
  // NothingWritten: its message after "wedge-check: ", where INPUT stands
  // for the input of the call and REASON for the system's text of the
  // errno.
  const char* message = "";
};

constexpr Seen kSame{};
constexpr Seen kNoDrawings{Effect::NothingWritten, "--svg draw: REASON"};
constexpr Seen kNoCsv{Effect::NothingWritten, "--csv out.csv: REASON"};
constexpr Seen kNoInput{Effect::NothingWritten,
                        "INPUT: REASON; nothing written"};

// One call site, and what a refusal (EIO, ENOSPC, EACCES, EAGAIN) and EINTR
// show there. A short count gives the same run, and SIGKILL kills it.
struct SiteCase {
  const char* site;
  Seen refused;
  Seen interrupted = kSame;
};

constexpr const char kCsv[] = "out.csv";
constexpr const char kDrawings[] = "draw";
const char* const kInputs[] = {"east.dat", "west.dat"};

const SiteCase kCases[] = {
    // Before anything is opened for writing, the inputs, the CSV file and
    // the standard output are looked up, to refuse an output that is an
    // input or another output. A name that the system will not look up
    // might name one of those: the run is refused. stat is never
    // interrupted by a signal: EINTR there is a refusal like any other.
    {"stat: an input's name (is it an output?)", kNoInput, kNoInput},
    {"stat: the CSV file's name (is it an input?)", kNoCsv, kNoCsv},
    {"fstat: the standard output (is it an input?)", kSame},
    {"openat: the drawing directory (does it hold an input?)", kNoDrawings},
    // Nor is mkdir.
    {"stat: the drawing directory (to make it)", kNoDrawings, kNoDrawings},
    {"mkdir: the drawing directory", kNoDrawings, kNoDrawings},
    {"stat: the drawing directory (does it hold the CSV file?)", kNoDrawings,
     kNoDrawings},
    {"stat: the CSV file's directory (is it the drawing directory?)", kNoCsv,
     kNoCsv},
    {"open: the CSV file", kNoCsv},
    // Not knowing what kind of file an output is, wedge-check writes it a
    // row at a time, which suits every kind.
    {"fstat: the CSV file (a regular file?)", kSame},
    {"lseek: the CSV file (where its rows start)", kSame},
    {"fstat: the standard output (a regular file?)", kSame},
    {"write: the table's heading", {Effect::TableCut}},
    {"open: an input", {Effect::InputLost}},
    // Not knowing what kind of file an input is, wedge-check waits until it
    // can be read before each read, which a regular file always can.
    {"fstat: an input (a regular file?)", kSame},
    // A regular file's first bytes, read ahead, tell a wall file; without
    // them its name does.
    {"lseek: an input (where its reading starts)", kSame},
    {"read: an input", {Effect::InputLost}},
    {"read: an input (at its end)", {Effect::InputEnd}},
    {"write: a row of the table", {Effect::TableCut}},
    {"mkostemp: a drawing's temporary file", {Effect::DrawingLost}},
    {"fchmod: a drawing's temporary file", {Effect::DrawingLost}},
    {"write: a drawing's temporary file", {Effect::DrawingLost}},
    {"close: a drawing's temporary file", {Effect::DrawingLost}},
    // rename is never interrupted by a signal either.
    {"rename: a drawing, into place",
     {Effect::DrawingLost},
     {Effect::DrawingLost}},
    // The input has been read to its end: nothing of it is lost.
    {"close: an input", kSame},
    {"write: the table's summary", {Effect::TableCut}},
    {"write: the CSV file's rows", {Effect::CsvCut}},
    {"close: the CSV file", {Effect::CsvCut}},
    // The C++ library flushes the standard streams as the program ends;
    // wedge-check writes nothing through them.
    {"fflush: the standard streams, at exit", kSame},
};

Seen expected(const SiteCase& c, FaultKind kind) {
  switch (kind) {
    case FaultKind::Eio:
    case FaultKind::NoSpace:
    case FaultKind::Denied:
    case FaultKind::Again:
      return c.refused;
    case FaultKind::Interrupted:
      return c.interrupted;
    case FaultKind::Kill:
      return {Effect::Killed};
    default:
      return kSame;
  }
}

const SiteCase* find_case(const std::string& site) {
  for (const SiteCase& c : kCases) {
    if (site == c.site) return &c;
  }
  return nullptr;
}

// Three problems: an unbroken slope, where nothing is flagged, the default
// problem's ground with its surcharge, and a slope steeper than PHI.
const char kEast[] =
    "EAST WALL\n"
    " 16.375 1000.0516.3750.110 28.00026.5651 0.000\n"
    "EAST.OUT\n"
    "WITH SURCHARGE\n"
    " 16.375  3.750 18.2500.110 28.00026.5651 1.500\n"
    "STEEPER THAN PHI\n"
    " 16.375  3.750 18.5400.110 28.000   30.0 0.000\n"
    "END\n";

// Two problems with a surcharge, both flagged.
const char kWest[] =
    "WEST WALL\n"
    " 16.375  3.750 18.2500.110 28.00026.5651 1.500\n"
    "WEST.OUT\n"
    "A STRONGER SOIL\n"
    " 16.375  3.750 18.2500.110 30.00026.5651 1.500\n"
    "END OF PROBLEMS\n";

const Job& check_job() {
  static const Job job = {
      .program = WEDGE_CHECK_PATH,
      .arguments = {kInputs[0], kInputs[1], "--csv", kCsv, "--svg", kDrawings},
      .files = {{kInputs[0], kEast}, {kInputs[1], kWest}},
      .outputs = {kCsv}};
  return job;
}

bool is_input(const std::string& name) {
  return std::find(std::begin(kInputs), std::end(kInputs), name) !=
         std::end(kInputs);
}

// A drawing's temporary file as the trace names it: by its template,
// "draw/.east-1.svg.XXXXXX".
const std::regex kTemplate(R"(draw/\.(.+\.svg)\.XXXXXX)");
// A temporary file as a killed run leaves it, its last six characters
// drawn at random.
const std::regex kTemporary(R"(draw/\.(.+\.svg)\.[A-Za-z0-9]{6})");

// Names the call site of every call of a run of wedge-check.
std::vector<std::string> check_sites(const std::vector<TracedCall>& trace) {
  static const std::regex summary(R"(\d+ problems?, .*)");
  std::vector<std::string> sites;
  std::map<std::string, int> made;  // calls so far, by call and target
  for (const TracedCall& c : trace) {
    const int before = made[c.call + " " + c.target]++;
    const bool is_write = c.call == "write";
    std::string what;
    if (c.call == "fflush") {
      what = "the standard streams, at exit";
    } else if (c.target == "stdout" && c.call == "fstat") {
      what = before == 0 ? "the standard output (is it an input?)"
                         : "the standard output (a regular file?)";
    } else if (c.target == "stdout" && is_write) {
      what = c.bytes.starts_with("file ")         ? "the table's heading"
             : std::regex_match(c.bytes, summary) ? "the table's summary"
                                                  : "a row of the table";
    } else if (is_input(c.target)) {
      what = c.call == "stat"    ? "an input's name (is it an output?)"
             : c.call == "fstat" ? "an input (a regular file?)"
             : c.call == "lseek" ? "an input (where its reading starts)"
             : c.call == "read" && c.result == 0 ? "an input (at its end)"
                                                 : "an input";
    } else if (c.target == kCsv) {
      what = c.call == "stat"    ? "the CSV file's name (is it an input?)"
             : c.call == "fstat" ? "the CSV file (a regular file?)"
             : c.call == "lseek" ? "the CSV file (where its rows start)"
             : is_write          ? "the CSV file's rows"
                                 : "the CSV file";
    } else if (c.target == kDrawings) {
      const char* const looks[] = {"the drawing directory (to make it)",
                                   "the drawing directory (does it hold the "
                                   "CSV file?)"};
      what = c.call == "openat" ? "the drawing directory (does it hold an "
                                  "input?)"
             : c.call == "stat" && before < 2 ? looks[before]
                                              : "the drawing directory";
    } else if (c.target == "." && c.call == "stat") {
      what = "the CSV file's directory (is it the drawing directory?)";
    } else if (std::regex_match(c.target, kTemplate)) {
      what = "a drawing's temporary file";
    } else if (c.call == "rename") {
      what = "a drawing, into place";
    }
    sites.push_back(c.call + ": " + (what.empty() ? c.target : what));
  }
  return sites;
}

// The run without a fault, once per process.
const JobRun& clean_run() {
  static const JobRun run = run_job(check_job());
  return run;
}

// The bytes of `name` that `run` left, or "<missing>".
std::string file_of(const JobRun& run, const std::string& name) {
  const auto at = run.files.find(name);
  return at == run.files.end() ? "<missing>" : at->second;
}

// The drawing that call `c` makes or moves into place.
std::string drawing_of(const TracedCall& c) {
  std::smatch match;
  if (std::regex_match(c.target, match, kTemplate)) {
    return std::string(kDrawings) + "/" + match[1].str();
  }
  return c.target;
}

// The number of the first call `call` on `target` in `trace`, or 0.
long first_call(const std::vector<TracedCall>& trace, std::string_view call,
                std::string_view target) {
  for (const TracedCall& c : trace) {
    if (c.call == call && c.target == target) return c.number;
  }
  return 0;
}

// The lines of `text`, each with its line end.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::size_t next = end == std::string::npos ? text.size() : end + 1;
    lines.push_back(text.substr(start, next - start));
    start = next;
  }
  return lines;
}

// The table of the run without a fault, less the rows of `input` when
// `rows_lost`, and with the summary of what is left and one input failed.
std::string table_after_failed_input(const std::string& table,
                                     const std::string& input, bool rows_lost) {
  const std::vector<std::string> lines = lines_of(table);
  std::string kept;
  int problems = 0;
  int flagged = 0;
  // Two lines of heading, a row per problem, the summary.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (i >= 2) {
      if (rows_lost && line.starts_with(input + " ")) continue;
      std::istringstream words(line);
      int count = 0;
      for (std::string word; words >> word;) ++count;
      ++problems;
      if (count > 7) ++flagged;  // the flags follow MAX_MOT
    }
    kept += line;
  }
  return kept + std::to_string(problems) +
         (problems == 1 ? " problem, " : " problems, ") +
         std::to_string(flagged) + " flagged, 1 input failed\n";
}

// The rows of the CSV file `csv` without those of `input`.
std::string csv_without(const std::string& csv, const std::string& input) {
  std::string kept;
  std::istringstream in(csv);
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with(input + ",")) kept += line + "\n";
  }
  return kept;
}

std::string stem_of(const std::string& input) {
  return std::filesystem::path(input).stem().string();
}

// What the faulted run should have left: its standard output, exit status,
// the one line of its standard error, and every file of its directory by
// name (a temporary file by its template).
struct Expected {
  std::string out;
  int status = 0;
  std::string err;
  std::map<std::string, std::string> files;
};

Expected expected_run(const JobRun& clean, const TracedCall& at, FaultKind kind,
                      const Seen& seen) {
  Expected e{clean.result.out, 2, "", clean.files};
  const std::string reason = std::strerror(fault_errno(kind));
  const auto drop_drawings = [&](const std::string& prefix) {
    std::erase_if(e.files, [&](const auto& file) {
      return file.first.starts_with(prefix);
    });
  };
  switch (seen.effect) {
    case Effect::Same:
      e.status = clean.result.status;
      break;
    case Effect::NothingWritten:
      e.out = "";
      e.err = std::regex_replace(
          std::regex_replace(seen.message, std::regex("INPUT"), at.target),
          std::regex("REASON"), reason);
      e.files.erase(kCsv);
      drop_drawings(std::string(kDrawings) + "/");
      break;
    case Effect::InputLost:
    case Effect::InputEnd: {
      const bool lost = seen.effect == Effect::InputLost;
      e.out = table_after_failed_input(e.out, at.target, lost);
      e.err = at.target + ": " + reason;
      if (lost) {
        e.files[kCsv] = csv_without(e.files[kCsv], at.target);
        drop_drawings(std::string(kDrawings) + "/" + stem_of(at.target) + "-");
      }
      break;
    }
    case Effect::DrawingLost:
      e.err = drawing_of(at) + ": " + reason;
      e.files.erase(drawing_of(at));
      if (kind == FaultKind::NoSpace) {
        // The disk is full: no later drawing is tried.
        e.err += "; no further drawings written";
        for (const TracedCall& c : clean.trace) {
          if (c.call == "rename" && c.number > at.number) {
            e.files.erase(c.target);
          }
        }
      }
      break;
    case Effect::TableCut:
      e.out = written_before(clean.trace, e.out, "stdout", at.number);
      e.err = std::string("standard output: ") + reason;
      break;
    case Effect::CsvCut:
      e.files[kCsv] =
          written_before(clean.trace, e.files[kCsv], kCsv, at.number);
      e.err = std::string(kCsv) + ": " + reason;
      break;
    case Effect::Killed: {
      e.status = -1;
      e.out = written_before(clean.trace, e.out, "stdout", at.number);
      if (at.number <= first_call(clean.trace, "open", kCsv)) {
        e.files.erase(kCsv);
      } else {
        e.files[kCsv] =
            written_before(clean.trace, e.files[kCsv], kCsv, at.number);
      }
      // A drawing is in place once its rename has been made. Its
      // temporary file is there from its making to its rename, holding
      // what went out to it.
      for (const TracedCall& c : clean.trace) {
        if (c.call == "rename" && c.number >= at.number)
          e.files.erase(c.target);
        if (c.call == "mkostemp" && c.number < at.number) {
          const std::string drawing = drawing_of(c);
          const long renamed = first_call(clean.trace, "rename", drawing);
          if (at.number <= renamed) {
            e.files[c.target] = written_before(
                clean.trace, clean.files.at(drawing), c.target, at.number);
          }
        }
      }
      break;
    }
  }
  if (!e.err.empty()) e.err = "wedge-check: " + e.err + "\n";
  return e;
}

// The files of a run, a temporary file named by its template.
std::map<std::string, std::string> files_by_template(const JobRun& run) {
  std::map<std::string, std::string> files;
  for (const auto& [name, bytes] : run.files) {
    if (bytes == "<missing>") continue;
    std::smatch match;
    if (std::regex_match(name, match, kTemporary)) {
      files[std::string(kDrawings) + "/." + match[1].str() + ".XXXXXX"] = bytes;
    } else {
      files[name] = bytes;
    }
  }
  return files;
}

void check_run(const JobRun& clean, const JobRun& run, const TracedCall& at,
               FaultKind kind, const Seen& seen) {
  // The fault met the call it was meant for.
  ASSERT_GE(run.trace.size(), static_cast<std::size_t>(at.number));
  const TracedCall& met = run.trace[static_cast<std::size_t>(at.number - 1)];
  EXPECT_EQ(met.call + " " + met.target, at.call + " " + at.target);

  const Expected e = expected_run(clean, at, kind, seen);
  EXPECT_EQ(run.result.status, e.status);
  if (seen.effect == Effect::Killed) {
    EXPECT_EQ(run.result.signal, SIGKILL);
  }
  EXPECT_EQ(run.result.err, e.err);
  EXPECT_TRUE(same_bytes(run.result.out, e.out)) << "the standard output";
  const std::map<std::string, std::string> files = files_by_template(run);
  std::map<std::string, std::string> wanted = e.files;
  std::erase_if(wanted, [](const auto& f) { return f.second == "<missing>"; });
  for (const auto& [name, bytes] : wanted) {
    const auto left = files.find(name);
    if (left == files.end()) {
      ADD_FAILURE() << name << " is missing";
    } else {
      EXPECT_TRUE(same_bytes(left->second, bytes)) << name;
    }
  }
  for (const auto& [name, bytes] : files) {
    EXPECT_TRUE(wanted.contains(name)) << "a file left over: " << name;
  }
}

// The calls to fail with `kind`: every call it applies to in the whole
// matrix; in the subset the first call of every site, where the refusals
// take turns from site to site.
std::vector<long> calls_to_fail(const std::vector<TracedCall>& trace,
                                const std::vector<std::string>& sites,
                                FaultKind kind) {
  if (full_matrix()) return calls_to_fault(trace, sites, kind, true);
  const FaultKind refusals[] = {FaultKind::Eio, FaultKind::NoSpace,
                                FaultKind::Denied, FaultKind::Again};
  const auto refusal =
      std::find(std::begin(refusals), std::end(refusals), kind);
  std::vector<long> chosen;
  std::set<std::string> met;
  for (std::size_t i = 0; i < trace.size(); ++i) {
    if (!met.insert(sites[i]).second || !applies(kind, trace[i].call)) continue;
    const std::size_t turn = (met.size() - 1) % std::size(refusals);
    if (refusal == std::end(refusals) ||
        refusal == std::begin(refusals) + static_cast<std::ptrdiff_t>(turn)) {
      chosen.push_back(trace[i].number);
    }
  }
  return chosen;
}

class Matrix : public ::testing::TestWithParam<FaultKind> {};

TEST_P(Matrix, EveryChosenCallEndsTheRunAsItsCaseSays) {
  const FaultKind kind = GetParam();
  const JobRun& clean = clean_run();
  ASSERT_EQ(clean.result.status, 1) << clean.result.err;
  ASSERT_FALSE(clean.trace.empty()) << "the injector traced nothing";

  const std::vector<std::string> sites = check_sites(clean.trace);
  const std::vector<long> calls = calls_to_fail(clean.trace, sites, kind);
  for (const long n : calls) {
    const TracedCall& at = clean.trace[static_cast<std::size_t>(n - 1)];
    const std::string& site = sites[static_cast<std::size_t>(n - 1)];
    SCOPED_TRACE("call " + std::to_string(n) + ", " + site + " (" + at.target +
                 "), " + injector_name(kind));
    const SiteCase* c = find_case(site);
    ASSERT_NE(c, nullptr) << "no case for this call site";
    const JobRun run = run_job(check_job(), {n, kind});
    check_run(clean, run, at, kind, expected(*c, kind));
    if (::testing::Test::HasFailure()) return;
  }
  std::cout << "TwoInputs " << injector_name(kind) << ": " << calls.size()
            << " runs\n";
}

INSTANTIATE_TEST_SUITE_P(CheckFaults, Matrix, ::testing::ValuesIn(kMatrixKinds),
                         [](const ::testing::TestParamInfo<FaultKind>& param) {
                           return "TwoInputs_" + test_name(param.param);
                         });

TEST(CheckFaultCases, EveryCallSiteOfTheReferenceRunHasOneAndNoneIsStale) {
  const std::vector<std::string> sites = check_sites(clean_run().trace);
  const std::set<std::string> met(sites.begin(), sites.end());
  for (const std::string& site : met) {
    EXPECT_NE(find_case(site), nullptr) << "no case for " << site;
  }
  for (const SiteCase& c : kCases) {
    EXPECT_TRUE(met.contains(c.site)) << "no call of " << c.site;
  }
}

TEST(CheckFaultCases, ReferenceRunIsTheProgramsOwn) {
  // The injector changes nothing: the run without it leaves the same
  // table, CSV file and drawings, a drawing and a row for each of five
  // problems, four of them flagged.
  const JobRun& clean = clean_run();
  TempDir dir;
  for (const auto& [name, bytes] : check_job().files) dir.write(name, bytes);
  const RunResult plain =
      run_program(WEDGE_CHECK_PATH, check_job().arguments, dir.path());
  EXPECT_EQ(plain.status, 1);
  EXPECT_EQ(plain.out, clean.result.out);
  EXPECT_NE(plain.out.find("5 problems, 4 flagged"), std::string::npos);
  EXPECT_EQ(dir.read(kCsv), clean.files.at(kCsv));
  for (const char* input : kInputs) {
    for (int n = 1; n <= (input == kInputs[0] ? 3 : 2); ++n) {
      const std::string drawing = std::string(kDrawings) + "/" +
                                  stem_of(input) + "-" + std::to_string(n) +
                                  ".svg";
      EXPECT_EQ(dir.read(drawing), file_of(clean, drawing)) << drawing;
    }
  }
  // Every byte of the table and the CSV file goes out by a write the
  // injector sees, none through a buffer of the C library that it cannot.
  const long end = clean.trace.back().number + 1;
  EXPECT_EQ(written_before(clean.trace, clean.result.out, "stdout", end).size(),
            clean.result.out.size());
  EXPECT_EQ(written_before(clean.trace, clean.files.at(kCsv), kCsv, end).size(),
            clean.files.at(kCsv).size());
}

TEST(CheckFaultCases, ARefusedLookUpNeverLetsOneFileReplaceAnother) {
  // Runs that are refused because an output would replace an input or
  // another output, each look-up of which is refused in turn: the run is
  // still refused, and every file is left as it was.
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::vector<std::pair<std::string, std::string>> files;
  };
  const Case cases[] = {
      {"the CSV file is the input by another name",
       {"v.dat", "--csv", "./v.dat"},
       {{"v.dat", kWest}}},
      {"a drawing would replace an input",
       {"x.dat", "draw/x-1.svg", "--svg", "draw"},
       {{"x.dat", kWest}, {"draw/x-1.svg", kEast}}},
      {"the CSV file is named as a drawing",
       {"x.dat", "--csv", "draw/x-1.svg", "--svg", "draw"},
       {{"x.dat", kWest}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Job job = {.program = WEDGE_CHECK_PATH,
                     .arguments = c.arguments,
                     .files = c.files};
    const JobRun clean = run_job(job);
    ASSERT_EQ(clean.result.status, 2);
    ASSERT_NE(clean.result.err.find("; nothing written"), std::string::npos)
        << clean.result.err;
    int faulted = 0;
    for (const TracedCall& at : clean.trace) {
      if (at.call != "stat" && at.call != "fstat") continue;
      SCOPED_TRACE("call " + std::to_string(at.number) + ", " + at.call + " " +
                   at.target);
      const JobRun run = run_job(job, {at.number, FaultKind::Eio});
      EXPECT_EQ(run.result.status, 2);
      EXPECT_EQ(run.result.out, "");
      EXPECT_TRUE(run.result.err.starts_with("wedge-check: ") &&
                  run.result.err.find('\n') + 1 == run.result.err.size())
          << run.result.err;
      for (const auto& [name, bytes] : run.files) {
        const auto given =
            std::find_if(c.files.begin(), c.files.end(),
                         [&](const auto& file) { return file.first == name; });
        if (given == c.files.end()) {
          ADD_FAILURE() << "a file made: " << name;
        } else {
          EXPECT_TRUE(same_bytes(bytes, given->second)) << name;
        }
      }
      ++faulted;
    }
    EXPECT_GE(faulted, 2);  // the input's look-up and the output's
  }
}

// The text of a cell of the document's table: what the user sees.
std::string cell(const Seen& seen) {
  switch (seen.effect) {
    case Effect::Same:
      return "same run";
    case Effect::NothingWritten:
      return std::string("refused: `") + seen.message + "`";
    case Effect::InputLost:
      return "input left out";
    case Effect::InputEnd:
      return "input checked, then failed";
    case Effect::DrawingLost:
      return "drawing absent";
    case Effect::TableCut:
      return "table as far as written";
    case Effect::CsvCut:
      return "CSV as far as written";
    case Effect::Killed:
      return "killed";
  }
  return "";
}

TEST(CheckFaultCases, DocumentShowsTheCases) {
  const TableColumn columns[] = {
      {"EIO, ENOSPC, EACCES, EAGAIN", FaultKind::Eio},
      {"EINTR", FaultKind::Interrupted},
      {"short count", FaultKind::Short},
      {"SIGKILL", FaultKind::Kill}};
  std::vector<std::string> sites;
  for (const SiteCase& c : kCases) sites.emplace_back(c.site);
  const std::string table =
      fault_table(columns, sites, [](std::size_t i, FaultKind kind) {
        return cell(expected(kCases[i], kind));
      });
  EXPECT_TRUE(
      document_holds(FAULTS_DOC, "fault-table-WedgeCheckTwoInputs", table));
}

}  // namespace
}  // namespace wedge::testing
