// The pressure on the back: the soil's, dP/dz of P(z), in steps whose area
// with the force at the top is MAX_PAH, and the water's beside it, with
// both resultants at their heights.

#include <algorithm>
#include <cmath>

#include "drawing/wall_parts.h"

namespace wedge::check {

namespace {

// How many equal steps down the wall P(z) is worked out at.
constexpr int kSteps = 160;

constexpr const char* kSoilPressureStyle =
    "fill=\"#f5c6bf\" stroke=\"#c0392b\" stroke-width=\"1\"";

// Returns the outline of the soil's pressure, closed along the back: from
// the top down each step to the heel, in the panel's coordinates.
std::vector<Point> soil_outline(const PressureDiagram& d, double H) {
  std::vector<Point> out{{0.0, H}};
  for (std::size_t i = 0; i < d.step.size(); ++i) {
    out.push_back({d.step[i], H - d.depth[i]});
    out.push_back({d.step[i], H - d.depth[i + 1]});
  }
  out.push_back({0.0, 0.0});
  return out;
}

// Returns the outline of the water's pressure laid on the soil's: down its
// outer edge, up the soil's steps.
std::vector<Point> water_outline(const PressureDiagram& d, double H) {
  std::vector<Point> outer, inner;
  for (std::size_t i = 0; i < d.step.size(); ++i) {
    if (!(d.water[i + 1] > 0.0)) continue;
    outer.push_back({d.step[i] + d.water[i], H - d.depth[i]});
    outer.push_back({d.step[i] + d.water[i + 1], H - d.depth[i + 1]});
    inner.push_back({d.step[i], H - d.depth[i]});
    inner.push_back({d.step[i], H - d.depth[i + 1]});
  }
  outer.insert(outer.end(), inner.rbegin(), inner.rend());
  return outer;
}

struct Resultant {
  double height;
  double force;
  const char* names;
  std::string text;
  const char* colour;
};

void draw_resultants(const WallSheet& s, const Panel& v, double wall_x,
                     double tail_x, const Box& bounds) {
  const std::string thrust(s.u.thrust);
  std::vector<Resultant> all;
  if (std::isfinite(s.a.ARM)) {
    all.push_back({s.a.ARM, s.a.MAX_PAH, "resultant-soil",
                   "MAX_PAH at ARM " + value_text(s.a.ARM, 3) + " " + s.ft,
                   kLargestColour});
  }
  if (std::isfinite(s.a.WATER_ARM) && s.a.WATER_PAH > 0.0) {
    all.push_back({s.a.WATER_ARM, s.a.WATER_PAH, "resultant-water",
                   "WATER_PAH at " + value_text(s.a.WATER_ARM, 3) + " " + s.ft,
                   kWaterColour});
  }
  std::sort(all.begin(), all.end(), [](const Resultant& a, const Resultant& b) {
    return a.height > b.height;
  });
  for (const Resultant& r : all) {
    if (!(r.height >= 0.0 && r.height <= s.w.height)) continue;
    const double y = v.page_y(r.height);
    s.canvas.keep_off({tail_x, y}, {wall_x, y});
    s.canvas.arrow(
        {tail_x, y}, {wall_x, y},
        {r.names, std::string("stroke=\"") + r.colour + "\" fill=\"" +
                      r.colour + "\" stroke-width=\"2\""});
    s.canvas.label({{{tail_x, y - 5}, Anchor::End},
                    {{tail_x, y + 14}, Anchor::End},
                    {{tail_x, y - 18}, Anchor::End},
                    {{tail_x, y + 27}, Anchor::End},
                    {{tail_x, y - 31}, Anchor::End},
                    {{tail_x, y - 44}, Anchor::End}},
                   r.text, kLabelSize, filled(r.colour), bounds);
  }
}

// The value of the pressure at the heel, and the greatest where it is
// elsewhere, beside the outline.
void quote_values(const WallSheet& s, const Panel& v, const PressureDiagram& d,
                  const Box& bounds) {
  const std::string unit(s.u.pressure);
  // Each step's value is the pressure at its middle; a straight line
  // through the last two carries it down to the heel.
  double heel = d.step.back();
  const std::size_t n = d.step.size();
  if (n > 1) {
    const double last = (d.depth[n - 1] + d.depth[n]) / 2.0;
    const double prev = (d.depth[n - 2] + d.depth[n - 1]) / 2.0;
    const double fit =
        heel + (heel - d.step[n - 2]) * ((d.depth[n] - last) / (last - prev));
    if (std::isfinite(fit)) heel = fit;
  }
  const Point at = v.page({heel, 0.0});
  s.canvas.label({{{at.x + 6, at.y - 4}, Anchor::Start},
                  {{at.x - 6, at.y - 4}, Anchor::End},
                  {{at.x + 6, at.y - 17}, Anchor::Start},
                  {{at.x + 6, at.y - 30}, Anchor::Start},
                  {{at.x - 6, at.y - 30}, Anchor::End},
                  {{at.x + 6, at.y - 43}, Anchor::Start}},
                 value_text(heel, 3) + " " + unit, kTickSize,
                 {"pressure-value", "fill=\"#922b21\""}, bounds);
  if (d.water.back() > 0.0) {
    const Point w = v.page({heel + d.water.back(), 0.0});
    s.canvas.label({{{w.x + 6, w.y - 4}, Anchor::Start},
                    {{w.x + 6, w.y - 17}, Anchor::Start},
                    {{w.x - 6, w.y - 17}, Anchor::End},
                    {{w.x + 6, w.y - 30}, Anchor::Start},
                    {{w.x + 6, w.y - 43}, Anchor::Start}},
                   value_text(d.water.back(), 3) + " " + unit, kTickSize,
                   {"water-value", filled(kWaterColour).attributes}, bounds);
  }
}

// Returns the panel of the pressure: the steps' range across (the water's
// laid beside the soil's, and room for the labels), the wall's height up.
Panel pressure_panel(const PressureDiagram& d, double H) {
  double low = 0.0, high = 0.0;
  for (std::size_t i = 0; i < d.step.size(); ++i) {
    low = std::min(low, d.step[i]);
    high = std::max({high, d.step[i], d.step[i] + d.water[i + 1]});
  }
  if (!(high > low)) high = low + 1.0;
  return Panel{kPressureBox, low, high + 0.3 * (high - low), 0.0, H};
}

// The soil's pressure outline and, where there is water at the heel, the
// water's beside it, each with its area in the legend.
void draw_pressure_areas(const WallSheet& s, const Panel& v,
                         const PressureDiagram& d) {
  Canvas& c = s.canvas;
  const double H = s.w.height;
  std::vector<Point> soil;
  for (const Point& q : soil_outline(d, H)) soil.push_back(v.page(q));
  c.polygon(soil, {"soil-pressure", kSoilPressureStyle});
  c.keep_off(soil);
  s.legend.area("soil-pressure", kSoilPressureStyle,
                "soil's pressure on the back: dP/dz, P(z) the largest thrust "
                "on the top z of the wall; its area is MAX_PAH, its centroid "
                "at ARM");
  if (!(d.water.back() > 0.0)) return;
  std::vector<Point> water;
  for (const Point& q : water_outline(d, H)) water.push_back(v.page(q));
  c.polygon(water, {"water-pressure", kWaterPressureStyle});
  c.keep_off(water);
  s.legend.area("water-pressure", kWaterPressureStyle,
                "water's pressure, gamma_w below the table, laid beside the "
                "soil's: its area is WATER_PAH; TOTAL_PAH " +
                    value_text(s.a.TOTAL_PAH, 4) + " " +
                    std::string(s.u.thrust) + ", TOTAL_MOT " +
                    value_text(s.a.TOTAL_MOT, 4) + " " +
                    std::string(s.u.moment));
}

// The part of MAX_PAH that a load at the top of the wall puts at C, as an
// arrow at the top with its label and a note; nothing when it is a
// rounding's worth of MAX_PAH.
void draw_top_force(const WallSheet& s, const Panel& v,
                    const PressureDiagram& d, double wall_x, double tail_x,
                    const Box& bounds) {
  if (!(d.top_force > 1e-6 * std::fabs(s.a.MAX_PAH))) return;
  Canvas& c = s.canvas;
  const double y = v.page_y(s.w.height);
  c.keep_off({tail_x, y}, {wall_x, y});
  c.arrow(
      {tail_x, y}, {wall_x, y},
      {"top-force", std::string("stroke=\"") + kLargestColour + "\" fill=\"" +
                        kLargestColour + "\" stroke-width=\"2\""});
  c.label({{{tail_x, y + 14}, Anchor::End}, {{tail_x, y - 5}, Anchor::End}},
          value_text(d.top_force, 3) + " " + std::string(s.u.thrust) + " at C",
          kLabelSize, {"top-force-label", filled(kLargestColour).attributes},
          bounds);
  s.legend.note("a load at the top of the wall: " + value_text(d.top_force, 4) +
                " " + std::string(s.u.thrust) + " of MAX_PAH acts at C");
}

}  // namespace

void draw_wall_pressure(const WallSheet& s) {
  Canvas& c = s.canvas;
  panel_title(c, kPressureBox.left - kTickStrip, "pressure on the back");
  if (s.a.no_check != solver::NoCheck::None) {
    panel_note(c, kPressureBox,
               "no pressure:", solver::no_check_reason(s.a.no_check));
    return;
  }
  const std::optional<PressureDiagram> d = pressure_diagram(s, kSteps);
  if (!d) {
    panel_note(c, kPressureBox,
               "no pressure:", "no finite thrust for part of the wall");
    return;
  }
  const Panel v = pressure_panel(*d, s.w.height);
  if (!v.usable()) {
    panel_note(c, kPressureBox,
               "no pressure:", "too large or too small to draw");
    return;
  }
  draw_axes(c, v);
  axis_titles(c, v, "height above heel, " + s.ft,
              "horizontal pressure, " + std::string(s.u.pressure));
  draw_pressure_areas(s, v, *d);
  const Box bounds{v.box.left - kTickStrip, v.box.top - 8, v.box.right + 30,
                   v.box.bottom};
  const double wall_x = v.page_x(0.0), tail_x = v.box.right - 6.0;
  draw_top_force(s, v, *d, wall_x, tail_x, bounds);
  quote_values(s, v, *d, bounds);
  draw_resultants(s, v, wall_x, tail_x, bounds);
}

}  // namespace wedge::check
