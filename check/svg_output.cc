#include "check/svg_output.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace wall::check {

namespace {

struct Point {
  double x = 0.0;
  double y = 0.0;
};

// A panel of the drawing: maps problem coordinates into a box of the page.
struct Panel {
  double left, top, width, height;  // the box on the page
  double x0, x1, y0, y1;            // the problem coordinates it shows
  bool same_scale;                  // one unit is as long on both axes

  double page_x(double x) const { return left + (x - x0) / (x1 - x0) * width; }
  double page_y(double y) const {
    return top + height - (y - y0) / (y1 - y0) * height;
  }
};

// Fits `panel` around x0..x1 and y0..y1; with same_scale the shorter side
// grows so that both axes keep the same scale.
void fit(Panel& panel, double x0, double x1, double y0, double y1) {
  if (!(x1 > x0)) x1 = x0 + 1.0;
  if (!(y1 > y0)) y1 = y0 + 1.0;
  if (panel.same_scale) {
    const double scale =
        std::max((x1 - x0) / panel.width, (y1 - y0) / panel.height);
    x1 = x0 + scale * panel.width;
    y1 = y0 + scale * panel.height;
  }
  panel.x0 = x0;
  panel.x1 = x1;
  panel.y0 = y0;
  panel.y1 = y1;
}

std::string number(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", x);
  return text;
}

std::string decimals(double x, int places) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", places, x);
  return text;
}

class Svg {
 public:
  void line(const Panel& p, Point a, Point b, const char* style) {
    if (!finite(a) || !finite(b)) return;
    out_ += "<line x1=\"" + number(p.page_x(a.x)) + "\" y1=\"" +
            number(p.page_y(a.y)) + "\" x2=\"" + number(p.page_x(b.x)) +
            "\" y2=\"" + number(p.page_y(b.y)) + "\" " + style + "/>\n";
  }
  void polyline(const Panel& p, const std::vector<Point>& points,
                const char* style) {
    std::string list;
    for (const Point& q : points) {
      if (!finite(q)) continue;
      list += number(p.page_x(q.x)) + "," + number(p.page_y(q.y)) + " ";
    }
    if (list.empty()) return;
    out_ += "<polyline points=\"" + list + "\" fill=\"none\" " + style + "/>\n";
  }
  void text(double x, double y, const std::string& words,
            const char* style = "") {
    out_ += "<text x=\"" + number(x) + "\" y=\"" + number(y) + "\" " + style +
            ">" + words + "</text>\n";
  }
  void dot(const Panel& p, Point at, const char* colour) {
    if (!finite(at)) return;
    out_ += "<circle cx=\"" + number(p.page_x(at.x)) + "\" cy=\"" +
            number(p.page_y(at.y)) + "\" r=\"4\" fill=\"" + colour + "\"/>\n";
  }
  void raw(const std::string& text) { out_ += text; }
  const std::string& document() const { return out_; }

 private:
  static bool finite(Point q) {
    return std::isfinite(q.x) && std::isfinite(q.y);
  }
  std::string out_;
};

constexpr const char* kWedgeStyle =
    "stroke=\"#1f5fbf\" stroke-width=\"2\" stroke-dasharray=\"6,3\"";
constexpr const char* kLargestStyle = "stroke=\"#c0392b\" stroke-width=\"2\"";

// Where the plane at THETA meets the ground of the largest-thrust check: C
// straight to G, level at YG beyond it.
Point ground_point(const solver::PROBLEM& p, double XB) {
  if (XB >= p.XG) return {XB, p.YG};
  return {XB, p.YC + (p.YG - p.YC) * XB / p.XG};
}

void draw_ground(Svg& svg, const solver::PROBLEM& p, const SecondOpinion& o) {
  const double wedge_xb = o.converged ? o.converged->XB : 0.0;
  double far = std::max({p.XG, wedge_xb, o.largest.XB, p.YC}) * 1.2;
  if (!std::isfinite(far) || far <= 0.0) far = std::max(p.YC, 1.0);
  Panel panel{20, 90, 400, 320, 0, 0, 0, 0, true};
  const double low = std::min({0.0, p.YG, p.YC});
  const double high = std::max({p.YC, p.YG, 0.0}) * 1.1;
  fit(panel, -0.08 * far, far, low, high);

  const Point A{0, 0}, C{0, p.YC}, G{p.XG, p.YG}, end{far, p.YG};
  svg.line(panel, {0, low}, C, "stroke=\"#444\" stroke-width=\"5\"");
  svg.polyline(panel, {C, G, end}, "stroke=\"#6b4f1d\" stroke-width=\"2\"");
  // The surcharge stands on the level ground beyond G.
  if (p.WSC > 0.0 && std::isfinite(p.WSC)) {
    for (int i = 0; i <= 8; ++i) {
      const double x = p.XG + (far - p.XG) * i / 8.0;
      const double arrow = 0.06 * (high - low);
      svg.line(panel, {x, p.YG + arrow}, {x, p.YG},
               "stroke=\"#7d3c98\" stroke-width=\"1\"");
    }
    svg.text(panel.page_x(p.XG), panel.page_y(high) + 14,
             "WSC " + decimals(p.WSC, 3) + " ksf", "font-size=\"11\"");
  }
  if (o.converged) {
    svg.line(panel, A, {o.converged->XB, o.converged->YB}, kWedgeStyle);
  }
  if (std::isfinite(o.largest.XB)) {
    svg.line(panel, A, ground_point(p, o.largest.XB), kLargestStyle);
  }
  svg.text(panel.page_x(0) + 4, panel.page_y(0) + 14, "A", "font-size=\"11\"");
  svg.text(panel.page_x(0) + 4, panel.page_y(p.YC) - 4, "C",
           "font-size=\"11\"");
  svg.text(panel.page_x(p.XG), panel.page_y(p.YG) - 4, "G", "font-size=\"11\"");
}

void draw_thrust_curve(Svg& svg, const solver::PROBLEM& p,
                       const SecondOpinion& o) {
  const double span = 90.0 - p.PHI;
  if (!std::isfinite(span) || span <= 0.0) return;
  std::vector<Point> curve;
  double top = 0.0;
  for (int i = 1; i <= 180; ++i) {
    const double THETA = span * i / 180.0;
    const double PAH = solver::plane_thrust(p, THETA);
    if (!std::isfinite(PAH)) continue;
    curve.push_back({THETA, PAH});
    top = std::max(top, PAH);
  }
  if (std::isfinite(o.largest.PAH)) top = std::max(top, o.largest.PAH);
  Panel panel{500, 90, 360, 320, 0, 0, 0, 0, false};
  fit(panel, 0.0, span, 0.0, top > 0.0 ? top * 1.1 : 1.0);
  svg.line(panel, {0, 0}, {span, 0}, "stroke=\"#444\"");
  svg.line(panel, {0, 0}, {0, panel.y1}, "stroke=\"#444\"");
  svg.polyline(panel, curve, "stroke=\"#222\" stroke-width=\"1.5\"");
  // Each plane, and the thrust each method gives for it.
  if (o.converged) {
    svg.line(panel, {o.converged->THETA, 0}, {o.converged->THETA, panel.y1},
             kWedgeStyle);
    svg.dot(panel, {o.converged->THETA, o.resultant.PAH}, "#1f5fbf");
  }
  if (std::isfinite(o.largest.THETA)) {
    svg.line(panel, {o.largest.THETA, 0}, {o.largest.THETA, panel.y1},
             kLargestStyle);
    svg.dot(panel, {o.largest.THETA, o.largest.PAH}, "#c0392b");
  }
  svg.text(panel.left - 4, panel.top + panel.height + 16, "0",
           "font-size=\"11\"");
  svg.text(panel.left + panel.width - 16, panel.top + panel.height + 16,
           decimals(span, 1), "font-size=\"11\"");
  svg.text(panel.left + panel.width / 2 - 60, panel.top + panel.height + 30,
           "THETA above the PHI line, deg", "font-size=\"12\"");
  svg.text(panel.left, panel.top - 10,
           "horizontal thrust, k/ft (0 to " + decimals(panel.y1, 3) + ")",
           "font-size=\"12\"");
}

}  // namespace

std::string svg_drawing(const Drawing& d) {
  const solver::PROBLEM& p = d.problem;
  const SecondOpinion& o = d.opinion;
  Svg svg;
  svg.raw(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"900\" "
      "height=\"460\" viewBox=\"0 0 900 460\">\n"
      "<rect width=\"900\" height=\"460\" fill=\"white\"/>\n");
  svg.text(20, 24,
           "YC " + decimals(p.YC, 4) + "  XG " + decimals(p.XG, 4) + "  YG " +
               decimals(p.YG, 4) + "  GAMMA " + decimals(p.GAMMA, 4) +
               "  PHI " + decimals(p.PHI, 4) + "  BETA " + decimals(p.BETA, 4) +
               "  WSC " + decimals(p.WSC, 4),
           "font-size=\"13\"");
  std::string legend = "dashed: wedge's plane";
  if (o.converged)
    legend += " (THETA " + decimals(o.converged->THETA, 2) + ", PAH " +
              decimals(o.resultant.PAH, 4) + ")";
  legend += "   solid: largest thrust";
  if (std::isfinite(o.largest.PAH)) {
    legend += " (THETA " + decimals(o.largest.THETA, 2) + ", PAH " +
              decimals(o.largest.PAH, 4) + ")";
  }
  svg.text(20, 46, legend, "font-size=\"12\"");
  const bool drawable = std::isfinite(p.YC) && std::isfinite(p.XG) &&
                        std::isfinite(p.YG) && p.YC > 0.0;
  if (drawable) {
    draw_ground(svg, p, o);
    draw_thrust_curve(svg, p, o);
  } else {
    svg.text(20, 100, "nothing to draw: the wall or the ground is not finite",
             "font-size=\"13\"");
  }
  svg.raw("</svg>\n");
  return svg.document();
}

}  // namespace wall::check
