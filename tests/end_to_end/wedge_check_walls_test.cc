// wedge-check on wall files, as a child process in a directory of its own:
// the table, the CSV read back and held to closed forms, the error lines
// and the exit statuses.

#include <signal.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/end_to_end/child_process.h"

namespace wedge::testing {
namespace {

RunResult check(const TempDir& dir, const std::vector<std::string>& arguments) {
  return run_program(WEDGE_CHECK_PATH, arguments, dir.path());
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The rows of a CSV text, each cell unquoted.
using Row = std::vector<std::string>;
std::vector<Row> csv_rows(const std::string& text) {
  std::vector<Row> rows;
  Row row;
  std::string cell;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c != '"') {
        cell += c;
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        cell += '"';
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      row.push_back(cell);
      cell.clear();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      row.push_back(cell);
      rows.push_back(row);
      row.clear();
      cell.clear();
      ++i;
    } else {
      cell += c;
    }
  }
  EXPECT_TRUE(cell.empty() && row.empty()) << "the last row is cut";
  return rows;
}

// A CSV of a wall file, its cells by column name.
struct WallCsv {
  std::vector<Row> rows;
  std::string cell(std::size_t wall, const std::string& name) const {
    const Row& header = rows.at(0);
    for (std::size_t i = 0; i < header.size(); ++i) {
      if (header[i] == name) return rows.at(wall).at(i);
    }
    ADD_FAILURE() << "no column " << name;
    return "";
  }
  double number(std::size_t wall, const std::string& name) const {
    const std::string text = cell(wall, name);
    return text.empty() ? std::nan("") : std::stod(text);
  }
};

const std::string kUs = "units = \"US\"\n";

// A wall on level ground, and the tables given after its soil.
std::string wall(const std::string& title, const std::string& more = "",
                 const std::string& friction = "30.0") {
  return "\n[[wall]]\ntitle = \"" + title +
         "\"\nheight = 10.0\nbatter = 0.0\nwall_friction = 20.0\n"
         "[wall.soil]\nunit_weight = 0.12\nfriction_angle = " +
         friction + "\n" + more;
}

// Coulomb's PAH for a plane ground at `beta` from the horizontal, a back
// `batter` from the vertical (+ over the soil) and wall friction `delta`,
// all in degrees.
double coulomb_pah(double gamma, double H, double phi, double delta,
                   double beta, double batter) {
  const double r = std::numbers::pi / 180.0;
  phi *= r, delta *= r, beta *= r;
  // The back's angle from the vertical with the heel under the soil.
  const double th = -batter * r;
  const double root = std::sqrt(std::sin(phi + delta) * std::sin(phi - beta) /
                                (std::cos(delta + th) * std::cos(beta - th)));
  const double K = std::pow(std::cos(phi - th), 2) /
                   (std::pow(std::cos(th), 2) * std::cos(delta + th) *
                    std::pow(1.0 + root, 2));
  return 0.5 * gamma * H * H * K * std::cos(delta + th);
}

TEST(WedgeCheckWalls, TheCsvHoldsEachWallsFiguresHeldToClosedForms) {
  TempDir dir;
  const std::string every_table =
      "[wall.ground]\npoints = [[2.0, 0.5], [6.0, 1.0], [9.0, 1.0], "
      "[12.0, 0.0]]\n"
      "[[wall.strip]]\nfrom = 3.0\nto = 8.0\npressure = 0.5\n"
      "[[wall.strip]]\nfrom = 10.0\nto = inf\npressure = 0.25\n"
      "[[wall.line]]\nat = 4.0\nload = 1.0\n"
      "[wall.water]\ndepth = 4.0\n"
      "[wall.seismic]\nkh = 0.1\nkv = 0.05\nload_inertia = false\n";
  dir.write(
      "walls.toml",
      kUs + wall("level") +
          wall("slope, battered", "[wall.ground]\npoints = [[30.0, 10.0]]\n") +
          wall("every table", every_table) +
          wall("=no wedge", "[wall.seismic]\nkh = 0.7\nkv = 0.0\n") +
          wall("falls away", "[wall.ground]\npoints = [[1.0, -2.0]]\n"));
  // The battered back is set apart from the other walls.
  std::string text = dir.read("walls.toml");
  text.replace(text.find("batter = 0.0", text.find("slope, battered")), 12,
               "batter = -8.0");
  dir.write("walls.toml", text);

  const RunResult r = check(dir, {"walls.toml", "--csv", "walls.csv"});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 1);  // two walls are flagged
  const WallCsv csv{csv_rows(dir.read("walls.csv"))};
  ASSERT_EQ(csv.rows.size(), 6u);
  EXPECT_EQ(csv.rows[0],
            (Row{"file", "wall", "MAX_P", "MAX_PAH", "MAX_PAV", "PLANE",
                 "PLANE_X", "PLANE_Y", "ARM", "MAX_MOT", "WATER_PAH",
                 "WATER_ARM", "TOTAL_PAH", "TOTAL_MOT", "CLOSED_PAH",
                 "closed_form", "flags", "no_check", "title"}));

  // Coulomb on level ground and on a plane slope behind a battered back:
  // the search's thrust and the closed form, both against the formula.
  const double level = coulomb_pah(0.12, 10.0, 30.0, 20.0, 0.0, 0.0);
  const double slope =
      coulomb_pah(0.12, 10.0, 30.0, 20.0,
                  std::atan2(10.0, 30.0) * 180.0 / std::numbers::pi, -8.0);
  const double expected[] = {level, slope};
  for (std::size_t w = 1; w <= 2; ++w) {
    SCOPED_TRACE(w);
    EXPECT_NEAR(csv.number(w, "MAX_PAH"), expected[w - 1],
                1e-9 * expected[w - 1]);
    EXPECT_NEAR(csv.number(w, "CLOSED_PAH"), expected[w - 1],
                1e-12 * expected[w - 1]);
    EXPECT_EQ(csv.cell(w, "closed_form"), "Coulomb");
    // A triangular pressure: the resultant at a third of the height.
    EXPECT_NEAR(csv.number(w, "ARM"), 10.0 / 3.0, 1e-6);
    EXPECT_EQ(csv.cell(w, "flags"), "");
    EXPECT_EQ(csv.cell(w, "WATER_PAH"), "0");
    EXPECT_EQ(csv.cell(w, "WATER_ARM"), "");
  }
  // The battered back: the thrust at 20 - (-8) degrees below the horizontal.
  const double omega = 28.0 * std::numbers::pi / 180.0;
  EXPECT_NEAR(csv.number(2, "MAX_PAV"),
              csv.number(2, "MAX_P") * std::sin(omega), 1e-12);
  EXPECT_NEAR(csv.number(2, "MAX_PAH"),
              csv.number(2, "MAX_P") * std::cos(omega), 1e-12);
  // The plane meets the slope on its line, at its own angle.
  EXPECT_NEAR(csv.number(2, "PLANE_Y"), csv.number(2, "PLANE_X") / 3.0, 1e-9);

  // Every table: every figure exists, the water is hydrostatic on the 6 ft
  // below the table, and the totals add the water to the soil.
  for (const char* name : {"MAX_P", "MAX_PAH", "MAX_PAV", "PLANE", "PLANE_X",
                           "PLANE_Y", "ARM", "MAX_MOT"}) {
    EXPECT_TRUE(std::isfinite(csv.number(3, name))) << name;
  }
  EXPECT_DOUBLE_EQ(csv.number(3, "WATER_PAH"), 0.5 * 0.0624 * 36.0);
  EXPECT_DOUBLE_EQ(csv.number(3, "WATER_ARM"), 2.0);
  EXPECT_DOUBLE_EQ(csv.number(3, "TOTAL_PAH"),
                   csv.number(3, "MAX_PAH") + csv.number(3, "WATER_PAH"));
  EXPECT_DOUBLE_EQ(csv.number(3, "TOTAL_MOT"),
                   csv.number(3, "MAX_MOT") + 0.5 * 0.0624 * 36.0 * 2.0);
  EXPECT_DOUBLE_EQ(csv.number(3, "MAX_MOT"),
                   csv.number(3, "MAX_PAH") * csv.number(3, "ARM"));
  EXPECT_EQ(csv.cell(3, "closed_form"), "");
  EXPECT_EQ(csv.cell(3, "CLOSED_PAH"), "");

  // No active wedge: the reason, never a figure; a title that a spreadsheet
  // would take for a formula is quoted as text.
  for (std::size_t i = 2; i < 16; ++i) EXPECT_EQ(csv.rows[4][i], "") << i;
  EXPECT_EQ(csv.cell(4, "flags"), "no-check");
  EXPECT_EQ(csv.cell(4, "no_check").rfind("no active wedge in equilibrium", 0),
            0u);
  EXPECT_EQ(csv.cell(4, "title"), "'=no wedge");
  // Ground falling away steeper than PHI will not stand: figures and flag.
  EXPECT_EQ(csv.cell(5, "flags"), "unstable-slope");
  EXPECT_TRUE(std::isfinite(csv.number(5, "MAX_PAH")));

  // The table: a heading in the file's units, one row per wall, the
  // no-check reason in parentheses.
  const std::vector<std::string> table = lines_of(r.out);
  ASSERT_EQ(table.size(), 8u) << r.out;
  EXPECT_EQ(table[0].rfind("file", 0), 0u);
  EXPECT_NE(table[0].find("wall       MAX_P     MAX_PAH"), std::string::npos);
  EXPECT_NE(table[1].find("k/ft        k/ft        k/ft       deg        ft"),
            std::string::npos);
  EXPECT_EQ(table[2].rfind("walls.toml     1", 0), 0u) << table[2];
  EXPECT_NE(table[2].find("Coulomb"), std::string::npos);
  EXPECT_NE(table[5].find("  no-check (no active wedge in equilibrium"),
            std::string::npos);
  EXPECT_EQ(table[7], "5 walls, 2 flagged");
}

TEST(WedgeCheckWalls, TheFilesUnitsLabelItsTable) {
  TempDir dir;
  dir.write("si.toml", "units = \"SI\"\n" + wall("si"));
  // --units labels fixed-column files; a wall file's own key decides.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"si.toml"},
        std::vector<std::string>{"si.toml", "--units", "us"}}) {
    const RunResult r = check(dir, arguments);
    EXPECT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> table = lines_of(r.out);
    ASSERT_EQ(table.size(), 4u) << r.out;
    EXPECT_NE(table[1].find("kN/m        kN/m        kN/m       deg         m"),
              std::string::npos)
        << table[1];
    EXPECT_NE(table[1].find("kN-m/m"), std::string::npos);
  }
}

// The line and column of the first `marker` in `text`, from 1.
std::string place_of(const std::string& text, const std::string& marker) {
  const std::size_t at = text.find(marker);
  const std::size_t line_start = text.rfind('\n', at) + 1;
  const auto line = 1 + std::count(text.begin(), text.begin() + at, '\n');
  return std::to_string(line) + ":" + std::to_string(at - line_start + 1);
}

TEST(WedgeCheckWalls, AnErrorNamesItsPlaceAndTheWallsBeforeItKeepTheirRows) {
  struct Case {
    const char* what;
    std::string third;    // the third wall, at fault
    const char* marker;   // where the fault is
    std::string message;  // after "FILE:LINE:COLUMN: "
  };
  const Case cases[] = {
      {"an unknown key", wall("w3", "kx = 1\n"), "kx",
       "wall[3].soil.kx: unknown key ([wall.soil] holds unit_weight, "
       "saturated_unit_weight, friction_angle)"},
      {"a misplaced table", "\n[water]\ndepth = 1.0\n" + wall("w3"), "water",
       "water: misplaced table (a wall file holds units, sheet, wall)"},
      {"kh in [wall.water]", wall("w3", "[wall.water]\ndepth = 1\nkh = 0.1\n"),
       "kh",
       "wall[3].water.kh: unknown key ([wall.water] holds depth, "
       "unit_weight)"},
      {"points whose x does not increase",
       wall("w3", "[wall.ground]\npoints = [[2.0, 1.0], [1.0, 1.0]]\n"),
       "[1.0, 1.0]",
       "wall[3].ground.points[2]: x must be greater than the x of the point "
       "before"},
      {"a negative height", wall("w3"), "height", ""},
      {"PHI 90", wall("w3", "", "90.0"), "90.0",
       "wall[3].soil.friction_angle: must be at least 0 and below 90 "
       "degrees"},
      {"a TOML syntax error", "\n[[wall]]\ntitle = \"unclosed\n", "\"unclosed",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::string text = kUs + wall("w1") + wall("w2") + c.third;
    if (std::string(c.what) == "a negative height") {
      text.replace(text.rfind("height = 10.0"), 13, "height = -1.0");
    }
    dir.write("walls.toml", text);
    const RunResult r = check(dir, {"walls.toml", "--csv", "walls.csv"});
    EXPECT_EQ(r.status, 2);
    const std::string place = std::string(c.what) == "a negative height"
                                  ? place_of(text, "-1.0")
                                  : place_of(text, c.marker);
    const std::string prefix = "wedge-check: walls.toml:";
    ASSERT_EQ(r.err.rfind(prefix, 0), 0u) << r.err;
    EXPECT_EQ(lines_of(r.err).size(), 1u) << r.err;
    if (std::string(c.what) == "a negative height") {
      EXPECT_EQ(r.err,
                prefix + place + ": wall[3].height: must be greater than 0\n");
    } else if (std::string(c.what) == "a TOML syntax error") {
      // The parser's own reason, on the line of the unclosed string.
      EXPECT_EQ(r.err.rfind(prefix + place.substr(0, place.find(':')) + ":", 0),
                0u)
          << r.err;
    } else {
      EXPECT_EQ(r.err, prefix + place + ": " + c.message + "\n");
    }
    // The two walls before it are checked and written.
    const std::vector<std::string> table = lines_of(r.out);
    ASSERT_EQ(table.size(), 5u) << r.out;
    EXPECT_EQ(table[4], "2 walls, 0 flagged, 1 input failed");
    const std::vector<Row> csv = csv_rows(dir.read("walls.csv"));
    ASSERT_EQ(csv.size(), 3u);
    EXPECT_EQ(csv[2].back(), "w2");
  }
}

TEST(WedgeCheckWalls, AFileRefusedAtItsFirstWallCountsNoWalls) {
  TempDir dir;
  dir.write("walls.toml", kUs + wall("w1", "kx = 1\n"));
  {
    const RunResult r = check(dir, {"walls.toml"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(lines_of(r.out).back(), "0 walls, 0 flagged, 1 input failed");
  }
  {
    // A fixed-column file that holds no whole problem, beside it.
    dir.write("none.dat", "");
    const RunResult r = check(dir, {"none.dat", "walls.toml"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(lines_of(r.out).back(),
              "0 problems and 0 walls, 0 flagged, 2 inputs failed");
  }
}

TEST(WedgeCheckWalls, KindsExitStatusesAndOutputsThatCannotBeMade) {
  TempDir dir;
  const std::string good = kUs + wall("good");
  dir.write("good.toml", good);
  // The content tells a wall file under any name, from standard input too.
  dir.write("walls.txt", "# walls\n\n" + good);
  dir.write("flagged.toml",
            kUs + wall("no wedge", "[wall.seismic]\nkh = 0.9\nkv = 0.0\n"));
  dir.write("ONE.DAT",
            "ONE\n 16.375  3.750 18.2500.110 28.00026.5651 1.500\nEND\n");
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string err;
    std::size_t table_lines;
  };
  const Case cases[] = {
      {{"good.toml"}, 0, "", 4},
      {{"walls.txt"}, 0, "", 4},
      {{"flagged.toml"}, 1, "", 4},
      {{"good.toml", "flagged.toml"}, 1, "", 8},
      // A fixed-column file and a wall file, each under its own heading.
      {{"ONE.DAT", "good.toml"}, 1, "", 8},
      // One CSV holds rows of one kind.
      {{"ONE.DAT", "good.toml", "--csv", "out.csv"},
       2,
       "wedge-check: good.toml: a wall file cannot share --csv out.csv with a "
       "fixed-column file, whose rows it holds; not checked (give it a run of "
       "its own)\n",
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0] + " " + c.arguments.back());
    const RunResult r = check(dir, c.arguments);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(lines_of(r.out).size(), c.table_lines) << r.out;
  }
  // A drawing of each wall, named as a problem's is.
  const RunResult drawn =
      check(dir, {"good.toml", "flagged.toml", "--svg", "d"});
  EXPECT_EQ(drawn.status, 1) << drawn.err;
  EXPECT_EQ(drawn.err, "");
  for (const char* name : {"d/good-1.svg", "d/flagged-1.svg"}) {
    const std::string svg = dir.read(name);
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u) << name;
    EXPECT_TRUE(svg.ends_with("</svg>\n")) << name;
  }
  EXPECT_NE(dir.read("d/flagged-1.svg").find("no active wedge"),
            std::string::npos);
  // A wall file is read whole: one that never ends is cut off, in bounded
  // memory.
  std::filesystem::create_symlink("/dev/zero", dir.path() / "zero.toml");
  ChildOptions limited;
  limited.program = WEDGE_CHECK_PATH;
  limited.arguments = {"zero.toml"};
#if !defined(__SANITIZE_ADDRESS__)  // its shadow memory takes terabytes
  limited.memory_limit = 512L << 20;
#endif
  Child endless(dir.path(), "", limited);
  const RunResult zero = endless.finish();
  EXPECT_EQ(zero.status, 2);
  EXPECT_EQ(zero.err,
            "wedge-check: zero.toml: over 64 MiB, too large for a wall file; "
            "not checked\n");

  ChildOptions options;
  options.mode = Stdin::File;
  options.program = WEDGE_CHECK_PATH;
  options.arguments = {"-", "--csv", "-"};
  Child child(dir.path(), good, options);
  const RunResult in = child.finish();
  EXPECT_EQ(in.status, 0) << in.err;
  EXPECT_EQ(in.out.rfind("file,wall,MAX_P,", 0), 0u) << in.out;
}

TEST(WedgeCheckWalls, AStopEndsTheRunAfterTheWallInProgress) {
  // Walls with a line load and water, whose resultant height takes a while.
  std::string text = kUs;
  for (int i = 0; i < 2000; ++i) {
    std::string title = "w";
    title += std::to_string(i);
    text += wall(title,
                 "[[wall.line]]\nat = 3.0\nload = 1.0\n"
                 "[wall.water]\ndepth = 4.0\n");
  }
  TempDir dir;
  dir.write("walls.toml", text);
  Child child(dir.path(), "",
              {.program = WEDGE_CHECK_PATH,
               .arguments = {"walls.toml", "--csv", "walls.csv"}});
  ASSERT_TRUE(child.wait_for_output("walls.toml     2 "));
  child.send_signal(SIGINT);
  const RunResult r = child.finish();
  EXPECT_EQ(r.signal, SIGINT);
  std::smatch m;
  ASSERT_TRUE(std::regex_match(
      r.err, m,
      std::regex("wedge-check: Interrupt: stopped after ([0-9]+) walls? "
                 "checked\n")))
      << r.err;
  const int checked = std::stoi(m[1]);
  EXPECT_LT(checked, 2000);
  // The CSV holds the header and a whole row for each wall checked.
  const std::vector<Row> csv = csv_rows(dir.read("walls.csv"));
  ASSERT_EQ(csv.size(), static_cast<std::size_t>(checked) + 1);
  std::string last = "w";
  last += std::to_string(checked - 1);
  EXPECT_EQ(csv.back().back(), last);
}

TEST(WedgeCheckWalls, ReadmeShowsWhatItPrints) {
  const auto contents = [](const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string{std::istreambuf_iterator<char>(file),
                       std::istreambuf_iterator<char>()};
  };
  const std::string readme = contents(README_PATH);
  const std::size_t at = readme.find("### Wall files");
  ASSERT_NE(at, std::string::npos);
  const std::size_t open = readme.find("```\n", at) + 4;
  const std::size_t close = readme.find("\n```", open);
  const std::string block = readme.substr(open, close - open + 1);
  const std::string command =
      "$ cd examples && ../build/release/wedge-check walls.toml\n";
  ASSERT_EQ(block.substr(0, command.size()), command);
  TempDir dir;
  dir.write("walls.toml", contents(std::string(EXAMPLES_DIR) + "/walls.toml"));
  const RunResult r = check(dir, {"walls.toml"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(block.substr(command.size()), r.out);
}

}  // namespace
}  // namespace wedge::testing
