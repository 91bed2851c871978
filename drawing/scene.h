// A scene: what a drawing shows, as plain records of shapes and texts in
// page coordinates (pixels, y downward), in the order they are drawn, with
// nothing yet said about how a document writes them. A Canvas builds one;
// on the way it places the labels: a label goes to the first of its places
// where its box stays inside its bounds and clear of every box taken before
// it, and, where it can, off every line it must keep off.

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace wedge::check {

struct Point {
  double x = 0.0;
  double y = 0.0;
};

// A rectangle of the page.
struct Box {
  double left = 0.0;
  double top = 0.0;
  double right = 0.0;
  double bottom = 0.0;

  double width() const { return right - left; }
  double height() const { return bottom - top; }
  // Whether the two share more than an edge.
  bool overlaps(const Box& other) const;
  bool contains(const Box& other) const;
  bool contains(Point p) const;
};

// How a text hangs from its anchor point on the baseline.
enum class Anchor { Start, Middle, End };

// One place a text may go.
struct Spot {
  Point at;
  Anchor anchor = Anchor::Start;
};

// Returns the part of the segment ab inside `box`, if any.
std::optional<std::pair<Point, Point>> clip_segment(Point a, Point b,
                                                    const Box& box);

// Returns the box that `clean` set at `size` takes at `spot`: from a little
// above the tallest letter to below the lowest descender.
Box text_box(Spot spot, std::string_view clean, double size);

// How an element looks: the class that names what it shows (empty for
// none), and its presentation attributes as SVG spells them, such as
// `stroke="#444" stroke-width="1"`, which a group passes on to what it
// holds.
struct Look {
  std::string cls;
  std::string attributes;
};

struct Line {
  Point a, b;
};
struct Polyline {  // open, unfilled
  std::vector<Point> points;
};
struct Polygon {
  std::vector<Point> points;
};
struct Circle {
  Point centre;
  double radius = 0.0;
};
struct Rect {
  Box box;
};
struct Text {  // clean text (see drawing_text.h), set at `size` pixels
  Spot spot;
  std::string text;
  double size = 0.0;
};
struct OpenGroup {};  // what follows, up to its CloseGroup, is one group
struct CloseGroup {};

using Shape = std::variant<Line, Polyline, Polygon, Circle, Rect, Text,
                           OpenGroup, CloseGroup>;

struct Item {
  Shape shape;
  Look look;
};

struct Scene {
  double width = 0.0;
  double height = 0.0;
  std::vector<Item> items;  // drawn in order, each over those before it
};

// Builds a scene. A shape whose points are not all finite, and a polyline
// or polygon of too few points, is left out.
class Canvas {
 public:
  Canvas(double width, double height);

  const Box& page() const { return page_; }

  // Keeps labels off `box` from now on.
  void keep_clear(const Box& box) { taken_.push_back(box); }
  // Labels keep off the segment ab where they can.
  void keep_off(Point a, Point b) { lines_.push_back({a, b}); }
  void keep_off(const std::vector<Point>& points);

  // Asks for `clean` to be written at the first of `spots` where its box
  // lies inside `bounds` and the page, clear of every box taken before it,
  // taking that box. A spot whose box also keeps off every line given to
  // keep_off is preferred. Labels are placed in the order asked for by
  // place_labels, once every line they must keep off is known; one that no
  // spot will do for is left out.
  void label(std::vector<Spot> spots, std::string_view clean, double size,
             Look look, const Box& bounds);
  void label(std::vector<Spot> spots, std::string_view clean, double size,
             Look look) {
    label(std::move(spots), clean, size, std::move(look), page_);
  }
  // Places the labels asked for so far, above everything drawn before.
  void place_labels();

  void line(Point a, Point b, Look look);
  void polyline(std::vector<Point> points, Look look);
  void polygon(std::vector<Point> points, Look look);
  void circle(Point centre, double radius, Look look);
  void rect(const Box& box, Look look);
  // An arrow from `from` to `to`, its head at `to`: a group of its shaft and
  // its head.
  void arrow(Point from, Point to, Look look);
  void open_group(Look look);
  void close_group();

  // Sets the height of the page, for a drawing whose length is known only
  // once it is drawn.
  void set_height(double height) { page_.bottom = height; }

  // Returns the whole scene, after placing the labels still asked for.
  Scene scene();

 private:
  struct Request {
    std::vector<Spot> spots;
    std::string text;
    double size;
    Look look;
    Box bounds;
  };
  void place(const Request& request);
  bool clear_of_lines(const Box& box) const;
  void add(Shape shape, Look look);

  Box page_;
  std::vector<Box> taken_;
  std::vector<std::pair<Point, Point>> lines_;
  std::vector<Request> pending_;
  std::vector<Item> items_;
};

}  // namespace wedge::check
