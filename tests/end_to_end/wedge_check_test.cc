// wedge-check as its users meet it: run as a child process in a directory
// of its own, with its table, CSV file, drawings, error lines and exit
// status checked; wedge itself runs beside it on the same input.

#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/end_to_end/child_process.h"

namespace wall::testing {
namespace {

std::string example(const std::string& name) {
  std::ifstream file(std::string(EXAMPLES_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file),
          std::istreambuf_iterator<char>()};
}

RunResult check(const TempDir& dir, const std::vector<std::string>& arguments) {
  return run_program(WEDGE_CHECK_PATH, arguments, dir.path());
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

// The values after `label` in a wedge report, one per problem.
std::vector<std::string> report_values(const std::string& report,
                                       const std::string& label) {
  std::vector<std::string> values;
  for (const std::string& line : lines_of(report)) {
    if (line.rfind(label, 0) == 0) values.push_back(words_of(line).at(1));
  }
  return values;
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
  ASSERT_EQ(lines.size(), 4u) << r.out;
  EXPECT_EQ(words_of(lines[0]), (std::vector<std::string>{
                                    "file", "problem", "PAH", "MAX_PAH",
                                    "share", "%", "MOT", "MAX_MOT", "flags"}));
  const std::vector<std::string> pah = report_values(report, "PAH.......");
  const std::vector<std::string> mot = report_values(report, "MOT.......");
  ASSERT_EQ(pah.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i + 1);
    const std::vector<std::string> row = words_of(lines[i + 1]);
    ASSERT_EQ(row.size(), 8u) << lines[i + 1];
    EXPECT_EQ(row[0], "WALL.DAT");
    EXPECT_EQ(row[1], std::to_string(i + 1));
    EXPECT_EQ(row[2], pah[i]);  // wedge's own digits
    EXPECT_EQ(row[5], mot[i]);
    EXPECT_EQ(row[7], "surcharge-loss;moment-loss");
  }
  // The default problem: 8.2034 against the largest thrust 10.867.
  EXPECT_EQ(words_of(lines[1])[3], "10.8669");
  EXPECT_EQ(lines[3], "2 problems, 2 flagged");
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
  struct Case {
    std::vector<std::string> arguments;
    int status;
    const char* summary;
  };
  const Case cases[] = {
      {{"THREE.DAT"}, 1, "3 problems, 2 flagged"},
      // The surcharge's shortfalls (a quarter of PAH, more of MOT) are
      // within a tolerance of 50 %; the steep slope is flagged whatever the
      // tolerance.
      {{"--tolerance", "50", "THREE.DAT"}, 1, "3 problems, 1 flagged"},
      {{"--values", "16.375 1000 516.375 0.11 28 26.5651 0"},
       0,
       "1 problem, 0 flagged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    const RunResult r = check(dir, c.arguments);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(lines_of(r.out).back(), c.summary);
  }
}

TEST(WedgeCheck, BadRecordIsSkippedAndTheRestChecked) {
  TempDir dir;
  std::string input = kThreeProblems;
  input.replace(input.find("28.000   30.0"), 6, "2B.000");
  dir.write("BAD.DAT", input);
  const RunResult r = check(dir, {"BAD.DAT", "MISSING.DAT", "BAD.DAT"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "wedge-check: BAD.DAT:7: column 29: unexpected character 'B'\n"
            "wedge-check: MISSING.DAT: No such file or directory\n"
            "wedge-check: BAD.DAT:7: column 29: unexpected character 'B'\n");
  const std::vector<std::string> lines = lines_of(r.out);
  ASSERT_EQ(lines.size(), 6u) << r.out;
  EXPECT_EQ(words_of(lines[2])[1], "2");
  EXPECT_EQ(lines.back(), "4 problems, 2 flagged, 2 not read");
}

TEST(WedgeCheck, UsageErrorsGoToStandardErrorWithStatusTwo) {
  TempDir dir;
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{
           {}, {"--tolerance"}, {"--values", "1 2 3"}, {"--nonsense", "A"}}) {
    const RunResult r = check(dir, arguments);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Usage:"), std::string::npos) << r.err;
  }
  const RunResult help = check(dir, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--csv FILE"), std::string::npos);
}

// Runs a Python snippet on `path`; returns what it prints.
RunResult python(const std::string& code, const std::string& path) {
  TempDir dir;
  return run_program(PYTHON_PATH, {"-c", code, path}, dir.path());
}

TEST(WedgeCheck, CsvReadsBackThroughACsvParser) {
  TempDir dir;
  dir.write("A,B.DAT", kThreeProblems);
  const RunResult r = check(
      dir, {"--csv", "out.csv", "A,B.DAT", "--values", "1 2 1 0.1 0 0 1"});
  EXPECT_EQ(r.status, 1);
  // Each row: its file, the number of cells, whether each numeric cell
  // reads as a float, and the empty cells by name.
  const RunResult rows = python(
      "import csv, sys\n"
      "with open(sys.argv[1], newline='') as f:\n"
      "    table = list(csv.reader(f))\n"
      "print(','.join(table[0]))\n"
      "for row in table[1:]:\n"
      "    empty = [table[0][i] for i, v in enumerate(row) if v == '']\n"
      "    [float(v) for v in row[2:20] if v != '']\n"
      "    print(row[0], row[1], len(row), ' '.join(empty), row[20])\n",
      (dir / "out.csv").string());
  ASSERT_EQ(rows.status, 0) << rows.err;
  EXPECT_EQ(rows.out,
            "file,problem,YC,XG,YG,GAMMA,PHI,BETA,WSC,THETA,PAH,MOT,XB,RATIO,"
            "MAX_THETA,MAX_PAH,MAX_XB,PAH_SHARE,ARM,MAX_MOT,flags\n"
            "A,B.DAT 1 21 flags \n"  // nothing to flag
            "A,B.DAT 2 21  surcharge-loss;moment-loss\n"
            "A,B.DAT 3 21  moment-loss;unstable-slope\n"
            // No friction: wedge's search never converges, and the largest
            // thrust is only a limit at the PHI line, with no plane.
            "--values 1 21 THETA PAH MOT XB RATIO MAX_XB PAH_SHARE ARM "
            "MAX_MOT no-convergence\n");
  // Rows end with CR LF, as the format has them.
  EXPECT_EQ(dir.read("out.csv").find("\r\n"),
            dir.read("out.csv").find('\n') - 1);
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

}  // namespace
}  // namespace wall::testing
