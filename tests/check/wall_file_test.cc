#include "check/wall_file.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace wedge::check {
namespace {

// The example of the wall file's documentation, every table used.
constexpr const char* kFullWall = R"(units = "US"

[sheet]
project = "Bridge 12"
job = "J-0042"
by = "A. Engineer"

[[wall]]
title = "Abutment A, north"
height = 16.375
batter = 0.0
wall_friction = 17.5
[wall.soil]
unit_weight = 0.11
saturated_unit_weight = 0.125
friction_angle = 28.0
[wall.ground]
points = [[3.75, 1.875]]
[[wall.strip]]
from = 3.75
to = inf
pressure = 1.5
[[wall.line]]
at = 8.0
load = 2.0
[wall.water]
depth = 6.0
[wall.seismic]
kh = 0.15
kv = 0.0
)";

TEST(WallFile, ReadsEveryTableOfAWall) {
  const WallFile file = read_wall_file(kFullWall);
  ASSERT_FALSE(file.error) << file.error->reason;
  EXPECT_EQ(file.units, UnitSystem::Us);
  EXPECT_EQ(file.sheet.project, "Bridge 12");
  EXPECT_EQ(file.sheet.job, "J-0042");
  EXPECT_EQ(file.sheet.by, "A. Engineer");
  EXPECT_EQ(file.sheet.checked_by, "");
  ASSERT_EQ(file.walls.size(), 1u);
  const WallEntry& entry = file.walls[0];
  EXPECT_EQ(entry.title, "Abutment A, north");
  EXPECT_EQ(entry.line, 8u);
  const solver::Wall& w = entry.wall;
  EXPECT_EQ(w.height, 16.375);
  EXPECT_EQ(w.batter, 0.0);
  EXPECT_EQ(w.wall_friction, 17.5);
  EXPECT_FALSE(w.wall_friction_is_slope);
  EXPECT_EQ(w.soil.unit_weight, 0.11);
  EXPECT_EQ(w.soil.saturated_unit_weight, 0.125);
  EXPECT_EQ(w.soil.friction_angle, 28.0);
  ASSERT_EQ(w.ground.size(), 1u);
  EXPECT_EQ(w.ground[0].x, 3.75);
  EXPECT_EQ(w.ground[0].y, 1.875);
  ASSERT_EQ(w.strips.size(), 1u);
  EXPECT_EQ(w.strips[0].from, 3.75);
  EXPECT_TRUE(std::isinf(w.strips[0].to));
  EXPECT_EQ(w.strips[0].pressure, 1.5);
  ASSERT_EQ(w.lines.size(), 1u);
  EXPECT_EQ(w.lines[0].at, 8.0);
  EXPECT_EQ(w.lines[0].load, 2.0);
  EXPECT_TRUE(w.water.present);
  EXPECT_EQ(w.water.depth, 6.0);
  EXPECT_EQ(w.water.unit_weight, kWaterUnitWeightUs);
  EXPECT_TRUE(w.seismic.present);
  EXPECT_EQ(w.seismic.kh, 0.15);
  EXPECT_EQ(w.seismic.kv, 0.0);
  EXPECT_TRUE(w.seismic.load_inertia);
}

TEST(WallFile, DefaultsFollowTheUnits) {
  const WallFile file = read_wall_file(R"(units = "SI"
[[wall]]
title = "t"
height = 5
batter = -4
wall_friction = "slope"
[wall.soil]
unit_weight = 18
friction_angle = 32
[wall.water]
depth = 2
)");
  ASSERT_FALSE(file.error) << file.error->reason;
  EXPECT_EQ(file.units, UnitSystem::Si);
  const solver::Wall& w = file.walls.at(0).wall;
  EXPECT_EQ(w.height, 5.0);  // integers read as numbers
  EXPECT_EQ(w.batter, -4.0);
  EXPECT_TRUE(w.wall_friction_is_slope);
  EXPECT_EQ(w.soil.saturated_unit_weight, 18.0);
  EXPECT_EQ(w.water.unit_weight, kWaterUnitWeightSi);
  EXPECT_TRUE(w.ground.empty());
  EXPECT_FALSE(w.seismic.present);
}

// A wall of its own, whose lines the cases below replace or add to.
std::string wall_text(const std::string& extra = "",
                      const std::string& soil = "friction_angle = 30\n") {
  return "[[wall]]\ntitle = \"w\"\nheight = 10\nbatter = 0\n"
         "wall_friction = 0\n" +
         extra + "[wall.soil]\nunit_weight = 0.12\n" + soil;
}

struct Refusal {
  const char* what;
  std::string text;
  std::uint32_t line;
  std::uint32_t column;
  const char* key;
  const char* reason;  // the start of the reason
  std::size_t walls_kept;
};

TEST(WallFile, RefusesWithPlaceKeyAndReason) {
  const std::string head = "units = \"US\"\n";
  const Refusal cases[] = {
      {"a key of another table",
       head + wall_text() + "[wall.water]\ndepth = 1\nkh = 0.1\n", 12, 1,
       "wall[1].water.kh",
       "unknown key ([wall.water] holds depth, unit_weight)", 0},
      {"a typo", head + wall_text() + "frction_angle = 3\n", 10, 1,
       "wall[1].soil.frction_angle", "unknown key", 0},
      {"a table outside its wall", head + "[water]\ndepth = 1\n" + wall_text(),
       2, 2, "water", "misplaced table", 0},
      {"one strip written as a table",
       head + wall_text() + "[wall.strip]\nfrom = 0\nto = 1\npressure = 1\n",
       10, 1, "wall[1].strip", "must be written [[wall.strip]]", 0},
      {"points whose x does not increase",
       head + wall_text() + "[wall.ground]\npoints = [[1, 1], [1, 2]]\n", 11,
       19, "wall[1].ground.points[2]",
       "x must be greater than the x of the point before", 0},
      {"a negative height",
       head + "[[wall]]\ntitle = \"w\"\nheight = -1\nbatter = 0\n"
              "wall_friction = 0\n[wall.soil]\nunit_weight = 1\nfriction_angle "
              "= 30\n",
       4, 10, "wall[1].height", "must be greater than 0", 0},
      {"PHI of 90", head + wall_text("", "friction_angle = 90\n"), 9, 18,
       "wall[1].soil.friction_angle", "must be at least 0 and below 90", 0},
      {"a missing key", head + wall_text("", ""), 7, 1,
       "wall[1].soil.friction_angle", "missing", 0},
      {"text for a number", head + wall_text("", "friction_angle = \"30\"\n"),
       9, 18, "wall[1].soil.friction_angle", "must be a number", 0},
      {"wall friction neither angle nor slope",
       head + "[[wall]]\ntitle = \"w\"\nheight = 1\nbatter = 0\nwall_friction "
              "= \"slop\"\n"
              "[wall.soil]\nunit_weight = 1\nfriction_angle = 30\n",
       6, 17, "wall[1].wall_friction",
       "must be a number of degrees or \"slope\"", 0},
      {"a strip ending before it starts",
       head + wall_text() + "[[wall.strip]]\nfrom = 2\nto = 1\npressure = 1\n",
       12, 6, "wall[1].strip[1].to", "must be greater than from", 0},
      {"no units", wall_text(), 1, 1, "units", "missing", 0},
      {"the second wall at fault keeps the first",
       head + wall_text() + wall_text("", "friction_angle = -1\n"), 17, 18,
       "wall[2].soil.friction_angle", "must be at least 0", 1},
      {"a fault of the TOML keeps the walls before",
       head + wall_text() + wall_text() + "[[wall]]\ntitle = \"unclosed\n", 19,
       18, "", "", 2},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    const WallFile file = read_wall_file(c.text);
    ASSERT_TRUE(file.error);
    EXPECT_EQ(file.error->line, c.line);
    EXPECT_EQ(file.error->column, c.column);
    EXPECT_EQ(file.error->key, c.key);
    EXPECT_EQ(file.error->reason.rfind(c.reason, 0), 0u) << file.error->reason;
    EXPECT_EQ(file.walls.size(), c.walls_kept);
  }
}

TEST(WallFile, DescribesAnErrorByFileLineAndColumn) {
  WallFileError e{12, 1, "wall[1].water.kh", "unknown key"};
  EXPECT_EQ(describe_wall_file_error("walls.toml", e),
            "walls.toml:12:1: wall[1].water.kh: unknown key");
  e.key.clear();
  EXPECT_EQ(describe_wall_file_error("walls.toml", e),
            "walls.toml:12:1: unknown key");
}

TEST(WallFile, TellsAWallFileByNameOrFirstLine) {
  struct Case {
    const char* name;
    const char* head;
    bool wall;
  } cases[] = {
      {"a.toml", "TITLE\n16.375 3.75\n", true},
      {"a.dat", "units = \"US\"\n", true},
      {"a.dat", "\xEF\xBB\xBF# walls\n\n  [[wall]]\n", true},
      {"a.dat", "[sheet]\n", true},
      {"a.dat", "units of the wall\n", false},
      {"a.dat", "WALL 1 TITLE\n", false},
      {"a.dat", "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_wall_file(c.name, c.head), c.wall) << c.name << " " << c.head;
  }
}

}  // namespace
}  // namespace wedge::check
