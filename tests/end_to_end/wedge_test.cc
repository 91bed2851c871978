// The program as its users meet it: run as a child process in a directory of
// its own, with the screen, the report, standard error and the exit status
// checked byte for byte (the page header's stamps masked).

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/end_to_end/child_process.h"
#include "tests/end_to_end/fault_runs.h"

namespace wedge::testing {
namespace {

// Screen records end in CR LF, and the tests join these texts in the order a run shows them. A
// keyboard run shows the input-file prompt, the value prompt and the output-file prompt; a file
// run goes from the first to the last without the value prompt. The overwrite question follows
// only if the named report exists.
const std::string kInputFilePrompt =
    "\r\n"
    "      SIMPLY <RETURN> IN ORDER TO INPUT VALUES HERE AT  THE SCREEN.\r\n"
    "  IF YOU'RE GOING WITH THE INPUT FILE THOUGH,  ENTER THE INPUT FILE "
    "NAME:\r\n";
const std::string kValuePrompt =
    " ENTER VALUES FOR YC, XG, YG,   GAMMA,   PHI, BETA,  WSC\r\n"
    "                     FT.        K/FT3      DEG.      KSF\r\n"
    " YCYC&YC--XG---YG&YGYG--G--PHI&PHI--BETA-WSCWSC\r\n";
const std::string kOutputFilePrompt = " ENTER OUTPUT FILE NAME:\r\n";
const std::string kOverwriteQuestion =
    " OUTPUT FILE ALREADY EXISTS.  DO YOU WISH TO DELETE IT [DEFAULT IS N]? "
    "(Y/N) \r\n";
const std::string kExitingProgram = " EXITING PROGRAM\r\n";
// The blank before the CR LF is part of the record. The tests compare bytes, so trimming it here
// would fail every check that ends with this line.
const std::string kClosingLine = "       UNLESS NO FURTHER INPUT \r\n";

// Joins texts into one input. (Built with append: GCC 12 warns falsely on
// some chains of operator+ at -O2.)
std::string join(std::initializer_list<std::string_view> parts) {
  // A part given as a C string ends at its first NUL, so input that holds a NUL byte has to be
  // built as a std::string with an explicit length instead.
  std::string text;
  for (std::string_view part : parts) text.append(part);
  return text;
}

// The report of a run whose first problem is the default problem, from its
// first byte to its first progress line, with the stamps 10-JUN-08 and
// 09:05:07.
const std::string kDefaultReportStart =
    "\n10-JUN-08" + std::string(14, ' ') +
    "KALDORE DEPARTMENT OF TRANSPORTATION" + std::string(10, ' ') +
    "PROB. NO.     \r"
    "\n09:05:07  KALDORE PLANNING BRANCH - UNIT OF VIADUCTS & RETAINING "
    "SYSTEMS\r"
    "\n" +
    std::string(23, ' ') +
    "COEFFICIENT OF ACTIVE SOIL PRESSURE\r"
    "\n" +
    std::string(29, ' ') +
    "REVISED:  JUNE 10, 2008\r"
    "\n\r\n\r"
    "\n\r"
    "\n      CHECK OF INPUT VALUES         1\r"
    "\n    YC        XG        YG        GAMMA     PHI       BETA       WSC\r"
    "\n  16.3750    3.7500   18.2500    0.1100   28.0000   26.5651    1.5000\r"
    "\n\r\n\r\n\r"
    "\n      BEGIN AGAIN\r"
    "\nTHETA=  10.0000 WABD=   8.9933 WACGB=  52.4732 RATIO=   0.1714 XB=  "
    "23.3589\r";

// The default problem's final results block, as the screen shows it.
const std::string kDefaultResults =
    " THETA.....  37.5200\r\n"
    " WABD......  14.7849\r\n"
    " WACGB.....  14.7927\r\n"
    " PAH.......   8.2034\r\n"
    " MOT.......  44.7769\r\n"
    " XB........   8.3093        RATIO=0.999\r\n";

// Binary mode keeps the CRs that the comparisons depend on. A missing file is recorded as a
// failure but does not stop the test: the caller gets an empty string and its own comparison fails
// too.
std::string golden(const std::string& name) {
  std::ifstream file(std::string(GOLDEN_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(file.good()) << "no golden file " << name;
  return {std::istreambuf_iterator<char>(file),
          std::istreambuf_iterator<char>()};
}

// A file that cannot be opened reads as an empty string here, without a failure of its own; it
// shows up in the caller's comparison with what the program printed.
std::string example(const std::string& name) {
  std::ifstream file(std::string(EXAMPLES_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file),
          std::istreambuf_iterator<char>()};
}

// The search resumes one byte after each match, not after its end, so overlapping matches count:
// "aa" is found twice in "aaa". The texts counted in these tests cannot overlap themselves.
std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos;
       at = text.find(part, at + 1)) {
    ++n;
  }
  return n;
}

// The message line of a run-time error report, with its system-text line
// if it has one: the lines of standard error before the traceback heading.
std::string error_lines(const std::string& err) {
  // The traceback heading starts its own line, so the text before it still ends with the message's
  // line feed. Without a heading the whole text is returned, which also makes unexpected extra
  // output visible in a comparison.
  const std::size_t heading = err.find("Image              PC");
  return heading == std::string::npos ? err : err.substr(0, heading);
}

// The program's messages name files by their resolved path, so links in the temporary directory's
// path are resolved first. Only the directory has to exist; the name is appended as it is, which
// lets tests ask for the path of a file that was never created.
std::string full_path(const TempDir& dir, const std::string& name) {
  return (std::filesystem::canonical(dir.path()) / name).string();
}

TEST(KeyboardRun, DefaultProblemFromAnEmptyValueLine) {
  TempDir dir;
  // The three input lines answer the three prompts in turn: a blank name chooses the keyboard, a
  // blank value line brings the default problem, and the last line names the report.
  const RunResult r = run_wedge(dir.path(), "\n\nREPORT.OUT\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");

  const std::string expected_screen_start =
      kInputFilePrompt + kValuePrompt + kOutputFilePrompt +
      " THETA=  10.0000 WABD=   8.9933 WACGB=  52.4732 RATIO=   0.1714 XB=  "
      "23.3589\r\n";
  EXPECT_EQ(r.out.substr(0, expected_screen_start.size()),
            expected_screen_start);
  const std::string expected_screen_end =
      kDefaultResults +
      "\r\n       CHECK OF INPUT VALUES         1\r\n"
      "     YC        XG        YG        GAMMA     PHI       BETA       "
      "WSC\r\n"
      "   16.3750    3.7500   18.2500    0.1100   28.0000   26.5651    "
      "1.5000\r\n"
      "\r\n\r\n\r\n       BEGIN AGAIN\r\n" +
      kClosingLine;
  // The sizes are unsigned: with a shorter screen the subtraction below would wrap round and
  // substr would throw, so this check has to stop the test first.
  ASSERT_GE(r.out.size(), expected_screen_end.size());
  EXPECT_EQ(r.out.substr(r.out.size() - expected_screen_end.size()),
            expected_screen_end);
  // One line is shown for each plane tried. The results block begins " THETA....." without an
  // equals sign, so it does not add to the 19.
  EXPECT_EQ(count(r.out, " THETA="), 19u);
  // The whole-screen comparison comes last, after the partial checks above, which tell more
  // directly which part of the screen has changed.
  EXPECT_EQ(r.out, golden("keyboard_default.screen"));

  const std::string report = mask_stamps(dir.read("REPORT.OUT"));
  EXPECT_EQ(report.substr(0, kDefaultReportStart.size()), kDefaultReportStart);
  EXPECT_EQ(report, golden("keyboard_default.report"));
}

TEST(KeyboardRun, ZeroYCGivesTheDefaultProblemWhateverElseIsTyped) {
  // The default problem, whether YC is blank, zero, or typed with a sign.
  const char* const value_lines[] = {
      "0      99     99     0.5  10     10     9",
      "-0.0,1,2,3,4,5,6,",
  };
  // The other values differ from the default problem's on purpose: if a zero YC replaced only YC
  // itself, the echo of the input values would no longer match the golden files. The second line
  // also separates its values with commas instead of lining them up in columns.
  for (const char* line : value_lines) {
    SCOPED_TRACE(line);
    TempDir dir;
    const RunResult r =
        run_wedge(dir.path(), join({"\n", line, "\nREPORT.OUT\n"}));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, golden("keyboard_default.screen"));
    EXPECT_EQ(mask_stamps(dir.read("REPORT.OUT")),
              golden("keyboard_default.report"));
  }
}

TEST(KeyboardRun, TypedValuesAndANameWithALeadingBlank) {
  TempDir dir;
  // A leading blank on the input-file name chooses the keyboard; the rest
  // of the name is ignored. The values are typed under the column guide.
  const RunResult r =
      run_wedge(dir.path(),
                " SOMEFILE.DAT\n"
                " 16.375  3.75  18.25 0.11   30.0 26.5651  1.5\n"
                "  TYPED.OUT  \n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out.substr(0, kInputFilePrompt.size() + kValuePrompt.size()),
            kInputFilePrompt + kValuePrompt);
  // PHI is typed as 30.0 where the default problem has 28.0, so this echo can only come from the
  // typed values.
  EXPECT_NE(r.out.find("   16.3750    3.7500   18.2500    0.1100   30.0000   "
                       "26.5651    1.5000\r\n"),
            std::string::npos);
  // The report took the trimmed name.
  const std::string report = dir.read("TYPED.OUT");
  // A report record begins with LF and ends with CR, the reverse of a screen record. The file
  // therefore starts with a bare LF, and the LF that completes its last line is written only when
  // the report is closed.
  EXPECT_EQ(report.substr(0, 1), "\n");
  EXPECT_NE(report.find("  16.3750    3.7500   18.2500    0.1100   30.0000"),
            std::string::npos);
  EXPECT_EQ(report.substr(report.size() - 2), "\r\n");
  EXPECT_TRUE(r.out.ends_with(kClosingLine));
}

TEST(KeyboardRun, AReportNameCutAtItsColumnsKeepsWholeCharacters) {
  // The name field holds 24 bytes; a UTF-8 character that they cut short
  // is left out rather than kept as its first bytes.
  const std::string e_acute = "\xC3\xA9";        // 2 bytes
  const std::string euro = "\xE2\x82\xAC";       // 3 bytes
  const std::string smile = "\xF0\x9F\x98\x80";  // 4 bytes
  auto times = [](const std::string& text, int n) {
    std::string all;
    for (int i = 0; i < n; ++i) all += text;
    return all;
  };
  struct Case {
    std::string typed;
    std::string report;
  };
  const Case cases[] = {
      {"a" + times(e_acute, 12), "a" + times(e_acute, 11)},      // 1 of 2
      {"a" + times(euro, 7) + euro, "a" + times(euro, 7)},       // 2 of 3
      {"abc" + times(euro, 6) + smile, "abc" + times(euro, 6)},  // 3 of 4
      // Whole characters up to the last column, and nothing cut.
      {"ab" + times(euro, 6) + smile + "x", "ab" + times(euro, 6) + smile},
      {times(e_acute, 11) + " " + e_acute, times(e_acute, 11)},  // then blank
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TempDir dir;
    const RunResult r = run_wedge(dir.path(), join({"\n\n", c.typed, "\n"}));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{c.report});
    if (!dir.exists(c.report)) continue;
    EXPECT_EQ(mask_stamps(dir.read(c.report)),
              golden("keyboard_default.report"));
  }
}

TEST(KeyboardRun, NegativeYCIsSolvedAsTyped) {
  // Only a YC of zero brings the default problem.
  TempDir dir;
  const RunResult r = run_wedge(
      dir.path(), "\n     -1  3.75  18.25 0.11   28.0 26.5651  1.5\nR.OUT\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  const std::string echo =
      "   -1.0000    3.7500   18.2500    0.1100   28.0000   26.5651    "
      "1.5000\r\n";
  EXPECT_EQ(count(r.out, echo), 1u);
  // 16.3750 is the default problem's YC; its absence shows that the default problem was not solved
  // in place of, or in addition to, the typed one.
  EXPECT_EQ(count(r.out, "16.3750"), 0u);
  // The report's echo has one leading blank fewer than the screen's, hence substr(1). The CR LF
  // still matches there, because the record's closing CR is followed by the next record's opening
  // LF.
  EXPECT_EQ(count(dir.read("R.OUT"), echo.substr(1)), 1u);
}

TEST(FileRun, TwoProblemExample) {
  TempDir dir;
  dir.write("WALL.DAT", example("two_problems.dat"));
  // Only the input file's name is typed. The values and the report's name, SAMPLE.OUT, come from
  // the records of the file.
  const RunResult r = run_wedge(dir.path(), "WALL.DAT\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // The output-file prompt is shown though nothing is typed, once.
  EXPECT_EQ(r.out.substr(0, kInputFilePrompt.size() + kOutputFilePrompt.size()),
            kInputFilePrompt + kOutputFilePrompt);
  EXPECT_EQ(count(r.out, kOutputFilePrompt), 1u);
  EXPECT_EQ(count(r.out, kClosingLine), 1u);
  EXPECT_TRUE(r.out.ends_with(kClosingLine));
  EXPECT_EQ(r.out, example("two_problems.screen"));

  const std::string report = mask_stamps(dir.read("SAMPLE.OUT"));
  EXPECT_EQ(report.substr(0, kDefaultReportStart.size()), kDefaultReportStart);
  // The page header is written once for the whole report, not once for each problem.
  EXPECT_EQ(count(report, "KALDORE DEPARTMENT OF TRANSPORTATION"), 1u);
  const std::size_t first = report.find("CHECK OF INPUT VALUES         1");
  const std::size_t second = report.find("CHECK OF INPUT VALUES         2");
  // These two checks must come before the comparison of positions: npos is the largest size_t, so
  // a missing second problem would otherwise pass as standing after the first.
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(first, second);
  EXPECT_EQ(report, example("two_problems.report"));
}

// The lines of `text`, without CR and trailing blanks.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
      line.pop_back();
    }
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// The lines of the README's first code block after `anchor`.
std::vector<std::string> readme_block(const std::string& anchor) {
  std::ifstream file(README_PATH, std::ios::binary);
  const std::string readme{std::istreambuf_iterator<char>(file),
                           std::istreambuf_iterator<char>()};
  const std::size_t at = readme.find(anchor);
  EXPECT_NE(at, std::string::npos) << anchor;
  // The 4 steps over the three backticks and their line feed. Only a fence with nothing after the
  // backticks matches, so the quoted blocks in the README must open without a language tag.
  const std::size_t open = readme.find("```\n", at) + 4;
  // The search includes the line feed before the closing fence, which leaves it out of the block;
  // lines_of copes with a last line that has none.
  const std::size_t close = readme.find("\n```", open);
  return lines_of(readme.substr(open, close - open));
}

// Whether every line of `shown` but those in `skipped` stands, in order,
// among `printed`.
::testing::AssertionResult shown_in_order(
    const std::vector<std::string>& shown,
    const std::vector<std::string>& printed,
    const std::vector<std::string>& skipped) {
  // The position in `printed` only moves forward and steps past each match, so one printed line
  // cannot serve two shown lines: A, A is not found in A, B. Extra printed lines between matches
  // are allowed, which is what lets the README leave lines out.
  std::size_t next = 0;
  for (const std::string& line : shown) {
    if (std::find(skipped.begin(), skipped.end(), line) != skipped.end()) {
      continue;
    }
    while (next < printed.size() && printed[next] != line) ++next;
    if (next == printed.size()) {
      // The scan has reached the end of `printed` by now, so the line named is the first one that
      // is missing or out of order; later lines are not looked at.
      return ::testing::AssertionFailure() << "not printed: \"" << line << '"';
    }
    ++next;
  }
  return ::testing::AssertionSuccess();
}

TEST(Readme, ShowsWhatTheProgramPrints) {
  {
    SCOPED_TRACE("keyboard session");
    // This line must be the same, blanks included, as the one quoted in the README, because it is
    // both typed into the program and used to skip the quoted line.
    const std::string values = " 16.375  3.75  18.25 0.11   30.0 26.5651  1.5";
    TempDir dir;
    const RunResult r =
        run_wedge(dir.path(), join({"\n", values, "\nWALL1.OUT\n"}));
    ASSERT_EQ(r.status, 0);
    // The typed lines, and the line that stands for the trials left out.
    const std::vector<std::string> typed = {
        "", values, "WALL1.OUT", "   ... one line for every plane tried ..."};
    EXPECT_TRUE(shown_in_order(readme_block("## A keyboard session"),
                               lines_of(r.out), typed));
  }
  {
    SCOPED_TRACE("report of the two-problem example");
    // The README is compared with the kept report rather than with a fresh run; the FileRun tests
    // hold that report to what the program writes. Nothing is skipped here, so blank lines have to
    // be matched in order as well.
    EXPECT_TRUE(shown_in_order(readme_block("writes the report `SAMPLE.OUT`"),
                               lines_of(example("two_problems.report")), {}));
  }
}

TEST(FileRun, EveryExampleWritesItsKeptOutputs) {
  int examples = 0;
  for (const auto& entry : std::filesystem::directory_iterator(EXAMPLES_DIR)) {
    if (entry.path().extension() != ".dat") continue;
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    // Counted so that an empty or wrong examples directory cannot pass as a loop that found
    // nothing to complain about; the check after the loop wants at least two.
    ++examples;
    const std::string input = example(name + ".dat");
    // The third record names the report.
    std::size_t at = 0;
    // Each pass moves `at` to the start of the next record, so two passes reach the third. For
    // "T\nV\nR.OUT\n" it goes 0, 2, 4, and the name read from there is R.OUT.
    for (int i = 0; i < 2; ++i) at = input.find('\n', at) + 1;
    std::string report_name = input.substr(at, input.find('\n', at) - at);
    // The name is cut to its first 24 characters before the trailing blanks go, so blanks within
    // those 24 are dropped even when more text follows them. For a name of blanks only,
    // find_last_not_of gives npos, npos + 1 is 0, and the name becomes empty.
    report_name = report_name.substr(0, 24);
    report_name.erase(report_name.find_last_not_of(' ') + 1);

    TempDir dir;
    dir.write(name + ".dat", input);
    const RunResult r = run_wedge(dir.path(), name + ".dat\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, example(name + ".screen"));
    EXPECT_EQ(mask_stamps(dir.read(report_name)), example(name + ".report"));
  }
  EXPECT_GE(examples, 2);
}

TEST(FileRun, EveryScreenRecordIsOneWrite) {
  // Standard output keeps each write as a packet: a record cut in two, or
  // two records in one write, shows as a packet that is not one record.
  TempDir dir;
  dir.write("WALL.DAT", example("two_problems.dat"));
  Child child(dir.path(), "WALL.DAT\n", {.stdout_packets = true});
  const RunResult r = child.finish();
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, example("two_problems.screen"));
  // The count alone is not enough: one record cut in two and two others merged into one packet
  // would leave it unchanged. The loop below looks at each packet for that reason.
  EXPECT_EQ(r.packets.size(), count(r.out, "\r\n"));
  for (const std::string& packet : r.packets) {
    EXPECT_TRUE(packet.ends_with("\r\n") && count(packet, "\r\n") == 1)
        << "packet \"" << packet << '"';
  }
}

// Each problem in a file starts with a title record that is skipped, followed by its values; the
// first problem also has the report's name as its third record. Where the file ends decides the
// outcome: an end met while skipping a title is error 24, while an end met when reading values
// closes the run normally with status 0.
TEST(FileRun, RecordCountDecidesHowTheRunEnds) {
  // The fields touch one another: "18.2500.110" is YG 18.250 followed by GAMMA 0.110, and
  // "28.00026.5651" is PHI 28.000 followed by BETA 26.5651. The values are those of the default
  // problem, so its report start and RATIO=0.999 apply to these runs.
  const std::string values = " 16.375  3.750 18.2500.110 28.00026.5651 1.500\n";
  {
    SCOPED_TRACE("one record: the first value read meets the end");
    TempDir dir;
    dir.write("ONE.DAT", "TITLE ONLY\n");
    const RunResult r = run_wedge(dir.path(), "ONE.DAT\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, kInputFilePrompt + kClosingLine);
    // The input file is the only entry left in the directory. The run ended before a report name
    // was read, so the output-file prompt was not shown either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);  // no report
  }
  {
    SCOPED_TRACE("no record: the first skip meets the end");
    TempDir dir;
    dir.write("EMPTY.DAT", "");
    const RunResult r = run_wedge(dir.path(), "EMPTY.DAT\n");
    EXPECT_EQ(r.status, 24);
    EXPECT_EQ(error_lines(r.err),
              "forrtl: severe (24): end-of-file during read, unit 7, file " +
                  full_path(dir, "EMPTY.DAT") + "\n");
    EXPECT_EQ(r.out, kInputFilePrompt);
  }
  {
    SCOPED_TRACE("three records: a full report, then the end of file");
    TempDir dir;
    dir.write("THREE.DAT", "TITLE\n" + values + "THREE.OUT\n");
    const RunResult r = run_wedge(dir.path(), "THREE.DAT\n");
    EXPECT_EQ(r.status, 24);
    EXPECT_EQ(error_lines(r.err),
              "forrtl: severe (24): end-of-file during read, unit 7, file " +
                  full_path(dir, "THREE.DAT") + "\n");
    // The first problem is solved and reported in full; then the skip of a second title meets the
    // end, and the run stops before its closing line.
    EXPECT_FALSE(r.out.ends_with(kClosingLine));
    const std::string report = mask_stamps(dir.read("THREE.OUT"));
    EXPECT_EQ(report.substr(0, kDefaultReportStart.size()),
              kDefaultReportStart);
    // The report's echo comes before the solve: it ends with the results.
    EXPECT_TRUE(report.ends_with("        RATIO=0.999\r\n"));
  }
  {
    SCOPED_TRACE("four records, the last without a line feed: normal end");
    TempDir dir;
    // "END" is skipped as the title of a second problem even though no line feed follows it. The
    // read of that problem's values then meets the end, which is the normal way out.
    dir.write("FOUR.DAT", "TITLE\n" + values + "FOUR.OUT\nEND");
    const RunResult r = run_wedge(dir.path(), "FOUR.DAT\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(r.out.ends_with(kClosingLine));
    EXPECT_TRUE(dir.read("FOUR.OUT").ends_with("RATIO=0.999\r\n"));
  }
}

TEST(FileRun, YCOfZeroInAFileIsSolvedAsRead) {
  TempDir dir;
  dir.write("ZERO.DAT",
            "T\n    0.0  3.750 18.2500.110 28.00026.5651 1.500\nZERO.OUT\nE\n");
  const RunResult r = run_wedge(dir.path(), "ZERO.DAT\n");
  EXPECT_EQ(r.status, 0);
  // The echo shows YC as 0.0000, not 16.3750: the default problem replaces a zero YC only when the
  // values are typed at the keyboard.
  EXPECT_NE(r.out.find("    0.0000    3.7500   18.2500"), std::string::npos);
}

// Opens the FIFO `path` for writing once a reader has it open; -1 if none
// comes within ten seconds.
int open_fifo_writer(const std::filesystem::path& path) {
  for (int tries = 0; tries < 1000; ++tries) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      ::fcntl(fd, F_SETFL, 0);  // the writes below wait as a writer's would
      return fd;
    }
    if (errno != ENXIO) return -1;  // ENXIO: no reader yet
    ::usleep(10000);
  }
  return -1;
}

TEST(FileRun, AFifoEndsWhenItsWriterCloses) {
  const std::string records =
      "TITLE\n 16.375  3.750 18.2500.110 28.00026.5651 1.500\nF.OUT\nEND\n";
  TempDir file_dir;
  file_dir.write("F", records);
  const RunResult from_file = run_wedge(file_dir.path(), "F\n");
  ASSERT_EQ(from_file.status, 0);

  TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "F").c_str(), 0600), 0);
  Child child(dir.path(), "F\n");
  const int writer = open_fifo_writer(dir / "F");
  ASSERT_GE(writer, 0) << "wedge never opened the FIFO";
  EXPECT_EQ(::write(writer, records.data(), records.size()),
            static_cast<ssize_t>(records.size()));
  ::close(writer);
  const RunResult r = child.finish();
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, from_file.out);
  EXPECT_EQ(mask_stamps(dir.read("F.OUT")),
            mask_stamps(file_dir.read("F.OUT")));
}

// The address space a run may take: far less than a record read whole.
long memory_limit() {
#if defined(__SANITIZE_ADDRESS__)
  return -1;  // the sanitizer's shadow memory needs terabytes of it
#else
  return 64L << 20;
#endif
}

TEST(FileRun, RecordsOfAnyLengthInBoundedMemory) {
  const std::string values = " 16.375  3.750 18.2500.110 28.00026.5651 1.500";
  TempDir short_dir;
  short_dir.write("LONG.DAT", "TITLE\n" + values + "\nL.OUT\nEND\n");
  const RunResult short_run = run_wedge(short_dir.path(), "LONG.DAT\n");
  ASSERT_EQ(short_run.status, 0);

  // A title larger than the memory limit; every other record goes on past
  // the columns its layout reads, the last without a line feed.
  TempDir dir;
  {
    std::string input(100 << 20, 'T');
    input += "\n" + values + std::string(1 << 20, '9') + "\r\n";
    input += "L.OUT" + std::string(19, ' ') + std::string(1 << 20, 'x');
    input += "\nEND" + std::string(1 << 20, 'E');
    dir.write("LONG.DAT", input);
  }
  Child child(dir.path(), "LONG.DAT\n", {.memory_limit = memory_limit()});
  const RunResult r = child.finish();
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, short_run.out);
  EXPECT_EQ(mask_stamps(dir.read("L.OUT")),
            mask_stamps(short_dir.read("L.OUT")));
}

TEST(FileRun, AnEndlessRecordIsReadInBoundedMemory) {
  // The first record of /dev/zero never ends: the run reads on, in the
  // same memory, until an interrupt ends it as it ends any run.
  TempDir dir;
  Child child(dir.path(), "/dev/zero\n", {.memory_limit = memory_limit()});
  ASSERT_TRUE(child.wait_until_read(4 * (64ULL << 20)));
  child.send_signal(SIGINT);
  const RunResult r = child.finish();
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err,
            "forrtl: error (200): program aborting due to control-C event\n");
  EXPECT_EQ(r.out, kInputFilePrompt);
}

// A report file of ten thousand old lines, each longer than any record.
std::string old_report() {
  // The text comes to about a million bytes, far longer than the new report. If the program wrote
  // over the old file from its start without emptying it, the old tail would remain and the
  // comparison with the golden report would fail.
  std::string text;
  for (int i = 0; i < 10000; ++i) {
    text += join({"OLD LINE ", std::to_string(i), std::string(90, '#'), "\n"});
  }
  return text;
}

TEST(Overwrite, YesReplacesTheOldFileWhole) {
  // Only the first character of the answer counts, in either case, so "yes" works as well as "Y".
  for (const char* answer : {"Y", "y", "yes"}) {
    SCOPED_TRACE(answer);
    TempDir dir;
    dir.write("REPORT.OUT", old_report());
    const RunResult r =
        run_wedge(dir.path(), join({"\n\nREPORT.OUT\n", answer, "\n"}));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const std::string before = kInputFilePrompt + kValuePrompt +
                               kOutputFilePrompt + kOverwriteQuestion;
    EXPECT_EQ(r.out.substr(0, before.size()), before);
    EXPECT_EQ(mask_stamps(dir.read("REPORT.OUT")),
              golden("keyboard_default.report"));
  }
}

TEST(Overwrite, AnyOtherAnswerLeavesTheFileAndStops) {
  // An empty answer takes the default, N. In " Y" the first character is a blank, so it does not
  // count as a yes.
  for (const char* answer : {"N\n", "n\n", "\n", " Y\n", "QUIT\n"}) {
    SCOPED_TRACE(answer);
    TempDir dir;
    const std::string old = old_report();
    dir.write("REPORT.OUT", old);
    const RunResult r =
        run_wedge(dir.path(), join({"\n\nREPORT.OUT\n", answer}));
    // Declining is a normal end: status 0 and nothing on standard error, unlike the failures to
    // open or write the report further down.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, kInputFilePrompt + kValuePrompt + kOutputFilePrompt +
                         kOverwriteQuestion + kExitingProgram);
    EXPECT_EQ(dir.read("REPORT.OUT"), old);
  }
}

TEST(Overwrite, TheInputFileItselfIsNeverOverwritten) {
  TempDir dir;
  const std::string input =
      "T\n 16.375  3.750 18.2500.110 28.00026.5651 1.500\nSELF.DAT\nE\n";
  dir.write("SELF.DAT", input);
  // The third record names the input file itself as the report. The file exists, so the question
  // is asked and "Y" is typed, yet the open is refused with error 10 and the input stays as it
  // was.
  const RunResult r = run_wedge(dir.path(), "SELF.DAT\nY\n");
  EXPECT_EQ(r.status, 10);
  EXPECT_EQ(r.out, kInputFilePrompt + kOutputFilePrompt + kOverwriteQuestion);
  EXPECT_EQ(error_lines(r.err),
            "forrtl: severe (10): cannot overwrite existing file, unit 6, "
            "file " +
                full_path(dir, "SELF.DAT") + "\n");
  EXPECT_EQ(dir.read("SELF.DAT"), input);
}

TEST(RunTimeErrors, MissingInputFile) {
  TempDir dir;
  const RunResult r = run_wedge(dir.path(), "MISSING.DAT\n");
  EXPECT_EQ(r.status, 29);
  EXPECT_EQ(r.out, kInputFilePrompt);
  EXPECT_EQ(error_lines(r.err),
            "forrtl: severe (29): file not found, unit 7, file " +
                full_path(dir, "MISSING.DAT") + "\n");
  // The traceback table follows, headed as always.
  EXPECT_NE(r.err.find("\nImage              PC        Routine            "
                       "Line        Source             \n"),
            std::string::npos);
  // The failed open for reading must not leave an empty file behind under the mistyped name.
  EXPECT_FALSE(dir.exists("MISSING.DAT"));
}

TEST(RunTimeErrors, EndOfInputAtTheKeyboard) {
  struct Case {
    const char* input;
    Stdin mode;
    const char* lines;
  };
  // The empty inputs end at the first prompt; the single line feed answers that prompt, so the end
  // is met by the read of the values instead. Both reads use unit 5 and give the same message.
  const Case cases[] = {
      {"", Stdin::File,
       "forrtl: severe (24): end-of-file during read, unit 5, file CONIN$\n"},
      // A pipe ends when its writer goes, and the system says so first.
      {"", Stdin::Pipe,
       "forrtl: Broken pipe\n"
       "forrtl: severe (24): end-of-file during read, unit 5, file CONIN$\n"},
      {"\n", Stdin::File,
       "forrtl: severe (24): end-of-file during read, unit 5, file CONIN$\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "input \"" << c.input << "\"");
    TempDir dir;
    const RunResult r = run_wedge(dir.path(), c.input, c.mode);
    EXPECT_EQ(r.status, 24);
    EXPECT_EQ(error_lines(r.err), c.lines);
  }
}

TEST(RunTimeErrors, EndOfInputAtTheOverwriteQuestion) {
  TempDir dir;
  dir.write("REPORT.OUT", "OLD\n");
  // Three lines answer the three prompts, so it is the read of the Y/N answer that meets the end.
  // That read is reported as unit -4, not as unit 5 like the other keyboard reads.
  const RunResult r = run_wedge(dir.path(), "\n\nREPORT.OUT\n", Stdin::File);
  EXPECT_EQ(r.status, 24);
  EXPECT_EQ(error_lines(r.err),
            "forrtl: severe (24): end-of-file during read, unit -4, file "
            "CONIN$\n");
  EXPECT_EQ(dir.read("REPORT.OUT"), "OLD\n");
}

TEST(RunTimeErrors, LetterInAValueField) {
  {
    SCOPED_TRACE("keyboard");
    TempDir dir;
    const RunResult r = run_wedge(dir.path(), "\n16.3X5\n");
    EXPECT_EQ(r.status, 64);
    EXPECT_EQ(error_lines(r.err),
              "forrtl: severe (64): input conversion error, unit 5, file "
              "CONIN$\n");
  }
  {
    SCOPED_TRACE("input file, second problem");
    TempDir dir;
    // In the second problem the B stands inside PHI's field, "2B.000". The first problem is valid,
    // so the error comes when a report is already open and written.
    dir.write("BAD.DAT",
              "T\n 16.375  3.750 18.2500.110 28.00026.5651 1.500\nBAD.OUT\n"
              "T\n 16.375  3.750 18.2500.110 2B.00026.5651 1.500\nE\n");
    const RunResult r = run_wedge(dir.path(), "BAD.DAT\n");
    EXPECT_EQ(r.status, 64);
    EXPECT_EQ(error_lines(r.err),
              "forrtl: severe (64): input conversion error, unit 7, file " +
                  full_path(dir, "BAD.DAT") + "\n");
    // The first problem's report is whole, its last line completed.
    const std::string report = dir.read("BAD.OUT");
    // The values are read before they are echoed, so the problem that fails leaves no trace in the
    // report.
    EXPECT_EQ(count(report, "CHECK OF INPUT VALUES"), 1u);
    EXPECT_TRUE(report.ends_with("        RATIO=0.999\r\n"));
  }
}

TEST(RunTimeErrors, BlankOutputFileName) {
  TempDir dir;
  const RunResult r = run_wedge(dir.path(), "\n\n\n");
  EXPECT_EQ(r.status, 29);
  EXPECT_EQ(error_lines(r.err),
            "forrtl: severe (29): file not found, unit 6, file \n");
}

TEST(RunTimeErrors, DirectoryNamedAsTheReport) {
  // A directory is no existing file, so nothing is asked; it cannot be
  // created either.
  TempDir dir;
  std::filesystem::create_directory(dir / "SUB");
  const RunResult r = run_wedge(dir.path(), "\n\nSUB\n");
  EXPECT_EQ(r.status, 10);
  EXPECT_EQ(r.out, kInputFilePrompt + kValuePrompt + kOutputFilePrompt);
  EXPECT_EQ(error_lines(r.err),
            "forrtl: severe (10): cannot overwrite existing file, unit 6, "
            "file " +
                full_path(dir, "SUB") + "\n");
  EXPECT_TRUE(std::filesystem::is_empty(dir / "SUB"));
}

TEST(RunTimeErrors, SocketNamedAsTheInputFile) {
  TempDir dir;
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  // Zero-filling the address supplies the NUL that ends the path, because std::string::copy writes
  // none. The length check below is strict so that at least one zero byte is left after the path.
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  const std::string path = (dir / "WALL.SOCK").string();
  ASSERT_LT(path.size(), sizeof address.sun_path);
  path.copy(address.sun_path, path.size());
  // Binding is what creates the socket's entry in the directory. Opening that entry as a file
  // fails with the system's no-such-device error, which the program reports as error 42.
  ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address),
                   sizeof address),
            0);
  const RunResult r = run_wedge(dir.path(), "WALL.SOCK\n");
  ::close(listener);
  EXPECT_EQ(r.status, 42);
  EXPECT_EQ(r.out, kInputFilePrompt);
  EXPECT_EQ(error_lines(r.err),
            "forrtl: severe (42): no such device, unit 7, file " +
                full_path(dir, "WALL.SOCK") + "\n");
}

TEST(RunTimeErrors, NameWithANulByteInside) {
  // The name would reach the system cut at the NUL: it is refused instead.
  TempDir dir;
  const RunResult r =
      run_wedge(dir.path(), std::string("\n\nAB\0CD.OUT\n", 12));
  EXPECT_EQ(r.status, 43);
  EXPECT_EQ(error_lines(r.err),
            "forrtl: severe (43): file name specification error, unit 6, "
            "file " +
                full_path(dir, "AB") + std::string("\0CD.OUT\n", 8));
  // AB is what the name would have become if it had been cut at the NUL.
  EXPECT_FALSE(dir.exists("AB"));
}

TEST(RunTimeErrors, ReportOnAFullDevice) {
  TempDir dir;
  // /dev/full exists, so the overwrite question is asked and needs its Y. The device can be
  // opened, but writes to it fail for lack of space, so the error is one of writing and not of
  // opening.
  const RunResult r = run_wedge(dir.path(), "\n\n/dev/full\nY\n");
  EXPECT_EQ(r.status, 38);
  EXPECT_EQ(error_lines(r.err),
            "forrtl: No space left on device\n"
            "forrtl: severe (38): error during write, unit 6, file "
            "/dev/full\n");
}

TEST(RunTimeErrors, RefusedWritesToTheReport) {
  const std::string whole = golden("keyboard_default.report");
  {
    SCOPED_TRACE("room for every record but not the line end at close");
    TempDir dir;
    Child child(dir.path(), "\n\nREPORT.OUT\n",
                {.file_size_limit = static_cast<long>(whole.size()) - 1});
    const RunResult r = child.finish();
    EXPECT_EQ(r.status, 28);
    EXPECT_EQ(error_lines(r.err),
              "forrtl: File too large\n"
              "forrtl: severe (28): CLOSE error, unit 6, file " +
                  full_path(dir, "REPORT.OUT") + "\n");
    EXPECT_TRUE(r.out.ends_with(kClosingLine));
    EXPECT_EQ(mask_stamps(dir.read("REPORT.OUT")),
              whole.substr(0, whole.size() - 1));
  }
  {
    SCOPED_TRACE("the disk fills inside the header");
    // The second record is refused; then the close cannot end the first
    // record's line either, and that second failure ends the run.
    TempDir dir;
    // The first header record takes 85 bytes: LF, 9 for the date, 14 blanks, 36 for the title, 10
    // blanks, 14 for "PROB. NO." with its blanks, and CR. The second needs 74 more, of which only
    // 15 fit below 100. The file is then at its limit, so the close cannot add its LF either.
    Child child(dir.path(), "\n\nREPORT.OUT\n", {.file_size_limit = 100});
    const RunResult r = child.finish();
    EXPECT_EQ(r.status, 28);
    const std::string path = full_path(dir, "REPORT.OUT");
    EXPECT_EQ(error_lines(r.err),
              "forrtl: File too large\n"
              "forrtl: severe (38): error during write, unit 6, file " +
                  path + "\n");
    // The first message stands at position 0, so searching from 1 finds the second. It has to be
    // cut out separately because error_lines stops at the first traceback heading.
    const std::size_t second = r.err.find("forrtl: File too large", 1);
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(error_lines(r.err.substr(second)),
              "forrtl: File too large\n"
              "forrtl: severe (28): CLOSE error, unit 6, file " +
                  path + "\n");
    EXPECT_EQ(dir.read("REPORT.OUT").size(), 100u);
  }
}

TEST(RunTimeErrors, ScreenReaderGone) {
  // Standard output is a pipe whose reader has closed it: the first prompt
  // is a refused write, reported on standard error.
  TempDir dir;
  int out[2];
  int err[2];
  ASSERT_EQ(::pipe(out), 0);
  ASSERT_EQ(::pipe(err), 0);
  // The read end is closed before the child exists, so no process ever
  // holds it while the child writes: the first write always meets a pipe
  // without a reader.
  ::close(out[0]);
  const pid_t pid = ::fork();
  // SIGPIPE is set back to its default because an ignored signal stays ignored across exec. The
  // program then has to cope with the signal by itself. Descriptors from 3 up are closed so that
  // the new program holds no pipe ends beyond its standard ones.
  if (pid == 0) {
    ::chdir(dir.path().c_str());
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    ::closefrom(3);
    ::signal(SIGPIPE, SIG_DFL);
    ::execl(WEDGE_PATH, "wedge", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  std::string text;
  char buffer[4096];
  // The read ends only when no process holds the write end any more, so the parent has to close
  // its own copy first; otherwise this loop would never finish.
  for (ssize_t n; (n = ::read(err[0], buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(err[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A process killed by SIGPIPE would not have exited, so this tells a reported write error from a
  // death by signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 38);
  EXPECT_EQ(error_lines(text),
            "forrtl: Broken pipe\n"
            "forrtl: severe (38): error during write, unit -1, file "
            "CONOUT$\n");
}

TEST(RunTimeErrors, ReportThatOpensOnlyForReading) {
  // A program file that is running may be read but never written, even by
  // the superuser: the open falls back to reading, and the first header
  // record is refused.
  TempDir dir;
  const std::filesystem::path busy = dir / "BUSY.OUT";
  std::filesystem::copy_file("/bin/sleep", busy);
  // The owner may write the copy, so the refusal that follows comes from the file being in
  // execution and not from its permission bits.
  std::filesystem::permissions(busy, std::filesystem::perms::owner_all);
  const pid_t sleeper = ::fork();
  if (sleeper == 0) {
    ::execl(busy.c_str(), "sleep", "30", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Wait until the copy is running.
  for (int i = 0; i < 200; ++i) {
    // Until exec has happened, the link still names the test program, and opening the copy for
    // writing could succeed. The wait is limited to 200 turns of 10 ms, about 2 seconds.
    const std::string exe = std::filesystem::read_symlink(
                                "/proc/" + std::to_string(sleeper) + "/exe")
                                .string();
    if (exe == std::filesystem::canonical(busy).string()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const std::string before = dir.read("BUSY.OUT");
  const RunResult r = run_wedge(dir.path(), "\n\nBUSY.OUT\nY\n");
  ::kill(sleeper, SIGKILL);
  ::waitpid(sleeper, nullptr, 0);

  EXPECT_EQ(r.status, 47);
  EXPECT_EQ(error_lines(r.err),
            "forrtl: severe (47): write to READONLY file, unit 6, file " +
                full_path(dir, "BUSY.OUT") + "\n");
  EXPECT_EQ(dir.read("BUSY.OUT"), before);
}

// Permission bits refuse everyone but the superuser: as the superuser the
// program runs as the unprivileged user 65534 instead.
ChildOptions without_privilege() {
  return {.run_as = ::geteuid() == 0 ? 65534 : -1};
}

TEST(RunTimeErrors, FilesThePermissionsRefuse) {
  {
    SCOPED_TRACE("an old report that may only be read");
    TempDir dir;
    // The directory is opened to everyone so that an unprivileged child can work in it; the only
    // refusal left to meet is that of the report's own permission bits.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    dir.write("REPORT.OUT", "OLD\n");
    std::filesystem::permissions(dir / "REPORT.OUT",
                                 std::filesystem::perms::owner_read |
                                     std::filesystem::perms::group_read |
                                     std::filesystem::perms::others_read);
    Child child(dir.path(), "\n\nREPORT.OUT\nY\n", without_privilege());
    const RunResult r = child.finish();
    // These are the statuses of a child that could not start the program. The skip leaves the
    // whole test function, so the block below is not run then and needs no such check.
    if (r.status == 126 || r.status == 127) {
      GTEST_SKIP() << "the unprivileged user cannot run the program from "
                      "this build tree";
    }
    EXPECT_EQ(r.status, 47);
    EXPECT_EQ(error_lines(r.err),
              "forrtl: severe (47): write to READONLY file, unit 6, file " +
                  full_path(dir, "REPORT.OUT") + "\n");
    EXPECT_EQ(dir.read("REPORT.OUT"), "OLD\n");
  }
  {
    SCOPED_TRACE("a new report in a directory that may not be written");
    TempDir dir;
    std::filesystem::permissions(
        dir.path(),
        std::filesystem::perms::all & ~(std::filesystem::perms::owner_write |
                                        std::filesystem::perms::group_write |
                                        std::filesystem::perms::others_write));
    Child child(dir.path(), "\n\nNEW.OUT\n", without_privilege());
    const RunResult r = child.finish();
    EXPECT_EQ(r.status, 9);
    EXPECT_EQ(error_lines(r.err),
              "forrtl: severe (9): permission to access file denied, unit 6, "
              "file " +
                  full_path(dir, "NEW.OUT") + "\n");
    EXPECT_FALSE(dir.exists("NEW.OUT"));
  }
}

TEST(ConsoleEvents, SignalAtTheFirstPrompt) {
  struct Case {
    int signal_number;
    const char* event;
    int status;
  };
  const Case cases[] = {
      {SIGINT, "control-C", 0},
      {SIGQUIT, "control-BREAK", 1},
      {SIGHUP, "window-CLOSE", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    TempDir dir;
    // Standard input has to stay open: an input that ended here would finish the run with error 24
    // before the signal could be seen.
    Child child(dir.path(), "", {.mode = Stdin::OpenPipe});
    // The signal is sent only after the prompt's last line has arrived, so the screen is known to
    // hold exactly that prompt.
    ASSERT_TRUE(child.wait_for_output("ENTER THE INPUT FILE NAME:\r\n"));
    child.send_signal(c.signal_number);
    const RunResult r = child.finish();
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, join({"forrtl: error (200): program aborting due to ",
                           c.event, " event\n"}));
    EXPECT_EQ(r.out, kInputFilePrompt);
  }
}

TEST(ConsoleEvents, InterruptDuringARunKeepsTheReportWhole) {
  TempDir dir;
  std::string input = "TITLE\n";
  const std::string values = " 16.375  3.750 18.2500.110 28.00026.5651 1.500\n";
  input += values + "LONG.OUT\n";
  // With the first problem this makes 50,001, enough for the run to be still at work when the
  // interrupt arrives. The later problems have no report name; only the first one carries it.
  for (int i = 0; i < 50000; ++i) input += "NEXT\n" + values;
  dir.write("LONG.DAT", input);

  Child child(dir.path(), "LONG.DAT\n");
  // The problem number is right-aligned in 10 columns, so 100 has seven blanks before it where 1
  // has nine.
  ASSERT_TRUE(child.wait_for_output("CHECK OF INPUT VALUES       100\r\n"));
  child.send_signal(SIGINT);
  const RunResult r = child.finish();
  // A normal end has status 0 as well, so the message on standard error and the number of problems
  // in the report are what prove that the interrupt stopped the run.
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err,
            "forrtl: error (200): program aborting due to control-C event\n");

  // Stopped well before the end, with every line whole: each record's CR
  // is followed by the LF of the next record or of the close.
  const std::string report = mask_stamps(dir.read("LONG.OUT"));
  EXPECT_EQ(report.substr(0, kDefaultReportStart.size()), kDefaultReportStart);
  EXPECT_LT(count(report, "BEGIN AGAIN"), 50000u);
  EXPECT_TRUE(report.ends_with("\r\n"));
  EXPECT_EQ(count(report, "\r"), count(report, "\r\n"));
}

TEST(ConsoleEvents, InterruptWhileAReportRecordIsWritten) {
  // The injector sends the interrupt from inside a write of the report and
  // holds that write until the event's thread waits or touches the report,
  // so the event always meets the report busy with a record. It waits for
  // the record: the report ends with it whole and the line end of the close.
  const Job job{.program = WEDGE_PATH,
                .input = "\n\nREPORT.OUT\n",
                .outputs = {"REPORT.OUT"}};
  // The clean run supplies both the numbers of the calls at which to interrupt and the full texts
  // from which the expected partial outputs are cut.
  const JobRun clean = run_job(job);
  ASSERT_EQ(clean.result.status, 0);
  std::vector<long> records;
  for (const TracedCall& c : clean.trace) {
    if (c.target == "REPORT.OUT" && c.call == "write") {
      records.push_back(c.number);
    }
  }
  // More than three writes leave at least three after the close's own is removed, so the first,
  // the middle and the last record picked below are different calls.
  ASSERT_GT(records.size(), 3u);
  records.pop_back();  // the line end of the close
  const std::string& whole = clean.files.at("REPORT.OUT");
  for (const long n :
       {records.front(), records[records.size() / 2], records.back()}) {
    SCOPED_TRACE("interrupt at call " + std::to_string(n));
    const JobRun run = run_job(job, {n, FaultKind::Interrupt});
    EXPECT_EQ(run.result.status, 0);
    EXPECT_EQ(run.result.err,
              "forrtl: error (200): program aborting due to control-C "
              "event\n");
    // The screen is expected to stop at what was written before call n: once the interrupt has
    // come, no further screen record may appear.
    EXPECT_EQ(run.result.out,
              written_before(clean.trace, clean.result.out, "stdout", n));
    // The bound n + 1 takes in the record of call n itself, which must be finished, and the added
    // LF is the line end of the close.
    EXPECT_EQ(run.files.at("REPORT.OUT"),
              written_before(clean.trace, whole, "REPORT.OUT", n + 1) + "\n");
  }
}

}  // namespace
}  // namespace wedge::testing
