#include "drawing/svg_output.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/drawing/default_problem.h"

namespace wedge::check {
namespace {

using solver::PROBLEM;

// Problems whose drawings go wrong in different ways, each with a name.
struct Named {
  const char* name;
  PROBLEM problem;
};

const Named kProblems[] = {
    {"default", default_problem()},
    {"unbroken slope, G 1000 ft away",
     {16.375, 999.999, 516.375, 0.11, 28.0, 26.5651, 0.0}},
    {"PHI 0", {16.375, 3.75, 18.25, 0.11, 0.0, 0.0, 1.5}},
    {"PHI 0, level", {16.375, 0.0, 16.375, 0.11, 0.0, 0.0, 1.5}},
    {"XG 0 with surcharge", {16.375, 0.0, 16.375, 0.11, 28.0, 0.0, 1.5}},
    {"ground falling below the heel", {16.375, 10.0, -5.0, 0.11, 28.0, 0.0, 0}},
    {"top of the wall clear of the soil", {16.0, 0.0, 10.0, 0.11, 30, 0, 1}},
    {"steep slope far above the wall", {10, 5, 100, 0.11, 30, 80, 0}},
    {"slope steeper than PHI", {10, 20, 30, 0.12, 30, 45, 0}},
    {"BETA = -PHI", {37.124, 12.315, 37.334, 0.091, 44.992, -44.992, 1.641}},
    {"huge", {1e6, 3e6, 1.5e6, 1e10, 30, 10, 1e12}},
    {"tiny", {1e-6, 3e-6, 1.5e-6, 1e-10, 30, 10, 1e-12}},
    {"huge surcharge", {10, 0, 10, 0.11, 30, 0, 1000}},
    {"PHI outside the domain", {16.375, 0.0, 16.375, 0.11, 95.0, 0.0, 0.0}},
    {"no wall", {0.0, 3.0, 4.0, 0.11, 30.0, 0.0, 0.0}},
    {"NaN", {std::numeric_limits<double>::quiet_NaN(), 3, 4, 0.11, 30, 0, 0}},
};

// One element of a drawing, with the class of its nearest ancestor that
// has one.
struct Element {
  std::string tag;
  std::string cls;
  const tinyxml2::XMLElement* xml;

  double number(const char* name) const {
    const char* value = xml->Attribute(name);
    return value == nullptr ? std::nan("") : std::strtod(value, nullptr);
  }
  std::string text() const {
    return xml->GetText() == nullptr ? "" : xml->GetText();
  }
};

struct Page {
  double width = 0.0;
  double height = 0.0;
  std::vector<Element> elements;

  std::vector<Element> of_class(const std::string& cls) const {
    std::vector<Element> out;
    for (const Element& e : elements) {
      if (e.cls == cls) out.push_back(e);
    }
    return out;
  }
  std::vector<Element> tagged(const std::string& tag) const {
    std::vector<Element> out;
    for (const Element& e : elements) {
      if (e.tag == tag) out.push_back(e);
    }
    return out;
  }
  bool has_label(const std::string& whole) const {
    for (const Element& e : tagged("text")) {
      if (e.text() == whole) return true;
    }
    return false;
  }
  bool has_text(const std::string& part) const {
    for (const Element& e : tagged("text")) {
      if (e.text().find(part) != std::string::npos) return true;
    }
    return false;
  }
};

// Parses a drawing as XML; the document stays alive in `doc`.
Page parse(tinyxml2::XMLDocument& doc, const std::string& svg) {
  Page page;
  EXPECT_EQ(doc.Parse(svg.c_str(), svg.size()), tinyxml2::XML_SUCCESS)
      << doc.ErrorStr();
  const tinyxml2::XMLElement* root = doc.RootElement();
  if (root == nullptr) return page;
  EXPECT_STREQ(root->Name(), "svg");
  page.width = root->DoubleAttribute("width");
  page.height = root->DoubleAttribute("height");
  std::function<void(const tinyxml2::XMLElement*, const std::string&)> walk =
      [&](const tinyxml2::XMLElement* e, const std::string& inherited) {
        const char* own = e->Attribute("class");
        const std::string cls = own != nullptr ? own : inherited;
        page.elements.push_back({e->Name(), cls, e});
        for (const tinyxml2::XMLElement* child = e->FirstChildElement();
             child != nullptr; child = child->NextSiblingElement()) {
          walk(child, cls);
        }
      };
  walk(root, "");
  return page;
}

std::string draw(const PROBLEM& p, std::string_view title = "",
                 const UnitLabels& units = labels_of(UnitSystem::Us)) {
  const SecondOpinion o = second_opinion(p, 1.0, units);
  return svg_drawing({"WALL.DAT", 3, title, p, o, units});
}

struct Xy {
  double x, y;
};

// The problem coordinates of page points in the wall-and-ground panel,
// found from the wall back: A at the heel, C at the top, one scale on both
// axes.
struct WallScale {
  Xy A;
  double scale;  // pixels per unit of length

  explicit WallScale(const Page& page, double YC) {
    const std::vector<Element> wall = page.of_class("wall-back");
    EXPECT_EQ(wall.size(), 1u);
    A = {wall.at(0).number("x1"), wall.at(0).number("y1")};
    EXPECT_EQ(wall[0].number("x2"), A.x);  // the wall back is vertical
    scale = (A.y - wall[0].number("y2")) / YC;
  }
  Xy problem(Xy page) const {
    return {(page.x - A.x) / scale, (A.y - page.y) / scale};
  }
};

// The ground the largest thrust is found for: C straight to G, level
// beyond.
double ground_at(const PROBLEM& p, double x) {
  return x >= p.XG ? p.YG : p.YC + (p.YG - p.YC) * (x / p.XG);
}

TEST(SvgDrawing, EachPlaneEndsAtItsPointOnTheGround) {
  const PROBLEM cases[] = {
      default_problem(),                                       // level ground
      {16.375, 999.999, 516.375, 0.11, 28.0, 26.5651, 0.0},    // on the slope
      {16.375, 0.0, 16.375, 0.11, 28.0, 0.0, 1.5},             // XG 0
      {16.375, 10.0, -5.0, 0.11, 28.0, 0.0, 0.0},              // falling
      {16.375, 10.0, 30.0, 0.11, 28.0, 10.0, 0.5},             // off BETA
      {37.124, 12.315, 37.334, 0.091, 44.992, -44.992, 1.641}  // vertical
  };
  for (const PROBLEM& p : cases) {
    SCOPED_TRACE(testing::Message() << "XG " << p.XG << " YG " << p.YG);
    const SecondOpinion o = second_opinion(p, 1.0, labels_of(UnitSystem::Us));
    ASSERT_TRUE(o.converged.has_value());
    ASSERT_TRUE(std::isfinite(o.largest.XB));
    tinyxml2::XMLDocument doc;
    const Page page = parse(doc, draw(p));
    const WallScale wall(page, p.YC);
    ASSERT_GT(wall.scale, 0.0);
    const struct {
      const char* cls;
      Xy B;
    } planes[] = {
        {"plane-wedge", {o.converged->XB, o.converged->YB}},
        {"plane-largest", {o.largest.XB, ground_at(p, o.largest.XB)}},
    };
    for (const auto& plane : planes) {
      SCOPED_TRACE(plane.cls);
      const std::vector<Element> lines = page.of_class(plane.cls);
      ASSERT_EQ(lines.size(), 1u);
      const Xy from =
          wall.problem({lines[0].number("x1"), lines[0].number("y1")});
      const Xy to =
          wall.problem({lines[0].number("x2"), lines[0].number("y2")});
      // Within a pixel, through the heel and to B.
      const double pixel = 1.0 / wall.scale;
      EXPECT_NEAR(from.x, 0.0, pixel);
      EXPECT_NEAR(from.y, 0.0, pixel);
      EXPECT_NEAR(to.x, plane.B.x, pixel);
      EXPECT_NEAR(to.y, plane.B.y, pixel);
    }
  }
}

TEST(SvgDrawing, SurchargeStandsOnTheLevelGroundFromGOn) {
  struct Case {
    const char* name;
    PROBLEM p;
    const char* label;  // "" where no surcharge is drawn
  };
  const Case cases[] = {
      {"beyond G", default_problem(), "WSC 1.5 ksf"},
      {"XG 0: from the wall back",
       {16.375, 0, 16.375, 0.11, 28, 0, 1.5},
       "WSC 1.5 ksf"},
      {"XG 0, the top of the wall clear",
       {16, 0, 10, 0.11, 30, 0, 1},
       "WSC 1 ksf"},
      {"no surcharge", {16.375, 0, 16.375, 0.11, 28, 0, 0}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tinyxml2::XMLDocument doc;
    const Page page = parse(doc, draw(c.p));
    const WallScale wall(page, c.p.YC);
    const double pixel = 1.0 / wall.scale;
    // The tip of each arrow head lies on the level ground.
    std::vector<double> tips;
    for (const Element& e : page.of_class("surcharge")) {
      if (e.tag != "polygon") continue;
      const std::string points = e.xml->Attribute("points");
      char* end = nullptr;
      const double x = std::strtod(points.c_str(), &end);
      const Xy tip = wall.problem({x, std::strtod(end + 1, nullptr)});
      EXPECT_NEAR(tip.y, c.p.YG, pixel);
      tips.push_back(tip.x);
    }
    if (c.label[0] == '\0') {
      EXPECT_TRUE(tips.empty());
      EXPECT_FALSE(page.has_label("WSC 0 ksf"));
      continue;
    }
    EXPECT_TRUE(page.has_label(c.label));
    ASSERT_GE(tips.size(), 5u);
    EXPECT_NEAR(*std::min_element(tips.begin(), tips.end()), c.p.XG, pixel);
  }
}

TEST(SvgDrawing, DistantGroundIsCutOffWithAMarkAndTheWallStaysReadable) {
  const PROBLEM far{16.375, 999.999, 516.375, 0.11, 28.0, 26.5651, 0.0};
  tinyxml2::XMLDocument doc;
  const Page page = parse(doc, draw(far));
  const WallScale wall(page, far.YC);
  EXPECT_GE(wall.scale * far.YC, 60.0);  // pixels of wall
  EXPECT_TRUE(page.has_text("ground goes on to G (999.999, 516.375) ft"));
  // Both planes end inside the view, so neither needs a mark of its own.
  EXPECT_EQ(page.of_class("plane-wedge").size(), 1u);
  EXPECT_EQ(page.of_class("plane-largest").size(), 1u);
  EXPECT_TRUE(page.of_class("mark").size() == 1u);
  // G near the wall is drawn with the level ground beyond it.
  tinyxml2::XMLDocument near_doc;
  const Page near = parse(near_doc, draw(default_problem()));
  EXPECT_FALSE(near.has_text("ground goes on"));
  EXPECT_TRUE(near.has_text("G"));
}

// The box a text takes, estimated from its size and its number of
// characters alone: 0.6 em a character, and from 0.8 em above the baseline
// to 0.2 em below it.
struct TextBox {
  double left, top, right, bottom;
  std::string text;
};

TextBox box_of(const Element& e) {
  const std::string text = e.text();
  std::size_t characters = 0;
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
  }
  const double size = e.number("font-size");
  const double width = 0.6 * size * static_cast<double>(characters);
  double left = e.number("x");
  const char* anchor = e.xml->Attribute("text-anchor");
  if (anchor != nullptr && std::string(anchor) == "middle") left -= width / 2;
  if (anchor != nullptr && std::string(anchor) == "end") left -= width;
  const double y = e.number("y");
  return {left, y - 0.8 * size, left + width, y + 0.2 * size, text};
}

TEST(SvgDrawing, LabelsStayOnThePageAndNeverOverlap) {
  for (const Named& n : kProblems) {
    for (const UnitSystem units : {UnitSystem::Us, UnitSystem::Si}) {
      SCOPED_TRACE(n.name);
      tinyxml2::XMLDocument doc;
      const Page page =
          parse(doc, draw(n.problem,
                          "A TITLE LONG ENOUGH TO REACH ACROSS THE WHOLE PAGE "
                          "OF THE DRAWING AND THEN A GOOD WAY BEYOND ITS EDGE, "
                          "AS A TITLE RECORD OF EIGHTY COLUMNS MAY",
                          labels_of(units)));
      std::vector<TextBox> boxes;
      for (const Element& e : page.tagged("text")) boxes.push_back(box_of(e));
      ASSERT_GE(boxes.size(), 4u);  // at least the heading
      for (std::size_t i = 0; i < boxes.size(); ++i) {
        const TextBox& a = boxes[i];
        EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= page.width &&
                    a.bottom <= page.height)
            << a.text;
        for (std::size_t k = i + 1; k < boxes.size(); ++k) {
          const TextBox& b = boxes[k];
          EXPECT_FALSE(a.left < b.right && b.left < a.right &&
                       a.top < b.bottom && b.top < a.bottom)
              << "'" << a.text << "' and '" << b.text << "'";
        }
      }
    }
  }
}

TEST(SvgDrawing, LegendNamesOnlyWhatIsDrawn) {
  for (const Named& n : kProblems) {
    SCOPED_TRACE(n.name);
    tinyxml2::XMLDocument doc;
    const Page page = parse(doc, draw(n.problem));
    std::vector<std::string> named;
    for (const Element& e : page.of_class("legend-entry")) {
      const char* names = e.xml->Attribute("data-names");
      if (names != nullptr) named.push_back(names);
    }
    // Every entry stands for something drawn outside the legend, and every
    // plane, line and load drawn has its entry.
    for (const std::string& cls : named) {
      EXPECT_FALSE(page.of_class(cls).empty()) << cls;
    }
    for (const char* cls :
         {"plane-wedge", "plane-largest", "phi-line", "surcharge", "ground",
          "pressure", "wedge-ground"}) {
      const bool drawn = !page.of_class(cls).empty();
      const bool in_legend =
          std::find(named.begin(), named.end(), cls) != named.end();
      EXPECT_EQ(drawn, in_legend) << cls;
    }
  }
  // With no friction wedge's search never converges and no plane attains
  // the largest thrust: the legend names no plane.
  tinyxml2::XMLDocument doc;
  const Page page = parse(doc, draw({16.375, 3.75, 18.25, 0.11, 0, 0, 1.5}));
  EXPECT_TRUE(page.of_class("plane-wedge").empty());
  EXPECT_TRUE(page.of_class("plane-largest").empty());
  EXPECT_FALSE(page.has_text("plane of the largest thrust"));
  EXPECT_FALSE(page.has_text("wedge's converged plane"));
}

// The heights above the heel of the page y of the pressure panel, from the
// outline of the pressure: its top edge is at C, its bottom at the heel.
struct PressureScale {
  double heel_y, top_y, YC;
  explicit PressureScale(const Page& page, double wall_height)
      : YC(wall_height) {
    const std::vector<Element> outline = page.of_class("pressure");
    EXPECT_EQ(outline.size(), 1u);
    heel_y = -1e300;
    top_y = 1e300;
    const std::string points = outline.at(0).xml->Attribute("points");
    const char* at = points.c_str();
    char* end = nullptr;
    for (;;) {
      std::strtod(at, &end);
      if (end == at) break;
      const double y = std::strtod(end + 1, &end);
      heel_y = std::max(heel_y, y);
      top_y = std::min(top_y, y);
      at = end;
    }
  }
  double height(double y) const { return (heel_y - y) / (heel_y - top_y) * YC; }
};

TEST(SvgDrawing, ResultantsActAtArmAndAtAThirdOfTheWall) {
  for (const PROBLEM& p :
       {default_problem(), PROBLEM{16, 0, 10, 0.11, 30, 0, 1},
        PROBLEM{10, 20, 30, 0.12, 30, 45, 0}}) {
    const SecondOpinion o = second_opinion(p, 1.0, labels_of(UnitSystem::Us));
    ASSERT_TRUE(std::isfinite(o.ARM));
    tinyxml2::XMLDocument doc;
    const Page page = parse(doc, draw(p));
    const PressureScale scale(page, p.YC);
    const double pixel = p.YC / (scale.heel_y - scale.top_y);
    for (const auto& [cls, height] :
         {std::pair{"resultant-largest", o.ARM},
          std::pair{"resultant-wedge", p.YC / 3.0}}) {
      SCOPED_TRACE(cls);
      const std::vector<Element> lines = [&] {
        std::vector<Element> out;
        for (const Element& e : page.of_class(cls)) {
          if (e.tag == "line") out.push_back(e);
        }
        return out;
      }();
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0].number("y1"), lines[0].number("y2"));  // horizontal
      EXPECT_NEAR(scale.height(lines[0].number("y1")), height, pixel);
    }
  }
}

TEST(SvgDrawing, NothingToDrawStillGivesADocumentThatSaysWhy) {
  for (const PROBLEM& p :
       {PROBLEM{0.0, 3.0, 4.0, 0.11, 30.0, 0.0, 0.0},
        PROBLEM{-2.0, 3.0, 4.0, 0.11, 30.0, 0.0, 0.0},
        PROBLEM{std::numeric_limits<double>::infinity(), 3, 4, 0.11, 30, 0, 0},
        PROBLEM{1, std::nan(""), 4, 0.11, 30, 0, 0}}) {
    SCOPED_TRACE(p.YC);
    tinyxml2::XMLDocument doc;
    const Page page = parse(doc, draw(p));
    EXPECT_TRUE(page.has_text("nothing to draw: "));
    EXPECT_TRUE(page.of_class("wall-back").empty());
    EXPECT_TRUE(page.has_text("WALL.DAT, problem 3"));
  }
}

TEST(SvgDrawing, HeadingAndLabelsCarryTheFileTitleFlagsAndUnits) {
  // A title record may hold any bytes: markup, a bad UTF-8 byte, a control.
  const std::string title = "WALL <A> & \"B\"\xff\x01 END";
  tinyxml2::XMLDocument doc;
  const Page us = parse(doc, draw(default_problem(), title));
  EXPECT_TRUE(us.has_text("WALL.DAT, problem 3"));
  EXPECT_TRUE(us.has_text("WALL <A> & \"B\"\xEF\xBF\xBD\xEF\xBF\xBD END"));
  EXPECT_TRUE(us.has_text("flags: surcharge-loss;moment-loss"));
  tinyxml2::XMLDocument clean_doc;
  EXPECT_TRUE(
      parse(clean_doc, draw({16.375, 999.999, 516.375, 0.11, 28, 26.5651, 0}))
          .has_text("flags: none"));

  // Every unit follows the labels it is given.
  tinyxml2::XMLDocument si_doc;
  const Page si =
      parse(si_doc, draw(default_problem(), "", labels_of(UnitSystem::Si)));
  for (const char* unit :
       {"height above heel, m", "horizontal pressure, kPa",
        "horizontal thrust, kN/m", "WSC 1.5 kPa", "GAMMA 0.11 kN/m3"}) {
    EXPECT_TRUE(si.has_text(unit)) << unit;
  }
  for (const Element& e : si.tagged("text")) {
    for (const char* us_unit : {"ft", "ksf", "k/ft"}) {
      EXPECT_EQ(e.text().find(std::string(" ") + us_unit), std::string::npos)
          << e.text();
    }
  }
}

TEST(SvgDrawing, ThrustCurveHasTicksWithValuesOnBothAxes) {
  tinyxml2::XMLDocument doc;
  const Page page = parse(doc, draw(default_problem()));
  const std::vector<Element> curve = page.of_class("thrust-curve");
  ASSERT_EQ(curve.size(), 1u);
  // The curve's own box on the page.
  double left = 1e300, right = -1e300, bottom = -1e300;
  const std::string points = curve[0].xml->Attribute("points");
  for (const char* at = points.c_str(); *at != '\0';) {
    char* end = nullptr;
    const double x = std::strtod(at, &end);
    const double y = std::strtod(end + 1, &end);
    left = std::min(left, x);
    right = std::max(right, x);
    bottom = std::max(bottom, y);
    at = end;
  }
  // Values by where they stand: along the bottom, and up the left side.
  std::vector<std::pair<double, double>> below, beside;
  for (const Element& e : page.of_class("tick")) {
    const double x = e.number("x"), y = e.number("y");
    const double value = std::strtod(e.text().c_str(), nullptr);
    if (y > bottom + 8 && x >= left - 10 && x <= right + 10) {
      below.push_back({x, value});
    } else if (x < left && x > left - 60 && y < bottom) {
      beside.push_back({-y, value});
    }
  }
  for (auto* axis : {&below, &beside}) {
    EXPECT_GE(axis->size(), 4u);
    std::sort(axis->begin(), axis->end());
    for (std::size_t i = 1; i < axis->size(); ++i) {
      EXPECT_GT((*axis)[i].second, (*axis)[i - 1].second);
    }
  }
  EXPECT_LE(below.back().second, 90.0 - default_problem().PHI);
}

}  // namespace
}  // namespace wedge::check
