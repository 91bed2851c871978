#include "drawing/pressure_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "drawing/wall_pressure.h"

namespace wedge::check {

namespace {

// How many equal steps down the wall the pressure is worked out at, besides
// its kinks.
constexpr int kPressureSteps = 120;

constexpr const char* kPressurePointStyle = "fill=\"#922b21\"";
constexpr const char* kPressureValueFill = "fill=\"#922b21\"";

// The panel in hand: the sheet, where pressures and heights go on the page,
// and the strip the arrows' labels keep to.
struct View {
  const Sheet& s;
  Panel v;
  std::string ft;
  double wall_x;  // page x of the wall back
  double tail_x;  // page x where the arrows start
  Box bounds;
};

// The outline of the pressure, closed along the wall back: from the top of
// the wall down through every ordinate, across each jump, to the heel.
void draw_outline(const View& w, const WallPressure& wp) {
  const double YC = w.s.p.YC;
  std::vector<Point> outline{w.v.page({0.0, YC})};
  for (const PressureOrdinate& o : wp.curve) {
    outline.push_back(w.v.page({o.above, YC - o.depth}));
    if (o.below != o.above) {
      outline.push_back(w.v.page({o.below, YC - o.depth}));
    }
  }
  outline.push_back(w.v.page({0.0, 0.0}));
  w.s.canvas.polygon(outline, {"pressure", kPressureStyle});
  w.s.canvas.keep_off(outline);
  w.s.legend.area("pressure", kPressureStyle,
                  "horizontal pressure on the wall: dP/dz, P(z) the largest "
                  "thrust on the top z of the wall (heel raised, ground "
                  "unchanged); values at top, kinks, heel");
}

// Returns a pressure as the diagram quotes it: to four significant digits
// of `largest`, the largest pressure on it, so that a value that differs
// from 0 by no more than the error of its differences reads 0.
std::string quoted(double x, double largest) {
  if (!(largest > 0.0)) return "0";
  if (std::fabs(x) < 5e-5 * largest) x = 0.0;
  char text[64];
  if (largest >= 1e-3 && largest < 1e7) {
    const int digits = static_cast<int>(std::floor(std::log10(largest)));
    std::snprintf(text, sizeof text, "%.*f", std::max(0, 3 - digits), x);
  } else if (x == 0.0) {
    return "0";
  } else {
    std::snprintf(text, sizeof text, "%.3e", x);
  }
  return text;
}

// Returns the text of an ordinate: its value, or the values above and
// below a jump.
std::string ordinate_text(const PressureOrdinate& o, double largest,
                          std::string_view unit) {
  const std::string above = quoted(o.above, largest);
  const std::string below = quoted(o.below, largest);
  return (above == below ? above : above + " / " + below) + " " +
         std::string(unit);
}

// A dot at the top, at each kink and at the heel, with its value beside it.
void quote_ordinates(const View& w, const WallPressure& wp) {
  Canvas& c = w.s.canvas;
  double largest = 0.0;
  for (const PressureOrdinate& o : wp.curve) {
    largest = std::max({largest, std::fabs(o.above), std::fabs(o.below)});
  }
  // The strip between the panel and its title is free for the value at the
  // top, beside the axis's unit.
  const Box bounds{w.bounds.left, kPanelTitleY + 4.0, w.bounds.right,
                   w.bounds.bottom};
  for (const PressureOrdinate& o : wp.marked) {
    const Point at = w.v.page({std::max(o.above, o.below), w.s.p.YC - o.depth});
    c.circle(at, 2.5, {"pressure-point", kPressurePointStyle});
    // Beside the dot, above it and below it, then farther down, where the
    // labels of a force at the top leave room.
    std::vector<Spot> spots{{{at.x + 6, at.y + 4}, Anchor::Start}};
    for (const double dy : {-5.0, 14.0, -16.0, 25.0, 36.0, 47.0}) {
      spots.push_back({{at.x + 6, at.y + dy}, Anchor::Start});
      spots.push_back({{at.x - 6, at.y + dy}, Anchor::End});
    }
    c.label(spots, ordinate_text(o, largest, w.s.u.pressure), kTickSize,
            {"pressure-value", kPressureValueFill}, bounds);
  }
}

// The force that the ground above C puts on the top of the wall, if any.
void draw_top_force(const View& w, const WallPressure& wp) {
  if (!(wp.top_force > 0.0)) return;
  Canvas& c = w.s.canvas;
  const std::string thrust(w.s.u.thrust);
  const double y = w.v.page_y(w.s.p.YC);
  c.keep_off({w.tail_x, y}, {w.wall_x, y});
  c.arrow({w.tail_x, y}, {w.wall_x, y},
          {"top-force", std::string("stroke=\"#c0392b\" fill=\"") +
                            kLargestColour + "\" stroke-width=\"2\""});
  c.label({{{w.tail_x, y + 14}, Anchor::End}, {{w.tail_x, y - 5}, Anchor::End}},
          value_text(wp.top_force, 3) + " " + thrust + " at C", kLabelSize,
          filled(kLargestColour), w.bounds);
  w.s.legend.note("the ground above C pushes on the top of the wall: " +
                  value_text(wp.top_force, 4) + " " + thrust +
                  " of MAX_PAH acts at C");
}

// The two resultants, each an arrow at its own height.
struct Resultant {
  double height;
  const char* names;
  std::string text;
  const char* colour;
  const char* dash;
};

std::vector<Resultant> resultants_of(const Sheet& s, const std::string& ft) {
  std::vector<Resultant> out;
  if (std::isfinite(s.o.ARM)) {
    out.push_back({s.o.ARM, "resultant-largest",
                   "MAX_PAH at ARM " + value_text(s.o.ARM, 3) + " " + ft,
                   kLargestColour, ""});
  }
  if (s.o.converged && std::isfinite(s.o.resultant.ARM)) {
    out.push_back({s.o.resultant.ARM, "resultant-wedge",
                   "PAH at YC/3 " + value_text(s.o.resultant.ARM, 3) + " " + ft,
                   kWedgeColour, " stroke-dasharray=\"6,3\""});
  }
  // The higher resultant takes its label above its arrow first.
  std::sort(out.begin(), out.end(), [](const Resultant& a, const Resultant& b) {
    return a.height > b.height;
  });
  return out;
}

void draw_resultants(const View& w) {
  Canvas& c = w.s.canvas;
  for (const Resultant& r : resultants_of(w.s, w.ft)) {
    if (!(r.height >= 0.0 && r.height <= w.s.p.YC)) continue;  // off the wall
    const double y = w.v.page_y(r.height);
    c.keep_off({w.tail_x, y}, {w.wall_x, y});
    c.arrow({w.tail_x, y}, {w.wall_x, y},
            {r.names, std::string("stroke=\"") + r.colour + "\" fill=\"" +
                          r.colour + "\" stroke-width=\"2\"" + r.dash});
    c.label({{{w.tail_x, y - 5}, Anchor::End},
             {{w.tail_x, y + 14}, Anchor::End},
             {{w.tail_x, y - 18}, Anchor::End},
             {{w.tail_x, y + 27}, Anchor::End}},
            r.text, kLabelSize, filled(r.colour), w.bounds);
  }
  if (!std::isfinite(w.s.o.ARM)) {
    w.s.legend.note(
        "no resultant of the largest thrust: " +
        std::string(std::isfinite(w.s.o.largest.PAH) && w.s.o.largest.PAH > 0.0
                        ? "it is only approached at the PHI line"
                        : "there is no thrust"));
  }
}

// Returns the panel for pressures from the least to past the greatest,
// against the height above the heel.
Panel pressure_view(const WallPressure& wp, double YC) {
  double low = 0.0, high = 0.0;
  for (const PressureOrdinate& o : wp.curve) {
    low = std::min({low, o.above, o.below});
    high = std::max({high, o.above, o.below});
  }
  if (!(high > low)) high = low + 1.0;
  return {kPressureBox, low, high + 0.3 * (high - low), 0.0, YC};
}

}  // namespace

void draw_pressure(const Sheet& s) {
  Canvas& c = s.canvas;
  panel_title(c, kPressureBox.left - kTickStrip, "pressure on the wall");
  const WallPressure wp = wall_pressure(s.p, kPressureSteps);
  if (wp.curve.empty()) {
    panel_note(c, kPressureBox, "no pressure:",
               wp.unresolved ? "lost in the rounding of the thrust"
               : std::isfinite(s.o.largest.PAH)
                   ? "no finite thrust for part of the wall"
                   : no_thrust_reason(s.p));
    return;
  }
  const Panel v = pressure_view(wp, s.p.YC);
  if (!v.usable()) {
    panel_note(c, kPressureBox,
               "no pressure:", "too large or too small to draw");
    return;
  }
  const std::string ft(s.u.length);
  draw_axes(c, v);
  axis_titles(c, v, "height above heel, " + ft,
              "horizontal pressure, " + std::string(s.u.pressure));
  const View w{
      s,
      v,
      ft,
      v.page_x(0.0),
      v.box.right - 6.0,
      {v.box.left - kTickStrip, v.box.top - 8, v.box.right + 30, v.box.bottom}};
  draw_outline(w, wp);
  draw_top_force(w, wp);
  quote_ordinates(w, wp);
  draw_resultants(w);
}

}  // namespace wedge::check
