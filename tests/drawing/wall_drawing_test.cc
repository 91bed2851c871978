#include "drawing/wall_drawing.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawing/drawing_parts.h"
#include "drawing/svg_output.h"

namespace wedge::check {
namespace {

using solver::Wall;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kDeg = std::numbers::pi / 180.0;

Wall wall(double H, double batter, double delta, double gamma, double phi) {
  Wall w;
  w.height = H;
  w.batter = batter;
  w.wall_friction = delta;
  w.soil.unit_weight = gamma;
  w.soil.friction_angle = phi;
  return w;
}

Wall with_water(Wall w, double depth) {
  w.soil.saturated_unit_weight = 0.13;
  w.water = {true, depth, 0.0624};
  return w;
}

struct Named {
  const char* name;
  Wall wall;
};

// Walls of every kind the drawing shows, each with room for its labels.
std::vector<Named> ordinary_walls() {
  std::vector<Named> out;
  out.push_back({"plain", wall(10, 0, 0, 0.12, 30)});
  Wall battered = wall(6, 10, 20, 0.11, 32);
  battered.ground = {{2, 1}, {5, 1}, {7, 2.5}};
  out.push_back({"battered over the soil, broken ground", battered});
  Wall back = wall(8, -8, 15, 0.11, 34);
  back.ground = {{4, 1}};
  out.push_back({"battered away from the soil", back});
  Wall strips = wall(10, 0, 10, 0.12, 30);
  strips.strips = {{1, 4, 0.5}, {6, kInf, 0.3}};
  out.push_back({"two strips, one to the end", strips});
  Wall lines = wall(10, 0, 0, 0.12, 30);
  lines.lines = {{3, 2.0}, {9, 3.0}};
  out.push_back({"two line loads", lines});
  for (const double depth : {0.0, 4.0, 9.5}) {
    out.push_back({"water", with_water(wall(10, 0, 0, 0.12, 30), depth)});
  }
  Wall seismic = wall(10, 0, 0, 0.12, 30);
  seismic.seismic = {true, 0.12, 0.05, true};
  out.push_back({"seismic on level ground", seismic});
  Wall all = with_water(wall(8, 5, 17.5, 0.11, 34), 3.0);
  all.ground = {{3, 1}};
  all.strips = {{0, 2, 0.4}};
  all.lines = {{5, 2.0}};
  all.seismic = {true, 0.1, 0.0, false};
  all.wall_friction_is_slope = true;
  out.push_back({"everything at once, delta the slope", all});
  Wall top = wall(8, 0, 10, 0.11, 34);
  top.lines = {{0, 4.0}};
  out.push_back({"a line load at C: a force at the top", top});
  // The default problem of a fixed-column file, in degrees of DPR.
  out.push_back(
      {"a fixed-column problem",
       solver::wall_of({16.375, 3.75, 18.25, static_cast<double>(0.11f), 28.0,
                        static_cast<double>(26.5651f), 1.5})});
  return out;
}

// A wall's scene, with what it was drawn from kept alive beside it.
struct Drawn {
  Wall w;
  solver::WallAnalysis a;
  Scene scene;

  explicit Drawn(const Wall& wall, std::string_view flags = "")
      : w(wall), a(solver::analyse(w)) {
    scene = wall_drawing_scene(
        {"WALLS.toml", 2, "Abutment", w, a, labels_of(UnitSystem::Us), flags});
  }

  // Each shape with the class it shows: its own, or its group's.
  template <typename F>
  void each(F f) const {
    std::vector<std::string> groups;
    for (const Item& item : scene.items) {
      if (std::holds_alternative<OpenGroup>(item.shape)) {
        groups.push_back(item.look.cls.empty() && !groups.empty()
                             ? groups.back()
                             : item.look.cls);
      } else if (std::holds_alternative<CloseGroup>(item.shape)) {
        if (!groups.empty()) groups.pop_back();
      } else {
        const std::string& cls = item.look.cls.empty() && !groups.empty()
                                     ? groups.back()
                                     : item.look.cls;
        f(cls, item.shape);
      }
    }
  }
  template <typename T>
  std::vector<const T*> all(const std::string& cls) const {
    std::vector<const T*> out;
    each([&](const std::string& c, const Shape& s) {
      if (const T* t = std::get_if<T>(&s); t && c == cls) out.push_back(t);
    });
    return out;
  }
  std::vector<std::string> texts(const std::string& cls) const {
    std::vector<std::string> out;
    for (const Text* t : all<Text>(cls)) out.push_back(t->text);
    return out;
  }
  std::vector<std::pair<Point, Point>> segments(const std::string& cls) const {
    std::vector<std::pair<Point, Point>> out;
    each([&](const std::string& c, const Shape& s) {
      if (c != cls) return;
      if (const Line* l = std::get_if<Line>(&s)) out.push_back({l->a, l->b});
      const std::vector<Point>* pts = nullptr;
      if (const Polyline* pl = std::get_if<Polyline>(&s)) pts = &pl->points;
      if (const Polygon* pg = std::get_if<Polygon>(&s)) pts = &pg->points;
      if (pts) {
        for (std::size_t i = 1; i < pts->size(); ++i) {
          out.push_back({(*pts)[i - 1], (*pts)[i]});
        }
      }
    });
    return out;
  }
};

// A panel's axes as a reader takes them: values from the tick labels.
struct Axes {
  double x0 = kInf, x1 = kInf, v0 = 0, v1 = 0;  // page x of two ticks, values
  double y0 = kInf, y1 = kInf, w0 = 0, w1 = 0;
  double x(double page) const {
    return v0 + (page - x0) * (v1 - v0) / (x1 - x0);
  }
  double y(double page) const {
    return w0 + (page - y0) * (w1 - w0) / (y1 - y0);
  }
  double page_y(double value) const {
    return y0 + (value - w0) * (y1 - y0) / (w1 - w0);
  }
  bool read() const { return std::isfinite(x1) && std::isfinite(y1); }
};

Axes axes_of(const Drawn& d, const Box& box) {
  Axes a;
  for (const Text* t : d.all<Text>("tick")) {
    const double value = std::stod(t->text);
    if (t->spot.at.y == kTickLabelY && t->spot.at.x >= box.left - 1 &&
        t->spot.at.x <= box.right + 1) {
      if (!std::isfinite(a.x0)) {
        a.x0 = t->spot.at.x, a.v0 = value;
      } else if (!std::isfinite(a.x1)) {
        a.x1 = t->spot.at.x, a.v1 = value;
      }
    } else if (t->spot.anchor == Anchor::End && t->spot.at.x == box.left - 8) {
      const double y = t->spot.at.y - kTickSize * 0.35;
      if (!std::isfinite(a.y0)) {
        a.y0 = y, a.w0 = value;
      } else if (!std::isfinite(a.y1)) {
        a.y1 = y, a.w1 = value;
      }
    }
  }
  return a;
}

// The area of a polygon and the height of its centroid, in the values of
// its axes.
struct Moments {
  double area = 0.0;
  double height = 0.0;
};

Moments moments(const Axes& ax, const std::vector<Point>& page) {
  double twice = 0.0, ysum = 0.0;
  for (std::size_t i = 0; i < page.size(); ++i) {
    const Point p{ax.x(page[i].x), ax.y(page[i].y)};
    const Point q{ax.x(page[(i + 1) % page.size()].x),
                  ax.y(page[(i + 1) % page.size()].y)};
    const double k = p.x * q.y - q.x * p.y;
    twice += k;
    ysum += (p.y + q.y) * k;
  }
  return {std::fabs(twice) / 2.0, ysum / (3.0 * twice)};
}

// The pressure diagrams hold the figures: the soil's area, with a force at
// the top where there is one, is MAX_PAH to 1e-9 and its centroid at ARM to
// 2e-3 of the height (the steps' moment is a trapezoidal integral of P(z),
// ARM the engine's own); the water's is WATER_PAH at WATER_ARM, both to
// 1e-9.
TEST(WallDrawing, PressureDiagramsHaveTheirThrustsAreaAndCentroid) {
  for (const Named& c : ordinary_walls()) {
    SCOPED_TRACE(c.name);
    const Drawn d(c.wall);
    ASSERT_EQ(d.a.no_check, solver::NoCheck::None);
    const Axes ax = axes_of(d, kPressureBox);
    ASSERT_TRUE(ax.read());
    const auto soil = d.all<Polygon>("soil-pressure");
    ASSERT_EQ(soil.size(), 1u);
    Moments m = moments(ax, soil[0]->points);
    double top = 0.0;
    for (const Text* t : d.all<Text>("top-force-label"))
      top = std::stod(t->text);
    EXPECT_EQ(top > 0.0, !d.all<Line>("top-force").empty());
    const double H = c.wall.height;
    // The force at the top is quoted to 3 decimals.
    EXPECT_NEAR(m.area + top, d.a.MAX_PAH,
                1e-9 * d.a.MAX_PAH + (top > 0.0 ? 5e-4 : 0.0));
    EXPECT_NEAR((m.area * m.height + top * H) / (m.area + top), d.a.ARM,
                2e-3 * H + (top > 0.0 ? 5e-4 * H / d.a.MAX_PAH : 0.0));
    const auto water = d.all<Polygon>("water-pressure");
    if (c.wall.water.present && c.wall.water.depth < H) {
      ASSERT_EQ(water.size(), 1u);
      m = moments(ax, water[0]->points);
      EXPECT_NEAR(m.area, d.a.WATER_PAH, 1e-9 * d.a.WATER_PAH);
      EXPECT_NEAR(m.height, d.a.WATER_ARM, 1e-9 * H);
      const double hw = H - c.wall.water.depth;
      EXPECT_NEAR(m.area, 0.0624 * hw * hw / 2.0, 1e-9 * m.area);
    } else {
      EXPECT_TRUE(water.empty());
    }
    // The resultants' arrows at their heights.
    const auto soil_arrow = d.segments("resultant-soil");
    ASSERT_FALSE(soil_arrow.empty());
    EXPECT_NEAR(ax.y(soil_arrow[0].first.y), d.a.ARM, 1e-9 * H);
  }
}

// The angle of the segment ab on the page above the horizontal, in degrees.
double page_angle(Point a, Point b) {
  return std::atan2(a.y - b.y, b.x - a.x) / kDeg;
}

TEST(WallDrawing, NamesEveryElementWithItsValue) {
  const UnitLabels& us = labels_of(UnitSystem::Us);
  for (const Named& c : ordinary_walls()) {
    SCOPED_TRACE(c.name);
    const Drawn d(c.wall);
    const Wall& w = c.wall;
    // Page angles in the wall's own degrees.
    const double unit = kDeg / w.radians_per_degree;
    EXPECT_EQ(d.texts("heading"),
              std::vector<std::string>{"WALLS.toml, wall 2"});
    EXPECT_EQ(d.texts("title"), std::vector<std::string>{"Abutment"});
    EXPECT_EQ(d.texts("flags"), std::vector<std::string>{"flags: none"});
    EXPECT_TRUE(d.texts("no-check").empty());
    // The back, to scale from A to C at its batter.
    const auto back = d.all<Line>("wall-back");
    ASSERT_EQ(back.size(), 1u);
    EXPECT_NEAR(90.0 * unit - page_angle(back[0]->a, back[0]->b) * unit,
                w.batter, 1e-9);
    // The ground through every point, to scale: each a dot on the line.
    EXPECT_EQ(d.all<Circle>("ground-point").size(), w.ground.size());
    // The strips and line loads, each with its value.
    std::vector<std::string> strips, lines;
    for (const auto& s : w.strips)
      strips.push_back(input_text(s.pressure) + " ksf");
    for (const auto& l : w.lines) lines.push_back(input_text(l.load) + " k/ft");
    EXPECT_EQ(d.texts("strip-label"), strips);
    EXPECT_EQ(d.texts("line-load-label"), lines);
    EXPECT_EQ(d.all<Line>("line-load").size(), w.lines.size());
    // The water table.
    const bool water = w.water.present;
    EXPECT_EQ(d.all<Line>("water-table").size(), water ? 1u : 0u);
    if (water) {
      EXPECT_EQ(d.texts("water-label"),
                std::vector<std::string>{"water " + input_text(w.water.depth) +
                                         " ft below C"});
    }
    // The critical plane at PLANE, and the thrust at ARM along delta.
    const auto plane = d.all<Line>("critical-plane");
    ASSERT_EQ(plane.size(), 1u);
    EXPECT_NEAR(page_angle(plane[0]->a, plane[0]->b) * unit, d.a.PLANE, 1e-7);
    EXPECT_EQ(
        d.texts("critical-plane-label"),
        std::vector<std::string>{"PLANE " + value_text(d.a.PLANE, 2) + " deg"});
    const auto thrust = d.all<Line>("thrust");
    ASSERT_EQ(thrust.size(), 1u);
    const double delta =
        w.wall_friction_is_slope
            ? std::atan2(w.ground[0].y, w.ground[0].x) / w.radians_per_degree
            : w.wall_friction;
    // The thrust acts downward on the back at delta to its normal.
    EXPECT_NEAR(page_angle(thrust[0]->b, thrust[0]->a) * unit, delta - w.batter,
                1e-9);
    const Point A = back[0]->a, C = back[0]->b;
    const auto heads = d.all<Polygon>("thrust");
    ASSERT_EQ(heads.size(), 1u);
    const Point head = heads[0]->points[0];
    EXPECT_NEAR(head.x, A.x + (C.x - A.x) * d.a.ARM / w.height, 1e-9);
    EXPECT_NEAR(head.y, A.y + (C.y - A.y) * d.a.ARM / w.height, 1e-9);
    EXPECT_EQ(d.texts("thrust-label"),
              std::vector<std::string>{"MAX_P " + value_text(d.a.MAX_P, 4) +
                                       " " + std::string(us.thrust)});
    // The seismic force on the wedge.
    EXPECT_EQ(d.all<Line>("seismic").size(), w.seismic.present ? 1u : 0u);
    EXPECT_EQ(d.texts("seismic-label").size(), w.seismic.present ? 1u : 0u);
  }
}

TEST(WallDrawing, LabelsTakeTheUnitsOfTheFile) {
  Wall w = with_water(wall(6, 0, 10, 18.0, 32), 2.0);
  w.soil.saturated_unit_weight = 20.0;
  w.water.unit_weight = 9.81;
  w.strips = {{1, 4, 10.0}};
  w.lines = {{3, 30.0}};
  const solver::WallAnalysis a = solver::analyse(w);
  Drawn d(w);
  d.scene =
      wall_drawing_scene({"SI.toml", 1, "", w, a, labels_of(UnitSystem::Si)});
  EXPECT_EQ(d.texts("strip-label"), std::vector<std::string>{"10 kPa"});
  EXPECT_EQ(d.texts("line-load-label"), std::vector<std::string>{"30 kN/m"});
  EXPECT_EQ(d.texts("water-label"),
            std::vector<std::string>{"water 2 m below C"});
  EXPECT_EQ(
      d.texts("thrust-label"),
      std::vector<std::string>{"MAX_P " + value_text(a.MAX_P, 4) + " kN/m"});
  EXPECT_EQ(d.texts("scale-bar-label")
                .at(0)
                .substr(d.texts("scale-bar-label").at(0).size() - 2),
            " m");
  std::size_t seen = 0;
  for (const char* cls : {"", "legend-entry", "note", "inputs"}) {
    for (const Text* t : d.all<Text>(cls)) {
      EXPECT_EQ(t->text.find("ksf"), std::string::npos) << t->text;
      EXPECT_EQ(t->text.find("k/ft"), std::string::npos) << t->text;
      EXPECT_EQ(t->text.find(" ft"), std::string::npos) << t->text;
      ++seen;
    }
  }
  EXPECT_GE(seen, 10u);
}

TEST(WallDrawing, SeismicForceIsKhTimesTheWedgeAtTheWedge) {
  // A vertical back and level ground up to B: the wedge is the triangle A,
  // C, B, whatever the ground does beyond B.
  const std::vector<solver::GroundPoint> grounds[] = {
      {}, {{20.0, 0.0}, {40.0, 2.0}}};
  for (const auto& ground : grounds) {
    SCOPED_TRACE(ground.size());
    Wall w = wall(10, 0, 0, 0.12, 30);
    w.ground = ground;
    w.seismic = {true, 0.12, 0.05, true};
    const Drawn d(w);
    ASSERT_LT(d.a.PLANE_X, 20.0);
    const double weight = 0.5 * 0.12 * 10.0 * d.a.PLANE_X;
    EXPECT_EQ(d.texts("seismic-label"),
              std::vector<std::string>{"kh W " + value_text(0.12 * weight, 4) +
                                       " k/ft"});
    // Toward the wall, from within the wedge, at a third of its height.
    const auto arrow = d.all<Line>("seismic");
    ASSERT_EQ(arrow.size(), 1u);
    EXPECT_LT(arrow[0]->b.x, arrow[0]->a.x);
    const auto back = d.all<Line>("wall-back");
    ASSERT_EQ(back.size(), 1u);
    const double A = back[0]->a.y, C = back[0]->b.y;
    EXPECT_NEAR(arrow[0]->a.y, A + (C - A) * 2.0 / 3.0, 1e-9);
  }
}

TEST(WallDrawing, ThrustCurvePeaksAtTheCriticalPlaneAndJumpsAtLineLoads) {
  for (const Named& c : ordinary_walls()) {
    SCOPED_TRACE(c.name);
    const Drawn d(c.wall);
    const Axes ax = axes_of(d, kCurveBox);
    ASSERT_TRUE(ax.read());
    const auto dot = d.all<Circle>("critical-dot");
    ASSERT_EQ(dot.size(), 1u);
    EXPECT_NEAR(ax.x(dot[0]->centre.x), d.a.PLANE, 1e-9 * 90);
    EXPECT_NEAR(ax.y(dot[0]->centre.y), d.a.MAX_P, 1e-9 * d.a.MAX_P);
    const auto curve = d.segments("thrust-curve");
    ASSERT_FALSE(curve.empty());
    for (const auto& [a, b] : curve) {
      EXPECT_GE(std::min(a.y, b.y), dot[0]->centre.y - 1e-6);
    }
    const std::vector<std::string> label = d.texts("critical-dot-label");
    EXPECT_EQ(label, std::vector<std::string>{
                         "MAX_P " + value_text(d.a.MAX_P, 4) + " k/ft"});
  }
  // Level ground, a vertical back, delta 0: a line load L at x adds
  // L sin(rho - PHI) / cos(rho - PHI) to the planes at rho and flatter,
  // rho = atan(H / x).
  Wall w = wall(10, 0, 0, 0.12, 30);
  w.lines = {{3, 2.0}, {9, 3.0}};
  const Drawn d(w);
  const Axes ax = axes_of(d, kCurveBox);
  const auto jumps = d.all<Line>("thrust-jump");
  ASSERT_EQ(jumps.size(), 2u);
  const auto curve = d.segments("thrust-curve");
  for (const auto& l : w.lines) {
    const double rho = std::atan(10.0 / l.at);
    const Line* jump = nullptr;
    for (const Line* j : jumps) {
      if (std::fabs(ax.x(j->a.x) - rho / kDeg) < 1e-4) jump = j;
    }
    ASSERT_NE(jump, nullptr) << l.at;
    EXPECT_NEAR(jump->a.x, jump->b.x, 1e-3);
    EXPECT_NEAR(std::fabs(ax.y(jump->a.y) - ax.y(jump->b.y)),
                l.load * std::tan(rho - 30 * kDeg), 1e-5);
    // No piece of the curve bridges the jump.
    for (const auto& [a, b] : curve) {
      EXPECT_FALSE(std::min(a.x, b.x) < jump->a.x - 1e-9 &&
                   std::max(a.x, b.x) > jump->a.x + 1e-9);
    }
  }
}

// A label keeps off the line of the element it names.
TEST(WallDrawing, NoLabelLiesOnTheLineItNames) {
  const std::pair<const char*, const char*> named[] = {
      {"critical-plane-label", "critical-plane"},
      {"water-label", "water-table"},
      {"strip-label", "strip"},
      {"line-load-label", "line-load"},
      {"thrust-label", "thrust"},
      {"seismic-label", "seismic"},
      {"critical-dot-label", "critical-theta"},
      {"scale-bar-label", "scale-bar"},
  };
  for (const Named& c : ordinary_walls()) {
    SCOPED_TRACE(c.name);
    const Drawn d(c.wall);
    int checked = 0;
    for (const auto& [label, line] : named) {
      for (const Text* t : d.all<Text>(label)) {
        SCOPED_TRACE(t->text);
        const Box box = text_box(t->spot, t->text, t->size);
        const auto pieces = d.segments(line);
        EXPECT_FALSE(pieces.empty()) << line;
        for (const auto& [a, b] : pieces) {
          EXPECT_FALSE(clip_segment(a, b, box).has_value()) << line;
        }
        ++checked;
      }
    }
    EXPECT_GE(checked, 4);
  }
}

std::vector<Named> extreme_walls();

// The classes drawn in each panel, with the strip above it that its labels
// may take.
struct PanelClasses {
  Box box;
  std::vector<std::string> classes;
};

TEST(WallDrawing, EverythingStaysInsideItsPanel) {
  const PanelClasses panels[] = {
      {{kGeometryBox.left, kGeometryBox.top - 24, kGeometryBox.right,
        kGeometryBox.bottom},
       {"soil", "wall", "wall-back", "ground", "ground-point", "strip",
        "line-load", "water-table", "water-mark", "critical-plane",
        "critical-point", "thrust", "seismic", "strip-label", "line-load-label",
        "water-label", "critical-plane-label", "thrust-label",
        "seismic-label"}},
      {{kPressureBox.left - 40, kPressureBox.top - 8, kPressureBox.right + 30,
        kPressureBox.bottom},
       {"soil-pressure", "water-pressure", "resultant-soil", "resultant-water",
        "top-force", "pressure-value", "water-value"}},
      {{kCurveBox.left, kCurveBox.top - 6, kCurveBox.right + 18,
        kCurveBox.bottom},
       {"thrust-curve", "thrust-jump", "critical-theta", "critical-dot",
        "critical-dot-label"}},
  };
  std::vector<Named> walls = ordinary_walls();
  for (const Named& c : extreme_walls()) walls.push_back(c);
  for (const Named& c : walls) {
    SCOPED_TRACE(c.name);
    const Drawn d(c.wall);
    for (const PanelClasses& p : panels) {
      const Box room{p.box.left - 0.5, p.box.top - 0.5, p.box.right + 0.5,
                     p.box.bottom + 0.5};
      for (const std::string& cls : p.classes) {
        SCOPED_TRACE(cls);
        for (const auto& [a, b] : d.segments(cls)) {
          EXPECT_TRUE(room.contains(a) && room.contains(b))
              << a.x << "," << a.y << " " << b.x << "," << b.y;
        }
        for (const Circle* k : d.all<Circle>(cls)) {
          EXPECT_TRUE(room.contains(k->centre));
        }
        for (const Text* t : d.all<Text>(cls)) {
          EXPECT_TRUE(room.contains(text_box(t->spot, t->text, t->size)))
              << t->text;
        }
      }
    }
    for (const Text* t : d.all<Text>("")) {
      EXPECT_TRUE(Box({0, 0, d.scene.width, d.scene.height})
                      .contains(text_box(t->spot, t->text, t->size)))
          << t->text;
    }
  }
}

TEST(WallDrawing, NoCheckIsSaidAndNothingIsMadeUp) {
  struct Case {
    const char* name;
    Wall wall;
    std::string says;
  };
  Wall quake = wall(16.375, 0, 17.5, 0.11, 28);
  quake.ground = {{3.75, 1.875}};
  quake.seismic = {true, 0.15, 0.0, true};
  Wall bad_ground = wall(10, 0, 0, 0.12, 30);
  bad_ground.ground = {{5, 1}, {2, 1}};
  const Case cases[] = {
      {"no active wedge", quake, "no-check: no active wedge in equilibrium"},
      {"ground going back", bad_ground, "no-check: "},
      {"PHI 90", wall(10, 0, 0, 0.12, 90), "no-check: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Drawn d(c.wall, "ground-mismatch");
    ASSERT_NE(d.a.no_check, solver::NoCheck::None);
    const std::vector<std::string> said = d.texts("no-check");
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].rfind(c.says, 0), 0u) << said[0];
    EXPECT_TRUE(d.texts("flags").empty());
    // The wall and its ground, but no plane, thrust or pressure.
    EXPECT_EQ(d.all<Line>("wall-back").size(), 1u);
    for (const char* none : {"critical-plane", "thrust", "soil-pressure",
                             "thrust-curve", "critical-dot", "seismic"}) {
      EXPECT_TRUE(d.segments(none).empty()) << none;
    }
  }
  // Flags are written as given where the wall has figures.
  const Drawn flagged(wall(10, 0, 0, 0.12, 30), "ground-mismatch");
  EXPECT_EQ(flagged.texts("flags"),
            std::vector<std::string>{"flags: ground-mismatch"});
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

std::vector<Named> extreme_walls() {
  const double big = std::numeric_limits<double>::max();
  const double tiny = std::numeric_limits<double>::denorm_min();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<Named> out;
  for (const double H : {big, 1e150, 1e-300, tiny, kInf, nan, -0.0}) {
    out.push_back({"height", wall(H, 0, 10, 0.12, 30)});
  }
  for (const double b : {89.999999, -89.999999, -0.0, 90.0}) {
    out.push_back({"batter", wall(10, b, 0, 0.12, 30)});
  }
  Wall far = wall(3, 0, 10, 0.12, 30);
  far.ground = {{1e6, 0}, {1.5e6, 1e5}, {big, big}};
  far.lines = {{big, big}, {1e-320, tiny}};
  far.strips = {{0, 1e-320, 1e300}, {tiny, kInf, tiny}, {1e300, kInf, 1.0}};
  out.push_back({"far and tiny loads", far});
  Wall saw = wall(10, 0, 10, 0.12, 30);
  // The engine's search grows with the square of the points: a few keep
  // the test short, with more loads than are drawn one by one.
  for (int i = 1; i <= 12; ++i) {
    saw.ground.push_back({0.25 * i, i % 2 ? 0.5 : 0.0});
  }
  for (int i = 0; i < 26; ++i) {
    saw.strips.push_back({0.1 * i, kInf, 0.01});
    saw.lines.push_back({0.1 * i, 0.1});
  }
  out.push_back({"a sawtooth ground, 26 strips and 26 line loads", saw});
  Wall heavy = wall(10, 0, 0, 0.12, 30);
  heavy.strips = {{0, kInf, 1e300}};
  heavy.lines = {{0, big}};
  out.push_back({"loads near the largest double", heavy});
  Wall water = with_water(wall(10, 0, 0, 0.12, 30), -0.0);
  water.water.unit_weight = 1e300;
  water.soil.saturated_unit_weight = big;
  out.push_back({"water of huge weight", water});
  Wall quake = wall(10, 0, 0, 0.12, 30);
  quake.seismic = {true, 0.5773502691896257, 0.0, true};  // tan 30 deg
  out.push_back({"kh at tan PHI", quake});
  Wall nan_ground = wall(10, 0, 0, 0.12, 30);
  nan_ground.ground = {{nan, 1}};
  out.push_back({"a ground point of NaN", nan_ground});
  return out;
}

TEST(WallDrawing, ExtremeWallsGiveFiniteBoundedDrawings) {
  for (const auto& [name, w] : extreme_walls()) {
    SCOPED_TRACE(name);
    SCOPED_TRACE(w.height);
    EXPECT_EXIT(
        {
          if (!limit_memory()) std::_Exit(3);
          const Drawn d(w);
          if (!(d.scene.width == kPageWidth && d.scene.height > 0.0 &&
                d.scene.height <= 2000.0)) {
            std::_Exit(4);
          }
          if (d.scene.items.size() > 12000) std::_Exit(5);
          bool finite = true;
          d.each([&](const std::string&, const Shape& s) {
            const auto check = [&](Point p) {
              finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
            };
            if (const Line* l = std::get_if<Line>(&s)) check(l->a), check(l->b);
            if (const Polyline* l = std::get_if<Polyline>(&s)) {
              for (Point p : l->points) check(p);
              if (l->points.size() > 6000) std::_Exit(6);
            }
            if (const Polygon* g = std::get_if<Polygon>(&s)) {
              for (Point p : g->points) check(p);
              if (g->points.size() > 6000) std::_Exit(6);
            }
            if (const Text* t = std::get_if<Text>(&s)) check(t->spot.at);
          });
          if (!finite) std::_Exit(7);
          // Every entry of the legend keeps its text: the page has room.
          std::size_t entries = 0;
          for (const Item& item : d.scene.items) {
            entries += std::holds_alternative<OpenGroup>(item.shape) &&
                       item.look.cls == "legend-entry";
          }
          if (d.all<Text>("legend-entry").size() != entries) std::_Exit(9);
          const std::string svg = svg_document(d.scene);
          if (svg.size() > (4u << 20) || !svg.ends_with("</svg>\n")) {
            std::_Exit(8);
          }
          std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

}  // namespace
}  // namespace wedge::check
