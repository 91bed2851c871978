#include "drawing/drawing_scene.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawing/drawing_parts.h"
#include "drawing/svg_output.h"
#include "tests/drawing/default_problem.h"

namespace wedge::check {
namespace {

using solver::PROBLEM;

// A problem's scene, with what it was drawn from kept alive beside it.
struct Drawn {
  PROBLEM p;
  UnitLabels units = labels_of(UnitSystem::Us);
  SecondOpinion o;
  Scene scene;

  explicit Drawn(const PROBLEM& problem)
      : p(problem), o(second_opinion(p, 1.0, units)) {
    scene = drawing_scene({"WALL.DAT", 1, "", p, o, units});
  }

  std::vector<const Item*> of_class(const std::string& cls) const {
    std::vector<const Item*> out;
    for (const Item& item : scene.items) {
      if (item.look.cls == cls) out.push_back(&item);
    }
    return out;
  }
  // The lines of the group of class `cls`, which pass on its look.
  std::vector<const Line*> lines_in_group(const std::string& cls) const {
    std::vector<const Line*> out;
    bool inside = false;
    for (const Item& item : scene.items) {
      if (std::holds_alternative<OpenGroup>(item.shape)) {
        inside = item.look.cls == cls;
      } else if (std::holds_alternative<CloseGroup>(item.shape)) {
        inside = false;
      } else if (const Line* line = std::get_if<Line>(&item.shape)) {
        if (inside) out.push_back(line);
      }
    }
    return out;
  }
  // The straight pieces of the lines and polylines of class `cls`, and of
  // those inside a group of that class, however deep.
  std::vector<std::pair<Point, Point>> segments_of(
      const std::string& cls) const {
    std::vector<std::pair<Point, Point>> out;
    std::vector<bool> groups;  // whether each open group is of class `cls`
    for (const Item& item : scene.items) {
      if (std::holds_alternative<OpenGroup>(item.shape)) {
        groups.push_back(item.look.cls == cls);
        continue;
      }
      if (std::holds_alternative<CloseGroup>(item.shape)) {
        if (!groups.empty()) groups.pop_back();
        continue;
      }
      const bool in_group =
          std::find(groups.begin(), groups.end(), true) != groups.end();
      if (!in_group && item.look.cls != cls) continue;
      if (const Line* l = std::get_if<Line>(&item.shape)) {
        out.push_back({l->a, l->b});
      } else if (const Polyline* pl = std::get_if<Polyline>(&item.shape)) {
        for (std::size_t i = 1; i < pl->points.size(); ++i) {
          out.push_back({pl->points[i - 1], pl->points[i]});
        }
      }
    }
    return out;
  }
  template <typename T>
  std::vector<const T*> all(const std::string& cls) const {
    std::vector<const T*> out;
    for (const Item* item : of_class(cls)) {
      if (const T* shape = std::get_if<T>(&item->shape)) out.push_back(shape);
    }
    return out;
  }
  template <typename T>
  const T* only(const std::string& cls) const {
    const std::vector<const Item*> items = of_class(cls);
    EXPECT_EQ(items.size(), 1u) << cls;
    return items.size() == 1 ? std::get_if<T>(&items[0]->shape) : nullptr;
  }
};

// The distance from `q` to the nearest point of `box`.
double distance(const Box& box, Point q) {
  const double dx = std::max({box.left - q.x, 0.0, q.x - box.right});
  const double dy = std::max({box.top - q.y, 0.0, q.y - box.bottom});
  return std::hypot(dx, dy);
}

TEST(DrawingScene, EachThrustLabelStaysBesideItsOwnDot) {
  struct Case {
    const char* name;
    PROBLEM p;
  };
  const Case cases[] = {
      {"default: the planes far apart", default_problem()},
      {"planes a few degrees apart", {15, 10, 20, 0.12, 34, 26.5651, 0.3}},
      {"points under a pixel apart", {1000, 0, 1000, 0.12, 30, 0, 0.25}},
      {"the largest thrust on the vertical",
       {37.124, 12.315, 37.334, 0.091, 44.992, -44.992, 1.641}},
      {"huge numbers", {1e6, 3e6, 1.5e6, 1e10, 30, 10, 1e12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Drawn d(c.p);
    const Circle* max_dot = d.only<Circle>("max-point");
    const Circle* wedge_dot = d.only<Circle>("wedge-point");
    const Text* max_label = d.only<Text>("max-point-label");
    const Text* wedge_label = d.only<Text>("wedge-point-label");
    ASSERT_TRUE(max_dot && wedge_dot && max_label && wedge_label);
    EXPECT_EQ(max_label->text.rfind("MAX_PAH ", 0), 0u);
    EXPECT_EQ(wedge_label->text.rfind("PAH ", 0), 0u);
    const struct {
      const Text* label;
      Point own, other;
    } labels[] = {{max_label, max_dot->centre, wedge_dot->centre},
                  {wedge_label, wedge_dot->centre, max_dot->centre}};
    for (const auto& l : labels) {
      SCOPED_TRACE(l.label->text);
      const Box box = text_box(l.label->spot, l.label->text, l.label->size);
      // Clear of both dots, nearer its own, and close enough to be read as
      // its label.
      EXPECT_GT(distance(box, l.own), max_dot->radius);
      EXPECT_GT(distance(box, l.other), max_dot->radius);
      EXPECT_LE(distance(box, l.own), distance(box, l.other));
      EXPECT_LE(distance(box, l.own), 25.0);
    }
  }
}

// The height of the wall back on the page, in pixels.
double wall_pixels(const Drawn& d) {
  const Line* wall = d.only<Line>("wall-back");
  return wall == nullptr ? 0.0 : std::fabs(wall->a.y - wall->b.y);
}

TEST(DrawingScene, GeometryViewKeepsTheWallReadableWhateverLiesFarOff) {
  const double rise = std::tan(29.5 / solver::DPR);
  struct Case {
    const char* name;
    PROBLEM p;
  };
  const Case cases[] = {
      {"G 1000 ft away on an unbroken slope",
       {16.375, 999.999, 516.375, 0.11, 28.0, 26.5651, 0.0}},
      {"a slope just under PHI: B far up it",
       {10, 1000, 10 + 1000 * rise, 0.11, 30, 29.5, 0}},
      {"level ground a long way off", {16.375, 1e6, 16.375, 0.11, 28, 0, 1.5}},
      {"G far below the heel", {16.375, 30, -400, 0.11, 28, 0, 0}},
      {"G far above the wall", {10, 5, 100, 0.11, 30, 80, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Drawn d(c.p);
    // At most 6.5 wall heights across and 8 up and down.
    EXPECT_GE(wall_pixels(d), 45.0);
  }
}

TEST(DrawingScene, ThrustCurveRunsToTheVerticalPlane) {
  struct Case {
    const char* name;
    PROBLEM p;
    bool largest_on_vertical;
  };
  const Case cases[] = {
      {"default", default_problem(), false},
      {"BETA = -PHI: the largest thrust on the vertical",
       {37.124, 12.315, 37.334, 0.091, 44.992, -44.992, 1.641},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Drawn d(c.p);
    const Polyline* curve = d.only<Polyline>("thrust-curve");
    ASSERT_NE(curve, nullptr);
    // The THETA axis ends at the vertical plane, and so does the curve.
    EXPECT_EQ(curve->points.back().x, kCurveBox.right);
    const Circle* max_dot = d.only<Circle>("max-point");
    ASSERT_NE(max_dot, nullptr);
    if (c.largest_on_vertical) {
      EXPECT_NEAR(max_dot->centre.x, curve->points.back().x, 1e-9);
      EXPECT_NEAR(max_dot->centre.y, curve->points.back().y, 0.5);
    } else {
      EXPECT_LT(max_dot->centre.x, kCurveBox.right);
    }
  }
}

TEST(DrawingScene, ThrustCurveRunsOneWayWhereAPlaneOfTheCheckIsMissing) {
  // A problem without a largest thrust leaves its plane NaN; the curve's
  // planes must still be in order of THETA, whatever the sort makes of a
  // NaN among them.
  const PROBLEM cases[] = {
      {1.0, -0.0, -0.0, 0.12, 30.0, 0.0, 0.0},
      {1.0, -0.0, 0.0, 0.12, 30.0, -0.0, 0.0},
      default_problem(),
  };
  for (const PROBLEM& p : cases) {
    SCOPED_TRACE(p.YC + p.XG + p.YG);
    const Drawn d(p);
    const Polyline* curve = d.only<Polyline>("thrust-curve");
    ASSERT_NE(curve, nullptr);
    ASSERT_GT(curve->points.size(), 2u);
    for (std::size_t i = 1; i < curve->points.size(); ++i) {
      EXPECT_LE(curve->points[i - 1].x, curve->points[i].x) << i;
    }
  }
}

TEST(DrawingScene, PressureDiagramQuotesItsTopKinksAndHeel) {
  struct Case {
    const char* name;
    PROBLEM p;
    std::vector<double> heights;  // of the dots, from the top down
    std::vector<std::string> values;
  };
  const Case cases[] = {
      {"level ground with surcharge",
       {10, 0, 10, 0.12, 30, 0, 0.5},
       {10, 0},
       {"0.1667 ksf", "0.5667 ksf"}},
      {"the top 6 ft clear of the soil",
       {16, 0, 10, 0.11, 30, 0, 1},
       {16, 10, 0},
       {"0.0000 ksf", "0.0000 / 0.3333 ksf", "0.7000 ksf"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Drawn d(c.p);
    const std::vector<const Circle*> dots = d.all<Circle>("pressure-point");
    const std::vector<const Text*> labels = d.all<Text>("pressure-value");
    ASSERT_EQ(dots.size(), c.heights.size());
    ASSERT_EQ(labels.size(), c.values.size());
    for (std::size_t k = 0; k < dots.size(); ++k) {
      SCOPED_TRACE(c.values[k]);
      const double y =
          kPressureBox.bottom - c.heights[k] / c.p.YC * kPressureBox.height();
      EXPECT_NEAR(dots[k]->centre.y, y, 1e-9);
      EXPECT_EQ(labels[k]->text, c.values[k]);
      const Box box = text_box(labels[k]->spot, labels[k]->text, kTickSize);
      EXPECT_LE(distance(box, dots[k]->centre), 12.0);
    }
    // The outline leaves the wall back at its top for the top's own value.
    const Polygon* outline = d.only<Polygon>("pressure");
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->points.at(0).y, kPressureBox.top);
    EXPECT_EQ(outline->points.at(1).x, dots[0]->centre.x);
    EXPECT_EQ(outline->points.at(1).y, kPressureBox.top);
  }
}

TEST(DrawingScene, PressureDiagramLeavesOutNoValue) {
  const PROBLEM cases[] = {
      default_problem(),
      {10, 5, 100, 0.11, 30, 80, 0},              // a force at the top
      {10, 0, 12, 0.11, 30, 0, 0},                // a small force at the top
      {10, 20, 30, 0.12, 30, 45, 0},              // slope steeper than PHI
      {16.375, 3.75, 18.25, 0.11, 0, 0, 1.5},     // PHI 0
      {15, 10, 20, 0.12, 34, 26.5651, 0.3},       // a jump part way down
      {1e6, 3e6, 1.5e6, 1e10, 30, 10, 1e12},      // huge
      {1e-6, 3e-6, 1.5e-6, 1e-10, 30, 10, 1e-12}  // tiny
  };
  for (const PROBLEM& p : cases) {
    SCOPED_TRACE(testing::Message() << p.YC << " " << p.XG << " " << p.YG);
    const Drawn d(p);
    const std::size_t dots = d.all<Circle>("pressure-point").size();
    EXPECT_GE(dots, 2u);
    EXPECT_EQ(d.all<Text>("pressure-value").size(), dots);
  }
}

// Problem coordinates of the wall-and-ground panel, from its wall back.
struct WallScale {
  Point A;
  double scale;  // pixels per unit of length

  WallScale(const Drawn& d) {
    const Line* wall = d.only<Line>("wall-back");
    A = wall->a;
    scale = (wall->a.y - wall->b.y) / d.p.YC;
  }
  Point problem(Point page) const {
    return {(page.x - A.x) / scale, (A.y - page.y) / scale};
  }
};

// The ground the largest thrust is found for: C straight to G, level
// beyond.
double ground_at(const PROBLEM& p, double x) {
  return x >= p.XG ? p.YG : p.YC + (p.YG - p.YC) * (x / p.XG);
}

TEST(DrawingScene, PhiLineStopsAtTheGround) {
  struct Case {
    const char* name;
    PROBLEM p;
    bool meets_ground;  // else it runs out of the panel
  };
  const Case cases[] = {
      {"level ground beyond G", {16, 0, 10, 0.11, 30, 0, 1}, true},
      {"ground falling below the heel", {16.375, 10, -5, 0.11, 28, 0, 0}, true},
      {"PHI 0 under level ground", {16.375, 0, 16.375, 0.11, 0, 0, 1.5}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Drawn d(c.p);
    const WallScale wall(d);
    const Line* phi = d.only<Line>("phi-line");
    ASSERT_NE(phi, nullptr);
    const Point from = wall.problem(phi->a), to = wall.problem(phi->b);
    const double pixel = 1.0 / wall.scale;
    EXPECT_NEAR(from.x, 0.0, pixel);
    EXPECT_NEAR(from.y, 0.0, pixel);
    if (c.meets_ground) {
      EXPECT_NEAR(to.y, ground_at(c.p, to.x), pixel);
    } else {
      EXPECT_NEAR(phi->b.x, kGeometryBox.right, 1e-9);
    }
  }
}

TEST(DrawingScene, ScaleBarIsARoundLengthToScale) {
  const PROBLEM cases[] = {
      default_problem(),
      {1e6, 3e6, 1.5e6, 1e10, 30, 10, 1e12},
      {1e-6, 3e-6, 1.5e-6, 1e-10, 30, 10, 1e-12},
  };
  for (const PROBLEM& p : cases) {
    SCOPED_TRACE(p.YC);
    const Drawn d(p);
    const WallScale wall(d);
    const std::vector<const Line*> bar = d.lines_in_group("scale-bar");
    const Text* label = d.only<Text>("scale-bar-label");
    ASSERT_EQ(bar.size(), 3u);  // the bar and its two ends
    ASSERT_NE(label, nullptr);
    const double length = (bar[0]->b.x - bar[0]->a.x) / wall.scale;
    EXPECT_EQ(label->text.substr(label->text.find(' ')), " ft");
    const double quoted = std::stod(label->text);
    EXPECT_NEAR(length, quoted, 1e-6 * length);
    const double leading =
        quoted / std::pow(10.0, std::floor(std::log10(quoted)));
    EXPECT_TRUE(std::fabs(leading - 1.0) < 1e-9 ||
                std::fabs(leading - 2.0) < 1e-9 ||
                std::fabs(leading - 5.0) < 1e-9)
        << label->text;
    // The longest round length within a third of the panel.
    const double third = kGeometryBox.width() / 3.0;
    EXPECT_LE(bar[0]->b.x - bar[0]->a.x, third);
    EXPECT_GT(bar[0]->b.x - bar[0]->a.x, third / 2.5);
  }
}

// Caps the address space of this process: far less than a loop without
// end would ask for. Only for a child of a death test.
bool limit_memory() {
#if defined(__SANITIZE_ADDRESS__)
  return true;  // the sanitizer's shadow memory needs terabytes of it
#else
  const rlimit limit{256L << 20, 256L << 20};
  return ::setrlimit(RLIMIT_AS, &limit) == 0;
#endif
}

TEST(DrawingScene, TicksAreFewAndIncreasingForAnyRange) {
  constexpr double kMax = std::numeric_limits<double>::max();
  constexpr double kTiny = std::numeric_limits<double>::denorm_min();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const double kNaN = std::nan("");
  struct Case {
    const char* name;
    double lo, hi;
    int some;  // whether the axis gets ticks: 1 yes, 0 no, -1 either
  };
  const Case cases[] = {
      {"ordinary", 0.0, 16.375, 1},
      {"negative to positive", -3.5, 12.0, 1},
      {"up to the largest double", 0.0, kMax, 1},
      {"a tenth short of the largest double", 0.0, kMax * 0.9, 1},
      {"the whole range of the doubles", -kMax, kMax, 0},
      {"two neighbouring doubles", 1e300, std::nextafter(1e300, kInf), 0},
      {"steps near the integers a double counts", 1e20, 1e20 + 4e4, -1},
      {"subnormals", 0.0, 1000 * kTiny, 1},
      {"the least subnormal", 0.0, kTiny, 0},
      {"from -0", -0.0, 1e-310, 1},
      {"no width", 5.0, 5.0, 0},
      {"reversed", 5.0, 1.0, 0},
      {"to infinity", 0.0, kInf, 0},
      {"from NaN", kNaN, 1.0, 0},
  };
  // Each range in a child whose memory is capped first, where a count
  // without end cannot take the machine's memory.
  ASSERT_EXIT(
      {
        if (!limit_memory()) std::_Exit(3);
        for (const Case& c : cases) ticks(c.lo, c.hi, 8);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const int most : {2, 8}) {
      const std::vector<Tick> t = ticks(c.lo, c.hi, most);
      EXPECT_LE(t.size(), static_cast<std::size_t>(most) + 1);
      if (c.some >= 0) {
        EXPECT_EQ(!t.empty(), c.some == 1) << most;
      }
      for (std::size_t i = 0; i < t.size(); ++i) {
        EXPECT_TRUE(std::isfinite(t[i].value));
        EXPECT_FALSE(t[i].text.empty());
        // Within the range, give or take the slack of a billionth of a
        // step that keeps an end that is a multiple.
        EXPECT_GE(t[i].value, c.lo - std::fabs(c.lo) * 1e-12) << t[i].text;
        EXPECT_LE(t[i].value, c.hi + std::fabs(c.hi) * 1e-12) << t[i].text;
        if (i > 0) {
          EXPECT_GT(t[i].value, t[i - 1].value) << t[i].text;
        }
      }
    }
  }
}

// Problems at both ends of the double range and past them, for values
// read from a file: the largest doubles, subnormals, -0, infinities, NaN.
std::vector<std::pair<std::string, PROBLEM>> extreme_problems() {
  constexpr double kMax = std::numeric_limits<double>::max();
  constexpr double kTiny = std::numeric_limits<double>::denorm_min();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const double kNaN = std::nan("");
  const PROBLEM d = default_problem();
  std::vector<std::pair<std::string, PROBLEM>> out{
      {"YC the largest double", {kMax, 3.75, 18.25, 0.11, 28, 26.5651, 1.5}},
      {"every length the largest double",
       {kMax, kMax, kMax, 0.11, 28, 26.5651, 1.5}},
      {"G at the far end of the range",
       {16.375, kMax, -kMax, 0.11, 28, 0, 1.5}},
      {"GAMMA and WSC the largest double",
       {16.375, 3.75, 18.25, kMax, 28, 26.5651, kMax}},
      {"every length subnormal", {kTiny, 2 * kTiny, 3 * kTiny, 0.11, 28, 0, 0}},
      {"lengths just above the subnormals",
       {1e-307, 3e-307, 1.5e-307, 1e-307, 30, 10, 1e-307}},
      {"huge lengths, a subnormal weight",
       {1e300, 3e300, 1.5e300, kTiny, 30, 10, 1e300}},
      {"-0 for every length", {-0.0, -0.0, -0.0, 0.11, 28, 0, 1.5}},
      {"XG -0", {16.375, -0.0, 16.375, 0.11, 28, 0, 1.5}},
      {"PHI a hair under 90", {16.375, 3.75, 18.25, 0.11, 89.999999, 0, 1.5}},
      {"BETA -PHI at PHI 89", {16.375, 3.75, 18.25, 0.11, 89, -89, 1.5}},
  };
  // Each value in turn past the range, or at its far ends.
  const std::pair<const char*, double> ends[] = {
      {"inf", kInf},   {"-inf", -kInf},  {"nan", kNaN},      {"max", kMax},
      {"-max", -kMax}, {"least", kTiny}, {"-least", -kTiny}, {"-0", -0.0}};
  const char* const names[] = {"YC", "XG", "YG", "GAMMA", "PHI", "BETA", "WSC"};
  for (const auto& [end, x] : ends) {
    for (int i = 0; i < 7; ++i) {
      PROBLEM p = d;
      double* const values[] = {&p.YC,  &p.XG,   &p.YG, &p.GAMMA,
                                &p.PHI, &p.BETA, &p.WSC};
      *values[i] = x;
      out.push_back({std::string(names[i]) + " " + end, p});
    }
  }
  return out;
}

TEST(DrawingScene, ExtremeProblemsGiveFiniteBoundedDrawings) {
  for (const auto& [name, p] : extreme_problems()) {
    SCOPED_TRACE(name);
    // In a child of its own whose memory is capped: a loop without end
    // ends it, where it would take the machine's memory in this process.
    EXPECT_EXIT(
        {
          if (!limit_memory()) std::_Exit(3);
          const Drawn d(p);
          if (!(d.scene.width == kPageWidth && d.scene.height > 0.0 &&
                d.scene.height <= kPageHeight)) {
            std::_Exit(4);
          }
          // Some hundreds of shapes: the curves are drawn through a few
          // hundred points, each axis holds at most nine ticks.
          if (d.scene.items.size() > 2000) std::_Exit(5);
          if (d.all<Text>("tick").size() > 4 * 9) std::_Exit(6);
          for (const Item& item : d.scene.items) {
            const Polyline* l = std::get_if<Polyline>(&item.shape);
            const Polygon* g = std::get_if<Polygon>(&item.shape);
            if ((l && l->points.size() > 1000) ||
                (g && g->points.size() > 1000)) {
              std::_Exit(7);
            }
          }
          const std::string svg = svg_document(d.scene);
          if (svg.size() > (256u << 10) || !svg.ends_with("</svg>\n")) {
            std::_Exit(8);
          }
          std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

// Returns the class of the line that a label names, or "" for a label that
// names no line.
std::string named_line(const Item& item, const Text& t) {
  const auto starts = [&t](std::string_view head) {
    return t.text.rfind(head, 0) == 0;
  };
  const std::string& cls = item.look.cls;
  if (cls == "scale-bar-label") return "scale-bar";
  if (starts("PHI line")) return "phi-line";
  if (starts("B of the largest thrust")) return "plane-largest";
  if (starts("wedge's B")) return "plane-wedge";
  if (starts("ground goes on")) return "ground";
  if (starts("WSC ")) return "surcharge";
  if (starts("MAX_PAH at ARM")) return "resultant-largest";
  if (starts("PAH at YC/3")) return "resultant-wedge";
  if (t.text.ends_with(" at C")) return "top-force";
  return "";
}

// Drawings of many shapes, each with room for its labels.
const PROBLEM kShapes[] = {
    default_problem(),
    {16.375, 999.999, 516.375, 0.11, 28.0, 26.5651, 0.0},  // G far off
    {16.375, 0.0, 16.375, 0.11, 28.0, 0.0, 1.5},           // XG 0
    {16.375, 10.0, -5.0, 0.11, 28.0, 0.0, 0},              // falling
    {16.0, 0.0, 10.0, 0.11, 30, 0, 1},                     // top clear
    {10, 5, 100, 0.11, 30, 80, 0},                         // force at top
    {10, 20, 30, 0.12, 30, 45, 0},                         // steeper than PHI
    {15, 10, 20, 0.12, 34, 26.5651, 0.3},                  // planes close
    {37.124, 12.315, 37.334, 0.091, 44.992, -44.992, 1.641},
    {1e6, 3e6, 1.5e6, 1e10, 30, 10, 1e12},
    {1e-6, 3e-6, 1.5e-6, 1e-10, 30, 10, 1e-12},
};

TEST(DrawingScene, NoLabelLiesOnTheLineItNames) {
  for (const PROBLEM& p : kShapes) {
    SCOPED_TRACE(testing::Message()
                 << p.YC << " " << p.XG << " " << p.YG << " " << p.BETA);
    const Drawn d(p);
    int named = 0;
    for (const Item& item : d.scene.items) {
      const Text* t = std::get_if<Text>(&item.shape);
      if (t == nullptr) continue;
      const std::string line = named_line(item, *t);
      if (line.empty()) continue;
      SCOPED_TRACE(t->text);
      const std::vector<std::pair<Point, Point>> pieces = d.segments_of(line);
      EXPECT_FALSE(pieces.empty()) << line;  // it names what is drawn
      const Box box = text_box(t->spot, t->text, t->size);
      for (const auto& [a, b] : pieces) {
        EXPECT_FALSE(clip_segment(a, b, box).has_value())
            << line << " from (" << a.x << ", " << a.y << ") to (" << b.x
            << ", " << b.y << ")";
      }
      ++named;
    }
    EXPECT_GE(named, 3);  // at least the PHI line, a resultant and the scale
  }
}

TEST(DrawingScene, GeometryViewIsCroppedToTheWall) {
  // Whatever lies beyond 6.5 wall heights ahead of the wall, 5 above the
  // heel or 3 below it is cut off, with a mark where it leaves the view: it
  // lying twice as far changes nothing of the scale.
  struct Case {
    const char* name;
    PROBLEM nearer, farther;
  };
  const Case cases[] = {
      {"B far up a slope just under PHI",
       {10, 1000, 575.772772, 0.11, 30, 29.5, 0},
       {10, 1000, 584.1, 0.11, 30, 29.9, 0}},
      {"G far above the wall",
       {10, 5, 100, 0.11, 30, 80, 0},
       {10, 5, 200, 0.11, 30, 80, 0}},
      {"G far below the heel",
       {16.375, 30, -400, 0.11, 28, 0, 0},
       {16.375, 30, -800, 0.11, 28, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Drawn nearer(c.nearer), farther(c.farther);
    EXPECT_FALSE(nearer.of_class("mark").empty());
    EXPECT_FALSE(farther.of_class("mark").empty());
    EXPECT_GE(wall_pixels(nearer), 60.0);
    EXPECT_NEAR(wall_pixels(farther), wall_pixels(nearer), 1e-9);
  }
}

TEST(DrawingScene, ScaleBarAndItsLengthStayUnderTheirPanel) {
  for (const PROBLEM& p : kShapes) {
    SCOPED_TRACE(testing::Message() << p.YC << " " << p.XG << " " << p.YG);
    const Drawn d(p);
    const std::vector<std::pair<Point, Point>> bar = d.segments_of("scale-bar");
    const Text* label = d.only<Text>("scale-bar-label");
    ASSERT_EQ(bar.size(), 3u);  // the bar and its two ends
    ASSERT_NE(label, nullptr);
    // From the panel's left edge, at most a third of its width, with its
    // length beside its right end, and all of it below the panel.
    EXPECT_EQ(bar[0].first.x, kGeometryBox.left);
    EXPECT_GT(bar[0].second.x, bar[0].first.x);
    EXPECT_LE(bar[0].second.x - kGeometryBox.left,
              kGeometryBox.width() / 3.0 + 1e-9);
    for (const auto& [a, b] : bar) {
      for (const Point q : {a, b}) {
        EXPECT_TRUE(q.x >= kGeometryBox.left && q.x <= kGeometryBox.right &&
                    q.y > kGeometryBox.bottom && q.y < kLegendTop)
            << q.x << ", " << q.y;
      }
    }
    const Box box = text_box(label->spot, label->text, label->size);
    EXPECT_GE(box.left, bar[0].second.x);
    EXPECT_LE(box.left - bar[0].second.x, 12.0);
    EXPECT_LE(box.right, kGeometryBox.right);
    EXPECT_GT(box.top, kGeometryBox.bottom);
    EXPECT_LT(box.bottom, kLegendTop);
  }
}

}  // namespace
}  // namespace wedge::check
