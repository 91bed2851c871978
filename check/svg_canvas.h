// A page of an SVG document and what is drawn on it: lines, shapes and text
// in page coordinates (pixels, y downward). Text is set in a monospaced
// face, so its box follows from its size and its number of columns; a label
// goes to the first of its places where its box stays inside its bounds and
// clear of every box taken before it, or is left out. Every piece of text
// is made into well-formed XML, whatever bytes it came from.

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wall::check {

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

// One place a label may go.
struct Spot {
  Point at;
  Anchor anchor = Anchor::Start;
};

// The face every text is set in, and the advance of one column of it in em
// (DejaVu Sans Mono: 1233 / 2048, rounded up).
inline constexpr std::string_view kFontFamily = "DejaVu Sans Mono, monospace";
inline constexpr double kColumnWidth = 0.61;

// Returns `bytes` as UTF-8 that XML 1.0 accepts, not yet escaped: a byte
// that does not begin a well-formed character, a control character and a
// character XML forbids each become U+FFFD.
std::string clean_text(std::string_view bytes);

// Returns the columns `clean` takes in a monospaced face: two for a wide
// East Asian character, one for any other.
std::size_t columns(std::string_view clean);

// Returns `clean` cut to at most `count` columns: whole when it fits, else
// its first characters followed by "...". REQUIRES: count >= 3.
std::string shorten(std::string_view clean, std::size_t count);

// Returns `clean` cut to at most `count` columns keeping its end: "..."
// followed by its last characters. REQUIRES: count >= 3.
std::string shorten_front(std::string_view clean, std::size_t count);

// Returns the part of the segment ab inside `box`, if any.
std::optional<std::pair<Point, Point>> clip_segment(Point a, Point b,
                                                    const Box& box);

// Returns the box that `clean` set at `size` takes at `spot`: from a little
// above the tallest letter to below the lowest descender.
Box text_box(Spot spot, std::string_view clean, double size);

// Returns `x` as it goes into an attribute: two decimals.
std::string page_number(double x);

class Canvas {
 public:
  Canvas(double width, double height);

  const Box& page() const { return page_; }

  // Keeps labels off `box` from now on.
  void keep_clear(const Box& box) { taken_.push_back(box); }

  // Asks for `clean` to be written at the first of `spots` where its box
  // lies inside `bounds` and clear of every box taken before it, taking that
  // box. A spot whose box also keeps off every line given to keep_off is
  // preferred. Labels are placed in the order asked for by place_labels,
  // once every line they must keep off is known; one that no spot will do
  // for is left out. `attributes` go into the element as they are.
  void label(std::vector<Spot> spots, std::string_view clean, double size,
             std::string_view attributes, const Box& bounds);
  void label(std::vector<Spot> spots, std::string_view clean, double size,
             std::string_view attributes) {
    label(std::move(spots), clean, size, attributes, page_);
  }
  // Places the labels asked for so far, above everything drawn before.
  void place_labels();

  void line(Point a, Point b, std::string_view attributes);
  void polyline(const std::vector<Point>& points, std::string_view attributes);
  // Labels keep off the segment ab where they can.
  void keep_off(Point a, Point b) { lines_.push_back({a, b}); }
  void keep_off(const std::vector<Point>& points);
  void polygon(const std::vector<Point>& points, std::string_view attributes);
  void circle(Point centre, double radius, std::string_view attributes);
  void rect(const Box& box, std::string_view attributes);
  // An arrow from `from` to `to`, its head at `to`.
  void arrow(Point from, Point to, std::string_view attributes);
  void open_group(std::string_view attributes);
  void close_group();

  // Sets the height of the page, for a drawing whose length is known only
  // once it is drawn.
  void set_height(double height) { page_.bottom = height; }

  // Returns the whole document, after placing the labels still asked for.
  std::string document();

 private:
  struct Request {
    std::vector<Spot> spots;
    std::string text;
    double size;
    std::string attributes;
    Box bounds;
  };
  void place(const Request& request);
  bool clear_of_lines(const Box& box) const;

  Box page_;
  std::vector<Box> taken_;
  std::vector<std::pair<Point, Point>> lines_;
  std::vector<Request> pending_;
  std::string body_;
};

}  // namespace wall::check
