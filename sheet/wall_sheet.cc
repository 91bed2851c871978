/*
 * Turns one analysed wall into the blocks of a calculation sheet: its inputs, a sketch, the method
 * with the critical plane worked by hand, the results with a verdict per flag, and the figures.
 * wall_part drives it, passing one block list through inputs, method and results, which append to
 * it in the order the reader sees. The numbers come from the solver's analysis and from the forces
 * recomputed at its critical plane; here they are only formatted and set beside the formulas they
 * satisfy. Separately, the header helpers merge the fields given for a run with those read from
 * the input files, leaving blank what the files disagree on.
 */
#include "sheet/wall_sheet.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "check/csv_output.h"
#include "check/flag_guide.h"
#include "drawing/wall_drawing.h"

namespace wedge::sheet {

namespace {

// Used for the inputs and results tables, with the number format of the CSV output. NaN and
// infinity both become "-", so a value the wall does not have still fills its cell.
std::string figure(double x) {
  return std::isfinite(x) ? check::number_text(x) : std::string("-");
}

// Six significant digits for the hand-worked table, so 1234567 reads 1.23457e+06. The longest
// result of this format is well under the 32 characters of the buffer, whatever the exponent.
std::string worked(double x) {
  if (!std::isfinite(x)) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", x);
  return text;
}

// Appends a single table: the wall's own values first, then a numbered row per ground point, strip
// and line load, then water and seismic rows only where the wall has them. A wall without ground
// points or loads simply gets no such rows.
void inputs(std::vector<Block>& out, const WallItem& item,
            const check::UnitLabels& u) {
  const solver::Wall& w = item.wall;
  const std::string len(u.length), deg(u.angle), uw(u.unit_weight),
      pressure(u.pressure), force(u.thrust);
  // Both arms of the wall friction choice spell out the vector type, because a bare braced list
  // cannot be an operand of ?:. When friction follows the slope, the cell says "slope" and the
  // angle itself appears later, in the worked table's delta row.
  std::vector<std::vector<std::string>> rows{
      {"Value", "", "Unit", "What it is"},
      {"height", figure(w.height), len, "H, from the heel A to the top C"},
      {"batter", figure(w.batter), deg,
       "the back from the vertical, positive with C over the soil"},
      w.wall_friction_is_slope
          ? std::vector<std::string>{"wall friction", "slope", deg,
                                     "delta: the first ground segment's "
                                     "inclination"}
          : std::vector<std::string>{"wall friction", figure(w.wall_friction),
                                     deg,
                                     "delta, the thrust's angle to the "
                                     "back's normal"},
      {"unit weight", figure(w.soil.unit_weight), uw,
       "of the soil above the water table"},
      {"saturated", figure(w.soil.saturated_unit_weight), uw,
       "unit weight below the water table (- for the same)"},
      {"friction angle", figure(w.soil.friction_angle), deg, "PHI"},
  };
  // The counter restarts for each kind of row, so numbering begins at 1 for ground points, strips
  // and line loads alike. The worked table numbers strips and line loads by the same order, which
  // lets a reader match the two tables.
  int n = 0;
  for (const solver::GroundPoint& g : w.ground) {
    rows.push_back({"ground " + std::to_string(++n),
                    std::string("(") + figure(g.x) + ", " + figure(g.y) + ")",
                    len, "a ground point from C; level beyond the last"});
  }
  n = 0;
  // An infinite end means the strip runs on without limit. It is put in words here, since figure
  // would reduce it to "-" and the reader would take the end as not given.
  for (const solver::StripLoad& s : w.strips) {
    rows.push_back({"strip " + std::to_string(++n), figure(s.pressure),
                    pressure,
                    "from " + figure(s.from) + " " + len + " from C to " +
                        (std::isinf(s.to) ? std::string("the end of the ground")
                                          : figure(s.to) + " " + len)});
  }
  n = 0;
  for (const solver::LineLoad& l : w.lines) {
    rows.push_back({"line load " + std::to_string(++n), figure(l.load), force,
                    "at " + figure(l.at) + " " + len + " from C"});
  }
  // These rows depend only on the table being present. One at or below the heel is still listed as
  // an input, although the worked table then treats the wedge as dry.
  if (w.water.present) {
    rows.push_back({"water table", figure(w.water.depth), len, "below C"});
    rows.push_back(
        {"water", figure(w.water.unit_weight), uw, "unit weight of the water"});
  }
  if (w.seismic.present) {
    rows.push_back({"kh", figure(w.seismic.kh), "",
                    "horizontal seismic coefficient, toward the wall"});
    rows.push_back({"kv", figure(w.seismic.kv), "",
                    "vertical seismic coefficient; kv > 0 lightens the "
                    "wedge"});
    rows.push_back({"load inertia", w.seismic.load_inertia ? "yes" : "no", "",
                    "whether the loads shake with the soil"});
  }
  out.push_back(Table{rows});
}

// "(x, y)" at six digits.
std::string pair(double x, double y) {
  std::string text(1, '(');
  text += worked(x);
  text += ", ";
  text += worked(y);
  text += ')';
  return text;
}

// The corners of the wedge of `f`, from C: A, C, the ground points before
// B, and B.
std::string wedge_corners(const solver::Wall& w, const solver::PlaneForces& f) {
  // The heel lies below C by the height and sideways by height x tan(batter): a height of 10 and a
  // batter of 10 degrees give A (-1.76327, -10). Subtracting from 0.0 instead of negating keeps a
  // vertical back from printing "-0".
  std::string text =
      "A " +
      pair(0.0 - w.height * std::tan(w.batter * w.radians_per_degree),
           -w.height) +
      ", C (0, 0)";
  // ground_before counts the ground points passed before the plane comes out at B, so it must not
  // exceed the size of w.ground. With 0 the wedge is the triangle A, C, B.
  for (std::size_t k = 0; k < f.ground_before; ++k) {
    text += ", " + pair(w.ground[k].x, w.ground[k].y);
  }
  return text + ", B " + pair(f.PLANE_X, f.PLANE_Y);
}

// The critical plane worked by hand: the wedge and its weight, each load on
// it, the forces V and Hs, the angle terms and the balance giving P, then
// what the wall is designed with. Each row's value follows from the values
// above it as the row shows, to the six digits shown.
Table critical_plane_worked(const WallItem& item, const check::UnitLabels& u) {
  // Needs a finite a.PLANE, which method checks before calling. The forces are evaluated afresh at
  // that angle, while the closing MAX_ and ARM rows print the analysis's own values; the two agree
  // only as long as both describe the same plane.
  const solver::Wall& w = item.wall;
  const solver::WallAnalysis& a = item.analysis;
  const solver::PlaneForces f = solver::wall_plane_forces(w, a.PLANE);
  const std::string deg(u.angle), len(u.length), uw(u.unit_weight),
      thrust(u.thrust), moment(u.moment), area = std::string(u.length) + "2";
  const auto value = [](double x, const std::string& unit) {
    return worked(x) + " " + unit;
  };
  const bool seismic = w.seismic.present;
  // Water counts as wetting the wedge only when its table is above the heel. At a depth equal to
  // the height no part of the wedge is below it, and the plain gamma x area row is used.
  const bool wet = w.water.present && w.water.depth < w.height;
  const double gamma = w.soil.unit_weight;
  std::vector<std::vector<std::string>> rows{
      {"Critical plane", "Value", "Worked"},
      {"RHO", value(f.PLANE, deg), "the plane above the horizontal"},
      {"B", pair(f.PLANE_X, f.PLANE_Y) + " " + len,
       "where it meets the ground, from C"},
      {"area", value(f.area, area),
       "of the wedge " + wedge_corners(w, f) + ", from C"},
  };
  // Derived by subtraction so that the two parts add up to the area shown. With 30 above at gamma
  // 120 and 20 below at 125 saturated and 62.4 for water, gamma_b is 62.6 and W = 3600 + 1252 =
  // 4852.
  const double above = f.area - f.area_below;
  if (wet) {
    rows.push_back({"area below", value(f.area_below, area),
                    "its part below the water table, " + worked(w.water.depth) +
                        " " + len + " below C"});
    // The saturated weight is read from f and not from the inputs, where it may be left unset and
    // shown as "-" to mean the same as above the table.
    rows.push_back(
        {"gamma_b", value(f.unit_weight_below, uw),
         "buoyant: saturated - water = " + worked(f.mass_unit_weight_below) +
             " - " + worked(w.water.unit_weight)});
    rows.push_back(
        {"W", value(f.W, thrust),
         "gamma x (area - below) + gamma_b x below = " + worked(gamma) + " x " +
             worked(above) + " + " + worked(f.unit_weight_below) + " x " +
             worked(f.area_below)});
  } else {
    rows.push_back(
        {"W", value(f.W, thrust),
         "gamma x area = " + worked(gamma) + " x " + worked(f.area)});
  }
  // M is kept apart from W because buoyancy lightens the soil's weight but not its mass. In the
  // example of 30 above and 20 below, M = 3600 + 125 x 20 = 6100 against a W of 4852. Without
  // water the two are equal.
  if (seismic) {
    rows.push_back(
        {"M", value(f.M, thrust),
         wet ? "the soil's mass: gamma x (area - below) + gamma_sat x below "
               "= " +
                   worked(gamma) + " x " + worked(above) + " + " +
                   worked(f.mass_unit_weight_below) + " x " +
                   worked(f.area_below)
             : "the soil's mass: W"});
  }
  // Collects the names of the loads that act on this wedge, joined as "strip 1 + line load 2", to
  // explain the L row. Loads off the wedge keep a row with the value 0 but add no name, so that
  // the reader sees they were considered.
  std::string loads;
  const auto add_load = [&](const std::string& name) {
    loads += (loads.empty() ? "" : " + ") + name;
  };
  for (std::size_t i = 0; i < w.strips.size(); ++i) {
    const solver::StripLoad& s = w.strips[i];
    const std::string name = "strip " + std::to_string(i + 1);
    // strip_lengths runs parallel to w.strips, as lines_counted does to w.lines, so the index must
    // be the same in both. The length is only the part of the strip on the wedge: a pressure of
    // 200 over 3.5 gives 700.
    const double length = f.strip_lengths[i];
    if (length > 0.0) {
      add_load(name);
      rows.push_back({name, value(s.pressure * length, thrust),
                      "pressure x its length on the wedge = " +
                          worked(s.pressure) + " x " + worked(length)});
    } else {
      rows.push_back({name, value(0.0, thrust), "off the wedge"});
    }
  }
  for (std::size_t i = 0; i < w.lines.size(); ++i) {
    const solver::LineLoad& l = w.lines[i];
    const std::string name = "line load " + std::to_string(i + 1);
    const bool on = f.lines_counted[i];
    if (on) add_load(name);
    rows.push_back({name, value(on ? l.load : 0.0, thrust),
                    "at " + worked(l.at) + " " + len + " from C: " +
                        (on ? "on the wedge" : "beyond B, not counted")});
  }
  if (!w.strips.empty() || !w.lines.empty()) {
    rows.push_back({"L", value(f.L, thrust),
                    loads.empty() ? "no load on the wedge" : loads});
  }
  // A wall with no loads gets no L row, yet the seismic formulas below still have a place for L,
  // which then reads 0. The static V row drops the term and says just W.
  const bool loaded = !w.strips.empty() || !w.lines.empty();
  const std::string L = loaded ? worked(f.L) : "0";
  // load_inertia decides whether kv and kh act on the loads too. With W = M = 1000, L = 200, kv =
  // 0.1 and kh = 0.2, V is 0.9 x 1200 = 1080 and Hs is 240; without load inertia V is 900 + 200 =
  // 1100 and Hs is 200.
  if (seismic) {
    const std::string kv = worked(w.seismic.kv), kh = worked(w.seismic.kh);
    rows.push_back({"V", value(f.V, thrust),
                    w.seismic.load_inertia
                        ? "(1 - kv) x (W + L) = (1 - " + kv + ") x (" +
                              worked(f.W) + " + " + L + ")"
                        : "(1 - kv) x W + L = (1 - " + kv + ") x " +
                              worked(f.W) + " + " + L});
    rows.push_back(
        {"Hs", value(f.Hs, thrust),
         w.seismic.load_inertia
             ? "kh x (M + L) = " + kh + " x (" + worked(f.M) + " + " + L + ")"
             : "kh x M = " + kh + " x " + worked(f.M)});
  } else {
    rows.push_back(
        {"V", value(f.V, thrust),
         loaded ? "W + L = " + worked(f.W) + " + " + L : std::string("W")});
  }
  // Delta needs a row only when it is derived from the ground; otherwise it is already among the
  // inputs. A first ground point at (10, 2) gives atan(2 / 10) = 11.3099 degrees. The quotient is
  // only printed as text here, so no division takes place.
  if (w.wall_friction_is_slope) {
    rows.push_back({"delta", value(f.delta, deg),
                    w.ground.empty() ? std::string("the ground is level from C")
                                     : "the first ground segment's: atan(" +
                                           worked(w.ground[0].y) + " / " +
                                           worked(w.ground[0].x) + ")"});
  }
  // Goes negative when the batter exceeds delta: 10 - 15 gives -5, and a positive P then has a
  // negative vertical part in the MAX_PAV row.
  rows.push_back(
      {"OMEGA", value(f.omega, deg),
       "delta - batter = " + worked(f.delta) + " - " + worked(w.batter)});
  const std::string rho = worked(f.PLANE), phi = worked(w.soil.friction_angle);
  rows.push_back(
      {"sin(RHO - PHI)", worked(f.sin_rp), "sin(" + rho + " - " + phi + ")"});
  // This cosine multiplies only Hs in the balance, so the row is left out with the Hs row when
  // there is no seismic force.
  if (seismic) {
    rows.push_back(
        {"cos(RHO - PHI)", worked(f.cos_rp), "cos(" + rho + " - " + phi + ")"});
  }
  rows.push_back({"cos(RHO - PHI - OMEGA)", worked(f.cos_rpo),
                  "cos(" + rho + " - " + phi + " - " + worked(f.omega) + ")"});
  // With RHO 60, PHI 30, OMEGA 0 and a static V of 1000, this is 1000 x 0.5 / 0.866025, about
  // 577.35. The rows for V, Hs and the angle terms have to come before it, as each factor shown is
  // read from them.
  rows.push_back({"P", value(f.P, thrust),
                  seismic
                      ? "(V sin + Hs cos) / cos = (" + worked(f.V) + " x " +
                            worked(f.sin_rp) + " + " + worked(f.Hs) + " x " +
                            worked(f.cos_rp) + ") / " + worked(f.cos_rpo)
                      : "V sin / cos = " + worked(f.V) + " x " +
                            worked(f.sin_rp) + " / " + worked(f.cos_rpo)});
  rows.push_back(
      {"MAX_PAH", value(a.MAX_PAH, thrust),
       "P cos(OMEGA) = " + worked(f.P) + " x cos(" + worked(f.omega) + ")"});
  rows.push_back(
      {"MAX_PAV", value(a.MAX_PAV, thrust),
       "P sin(OMEGA) = " + worked(f.P) + " x sin(" + worked(f.omega) + ")"});
  // Given without working, because it comes from the integral of the thrust over the height of the
  // wall and cannot be had from this one plane.
  rows.push_back({"ARM", value(a.ARM, len), "height of the resultant"});
  rows.push_back(
      {"MAX_MOT", value(a.MAX_MOT, moment),
       "MAX_PAH x ARM = " + worked(a.MAX_PAH) + " x " + worked(a.ARM)});
  return Table{rows};
}

// Writes section 3: the general method, a seismic paragraph if it applies, the worked plane, the
// closed form if there is one, and the references, which are told whether seismic sources are
// needed.
void method(std::vector<Block>& out, const WallItem& item,
            const check::UnitLabels& u) {
  const solver::Wall& w = item.wall;
  const solver::WallAnalysis& a = item.analysis;
  out.push_back(Heading{"3. Method"});
  out.push_back(Paragraph{
      "The active thrust is Coulomb's (1776): a plane through the heel A at "
      "RHO above the horizontal cuts off the wedge A, C, the ground points "
      "before B, and B where it meets the ground. Its soil weight (buoyant "
      "below the water table) with the loads on it, V, and where seismic "
      "the horizontal force Hs, are held by the wall's push at delta to the "
      "back's normal and by the soil's reaction at PHI to the plane's "
      "normal: P = (V sin(RHO - PHI) + Hs cos(RHO - PHI)) / cos(RHO - PHI "
      "- OMEGA), OMEGA = delta - batter, PAH = P cos(OMEGA), PAV = P "
      "sin(OMEGA). The wall holds the largest P over all planes; its "
      "resultant acts at ARM = (integral of P(z) dz from 0 to H) / P(H) "
      "above the heel, P(z) the largest thrust on the top z of the wall. "
      "Water presses on the back on its own, gamma_w h_w^2 / 2 at h_w / 3."});
  if (w.seismic.present) {
    out.push_back(Paragraph{
        std::string("With the seismic coefficients the force balance is the "
                    "pseudo-static one of Mononobe-Okabe: ") +
        (w.seismic.load_inertia
             ? "V = (1 - kv) (W + L) and Hs = kh (M + L)"
             : "V = (1 - kv) W + L and Hs = kh M, the loads without inertia") +
        ", M the soil's mass by its saturated weight below the water."});
  }
  // A plane that is not finite means there is no wedge to work, and the forces must not be
  // evaluated at it. The sheet says so in words in place of the table.
  if (std::isfinite(a.PLANE)) {
    out.push_back(critical_plane_worked(item, u));
  } else {
    out.push_back(
        Paragraph{"No plane needs holding here, or the wall has no "
                  "figures: there is no critical plane to work."});
  }
  // Printed next to the search's own figure as an independent comparison; the two are shown side
  // by side and no difference is computed or judged.
  if (a.closed_form != solver::ClosedForm::None) {
    out.push_back(Paragraph{
        std::string("The closed form that applies to this wall, ") +
        solver::closed_form_name(a.closed_form) + "'s, gives PAH = " +
        figure(a.CLOSED_PAH) + " " + std::string(u.thrust) +
        ", beside the search's MAX_PAH = " + figure(a.MAX_PAH) + "."});
  }
  out.push_back(references(w.seismic.present));
}

// Writes section 4: the table of figures, one design line if the wall has a thrust, then either a
// single "no flag" line or a line for each flag that is set.
void results(std::vector<Block>& out, const WallItem& item,
             const check::UnitLabels& u) {
  const solver::WallAnalysis& a = item.analysis;
  const std::string len(u.length), thrust(u.thrust), moment(u.moment);
  out.push_back(Heading{"4. Results"});
  // The totals add the water to the soil about the heel. A MAX_MOT of 4000 with a WATER_PAH of 780
  // acting at 5/3 makes a TOTAL_MOT of 4000 + 1300 = 5300. Figures the wall lacks stay in the
  // table as "-".
  out.push_back(Table{{
      {"Figure", "Value", "Unit", "What it is"},
      {"MAX_P", figure(a.MAX_P), thrust, "the largest thrust, along delta"},
      {"MAX_PAH", figure(a.MAX_PAH), thrust, "its horizontal part"},
      {"MAX_PAV", figure(a.MAX_PAV), thrust, "its vertical part"},
      {"PLANE", figure(a.PLANE), std::string(u.angle),
       "the critical plane above the horizontal"},
      {"PLANE_X, PLANE_Y", figure(a.PLANE_X) + ", " + figure(a.PLANE_Y), len,
       "where it meets the ground, from C"},
      {"ARM", figure(a.ARM), len, "height of the resultant above the heel"},
      {"MAX_MOT", figure(a.MAX_MOT), moment, "MAX_PAH x ARM"},
      {"WATER_PAH", figure(a.WATER_PAH), thrust, "the water on the back"},
      {"WATER_ARM", figure(a.WATER_ARM), len, "its height above the heel"},
      {"TOTAL_PAH", figure(a.TOTAL_PAH), thrust, "MAX_PAH + WATER_PAH"},
      {"TOTAL_MOT", figure(a.TOTAL_MOT), moment,
       "MAX_MOT + WATER_PAH x WATER_ARM"},
      {"CLOSED_PAH", figure(a.CLOSED_PAH), thrust,
       std::string("the closed form's: ") +
           (a.closed_form == solver::ClosedForm::None
                ? "none applies"
                : solver::closed_form_name(a.closed_form))},
  }});
  // Chooses which pair of figures the design line names: the totals when water pushes on the back,
  // otherwise the soil's thrust with its arm. A NaN or zero water thrust counts as no water.
  const bool water = std::isfinite(a.WATER_PAH) && a.WATER_PAH > 0.0;
  // Without a finite thrust there is nothing to design with, so the line is omitted. Where it is
  // written, any flag at all puts it in the warning colour.
  if (std::isfinite(a.MAX_PAH)) {
    out.push_back(
        Verdict{water ? "Design with TOTAL_PAH = " + figure(a.TOTAL_PAH) + " " +
                            thrust + " (soil and water): TOTAL_MOT = " +
                            figure(a.TOTAL_MOT) + " " + moment + "."
                      : "Design with MAX_PAH = " + figure(a.MAX_PAH) + " " +
                            thrust + " at ARM = " + figure(a.ARM) + " " + len +
                            " above the heel: MAX_MOT = " + figure(a.MAX_MOT) +
                            " " + moment + ".",
                "", item.flags.any()});
  }
  const auto names = check::set_flag_names(item.flags);
  if (names.empty()) {
    out.push_back(
        Verdict{"no flag: no ground segment is steeper than PHI, and the "
                "wall's values lie inside the domain of a thrust",
                "", false});
  }
  for (const std::string_view name : names) {
    // May be null for a name without a guide entry. The verdict is still written then, with an
    // empty text and, unless the name is one of the two handled below, only the name as its
    // headline.
    const check::FlagGuide* guide = check::find_flag_guide(name);
    std::string headline = std::string(name) + ": ";
    // These two flags get a headline about this wall, the first with the analysis's own reason, in
    // place of the guide's general condition. The meaning and the action still come from the
    // guide.
    if (name == "no-check") {
      headline += std::string("the wall has no figures: ") +
                  solver::no_check_reason(a.no_check);
    } else if (name == "unstable-slope") {
      headline += "a ground segment is steeper than PHI";
    } else if (guide) {
      headline += std::string(guide->when);
    }
    out.push_back(Verdict{headline,
                          guide
                              ? std::string(guide->meaning) +
                                    " What to do: " + std::string(guide->action)
                              : std::string(),
                          true});
  }
}

}  // namespace

// Section numbers are fixed text, some written here and some inside method and results, so these
// calls must stay in this order. The part's own header is left unset, and its pages then take the
// document's fields unless the caller sets one.
SheetPart wall_part(const WallItem& item, const InputFacts& input,
                    const RunFacts& run) {
  SheetPart part;
  part.element = element_of(item.file, item.number, item.title);
  const check::UnitLabels& u = check::labels_of(item.units);
  std::vector<Block>& out = part.blocks;
  out.push_back(Heading{part.element});
  out.push_back(Heading{"1. Program"});
  out.push_back(program_table(input, "wall", item.number, item.units, run));
  const std::string flags = check::flag_names(item.flags);
  // Built once and used for both the sketch in section 2 and the figures in section 5, so the two
  // show the same analysis and the same flags.
  const check::Scene scene = check::wall_drawing_scene(
      {item.file, item.number, item.title, item.wall, item.analysis, u, flags});
  out.push_back(Heading{"2. Inputs"});
  inputs(out, item, u);
  out.push_back(sketch(scene,
                       "Sketch: the wall to scale with its back, the ground, "
                       "the loads, the water table, the seismic force and "
                       "the critical plane with its thrust."));
  method(out, item, u);
  results(out, item, u);
  out.push_back(Heading{"5. Figures"});
  for (Block& b : figures(scene,
                          "Left: the pressure of the soil and of the water "
                          "on the back against the height above the heel. "
                          "Right: the thrust of each plane against its angle, "
                          "the critical plane marked.")) {
    out.push_back(std::move(b));
  }
  return part;
}

// A value given for the run wins over the file's; only empty fields are filled, and a field empty
// in both stays blank. The date is not taken from the file and remains as given.
HeaderFields filled_header(HeaderFields given, const check::SheetFields& file) {
  const auto fill = [](std::string& field, const std::string& from_file) {
    if (field.empty()) field = from_file;
  };
  fill(given.project, file.project);
  fill(given.job, file.job);
  fill(given.by, file.by);
  fill(given.checked_by, file.checked_by);
  fill(given.revision, file.revision);
  return given;
}

// Finds what the files agree on, key by key. A file that leaves a field empty has no say: "A", "",
// "A" gives "A", while "A", "", "B" gives an empty field and reports the key. Keys are appended to
// differing, which may be null and is not cleared first.
check::SheetFields common_fields(const std::vector<check::SheetFields>& files,
                                 std::vector<std::string>* differing) {
  check::SheetFields common;
  for (const auto& [key, field] : check::kSheetKeys) {
    bool differ = false;
    for (const check::SheetFields& f : files) {
      const std::string& value = f.*field;
      if (value.empty()) continue;
      if ((common.*field).empty()) {
        common.*field = value;
      } else if (common.*field != value) {
        // Only noted here, with the first value kept until every file has been compared. Clearing
        // at once would let a later file fill the field again, and "A", "B", "B" would end as "B".
        differ = true;
      }
    }
    if (differ) {
      (common.*field).clear();
      if (differing) differing->push_back(key);
    }
  }
  return common;
}

// For a cover over several files: a field on which they differ stays a blank box unless the run
// gives it, so no one file's value stands for them all.
HeaderFields cover_header(HeaderFields given,
                          const std::vector<check::SheetFields>& files) {
  return filled_header(std::move(given), common_fields(files));
}

}  // namespace wedge::sheet
