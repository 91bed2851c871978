// What the panels of a problem's drawing share: the page's layout and
// colours, the texts of numbers, the mapping of a panel's problem
// coordinates to the page, axes with ticks, and the legend that names what
// is drawn. Used by drawing_scene and its panels only.

#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "drawing/drawing.h"
#include "drawing/scene.h"

namespace wedge::check {

inline constexpr double kPageWidth = 1200.0;
// The page is cut to the length of its legend at the end.
inline constexpr double kPageHeight = 1000.0;

// The three panels, and the strips around them that hold their labels.
inline constexpr Box kGeometryBox{30.0, 160.0, 490.0, 540.0};
inline constexpr Box kPressureBox{595.0, 160.0, 790.0, 540.0};
inline constexpr Box kCurveBox{880.0, 160.0, 1180.0, 540.0};
inline constexpr double kPanelTitleY = 122.0;
inline constexpr double kAxisUnitY = 146.0;
inline constexpr double kTickLabelY = 556.0;
inline constexpr double kAxisTitleY = 576.0;
inline constexpr double kLegendTop = 612.0;
inline constexpr double kLegendRow = 19.0;

inline constexpr double kTitleSize = 16.0;
inline constexpr double kHeadingSize = 13.0;
inline constexpr double kLabelSize = 11.0;
inline constexpr double kTickSize = 10.0;
inline constexpr double kLegendSize = 12.0;

inline constexpr const char* kWedgeColour = "#1f5fbf";
inline constexpr const char* kLargestColour = "#c0392b";
inline constexpr const char* kWedgeStroke =
    "stroke=\"#1f5fbf\" stroke-width=\"2\" stroke-dasharray=\"7,4\"";
inline constexpr const char* kLargestStroke =
    "stroke=\"#c0392b\" stroke-width=\"2\"";
inline constexpr const char* kGroundStroke =
    "stroke=\"#6b4f1d\" stroke-width=\"2\"";
inline constexpr const char* kPhiStroke =
    "stroke=\"#7f8c8d\" stroke-width=\"1.2\" stroke-dasharray=\"2,3\"";
inline constexpr const char* kWedgeGroundStroke =
    "stroke=\"#1f5fbf\" stroke-width=\"1.2\" stroke-dasharray=\"2,3\"";
inline constexpr const char* kSurchargeStyle =
    "stroke=\"#7d3c98\" fill=\"#7d3c98\" stroke-width=\"1.2\"";
inline constexpr const char* kPressureStyle =
    "fill=\"#f5c6bf\" stroke=\"#c0392b\" stroke-width=\"1\"";
inline constexpr const char* kAxisStroke = "stroke=\"#444\" stroke-width=\"1\"";
inline constexpr const char* kNoteFill = "fill=\"#555\"";

// Returns the look of text in `colour`.
Look filled(const char* colour);

// Returns a number for a label: fixed with `decimals` places in the usual
// range, else in exponent form; "-" where it does not exist.
std::string value_text(double x, int decimals);

// Returns an input value as typed, give or take the widening of single
// precision.
std::string input_text(double x);

// Returns "(x, y) unit".
std::string point_text(Point q, std::string_view unit);

// Where a panel's problem coordinates go on the page.
struct Panel {
  Box box;
  double x0 = 0.0, x1 = 1.0, y0 = 0.0, y1 = 1.0;

  Point page(Point q) const {
    return {box.left + (q.x - x0) / (x1 - x0) * box.width(),
            box.bottom - (q.y - y0) / (y1 - y0) * box.height()};
  }
  double page_x(double x) const { return page({x, y0}).x; }
  double page_y(double y) const { return page({x0, y}).y; }
  bool shows(Point q) const {
    return q.x >= x0 && q.x <= x1 && q.y >= y0 && q.y <= y1;
  }
  // Whether every point it shows has a finite place on the page.
  bool usable() const;
};

// The least rectangle of problem coordinates that holds every point taken.
struct Extent {
  double x_low = 0.0, x_high = 0.0, y_low = 0.0, y_high = 0.0;

  void take(Point q) {
    x_low = std::min(x_low, q.x);
    x_high = std::max(x_high, q.x);
    y_low = std::min(y_low, q.y);
    y_high = std::max(y_high, q.y);
  }
};

// The geometry panel that shows `e` to one scale on both axes: `e` with a
// margin behind the wall, below the heel and, of `top_room` of its height,
// above, for the loads and their labels.
Panel to_scale(Extent e, double top_room);

// Returns the part of the segment ab that the panel shows, if any, in
// problem coordinates.
std::optional<std::pair<Point, Point>> clip(const Panel& v, Point a, Point b);

// Returns the part of a polygon that the panel shows, in page coordinates.
std::vector<Point> clip_polygon(const Panel& v, std::vector<Point> points);

// A tick of an axis, with its text.
struct Tick {
  double value;
  std::string text;
};

// Returns the ticks of an axis from lo to hi: at most `most` steps of 1, 2
// or 5 times a power of ten, so at most most + 1 ticks. None where lo and
// hi are not finite, hi is not above lo, or a step is too fine for a double
// to tell its multiples apart there.
std::vector<Tick> ticks(double lo, double hi, int most);

// Draws the axes of `v` with ticks on both, whose labels stay apart: the
// horizontal one at y0, the vertical one at x0.
void draw_axes(Canvas& c, const Panel& v);

// The strip left of a panel with axes that holds its vertical tick labels;
// the panel's titles start over it.
inline constexpr double kTickStrip = 40.0;

// Titles a panel in bold above it, from `left`.
void panel_title(Canvas& c, double left, std::string_view text);

// Titles the axes of `v` (draw_axes): the vertical one above the panel,
// over its tick labels, and the horizontal one centred below.
void axis_titles(Canvas& c, const Panel& v, const std::string& vertical,
                 const std::string& horizontal);

// Draws a scale bar under `v`, a panel to scale: a round length at most a
// third of its width, with the length in `unit` beside it.
void draw_scale_bar(Canvas& c, const Panel& v, std::string_view unit);

// Says in a panel why it is empty.
void panel_note(Canvas& c, const Box& box, const std::string& first,
                const std::string& second);

// What the legend names, and notes on what is not drawn.
class Legend {
 public:
  // An entry for the drawn elements of class `names`, with a sample of
  // their line, area, dot or arrows in `style`.
  void line(std::string names, std::string style, std::string text);
  void area(std::string names, std::string style, std::string text);
  void dot(std::string names, std::string style, std::string text);
  void arrows(std::string names, std::string style, std::string text);
  void note(std::string text) { notes_.push_back(std::move(text)); }

  // Places every label asked for so far, then draws the legend below the
  // panels and cuts the page to its end.
  void draw(Canvas& c) const;

 private:
  enum class Sample { Line, Area, Dot, Arrows };
  struct Entry {
    std::string names;
    std::string style;
    std::string text;
    Sample sample;
  };
  void draw_entry(Canvas& c, const Entry& e, double y) const;

  std::vector<Entry> entries_;
  std::vector<std::string> notes_;
};

// Returns why a problem has no largest thrust.
std::string no_thrust_reason(const solver::PROBLEM& p);

// Returns the height of the checked ground at x: C straight to G, level
// beyond.
double ground_height(const solver::PROBLEM& p, double x);

// The drawing in hand: the page, the problem and what is said about it.
struct Sheet {
  Canvas& canvas;
  const Drawing& drawing;
  Legend& legend;
  const solver::PROBLEM& p;
  const SecondOpinion& o;
  const UnitLabels& u;
};

// Returns where wedge's converged plane meets the ground, where it exists.
std::optional<Point> wedge_point(const SecondOpinion& o);

// Returns where the plane of the largest thrust meets the ground, where it
// exists.
std::optional<Point> largest_point(const solver::PROBLEM& p,
                                   const SecondOpinion& o);

}  // namespace wedge::check
