// What the panels of a wall's drawing share: the wall in the heel's frame
// (A at the origin, x into the soil, y up), the ground, the wedge of the
// critical plane and its forces, and the pressure of the soil and the water
// on the back. Used by wall_drawing and its panels only.

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "drawing/drawing_parts.h"
#include "drawing/wall_drawing.h"

namespace wedge::check {

// The wall's colours beside the problem drawing's.
inline constexpr const char* kWaterColour = "#1f77b4";
inline constexpr const char* kWaterStroke =
    "stroke=\"#1f77b4\" stroke-width=\"1.5\" stroke-dasharray=\"8,3\"";
inline constexpr const char* kWaterPressureStyle =
    "fill=\"#cfe3f5\" stroke=\"#1f77b4\" stroke-width=\"1\"";
inline constexpr const char* kLineLoadStyle =
    "stroke=\"#117a65\" fill=\"#117a65\" stroke-width=\"2\"";
inline constexpr const char* kSeismicStyle =
    "stroke=\"#d35400\" fill=\"#d35400\" stroke-width=\"2\"";
inline constexpr const char* kThrustStyle =
    "stroke=\"#c0392b\" fill=\"#c0392b\" stroke-width=\"2.5\"";

// The wall in hand, in the heel's frame.
struct WallSheet {
  Canvas& canvas;
  const WallDrawing& drawing;
  Legend& legend;
  const solver::Wall& w;
  const solver::WallAnalysis& a;
  const UnitLabels& u;
  Point C;                    // the top of the back
  std::vector<Point> ground;  // C, then the ground points
  bool drawable = false;      // every length is finite and H > 0
  std::string ft;             // the label of lengths

  WallSheet(Canvas& c, const WallDrawing& d, Legend& l);

  // The height of the ground at x, level beyond the last point and at C's
  // height before C; the last height of a vertical step.
  double ground_height(double x) const;
  // Where the critical plane meets the ground, where it exists.
  std::optional<Point> critical_point() const;
  // delta in degrees, as the wall takes it.
  double delta() const;
  // Whether a water table stands above the heel.
  bool wet() const;
  // The height of the water table above the heel.
  double water_level() const { return w.height - w.water.depth; }
};

// The wedge of the plane through B and what it carries: the soil's mass as
// the engine takes it for the earthquake (unit_weight above the water
// table, saturated_unit_weight below), the loads on it, and its centroid.
struct WedgeForces {
  std::vector<Point> polygon;  // A, C, the ground points before B, B
  double soil_mass = 0.0;      // unit weights times areas (inertia)
  double loads = 0.0;          // the strips and line loads on it
  double seismic = 0.0;        // kh times what shakes
  Point centroid;
};

// Returns the wedge cut off at B by the plane from the heel.
WedgeForces wedge_forces(const WallSheet& s, Point B);

// The horizontal pressure on the back, from P(z), the largest thrust on the
// top z of the wall (the heel raised along the back, the ground, the loads
// and the water unchanged): the soil's as steps of dP/dz, whose area with
// the force at the top is P(H), and the water's beside it.
struct PressureDiagram {
  // Depths below C from 0 to H, increasing, the water table's among them.
  std::vector<double> depth;
  // P(z) of the top z = depth of the wall, horizontal.
  std::vector<double> thrust;
  // The soil's pressure on each step, (thrust[i + 1] - thrust[i]) /
  // (depth[i + 1] - depth[i]): its area is exactly P(H) - P(0).
  std::vector<double> step;
  // P(0), taken as the thrust of the top 1e-9 H: what the top of the wall
  // holds as z tends to 0 (a line load at C), a force at C.
  double top_force = 0.0;
  // The water's pressure at each depth, 0 above the table.
  std::vector<double> water;
};

// Returns the pressure diagram in `steps` equal steps and the water table,
// or nothing where any P(z) is not a finite number or the depths are lost
// in the rounding of H.
std::optional<PressureDiagram> pressure_diagram(const WallSheet& s, int steps);

// Returns the runs of the polyline `points` that the panel shows, in page
// coordinates.
std::vector<std::vector<Point>> shown_runs(const Panel& v,
                                           const std::vector<Point>& points);

// Each draws its panel, with its legend entries, or a note in its box that
// says why it is empty.
void draw_wall_geometry(const WallSheet& s);
void draw_wall_pressure(const WallSheet& s);
void draw_wall_thrust_curve(const WallSheet& s);

}  // namespace wedge::check
