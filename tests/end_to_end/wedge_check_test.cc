// wedge-check as its users meet it: run as a child process in a directory
// of its own, with its table, CSV file, drawings, error lines and exit
// status checked; wedge itself runs beside it on the same input.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/end_to_end/child_process.h"

namespace wedge::testing {
namespace {

namespace fs = std::filesystem;

std::string example(const std::string& name) {
  std::ifstream file(std::string(EXAMPLES_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file),
          std::istreambuf_iterator<char>()};
}

RunResult check(const TempDir& dir, const std::vector<std::string>& arguments) {
  return run_program(WEDGE_CHECK_PATH, arguments, dir.path());
}

RunResult check(const TempDir& dir, const std::vector<std::string>& arguments,
                ChildOptions options) {
  options.program = WEDGE_CHECK_PATH;
  options.arguments = arguments;
  Child child(dir.path(), "", options);
  return child.finish();
}

// Runs the shell command `script` in `dir`, with "$0" naming wedge-check.
RunResult shell(const TempDir& dir, const std::string& script) {
  return run_program("/bin/sh", {"-c", script, WEDGE_CHECK_PATH}, dir.path());
}

// The lines of `text`.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The words of a line of the table.
std::vector<std::string> words_of(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The names of the files in `path`, sorted.
std::set<std::string> files_in(const fs::path& path) {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(path, ec)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// The values after `label` in a wedge report, one per problem.
std::vector<std::string> report_values(const std::string& report,
                                       const std::string& label) {
  std::vector<std::string> values;
  for (const std::string& line : lines_of(report)) {
    if (line.rfind(label, 0) == 0) values.push_back(words_of(line).at(1));
  }
  return values;
}

// Runs a Python snippet on `path`; returns what it prints.
RunResult python(const std::string& code, const std::string& path) {
  TempDir dir;
  return run_program(PYTHON_PATH, {"-c", code, path}, dir.path());
}

// Reads a CSV file of wedge-check through Python's CSV parser and prints
// "<rows> rows" when it ends with a whole row and every row is whole: 35
// cells, the problem numbers 1, 2, 3, ... of one input, every value read a
// number and every figure a number or empty.
RunResult parse_csv(const fs::path& path) {
  return python(
      "import csv, io, sys\n"
      "data = open(sys.argv[1], newline='').read()\n"
      "assert data.endswith('\\r\\n'), 'the last row is cut: ' + data[-40:]\n"
      "table = list(csv.reader(io.StringIO(data, newline='')))\n"
      "assert len(table[0]) == 35 and table[0][23] == 'title', table[0]\n"
      "for n, row in enumerate(table[1:], 1):\n"
      "    assert len(row) == 35 and row[1] == str(n), row\n"
      "    [float(v) for v in row[2:9]]\n"
      "    [float(v) for v in row[9:20] if v]\n"
      "print(len(table) - 1, 'rows')\n",
      path.string());
}

// A three-problem file: an unbroken slope (nothing to flag), the default
// problem's ground with its surcharge, and a slope steeper than PHI.
const std::string kThreeProblems =
    "THREE PROBLEMS\n"
    " 16.375 1000.0516.3750.110 28.00026.5651 0.000\n"
    "UNUSED.OUT\n"
    "WITH SURCHARGE\n"
    " 16.375  3.750 18.2500.110 28.00026.5651 1.500\n"
    "STEEPER THAN PHI\n"
    " 16.375  3.750 18.5400.110 28.000   30.0 0.000\n"
    "END\n";

// An input file of `count` problems on the default problem's ground, PHI
// from 26 to 36.
std::string many_problems(int count) {
  std::string text = "MANY PROBLEMS\n";
  text.reserve(static_cast<std::size_t>(count) * 60);
  for (int i = 1; i <= count; ++i) {
    char record[64];
    std::snprintf(record, sizeof record,
                  " 16.375  3.750 18.2500.110%7.3f26.5651 1.500\n",
                  26.0 + i % 11);
    if (i == 2) text += "RUN.OUT\n";
    if (i > 1) text += "NEXT\n";
    text += record;
  }
  return text + "END\n";
}

TEST(WedgeCheck, TableMatchesWedgesReportAndFlagsTheSurcharge) {
  TempDir dir;
  dir.write("WALL.DAT", example("two_problems.dat"));
  const RunResult wedge = run_wedge(dir.path(), "WALL.DAT\n");
  ASSERT_EQ(wedge.status, 0);
  const std::string report = dir.read("SAMPLE.OUT");

  const RunResult r = check(dir, {"WALL.DAT"});
  EXPECT_EQ(r.status, 1);  // flagged
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> lines = lines_of(r.out);
  ASSERT_EQ(lines.size(), 5u) << r.out;
  EXPECT_EQ(words_of(lines[0]),
            (std::vector<std::string>{"file", "problem", "PAH", "MAX_PAH",
                                      "share", "MOT", "MAX_MOT", "flags"}));
  EXPECT_EQ(
      words_of(lines[1]),
      (std::vector<std::string>{"k/ft", "k/ft", "%", "k-ft/ft", "k-ft/ft"}));
  const std::vector<std::string> pah = report_values(report, "PAH.......");
  const std::vector<std::string> mot = report_values(report, "MOT.......");
  ASSERT_EQ(pah.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i + 1);
    const std::vector<std::string> row = words_of(lines[i + 2]);
    ASSERT_EQ(row.size(), 8u) << lines[i + 2];
    EXPECT_EQ(row[0], "WALL.DAT");
    EXPECT_EQ(row[1], std::to_string(i + 1));
    EXPECT_EQ(row[2], pah[i]);  // wedge's own digits
    EXPECT_EQ(row[5], mot[i]);
    EXPECT_EQ(row[7], "surcharge-loss;moment-loss");
  }
  // The default problem: 8.2034 against the largest thrust 10.867.
  EXPECT_EQ(words_of(lines[2])[3], "10.8669");
  EXPECT_EQ(lines[4], "2 problems, 2 flagged");
}

TEST(WedgeCheck, ReadmeShowsWhatItPrints) {
  std::ifstream file(README_PATH, std::ios::binary);
  const std::string readme{std::istreambuf_iterator<char>(file),
                           std::istreambuf_iterator<char>()};
  const std::size_t at = readme.find("## Checking a result");
  ASSERT_NE(at, std::string::npos);
  const std::size_t open = readme.find("```\n", at) + 4;
  const std::size_t close = readme.find("\n```", open);
  const std::string block = readme.substr(open, close - open + 1);
  const std::string command =
      "$ cd examples && ../build/release/wedge-check two_problems.dat --csv "
      "checked.csv\n";
  ASSERT_EQ(block.substr(0, command.size()), command);

  TempDir dir;
  dir.write("two_problems.dat", example("two_problems.dat"));
  const RunResult r = check(dir, {"two_problems.dat", "--csv", "checked.csv"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(block.substr(command.size()), r.out);
}

TEST(WedgeCheck, ExitStatusSaysWhetherAnythingWasFlagged) {
  TempDir dir;
  dir.write("THREE.DAT", kThreeProblems);
  // A YC field of "-" reads as 0, as wedge reads it, and so does a blank
  // GAMMA field.
  dir.write("NO_WALL.DAT",
            "NO WALL\n      -  3.750 18.2500.110 28.00026.5651 1.500\nEND\n");
  dir.write("NO_GAMMA.DAT",
            "NO GAMMA\n 16.375  3.750 18.250      28.00026.5651 1.500\nEND\n");
  struct Case {
    std::vector<std::string> arguments;
    int status;
    const char* summary;
    const char* flags;  // of the last problem
  };
  const Case cases[] = {
      {{"THREE.DAT"}, 1, "3 problems, 2 flagged", "moment-loss;unstable-slope"},
      // The surcharge's shortfalls (a quarter of PAH, more of MOT) are
      // within a tolerance of 50 %; the steep slope is flagged whatever the
      // tolerance.
      {{"--tolerance", "50", "THREE.DAT"},
       1,
       "3 problems, 1 flagged",
       "unstable-slope"},
      // wedge's own convergence is no loss, even at a tolerance of 0.
      {{"--tolerance", "0", "--values",
        "16.375 1000 516.375 0.11 28 26.5651 0"},
       0,
       "1 problem, 0 flagged",
       ""},
      // No largest thrust beyond PHI 90: never an all-clear.
      {{"--values", "16.375 0 16.375 0.11 95 0 0"},
       1,
       "1 problem, 1 flagged",
       "no-check (needs 0 <= PHI < 90)"},
      {{"NO_WALL.DAT"},
       1,
       "1 problem, 1 flagged",
       "ground-mismatch;no-check (needs YC > 0);blank-value (YC)"},
      // Weightless soil: its largest thrust, the surcharge's alone, is no
      // check of wedge's.
      {{"NO_GAMMA.DAT"},
       1,
       "1 problem, 1 flagged",
       "no-convergence;no-check (needs GAMMA > 0);blank-value (GAMMA)"},
      {{"--values", "16.375 3.75 18.25 0 28 26.5651 1.5"},
       1,
       "1 problem, 1 flagged",
       "no-convergence;no-check (needs GAMMA > 0)"},
      // Ground below the heel: no plane cuts off any weight, but wedge
      // reports a thrust.
      {{"--values", "16.375 0 -1 0.11 30 0 0"},
       1,
       "1 problem, 1 flagged",
       "ground-mismatch;above-largest"},
      // At BETA 180 the line through C is level, and G 10 ft above it.
      {{"--values", "20 10 30 0.1 30 180 0"},
       1,
       "1 problem, 1 flagged",
       "unstable-slope;ground-mismatch;no-check (needs -PHI <= BETA < 90)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    const RunResult r = check(dir, c.arguments);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> lines = lines_of(r.out);
    ASSERT_GE(lines.size(), 4u) << r.out;
    EXPECT_EQ(lines.back(), c.summary);
    const std::string& row = lines[lines.size() - 2];
    if (*c.flags == '\0') {
      EXPECT_EQ(words_of(row).size(), 7u) << row;  // no flags
    } else {
      EXPECT_TRUE(row.ends_with(std::string("  ") + c.flags)) << row;
    }
  }
}

TEST(WedgeCheck, BadRecordIsSkippedAndTheRestChecked) {
  TempDir dir;
  std::string input = kThreeProblems;
  input.replace(input.find("28.000   30.0"), 6, "2B.000");
  dir.write("BAD.DAT", input);
  dir.write("THREE.DAT", kThreeProblems);
  {
    SCOPED_TRACE("one bad record");
    const RunResult r = check(dir, {"BAD.DAT", "--csv", "out.csv"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
              "wedge-check: BAD.DAT:7: column 29: unexpected character 'B'\n");
    EXPECT_EQ(lines_of(r.out).back(), "2 problems, 1 flagged, 1 not read");
    EXPECT_EQ(parse_csv(dir / "out.csv").out, "2 rows\n");
  }
  {
    SCOPED_TRACE("an input that cannot be opened");
    const RunResult r = check(dir, {"THREE.DAT", "MISSING.DAT"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "wedge-check: MISSING.DAT: No such file or directory\n");
    EXPECT_EQ(lines_of(r.out).back(), "3 problems, 2 flagged, 1 input failed");
  }
  {
    SCOPED_TRACE("both, and a file named twice");
    const RunResult r = check(dir, {"BAD.DAT", "MISSING.DAT", "BAD.DAT"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
              "wedge-check: BAD.DAT:7: column 29: unexpected character 'B'\n"
              "wedge-check: MISSING.DAT: No such file or directory\n"
              "wedge-check: BAD.DAT:7: column 29: unexpected character 'B'\n");
    const std::vector<std::string> lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), 7u) << r.out;
    EXPECT_EQ(words_of(lines[3])[1], "2");
    EXPECT_EQ(lines.back(),
              "4 problems, 2 flagged, 2 not read, 1 input failed");
  }
}

TEST(WedgeCheck, UsageErrorIsOneLineAndAPointerToHelp) {
  TempDir dir;
  struct Case {
    std::vector<std::string> arguments;
    const char* reason;
  };
  const Case cases[] = {
      {{}, "an INPUT file or --values is needed"},
      {{"--csv", "", "A.DAT"}, "--csv: the FILE name is empty"},
      {{"--svg", "", "A.DAT"}, "--svg: the DIR name is empty"},
      {{"--tolerance", "0x10", "A.DAT"},
       "--tolerance: \"0x10\" is not a plain decimal number from 0 up"},
      {{"--values", "16.375\t0\t16.375\t0.11\t28\tx\t0"},
       "--values: \"x\" is not a number"},
      {{"--values", "16.375,0,,16.375,0.11,28,0,0"},
       "--values: field 3 is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    const RunResult r = check(dir, c.arguments);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, std::string("wedge-check: ") + c.reason +
                         "\nTry 'wedge-check --help' for more information.\n");
  }
  EXPECT_FALSE(dir.exists("A.DAT"));
  const RunResult help = check(dir, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--csv FILE"), std::string::npos);
  EXPECT_NE(help.out.find("above-largest"), std::string::npos);
  EXPECT_NE(help.out.find("blank-value"), std::string::npos);
}

TEST(WedgeCheck, CsvReadsBackThroughACsvParser) {
  TempDir dir;
  dir.write("A,B.DAT", kThreeProblems);
  // The line of values ends before WSC, which reads as 0.
  dir.write("SHORT.DAT",
            "SHORT LINE\n 16.375 1000.0516.3750.110 28.00026.5651\nEND\n");
  const RunResult r = check(dir, {"--csv", "out.csv", "A,B.DAT", "SHORT.DAT",
                                  "--values", "1 2 1.5 0.1 0 0 1"});
  EXPECT_EQ(r.status, 1);
  // Each row: its file, the number of cells, the empty cells by name, the
  // flags, the reason of no-check, the values read from blank fields and
  // the title.
  const RunResult rows = python(
      "import csv, sys\n"
      "with open(sys.argv[1], newline='') as f:\n"
      "    table = list(csv.reader(f))\n"
      "print(','.join(table[0]))\n"
      "for row in table[1:]:\n"
      "    empty = [table[0][i] for i, v in enumerate(row[:20]) if v == '']\n"
      "    [float(v) for v in row[2:20] if v != '']\n"
      "    print(row[0], row[1], len(row), ' '.join(empty), '|', row[20],\n"
      "          '|', row[21], '|', row[22], '|', row[23])\n",
      (dir / "out.csv").string());
  ASSERT_EQ(rows.status, 0) << rows.err;
  EXPECT_EQ(rows.out,
            "file,problem,YC,XG,YG,GAMMA,PHI,BETA,WSC,THETA,PAH,MOT,XB,RATIO,"
            "MAX_THETA,MAX_PAH,MAX_XB,PAH_SHARE,ARM,MAX_MOT,flags,no_check,"
            "blank_fields,title,MAX_P,MAX_PAV,PLANE,PLANE_X,PLANE_Y,WATER_PAH,"
            "WATER_ARM,TOTAL_PAH,TOTAL_MOT,CLOSED_PAH,closed_form\n"
            "A,B.DAT 1 35  |  |  |  | THREE PROBLEMS\n"  // nothing to flag
            "A,B.DAT 2 35  | surcharge-loss;moment-loss |  |  | WITH "
            "SURCHARGE\n"
            "A,B.DAT 3 35  | moment-loss;unstable-slope |  |  | STEEPER THAN "
            "PHI\n"
            "SHORT.DAT 1 35  | blank-value |  | WSC | SHORT LINE\n"
            // No friction and ground rising to G: wedge's search never
            // converges, and the largest thrust is only a limit at the PHI
            // line, with no plane and no resultant height to check MOT
            // against.
            "--values 1 35 THETA PAH MOT XB RATIO MAX_XB PAH_SHARE ARM "
            "MAX_MOT | ground-mismatch;no-convergence;no-check | no height "
            "for the resultant |  | \n");
  // Rows end with CR LF, as the format has them.
  EXPECT_EQ(dir.read("out.csv").find("\r\n"),
            dir.read("out.csv").find('\n') - 1);
}

// Whether `text` is well-formed UTF-8 in its structure: every lead byte
// followed by as many continuation bytes as it announces.
bool whole_utf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80             ? 1
                               : (lead & 0xE0) == 0xC0 ? 2
                               : (lead & 0xF0) == 0xE0 ? 3
                               : (lead & 0xF8) == 0xF0 ? 4
                                                       : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
        return false;
      }
    }
    i += length;
  }
  return true;
}

TEST(WedgeCheck, ALongTitleIsCutToWholeCharactersInTheCsvAndTheTable) {
  // Titles of characters of 2, 3 and 4 bytes after 0 to 3 ASCII letters,
  // so that the end of the bytes kept (256) falls at every place within a
  // character, and on its boundary.
  const std::string_view characters[] = {"\xC3\xA9", "\xE2\x82\xAC",
                                         "\xF0\x9F\x98\x80"};
  std::string input;
  std::vector<std::string> expected;
  for (const std::string_view c : characters) {
    for (std::size_t letters = 0; letters < c.size(); ++letters) {
      std::string title(letters, 'a');
      while (title.size() < 600) title += c;
      input += title + "\n 16.375  3.750 18.2500.110 28.00026.5651 1.500\n";
      if (expected.empty()) input += "OUT\n";  // after the first problem
      const std::size_t whole = letters + (256 - letters) / c.size() * c.size();
      expected.push_back(title.substr(0, whole));
    }
  }
  TempDir dir;
  dir.write("TITLES.DAT", input);
  const RunResult r =
      check(dir, {"TITLES.DAT", "--titles", "--csv", "out.csv"});
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(whole_utf8(r.out));
  const std::vector<std::string> rows = lines_of(dir.read("out.csv"));
  ASSERT_EQ(rows.size(), expected.size() + 1);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    const std::string& row = rows[i + 1];
    // The title is the 24th cell; these hold no comma or quote.
    std::size_t start = 0;
    for (int cell = 0; cell < 23; ++cell) start = row.find(',', start) + 1;
    const std::string title = row.substr(start, row.find(',', start) - start);
    EXPECT_TRUE(whole_utf8(title));
    EXPECT_EQ(title, expected[i]);
  }
}

TEST(WedgeCheck, NonFiniteValuesReadBackFromTheCsvAsThemselves) {
  TempDir dir;
  dir.write("WORDS.DAT",
            "WORDS\n 16.375  3.750    INF0.110    NAN26.5651  -INF\nEND\n");
  const RunResult r = check(dir, {"WORDS.DAT", "--csv", "out.csv"});
  EXPECT_EQ(r.status, 1);
  const RunResult values = python(
      "import csv, sys\n"
      "with open(sys.argv[1], newline='') as f:\n"
      "    row = list(csv.reader(f))[1]\n"
      "print([float(v) for v in row[2:9]], row[9:20])\n",
      (dir / "out.csv").string());
  ASSERT_EQ(values.status, 0) << values.err;
  // The values as read; no figure exists.
  EXPECT_EQ(values.out,
            "[16.375, 3.75, inf, 0.11, nan, 26.5651, -inf] "
            "['', '', '', '', '', '', '', '', '', '', '']\n");
}

TEST(WedgeCheck, CsvToStandardOutputTakesThePlaceOfTheTable) {
  TempDir dir;
  dir.write("THREE.DAT", kThreeProblems);
  const RunResult r = check(dir, {"THREE.DAT", "--csv", "-"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "");
  EXPECT_FALSE(dir.exists("-"));
  dir.write("out.csv", r.out);
  EXPECT_EQ(parse_csv(dir / "out.csv").out, "3 rows\n");
}

TEST(WedgeCheck, ADashAsInputIsTheStandardInput) {
  TempDir dir;
  dir.write("THREE.DAT", kThreeProblems);
  ASSERT_EQ(check(dir, {"THREE.DAT", "--csv", "file.csv"}).status, 1);
  const std::string from_file = dir.read("file.csv");
  struct Case {
    std::string name;
    const char* drawings;
  };
  const Case cases[] = {{"-", "dash"}, {"/dev/stdin", "device"}};
  for (const auto& [name, drawings] : cases) {
    SCOPED_TRACE(name);
    Child child(dir.path(), kThreeProblems,
                {.program = WEDGE_CHECK_PATH,
                 .arguments = {name, "--csv", "in.csv", "--svg", drawings}});
    const RunResult r = child.finish();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(lines_of(r.out).back(), "3 problems, 2 flagged");
    // The rows of the file, under the name given.
    EXPECT_EQ(dir.read("in.csv"),
              std::regex_replace(from_file, std::regex("\nTHREE\\.DAT,"),
                                 "\n" + name + ","));
    EXPECT_EQ(
        files_in(dir / drawings),
        (std::set<std::string>{"stdin-1.svg", "stdin-2.svg", "stdin-3.svg"}));
  }
}

TEST(WedgeCheck, UnitsLabelTheTableAndSetTheMismatchMargin) {
  TempDir dir;
  // G 0.005 above the level of C on a wall 1.5 high: more than 0.003 m,
  // less than 0.01 ft.
  const std::vector<std::string> values = {"--values", "1.5 2 1.505 18 30 0 0"};
  const RunResult us = check(dir, values);
  std::vector<std::string> si_arguments = values;
  si_arguments.insert(si_arguments.end(), {"--units", "si"});
  const RunResult si = check(dir, si_arguments);
  EXPECT_EQ(us.status, 0);
  EXPECT_EQ(si.status, 1);
  EXPECT_EQ(
      words_of(lines_of(si.out)[1]),
      (std::vector<std::string>{"kN/m", "kN/m", "%", "kN-m/m", "kN-m/m"}));
  EXPECT_TRUE(lines_of(si.out)[2].ends_with("  ground-mismatch"));
  // The numbers do not change with the labels.
  EXPECT_EQ(words_of(lines_of(si.out)[2]).at(2),
            words_of(lines_of(us.out)[2]).at(2));
}

TEST(WedgeCheck, TitlesShowInTheTableWhenAsked) {
  TempDir dir;
  dir.write("THREE.DAT", kThreeProblems);
  const RunResult r = check(dir, {"THREE.DAT", "--titles"});
  const std::vector<std::string> lines = lines_of(r.out);
  ASSERT_EQ(lines.size(), 6u) << r.out;
  EXPECT_NE(lines[0].find("problem  title "), std::string::npos);
  EXPECT_EQ(lines[3].find("THREE.DAT       2  WITH SURCHARGE "), 0u)
      << lines[3];

  // A file saved with a byte-order mark, a title in wide characters, and a
  // title that a spreadsheet would take for a formula.
  std::string marked = kThreeProblems;
  marked.replace(0, std::string("THREE PROBLEMS").size(),
                 "\xEF\xBB\xBF\xE6\x93\x81\xE5\xA3\x81 A");
  marked.replace(marked.find("WITH SURCHARGE"), 14, "=1+1");
  dir.write("MARKED.DAT", marked);
  const RunResult m = check(dir, {"MARKED.DAT", "--titles", "--csv", "m.csv"});
  const std::vector<std::string> rows = lines_of(m.out);
  ASSERT_EQ(rows.size(), 6u) << m.out;
  // Two wide characters take four columns: 18 blanks fill the column.
  EXPECT_EQ(rows[2].find("MARKED.DAT       1  \xE6\x93\x81\xE5\xA3\x81 A" +
                         std::string(18, ' ') + "      8.5427"),
            0u)
      << rows[2];
  const RunResult titles = python(
      "import csv, sys\n"
      "with open(sys.argv[1], newline='') as f:\n"
      "    print([row[23] for row in list(csv.reader(f))[1:]])\n",
      (dir / "m.csv").string());
  EXPECT_EQ(titles.out,
            "['\xE6\x93\x81\xE5\xA3\x81 A', \"'=1+1\", "
            "'STEEPER THAN PHI']\n");
}

TEST(WedgeCheck, DrawingsAreWellFormedSvg) {
  TempDir dir;
  dir.write("WALL.DAT", example("two_problems.dat"));
  const RunResult r = check(dir, {"--svg", "figures/new", "WALL.DAT"});
  EXPECT_EQ(r.status, 1);
  for (const char* name : {"WALL-1.svg", "WALL-2.svg"}) {
    SCOPED_TRACE(name);
    const RunResult parsed = python(
        "import sys, xml.etree.ElementTree as ET\n"
        "root = ET.parse(sys.argv[1]).getroot()\n"
        "ns = '{http://www.w3.org/2000/svg}'\n"
        "print(root.tag == ns + 'svg', len(root.findall(ns + 'polyline')),\n"
        "      len(root.findall(ns + 'line')) > 4)\n",
        (dir / "figures/new" / name).string());
    EXPECT_EQ(parsed.status, 0) << parsed.err;
    EXPECT_EQ(parsed.out, "True 2 True\n");  // ground and thrust curve
  }
}

TEST(WedgeCheck, DrawingOfAFarSlopeKeepsTheWallReadable) {
  TempDir dir;
  dir.write("slopes.dat", example("slopes.dat"));
  const RunResult r = check(dir, {"slopes.dat", "--svg", "figures"});
  EXPECT_EQ(r.err, "");
  // Problem 2's drawing, whatever its name: the wall back at least 60
  // pixels long, the ground marked where it leaves the view for G 1000 ft
  // away, and every text inside the page.
  const RunResult parsed = python(
      "import glob, sys, xml.etree.ElementTree as ET\n"
      "ns = '{http://www.w3.org/2000/svg}'\n"
      "for name in glob.glob(sys.argv[1] + '/*.svg'):\n"
      "    root = ET.parse(name).getroot()\n"
      "    texts = root.iter(ns + 'text')\n"
      "    if not any((t.text or '').endswith(', problem 2') for t in texts):\n"
      "        continue\n"
      "    wall = [e for e in root.iter(ns + 'line')\n"
      "            if e.get('class') == 'wall-back']\n"
      "    length = float(wall[0].get('y1')) - float(wall[0].get('y2'))\n"
      "    print('wall', length >= 60)\n"
      "    width, height = float(root.get('width')), "
      "float(root.get('height'))\n"
      "    for t in root.iter(ns + 'text'):\n"
      "        if t.text.startswith('ground goes on to G'):\n"
      "            print(t.text)\n"
      "        size, x, y = (float(t.get(k)) for k in ('font-size', 'x', "
      "'y'))\n"
      "        w = 0.6 * size * len(t.text)\n"
      "        x -= {'middle': w / 2, 'end': w}.get(t.get('text-anchor'), 0)\n"
      "        if x < 0 or x + w > width or y - 0.8 * size < 0 or y > height:\n"
      "            print('off the page:', t.text)\n",
      (dir / "figures").string());
  ASSERT_EQ(parsed.status, 0) << parsed.err;
  EXPECT_EQ(parsed.out,
            "wall True\n"
            "ground goes on to G (999.999, 516.375) ft\n");
}

TEST(WedgeCheck, NoDrawingReplacesAnotherOfTheSameRun) {
  TempDir dir;
  fs::create_directories(dir / "d1");
  fs::create_directories(dir / "d2");
  for (const char* name :
       {"d1/wall.dat", "d2/wall.dat", "d2/wall.txt", "values.dat"}) {
    dir.write(name, example("two_problems.dat"));
  }
  const RunResult r =
      check(dir, {"d1/wall.dat", "d2/wall.dat", "d2/wall.txt", "values.dat",
                  "--values", "16.375 3.75 18.25 0.11 28 26.5651 1.5", "--svg",
                  "out"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(files_in(dir / "out"),
            (std::set<std::string>{"wall-1.svg", "wall-2.svg", "wall~2-1.svg",
                                   "wall~2-2.svg", "wall~3-1.svg",
                                   "wall~3-2.svg", "values-1.svg",
                                   "values-2.svg", "values~2-1.svg"}));
  // --values alone draws under its own stem.
  const RunResult alone = check(
      dir,
      {"--values", "16.375 3.75 18.25 0.11 28 26.5651 1.5", "--svg", "alone"});
  EXPECT_EQ(files_in(dir / "alone"), std::set<std::string>{"values-1.svg"});
}

TEST(WedgeCheck, ADrawingIsWholeOrAbsent) {
  TempDir dir;
  dir.write("WALL.DAT", example("two_problems.dat"));
  // No file may grow beyond 100 bytes: no drawing can be written.
  const RunResult r =
      check(dir, {"WALL.DAT", "--svg", "out"}, {.file_size_limit = 100});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "wedge-check: out/WALL-1.svg: File too large\n"
            "wedge-check: out/WALL-2.svg: File too large\n");
  EXPECT_EQ(files_in(dir / "out"), std::set<std::string>{});
  EXPECT_EQ(lines_of(r.out).back(), "2 problems, 2 flagged");
}

TEST(WedgeCheck, ADrawingDirectoryThatIsADanglingLinkIsToldSo) {
  TempDir dir;
  dir.write("THREE.DAT", kThreeProblems);
  fs::create_symlink("gone/draw", dir / "out");
  const RunResult r = check(dir, {"THREE.DAT", "--svg", "out", "--csv", "c"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "wedge-check: --svg out: a link to gone/draw, which does not "
            "exist\n");
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(dir.exists("c"));
}

TEST(WedgeCheck, AFullDiskIsToldOnceForAllTheDrawings) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "mounting a file system of one's own takes the superuser";
  }
  TempDir dir;
  dir.write("THREE.DAT", kThreeProblems);
  fs::create_directory(dir / "out");
  // A file system of one page over out, seen by this run alone: no drawing
  // fits.
  const RunResult r = shell(
      dir,
      "unshare --mount sh -c 'mount -t tmpfs -o size=4k none out || exit 99; "
      "exec \"$1\" THREE.DAT --svg out --csv rows.csv' sh \"$0\"");
  if (r.status == 99) GTEST_SKIP() << "no file system of one's own: " << r.err;
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "wedge-check: out/THREE-1.svg: No space left on device; no "
            "further drawings written\n");
  EXPECT_EQ(lines_of(r.out).back(), "3 problems, 2 flagged");
  EXPECT_EQ(parse_csv(dir / "rows.csv").out, "3 rows\n");
}

TEST(WedgeCheck, BadInputsLeaveEveryFileCompleteOrAbsent) {
  const std::string three = kThreeProblems;
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    int status;
    std::string err;
    const char* csv;  // "absent", or the rows of a complete out.csv
  };
  const Case cases[] = {
      {"an empty file",
       {"EMPTY.DAT", "--csv", "out.csv"},
       2,
       "wedge-check: EMPTY.DAT: no problem found\n",
       "0 rows\n"},
      {"a title alone",
       {"TITLE.DAT", "--csv", "out.csv"},
       2,
       "wedge-check: TITLE.DAT: no problem found\n",
       "0 rows\n"},
      {"lines ended by CR alone",
       {"THREE.DAT", "CR.DAT", "--csv", "out.csv"},
       2,
       "wedge-check: CR.DAT: no problem found; its lines end in CR alone, "
       "and without line feeds the whole file reads as one line\n",
       "3 rows\n"},
      {"a directory as INPUT",
       {"DIR", "THREE.DAT", "--csv", "out.csv"},
       2,
       "wedge-check: DIR: Is a directory\n",
       "3 rows\n"},
      {"a NUL byte",
       {"NUL.DAT", "--csv", "out.csv"},
       2,
       "wedge-check: NUL.DAT:4: column 5: a NUL byte, which no input file "
       "holds; read no further\n",
       "1 rows\n"},
      {"the CSV file in a missing directory",
       {"THREE.DAT", "--csv", "NONE/out.csv"},
       2,
       "wedge-check: --csv NONE/out.csv: No such file or directory\n",
       "absent"},
      {"the CSV file and the drawings under one name",
       {"THREE.DAT", "--csv", "out.csv", "--svg", "out.csv"},
       2,
       "wedge-check: --csv out.csv: Is a directory\n",
       "absent"},
      {"the drawings' directory is a file",
       {"THREE.DAT", "--csv", "out.csv", "--svg", "THREE.DAT"},
       2,
       "wedge-check: --svg THREE.DAT: Not a directory\n",
       "absent"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.write("THREE.DAT", three);
    dir.write("EMPTY.DAT", "");
    dir.write("TITLE.DAT", "ONLY A TITLE\n");
    std::string cr_only = three;
    for (char& ch : cr_only) {
      if (ch == '\n') ch = '\r';
    }
    dir.write("CR.DAT", cr_only);
    dir.write("NUL.DAT", "TITLE\n" + three.substr(three.find('\n') + 1, 58) +
                             std::string("NEXT") + '\0' + "\n" + three);
    fs::create_directory(dir / "DIR");
    const RunResult r = check(dir, c.arguments);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    if (std::string(c.csv) == "absent") {
      EXPECT_EQ(r.out, "");
      EXPECT_FALSE(dir.exists("out.csv"));
    } else {
      EXPECT_EQ(parse_csv(dir / "out.csv").out, c.csv);
    }
    EXPECT_EQ(dir.read("THREE.DAT"), three);
  }
}

TEST(WedgeCheck, AnOutputThatIsAnInputIsRefusedWhateverItsName) {
  const std::string input = example("two_problems.dat");
  struct Case {
    const char* what;
    const char* command;  // run by the shell, "$0" naming wedge-check
    const char* err;
  };
  const Case cases[] = {
      {"the same name", "\"$0\" v.dat --csv v.dat",
       "--csv v.dat is the same file as INPUT v.dat"},
      {"a link to it", "\"$0\" link.dat --csv ./v.dat",
       "--csv ./v.dat is the same file as INPUT link.dat"},
      {"a later input", "\"$0\" good.dat sub/../v.dat --csv v.dat",
       "--csv v.dat is the same file as INPUT sub/../v.dat"},
      {"the standard output", "\"$0\" v.dat >> v.dat",
       "standard output is the same file as INPUT v.dat"},
      {"an input under a drawing's name",
       "\"$0\" good.dat out/good-1.svg --svg out",
       "--svg out: the drawing good-1.svg would replace INPUT out/good-1.svg"},
      {"a link to an input under a drawing's name", "\"$0\" link.dat --svg out",
       "--svg out: the drawing link-2.svg would replace INPUT link.dat"},
      {"the standard input as -", "\"$0\" - --csv v.dat < v.dat",
       "--csv v.dat is the same file as INPUT -"},
      {"the CSV under a drawing's name",
       "\"$0\" v.dat --svg out --csv out/v-1.svg",
       "--csv out/v-1.svg is the name of a drawing of this run"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.write("v.dat", input);
    dir.write("good.dat", input);
    fs::create_directory(dir / "sub");
    fs::create_directory(dir / "out");
    fs::create_symlink("v.dat", dir / "link.dat");
    dir.write("out/good-1.svg", input);
    fs::create_symlink("../v.dat", dir / "out/link-2.svg");
    const std::set<std::string> drawings = files_in(dir / "out");
    const RunResult r = shell(dir, c.command);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
              std::string("wedge-check: ") + c.err + "; nothing written\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(dir.read("v.dat"), input);
    EXPECT_EQ(dir.read("good.dat"), input);
    EXPECT_EQ(dir.read("out/good-1.svg"), input);
    EXPECT_EQ(files_in(dir / "out"), drawings);
  }
}

TEST(WedgeCheck, TheCsvFileMayNotBeTheStandardOutput) {
  struct Case {
    const char* command;  // run by the shell, "$0" naming wedge-check
    const char* csv;
    const char* left;  // in out.csv, which held "old\n"
  };
  const Case cases[] = {
      {"\"$0\" v.dat --csv out.csv > out.csv", "out.csv", ""},
      {"\"$0\" v.dat --csv /dev/stdout > out.csv", "/dev/stdout", ""},
      {"\"$0\" v.dat --csv link.csv >> out.csv", "link.csv", "old\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    TempDir dir;
    dir.write("v.dat", example("two_problems.dat"));
    dir.write("out.csv", "old\n");
    fs::create_symlink("out.csv", dir / "link.csv");
    const RunResult r = shell(dir, c.command);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, std::string("wedge-check: --csv ") + c.csv +
                         " is the same file as standard output (--csv - "
                         "writes the CSV there in place of the table); "
                         "nothing written\n");
    EXPECT_EQ(dir.read("out.csv"), c.left);
  }
}

TEST(WedgeCheck, TheNullDeviceTakesBothTheCsvAndTheTable) {
  TempDir dir;
  dir.write("v.dat", example("two_problems.dat"));
  const RunResult r = shell(dir, "\"$0\" v.dat --csv /dev/null > /dev/null");
  EXPECT_EQ(r.status, 1);  // checked, and a problem flagged: not refused
  EXPECT_EQ(r.err, "");
}

// Makes the FIFO "FIFO" in `dir` and opens it for writing (and reading, so
// that the open does not wait): a program that reads it then waits for its
// first record until the writer writes or closes it. Returns the writer,
// or -1.
int fifo_with_writer(const TempDir& dir) {
  if (::mkfifo((dir / "FIFO").c_str(), 0600) != 0) return -1;
  return ::open((dir / "FIFO").c_str(), O_RDWR);
}

TEST(WedgeCheck, AStopLeavesWholeRowsAndEndsByItsSignal) {
  const std::string many = many_problems(200000);
  const std::regex message(
      "wedge-check: (Interrupt|Terminated|Hangup): stopped after ([0-9]+) "
      "problems? checked\n");
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal_number));
    TempDir dir;
    dir.write("MANY.DAT", many);
    Child child(dir.path(), "",
                {.program = WEDGE_CHECK_PATH,
                 .arguments = {"MANY.DAT", "--csv", "out.csv"}});
    // The run is under way once its first rows are out.
    ASSERT_TRUE(child.wait_for_output("MANY.DAT       3 "));
    child.send_signal(signal_number);
    const RunResult r = child.finish();
    EXPECT_EQ(r.signal, signal_number);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(r.err, m, message)) << r.err;
    const std::string checked = m[2];
    EXPECT_LT(std::stoi(checked), 200000);
    EXPECT_EQ(parse_csv(dir / "out.csv").out, checked + " rows\n");
    // Every row of the table is whole too, and there is no summary. The
    // row of the problem in progress is left out when the table was
    // waiting for its reader as the signal came.
    EXPECT_TRUE(r.out.ends_with("\n"));
    const std::size_t rows = lines_of(r.out).size() - 2;
    EXPECT_TRUE(rows == std::stoul(checked) || rows + 1 == std::stoul(checked))
        << rows << " rows";
  }
}

TEST(WedgeCheck, AStopWhileWaitingForInput) {
  struct Case {
    const char* what;
    bool second;  // SIGTERM follows SIGINT before the program goes on
    int ended_by;
    const char* err;
  };
  const Case cases[] = {
      {"one signal", false, SIGINT,
       "wedge-check: Interrupt: stopped after 0 problems checked\n"},
      // The first is caught; the second, of any kind, ends the run at once
      // by its default action, with nothing said.
      {"a second signal", true, SIGTERM, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    // A writer that never writes: the program waits for the first record.
    const int writer = fifo_with_writer(dir);
    ASSERT_GE(writer, 0);
    Child child(dir.path(), "",
                {.program = WEDGE_CHECK_PATH, .arguments = {"FIFO"}});
    // The signal comes once the program is known to wait in its read.
    ASSERT_TRUE(child.wait_until_asleep_in({SYS_ppoll, SYS_read}));
    if (c.second) {
      // Both signals are there when the program goes on.
      child.send_signal(SIGSTOP);
      ASSERT_TRUE(child.wait_until_stopped());
    }
    child.send_signal(SIGINT);
    if (c.second) {
      child.send_signal(SIGTERM);
      child.send_signal(SIGCONT);
    }
    const RunResult r = child.finish();
    ::close(writer);
    EXPECT_EQ(r.signal, c.ended_by);
    EXPECT_EQ(r.err, c.err);
  }
}

TEST(WedgeCheck, EveryWaitEndsAtTheFirstStopSignal) {
  const std::string many = many_problems(20000);
  struct Case {
    const char* what;
    const char* command;  // run by the shell, "$0" naming wedge-check
    bool fifo_reader;     // FIFO has a reader that reads nothing
    int signal_number;
  };
  const Case cases[] = {
      {"an open of --csv FIFO without a reader",
       "exec \"$0\" MANY.DAT --csv FIFO", false, SIGTERM},
      {"an open of an INPUT FIFO without a writer", "exec \"$0\" FIFO", false,
       SIGHUP},
      {"a write of the table to a full FIFO", "exec \"$0\" MANY.DAT > FIFO",
       true, SIGINT},
      {"a write of the CSV to a full FIFO", "exec \"$0\" MANY.DAT --csv FIFO",
       true, SIGTERM},
  };
  const std::regex message(
      "wedge-check: (Interrupt|Terminated|Hangup): stopped after [0-9]+ "
      "problems? checked\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.write("MANY.DAT", many);
    ASSERT_EQ(::mkfifo((dir / "FIFO").c_str(), 0600), 0);
    const int reader =
        c.fifo_reader ? ::open((dir / "FIFO").c_str(), O_RDONLY | O_NONBLOCK)
                      : -1;
    Child child(dir.path(), "",
                {.program = "/bin/sh",
                 .arguments = {"-c", c.command, WEDGE_CHECK_PATH}});
    ASSERT_TRUE(child.wait_until_asleep_in({SYS_openat, SYS_ppoll, SYS_write}));
    child.send_signal(c.signal_number);
    const RunResult r = child.finish();
    if (reader >= 0) ::close(reader);
    EXPECT_EQ(r.signal, c.signal_number);
    EXPECT_TRUE(std::regex_match(r.err, message)) << r.err;
    EXPECT_TRUE(r.out.empty() || r.out.ends_with("\n"));
  }
}

TEST(WedgeCheck, AStopSignalIgnoredFromTheStartStaysIgnored) {
  TempDir dir;
  const int writer = fifo_with_writer(dir);
  ASSERT_GE(writer, 0);
  // As nohup starts it: SIGHUP ignored.
  Child child(
      dir.path(), "",
      {.program = "/bin/sh",
       .arguments = {"-c", "trap '' HUP; exec \"$0\" FIFO", WEDGE_CHECK_PATH}});
  ASSERT_TRUE(child.wait_until_asleep_in({SYS_ppoll, SYS_read}));
  child.send_signal(SIGHUP);
  const std::string input = kThreeProblems;
  ASSERT_EQ(::write(writer, input.data(), input.size()),
            static_cast<ssize_t>(input.size()));
  ::close(writer);
  const RunResult r = child.finish();
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(lines_of(r.out).back(), "3 problems, 2 flagged");
}

TEST(WedgeCheck, AClosedPipeStopsTheRunAsSigpipe) {
  TempDir dir;
  dir.write("MANY.DAT", many_problems(200000));
  // The shell reports how wedge-check ended; head reads three lines and
  // goes.
  const RunResult r = shell(
      dir, "{ \"$0\" MANY.DAT --csv out.csv; echo $? > status; } | head -n 3");
  EXPECT_EQ(dir.read("status"), "141\n");
  EXPECT_EQ(lines_of(r.out).size(), 3u);
  const std::regex message(
      "wedge-check: standard output: Broken pipe: stopped after ([0-9]+) "
      "problems? checked\n");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(r.err, m, message)) << r.err;
  EXPECT_EQ(parse_csv(dir / "out.csv").out, std::string(m[1]) + " rows\n");

  const RunResult csv =
      shell(dir, "{ \"$0\" MANY.DAT --csv -; echo $? > status; } | head -n 3");
  EXPECT_EQ(dir.read("status"), "141\n");
  EXPECT_EQ(lines_of(csv.out).size(), 3u);
}

TEST(WedgeCheck, WriteErrorsAreToldWithTheSystemsReason) {
  TempDir dir;
  dir.write("THREE.DAT", kThreeProblems);
  struct Case {
    const char* what;
    const char* command;
    const char* err;
  };
  const Case cases[] = {
      {"a full standard output", "\"$0\" THREE.DAT > /dev/full",
       "wedge-check: standard output: No space left on device\n"},
      {"a closed standard output", "\"$0\" THREE.DAT >&-",
       "wedge-check: standard output: Bad file descriptor\n"},
      {"a full CSV file", "\"$0\" THREE.DAT --csv /dev/full > table",
       "wedge-check: /dev/full: No space left on device\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult r = shell(dir, c.command);
    EXPECT_EQ(r.status, 2);  // though the problems themselves were flagged
    EXPECT_EQ(r.err, c.err);
  }
  EXPECT_TRUE(dir.read("table").ends_with("3 problems, 2 flagged\n"));

  // The CSV file fills up inside its second row: it keeps the first.
  const RunResult full = check(dir, {"THREE.DAT", "--csv", "out.csv"});
  const std::string csv = dir.read("out.csv");
  const std::size_t first_row = csv.find("\r\n", csv.find("\r\n") + 2) + 2;
  const RunResult r =
      check(dir, {"THREE.DAT", "--csv", "out.csv"},
            {.file_size_limit = static_cast<long>(first_row) + 10});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "wedge-check: out.csv: File too large\n");
  EXPECT_EQ(r.out, full.out);
  EXPECT_EQ(dir.read("out.csv"), csv.substr(0, first_row));
}

// The address space a run may take: far less than a record read whole.
long memory_limit() {
#if defined(__SANITIZE_ADDRESS__)
  return -1;  // the sanitizer's shadow memory needs terabytes of it
#else
  return 64L << 20;
#endif
}

TEST(WedgeCheck, EndlessOrHugeRecordsInBoundedMemory) {
  TempDir dir;
  {
    SCOPED_TRACE("/dev/zero");
    const RunResult r =
        check(dir, {"/dev/zero"}, {.memory_limit = memory_limit()});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
              "wedge-check: /dev/zero:1: column 1: a NUL byte, which no input "
              "file holds; read no further\n");
    EXPECT_EQ(lines_of(r.out).back(), "0 problems, 0 flagged, 1 input failed");
  }
  {
    SCOPED_TRACE("a title as large as the memory limit");
    std::string input(64 << 20, 'T');
    input += "\n 16.375  3.750 18.2500.110 28.00026.5651 1.500\nEND\n";
    dir.write("HUGE.DAT", input);
    input.clear();
    const RunResult r = check(dir, {"HUGE.DAT", "--csv", "out.csv"},
                              {.memory_limit = memory_limit()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(lines_of(r.out).back(), "1 problem, 1 flagged");
    // The title keeps its first bytes.
    const std::string csv = dir.read("out.csv");
    EXPECT_NE(csv.find("," + std::string(256, 'T') + ","), std::string::npos);
    EXPECT_EQ(csv.find(std::string(257, 'T')), std::string::npos);
  }
}

// A value record of the file layout: each value right-aligned in its
// field's columns.
std::string value_record(const std::vector<std::string>& values) {
  static constexpr std::size_t kWidths[] = {7, 7, 7, 5, 7, 7, 6};
  std::string record;
  for (std::size_t i = 0; i < values.size(); ++i) {
    EXPECT_LE(values[i].size(), kWidths[i]) << values[i];
    record +=
        std::string(kWidths[i] - std::min(kWidths[i], values[i].size()), ' ') +
        values[i];
  }
  return record;
}

TEST(WedgeCheck, ExtremeProblemsAreDrawnInBoundedMemory) {
  // At both ends of the double range and past them: given whole by
  // --values, or in a file's fields, which also take INF and NAN.
  struct Case {
    const char* name;
    std::vector<std::string> values;
    bool in_a_file;
  };
  const Case cases[] = {
      {"YC the largest double",
       {"1.7976931348623157e308", "3.75", "18.25", ".11", "28", "26.5651",
        "1.5"},
       false},
      {"every length the largest double",
       {"1.7976931348623157e308", "1.7976931348623157e308",
        "1.7976931348623157e308", ".11", "28", "26.5651", "1.5"},
       false},
      {"G at the far ends of the range",
       {"16.375", "1.7976931348623157e308", "-1.7976931348623157e308", ".11",
        "28", "0", "1.5"},
       false},
      {"GAMMA and WSC the largest double",
       {"16.375", "3.75", "18.25", "1.7976931348623157e308", "28", "26.5651",
        "1.7976931348623157e308"},
       false},
      {"subnormal lengths",
       {"4.9e-324", "9.9e-324", "1.5e-323", ".11", "28", "0", "0"},
       false},
      {"subnormal weight under huge lengths",
       {"1e300", "3e300", "1.5e300", "4.9e-324", "30", "10", "1e300"},
       false},
      {"-0 for every length",
       {"-0", "-0", "-0", ".11", "28", "26.5651", "1.5"},
       false},
      {"PHI a hair under 90",
       {"16.375", "3.75", "18.25", ".11", "89.9999999", "0", "1.5"},
       false},
      {"YC infinite",
       {"INF", "3.75", "18.25", ".11", "28", "26.565", "1.5"},
       true},
      {"XG NaN",
       {"16.375", "NAN", "18.25", ".11", "28", "26.565", "1.5"},
       true},
      {"YG -infinite",
       {"16.375", "3.75", "-INF", ".11", "28", "26.565", "1.5"},
       true},
      {"GAMMA infinite",
       {"16.375", "3.75", "18.25", "INF", "28", "26.565", "1.5"},
       true},
      {"BETA NaN",
       {"16.375", "3.75", "18.25", ".11", "28", "NAN", "1.5"},
       true},
      {"WSC infinite",
       {"16.375", "3.75", "18.25", ".11", "28", "26.565", "INF"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::vector<std::string> arguments{"--svg", "figures"};
    if (c.in_a_file) {
      dir.write("X.DAT", "EXTREME\n" + value_record(c.values) + "\nOUT\n");
      arguments.push_back("X.DAT");
    } else {
      std::string values;
      for (const std::string& v : c.values) values += v + " ";
      arguments.insert(arguments.end(), {"--values", values});
    }
    // A drawing that ran on without end would take all the memory it may
    // have, and die of it; a hang is caught by the test's own time limit.
    const RunResult r = check(dir, arguments,
                              {.memory_limit = memory_limit(),
                               .deadline = std::chrono::seconds(3600)});
    EXPECT_TRUE(r.status == 0 || r.status == 1)
        << r.status << " signal " << r.signal << ": " << r.err;
    EXPECT_EQ(r.err, "");
    const std::set<std::string> drawn = files_in(dir / "figures");
    ASSERT_EQ(drawn.size(), 1u);
    const std::string svg = dir.read("figures/" + *drawn.begin());
    EXPECT_TRUE(svg.ends_with("</svg>\n"));
    EXPECT_LT(svg.size(), 256u << 10);
  }
}

}  // namespace
}  // namespace wedge::testing
