#include "drawing/svg_output.h"

#include <cstdio>
#include <vector>

#include "drawing/drawing_text.h"

namespace wedge::check {

namespace {

// A page coordinate as it goes into an attribute: two decimals.
std::string page_number(double x) {
  char text[32];
  // Only page coordinates come here, and the drawing keeps them within a
  // few page widths; "-0.00" would read as a negative coordinate.
  std::snprintf(text, sizeof text, "%.2f", x);
  const std::string s = text;
  return s == "-0.00" ? "0.00" : s;
}

std::string points_text(const std::vector<Point>& points) {
  std::string list;
  for (const Point& p : points) {
    if (!list.empty()) list += ' ';
    list += page_number(p.x) + "," + page_number(p.y);
  }
  return list;
}

std::string attributes_of(const Look& look) {
  if (look.cls.empty()) return look.attributes;
  std::string out = "class=\"" + look.cls + "\"";
  if (!look.attributes.empty()) out += " " + look.attributes;
  return out;
}

// Writes one item of a scene. Each shape's attributes close its element
// after a blank, even when there are none.
class Writer {
 public:
  Writer(std::string& out, const Look& look)
      : out_(out), attributes_(attributes_of(look)) {}

  void operator()(const Line& l) {
    shape("<line x1=\"" + page_number(l.a.x) + "\" y1=\"" + page_number(l.a.y) +
          "\" x2=\"" + page_number(l.b.x) + "\" y2=\"" + page_number(l.b.y) +
          "\" ");
  }
  void operator()(const Polyline& p) {
    shape("<polyline points=\"" + points_text(p.points) + "\" fill=\"none\" ");
  }
  void operator()(const Polygon& p) {
    shape("<polygon points=\"" + points_text(p.points) + "\" ");
  }
  void operator()(const Circle& c) {
    shape("<circle cx=\"" + page_number(c.centre.x) + "\" cy=\"" +
          page_number(c.centre.y) + "\" r=\"" + page_number(c.radius) + "\" ");
  }
  void operator()(const Rect& r) {
    shape("<rect x=\"" + page_number(r.box.left) + "\" y=\"" +
          page_number(r.box.top) + "\" width=\"" + page_number(r.box.width()) +
          "\" height=\"" + page_number(r.box.height()) + "\" ");
  }
  void operator()(const Text& t) {
    out_ += "<text x=\"" + page_number(t.spot.at.x) + "\" y=\"" +
            page_number(t.spot.at.y) + "\" font-size=\"" + page_number(t.size) +
            "\"";
    if (t.spot.anchor == Anchor::Middle) out_ += " text-anchor=\"middle\"";
    if (t.spot.anchor == Anchor::End) out_ += " text-anchor=\"end\"";
    open_tail();
    out_ += xml_escaped(t.text, Quotes::Kept) + "</text>\n";
  }
  void operator()(const OpenGroup&) {
    out_ += "<g";
    open_tail();
    out_ += '\n';
  }
  void operator()(const CloseGroup&) { out_ += "</g>\n"; }

 private:
  void shape(const std::string& head) { out_ += head + attributes_ + "/>\n"; }
  void open_tail() {
    if (!attributes_.empty()) out_ += ' ' + attributes_;
    out_ += '>';
  }

  std::string& out_;
  const std::string attributes_;
};

}  // namespace

std::string svg_document(const Scene& scene) {
  const std::string w = page_number(scene.width);
  const std::string h = page_number(scene.height);
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h +
      "\" font-family=\"" + std::string(kFontFamily) +
      "\" xml:space=\"preserve\">\n"
      // A white edge round every letter keeps text readable where it
      // crosses a line.
      "<style>text { stroke: white; stroke-width: 3px; "
      "stroke-linejoin: round; paint-order: stroke; }</style>\n"
      "<rect width=\"" +
      w + "\" height=\"" + h + "\" fill=\"white\"/>\n";
  return out + svg_elements(scene) + "</svg>\n";
}

std::string svg_elements(const Scene& scene) {
  std::string out;
  for (const Item& item : scene.items) {
    std::visit(Writer(out, item.look), item.shape);
  }
  return out;
}

std::string svg_drawing(const Drawing& drawing) {
  return svg_document(drawing_scene(drawing));
}

}  // namespace wedge::check
