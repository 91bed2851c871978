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

std::string figure(double x) {
  return std::isfinite(x) ? check::number_text(x) : std::string("-");
}

std::string worked(double x) {
  if (!std::isfinite(x)) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", x);
  return text;
}

void inputs(std::vector<Block>& out, const WallItem& item,
            const check::UnitLabels& u) {
  const solver::Wall& w = item.wall;
  const std::string len(u.length), deg(u.angle), uw(u.unit_weight),
      pressure(u.pressure), force(u.thrust);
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
  int n = 0;
  for (const solver::GroundPoint& g : w.ground) {
    rows.push_back({"ground " + std::to_string(++n),
                    std::string("(") + figure(g.x) + ", " + figure(g.y) + ")",
                    len, "a ground point from C; level beyond the last"});
  }
  n = 0;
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
        "With the seismic coefficients the force balance is the pseudo-"
        "static one of Mononobe-Okabe: V = (1 - kv) (W + L) and Hs = kh (M + "
        "L), M the soil's mass by its saturated weight below the water."});
  }
  std::vector<std::vector<std::string>> rows{
      {"Critical plane", "Value", "Worked"}};
  const double omega =
      w.wall_friction_is_slope || !std::isfinite(a.MAX_P)
          ? std::atan2(a.MAX_PAV, a.MAX_PAH) / w.radians_per_degree
          : w.wall_friction - w.batter;
  if (std::isfinite(a.PLANE)) {
    const double p = solver::wall_plane_thrust(w, a.PLANE);
    rows.push_back({"RHO", worked(a.PLANE) + " " + std::string(u.angle),
                    "the plane above the horizontal"});
    rows.push_back({"B",
                    std::string("(") + worked(a.PLANE_X) + ", " +
                        worked(a.PLANE_Y) + ") " + std::string(u.length),
                    "where it meets the ground, from C"});
    rows.push_back({"P", worked(p) + " " + std::string(u.thrust),
                    "the force balance of that plane's wedge"});
    rows.push_back({"OMEGA", worked(omega) + " " + std::string(u.angle),
                    "delta - batter"});
    rows.push_back({"MAX_PAH", worked(a.MAX_PAH) + " " + std::string(u.thrust),
                    worked(p) + " x cos(" + worked(omega) + ")"});
    rows.push_back({"MAX_PAV", worked(a.MAX_PAV) + " " + std::string(u.thrust),
                    worked(p) + " x sin(" + worked(omega) + ")"});
    rows.push_back({"ARM", worked(a.ARM) + " " + std::string(u.length),
                    "height of the resultant"});
    rows.push_back({"MAX_MOT", worked(a.MAX_MOT) + " " + std::string(u.moment),
                    worked(a.MAX_PAH) + " x " + worked(a.ARM)});
    out.push_back(Table{rows});
  } else {
    out.push_back(
        Paragraph{"No plane needs holding here, or the wall has no "
                  "figures: there is no critical plane to work."});
  }
  if (a.closed_form != solver::ClosedForm::None) {
    out.push_back(Paragraph{
        std::string("The closed form that applies to this wall, ") +
        solver::closed_form_name(a.closed_form) + "'s, gives PAH = " +
        figure(a.CLOSED_PAH) + " " + std::string(u.thrust) +
        ", beside the search's MAX_PAH = " + figure(a.MAX_PAH) + "."});
  }
  out.push_back(references(w.seismic.present));
}

void results(std::vector<Block>& out, const WallItem& item,
             const check::UnitLabels& u) {
  const solver::WallAnalysis& a = item.analysis;
  const std::string len(u.length), thrust(u.thrust), moment(u.moment);
  out.push_back(Heading{"4. Results"});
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
  const bool water = std::isfinite(a.WATER_PAH) && a.WATER_PAH > 0.0;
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
    const check::FlagGuide* guide = check::find_flag_guide(name);
    std::string headline = std::string(name) + ": ";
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

check::SheetFields common_fields(const std::vector<check::SheetFields>& files,
                                 std::vector<std::string>* differing) {
  check::SheetFields common;
  const auto agree = [&](std::string check::SheetFields::*field,
                         const char* key) {
    bool differ = false;
    for (const check::SheetFields& f : files) {
      const std::string& value = f.*field;
      if (value.empty()) continue;
      if ((common.*field).empty()) {
        common.*field = value;
      } else if (common.*field != value) {
        differ = true;
      }
    }
    if (differ) {
      (common.*field).clear();
      if (differing) differing->push_back(key);
    }
  };
  agree(&check::SheetFields::project, "project");
  agree(&check::SheetFields::job, "job");
  agree(&check::SheetFields::by, "by");
  agree(&check::SheetFields::checked_by, "checked_by");
  agree(&check::SheetFields::revision, "revision");
  return common;
}

HeaderFields cover_header(HeaderFields given,
                          const std::vector<check::SheetFields>& files) {
  return filled_header(std::move(given), common_fields(files));
}

}  // namespace wedge::sheet
