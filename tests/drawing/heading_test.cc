// A problem's drawing and a wall's drawing wear one heading: the same lines
// at the same places in the same looks, the same panel titles, and the same
// short page when there is nothing to draw.

#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "drawing/drawing_scene.h"
#include "drawing/drawing_text.h"
#include "drawing/wall_drawing.h"
#include "solver/general_wall.h"
#include "tests/drawing/default_problem.h"

namespace wedge::check {
namespace {

using solver::PROBLEM;

// A text of the scene as it stands on the page.
using Placed = std::tuple<std::string, double, double, Anchor, double,
                          std::string, std::string>;

Placed placed(const Item& item, const Text& t) {
  return {item.look.cls, t.spot.at.x, t.spot.at.y,         t.spot.anchor,
          t.size,        t.text,      item.look.attributes};
}

// The texts of the heading and the titles of the panels, in order: every
// text of the heading's classes, and every bold text without a class, a
// panel's title, in its place and look only (what it says is the panel's).
std::vector<Placed> heading_texts(const Scene& scene) {
  std::vector<Placed> out;
  for (const Item& item : scene.items) {
    const Text* t = std::get_if<Text>(&item.shape);
    if (!t) continue;
    const std::string& cls = item.look.cls;
    const bool bold_title =
        cls.empty() && item.look.attributes.find("bold") != std::string::npos;
    if (cls == "heading" || cls == "title" || cls == "flags" ||
        cls == "no-check" || bold_title) {
      out.push_back(placed(item, *t));
      if (bold_title) std::get<5>(out.back()).clear();
    }
  }
  return out;
}

// The problem drawn as a problem and, through wall_of, as a wall, under one
// file, number and title, the wall given the problem's flags.
struct Both {
  UnitLabels units = labels_of(UnitSystem::Us);
  SecondOpinion o;
  solver::Wall w;
  solver::WallAnalysis a;
  std::string flags;
  Scene problem, wall;

  Both(const PROBLEM& p, std::string_view file, int number,
       std::string_view title)
      : o(second_opinion(p, 1.0, units)),
        w(solver::wall_of(p)),
        a(solver::analyse(w)),
        flags(flag_names(o.flags)) {
    problem = drawing_scene({file, number, title, p, o, units});
    wall = wall_drawing_scene({file, number, title, w, a, units, flags});
  }
};

TEST(DrawingHeading, ProblemAndWallShareItsLinesAndPanelTitles) {
  const std::string long_name =
      "/a/long/folder/" + std::string(150, 'd') + "/WALL.DAT";
  struct Case {
    const char* name;
    PROBLEM p;
    std::string file;
    int number;
    std::string title;
  };
  const PROBLEM level{10.0, 0.0, 10.0, 0.12, 30.0, 0.0, 0.0};
  const std::vector<Case> cases{
      {"flagged, with a title", default_problem(), "WALL.DAT", 3, "ABUTMENT"},
      {"no flags, no title", level, "WALL.DAT", 12, ""},
      {"no number", level, "--values", 0, "T"},
      {"a name cut at its front", level, long_name, 7, "T"},
      {"a title cut, with bytes that are no text", level, "W.DAT", 1,
       std::string(200, 'x') + "\xff\x01<&>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Both d(c.p, c.file, c.number, c.title);
    std::vector<Placed> problem = heading_texts(d.problem);
    std::vector<Placed> wall = heading_texts(d.wall);
    ASSERT_FALSE(problem.empty() || wall.empty());
    ASSERT_EQ(std::get<0>(problem[0]), "heading");
    ASSERT_EQ(std::get<0>(wall[0]), "heading");
    // The file's line ends in what it counts, and the name before it is cut
    // to the same width of line.
    std::string& pf = std::get<5>(problem[0]);
    std::string& wf = std::get<5>(wall[0]);
    const std::string n = std::to_string(c.number);
    const std::string pn = c.number > 0 ? ", problem " + n : "";
    const std::string wn = c.number > 0 ? ", wall " + n : "";
    ASSERT_TRUE(pf.ends_with(pn) && wf.ends_with(wn)) << pf << " | " << wf;
    pf.resize(pf.size() - pn.size());
    wf.resize(wf.size() - wn.size());
    if (c.file.size() < 80) {
      EXPECT_EQ(pf, c.file);
      EXPECT_EQ(wf, c.file);
    } else {
      EXPECT_TRUE(pf.starts_with("...") && wf.starts_with("..."));
      EXPECT_EQ(columns(pf) + pn.size(), columns(wf) + wn.size());
      EXPECT_TRUE(c.file.ends_with(wf.substr(3)));
    }
    pf = wf;
    // The rest stands alike, at the same places in the same looks.
    EXPECT_EQ(problem, wall);
    // The file, the title where there is one, the flags and three panels.
    EXPECT_EQ(wall.size(), c.title.empty() ? 5u : 6u);
  }
}

TEST(DrawingHeading, NothingToDrawIsTheSameShortPage) {
  const UnitLabels& units = labels_of(UnitSystem::Us);
  const PROBLEM p{0.0, 3.0, 4.0, 0.11, 30.0, 0.0, 0.0};  // no height
  const SecondOpinion o = second_opinion(p, 1.0, units);
  const solver::Wall w = solver::wall_of(p);
  const solver::WallAnalysis a = solver::analyse(w);
  const Scene problem = drawing_scene({"W.DAT", 2, "T", p, o, units});
  const Scene wall = wall_drawing_scene({"W.DAT", 2, "T", w, a, units, ""});
  const auto note = [](const Scene& s) {
    std::vector<Placed> out;
    for (const Item& item : s.items) {
      const Text* t = std::get_if<Text>(&item.shape);
      if (t && item.look.cls == "note") out.push_back(placed(item, *t));
    }
    return out;
  };
  std::vector<Placed> pn = note(problem), wn = note(wall);
  ASSERT_EQ(pn.size(), 1u);
  ASSERT_EQ(wn.size(), 1u);
  // Each says its own why.
  for (std::string* why : {&std::get<5>(pn[0]), &std::get<5>(wn[0])}) {
    EXPECT_TRUE(why->starts_with("nothing to draw: ")) << *why;
    why->clear();
  }
  EXPECT_EQ(pn, wn);
  EXPECT_EQ(problem.height, wall.height);
  EXPECT_LT(wall.height, 200.0);
}

}  // namespace
}  // namespace wedge::check
