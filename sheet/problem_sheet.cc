#include "sheet/problem_sheet.h"

#include <cmath>
#include <cstdio>
#include <string_view>
#include <utility>

#include "check/csv_output.h"
#include "check/flag_guide.h"
#include "drawing/drawing_parts.h"
#include "drawing/drawing_scene.h"
#include "drawing/drawing_text.h"
#include "report/record_writer.h"
#include "report/text_sink.h"
#include "run/solver_lines.h"
#include "run/stamps.h"
#include "sheet/wall_sheet.h"
#include "solver/largest_thrust.h"
#include "solver/wedge_solver.h"

namespace wedge::sheet {

namespace {

using check::number_text;
using solver::DPR;

// A number worked by hand: six significant digits.
std::string worked(double x) {
  if (!std::isfinite(x)) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", x);
  return text;
}

// A figure of the results, with the CSV's digits; "-" where it does not
// exist.
std::string figure(double x) {
  return std::isfinite(x) ? number_text(x) : std::string("-");
}

std::string percent(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", x);
  return text;
}

// The lines of an output's bytes as the output would show them: the line
// ends taken out, a form feed starting a line of its own.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out(1);
  for (const char c : text) {
    if (c == '\n' || c == '\f') {
      if (c == '\n' || !out.back().empty()) out.emplace_back();
    } else if (c != '\r') {
      out.back() += c;
    }
  }
  if (out.back().empty()) out.pop_back();
  return out;
}

std::string units_text(const check::UnitLabels& u, check::UnitSystem system) {
  return std::string(system == check::UnitSystem::Si ? "SI" : "US") +
         ": lengths " + std::string(u.length) + ", unit weight " +
         std::string(u.unit_weight) + ", angles " + std::string(u.angle) +
         ", pressure " + std::string(u.pressure) + ", thrust " +
         std::string(u.thrust) + ", moment " + std::string(u.moment);
}

Table input_table(const check::Drawing& d) {
  const solver::PROBLEM& p = d.problem;
  const check::UnitLabels& u = d.units;
  const std::string length(u.length), angle(u.angle);
  return Table{{
      {"Value", "", "Unit", "What it is"},
      {"YC", figure(p.YC), length, "height of the wall back, heel A to top C"},
      {"XG", figure(p.XG), length,
       "horizontal distance from C to G, where the slope ends"},
      {"YG", figure(p.YG), length,
       "height of G above the heel; the ground is level beyond G"},
      {"GAMMA", figure(p.GAMMA), std::string(u.unit_weight),
       "unit weight of the soil"},
      {"PHI", figure(p.PHI), angle, "angle of internal friction of the soil"},
      {"BETA", figure(p.BETA), angle,
       "angle of the thrust to the horizontal (the wall friction)"},
      {"WSC", figure(p.WSC), std::string(u.pressure),
       "uniform surcharge on the level ground beyond G"},
  }};
}

// The method in words: Coulomb's balance, wedge's own search, the degrees.
void method_words(std::vector<Block>& out) {
  out.push_back(Heading{"3. Method"});
  out.push_back(Paragraph{
      "The active thrust is Coulomb's (1776). A plane through the heel A at "
      "RHO above the horizontal cuts off a wedge of soil, with the surcharge "
      "on its level part; its weight W is held by the wall's push, at BETA "
      "to the horizontal, and by the plane's reaction, at PHI to the plane's "
      "normal. The balance of these three forces gives the horizontal thrust "
      "PAH = W sin(RHO - PHI) cos(BETA) / cos(RHO - PHI - BETA), and the "
      "wall must hold the largest over all planes, MAX_PAH. wedge-check "
      "seeks that largest thrust over every plane through the heel. Its "
      "resultant acts at ARM above the heel, ARM = (integral of P(z) dz from "
      "0 to YC) / P(YC), where P(z) is the largest thrust on the top z of "
      "the wall; MAX_MOT = MAX_PAH x ARM."});
  out.push_back(Paragraph{
      "wedge's own search uses the equal-area condition of Poncelet's rule "
      "in Rebhann's construction (1871): it steps the plane's angle THETA "
      "above the PHI line until the triangle ABD weighs as much as the wedge "
      "ACGB (RATIO = WABD / WACGB within 0.0008 of 1), and takes PAH = "
      "cos(BETA) x 0.5 GAMMA x BD x BF, where BD runs from B on the ground "
      "to D and BF is the distance of B from the PHI line; its resultant is "
      "taken at YC / 3. A fixed-column problem has no seismic load, so "
      "Mononobe-Okabe's seismic thrust does not enter."});
  out.push_back(Paragraph{
      "Angles turn into radians by division by DPR = 57.29578 as in both "
      "programs. The governing plane, worked by hand:"});
}

// The wedge of the second opinion's plane at THETA, meeting the ground at B
// (XB, YB), on the second opinion's own ground (C to G, level beyond, the
// surcharge on the level part), and its force balance.
struct WorkedWedge {
  double theta, xb, yb;
  bool beyond_g;         // B on the level ground beyond G
  double area, load, w;  // the wedge's area, its surcharge, its weight
  double s, cb, c;       // sin(THETA), cos(BETA), cos(THETA - BETA)
  double pah;            // W s cb / c
};

WorkedWedge worked_wedge(const solver::PROBLEM& p, double theta, double xb) {
  WorkedWedge k{};
  k.theta = theta;
  k.xb = xb;
  k.beyond_g = xb > p.XG;
  k.yb = k.beyond_g ? p.YG : p.YC + (p.YG - p.YC) * xb / p.XG;
  std::vector<std::pair<double, double>> polygon{{0.0, 0.0}, {0.0, p.YC}};
  if (k.beyond_g) polygon.emplace_back(p.XG, p.YG);
  polygon.emplace_back(xb, k.yb);
  double twice_area = 0.0;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const auto& [x0, y0] = polygon[i];
    const auto& [x1, y1] = polygon[(i + 1) % polygon.size()];
    twice_area += x0 * y1 - x1 * y0;
  }
  k.area = std::abs(twice_area) / 2;
  k.load = k.beyond_g ? p.WSC * (xb - p.XG) : 0.0;
  k.w = p.GAMMA * k.area + k.load;
  k.s = std::sin(theta / DPR);
  k.cb = std::cos(p.BETA / DPR);
  k.c = std::cos((theta - p.BETA) / DPR);
  k.pah = k.w * k.s * k.cb / k.c;
  return k;
}

Table worked_wedge_table(const WorkedWedge& k, const check::Drawing& d) {
  const solver::PROBLEM& p = d.problem;
  const check::SecondOpinion& o = d.opinion;
  const std::string deg(d.units.angle), len(d.units.length),
      thrust(d.units.thrust), moment(d.units.moment);
  const std::string corners = k.beyond_g ? "A C G B" : "A C B";
  return Table{{
      {"Largest thrust", "Value", "Worked"},
      {"THETA", worked(k.theta) + " " + deg, "the plane above the PHI line"},
      {"RHO", worked(p.PHI + k.theta) + " " + deg, "PHI + THETA"},
      {"B", std::string("(") + worked(k.xb) + ", " + worked(k.yb) + ") " + len,
       "where the plane meets the ground"},
      {"area", worked(k.area) + " " + len + "2",
       "of the wedge " + corners + ", A the heel (0, 0), C (0, YC)" +
           (k.beyond_g ? ", G (XG, YG)" : "")},
      {"soil", worked(p.GAMMA * k.area) + " " + thrust,
       "GAMMA x area = " + worked(p.GAMMA) + " x " + worked(k.area)},
      {"surcharge", worked(k.load) + " " + thrust,
       k.beyond_g
           ? "WSC x (XB - XG) = " + worked(p.WSC) + " x " + worked(k.xb - p.XG)
           : std::string("none: B is before G")},
      {"W", worked(k.w) + " " + thrust, "soil + surcharge"},
      {"sin(RHO - PHI)", worked(k.s), "sin(THETA)"},
      {"cos(BETA)", worked(k.cb), ""},
      {"cos(RHO - PHI - BETA)", worked(k.c), "cos(THETA - BETA)"},
      {"PAH", worked(k.pah) + " " + thrust,
       "W x " + worked(k.s) + " x " + worked(k.cb) + " / " + worked(k.c)},
      {"MAX_PAH", worked(o.largest.PAH) + " " + thrust,
       "wedge-check's largest thrust, the same plane"},
      {"ARM", worked(o.ARM) + " " + len, "height of its resultant"},
      {"MAX_MOT", worked(o.MAX_MOT) + " " + moment,
       worked(o.largest.PAH) + " x " + worked(o.ARM)},
  }};
}

// The second opinion's governing plane worked by hand: the wedge on its
// ground, its weight, the balance giving the thrust.
void largest_plane_worked(std::vector<Block>& out, const check::Drawing& d) {
  const check::SecondOpinion& o = d.opinion;
  const double xb = o.largest.XB;
  if (std::isfinite(o.largest.THETA) && o.largest.THETA > 0.0 &&
      std::isfinite(xb) && xb > 0.0) {
    out.push_back(
        worked_wedge_table(worked_wedge(d.problem, o.largest.THETA, xb), d));
    return;
  }
  out.push_back(Paragraph{
      "No plane through the heel cuts off a wedge of its own here (" +
      (std::isfinite(o.largest.PAH)
           ? std::string("the largest thrust is a limit, of the PHI line "
                         "or of the vertical, or no plane cuts off any "
                         "weight")
           : check::no_thrust_reason(d.problem)) +
      "), so there is no governing plane to work."});
}

// wedge's own converged plane with its weights and its PAH.
void wedge_plane_worked(std::vector<Block>& out, const check::Drawing& d) {
  const solver::PROBLEM& p = d.problem;
  const check::SecondOpinion& o = d.opinion;
  const std::string deg(d.units.angle), len(d.units.length),
      thrust(d.units.thrust), moment(d.units.moment);
  if (o.converged) {
    const solver::TRIAL& t = *o.converged;
    const double bd = std::hypot(t.XB - t.XD, t.YB - t.YD);
    const double cb = std::cos(p.BETA / DPR);
    out.push_back(Table{{
        {"wedge's plane", "Value", "Worked"},
        {"THETA", worked(t.THETA) + " " + deg, "where the search stopped"},
        {"B", "(" + worked(t.XB) + ", " + worked(t.YB) + ") " + len, ""},
        {"WABD", worked(t.WABD) + " " + thrust, "weight of the triangle ABD"},
        {"WACGB", worked(t.WACGB) + " " + thrust,
         "weight of the wedge with its surcharge"},
        {"RATIO", worked(t.RATIO), "WABD / WACGB"},
        {"BD, BF", worked(bd) + ", " + worked(t.LBF) + " " + len, ""},
        {"PAH", worked(o.resultant.PAH) + " " + thrust,
         worked(cb) + " x 0.5 x " + worked(p.GAMMA) + " x " + worked(bd) +
             " x " + worked(t.LBF)},
        {"MOT", worked(o.resultant.MOT) + " " + moment,
         "PAH x YC / 3 = PAH x " + worked(o.resultant.ARM)},
    }});
  } else {
    out.push_back(Paragraph{
        "wedge's search ended at its bound without converging: wedge gives "
        "no PAH and no MOT."});
  }
}

void method(std::vector<Block>& out, const check::Drawing& d) {
  method_words(out);
  largest_plane_worked(out, d);
  wedge_plane_worked(out, d);
  out.push_back(references(false));
}

// The verdict of a set flag: a headline with the numbers, then the flag
// table's meaning and action.
Verdict verdict(std::string_view name, const check::Drawing& d) {
  const check::SecondOpinion& o = d.opinion;
  const check::FlagGuide* guide = check::find_flag_guide(name);
  std::string headline = std::string(name) + ": ";
  const double pah_loss = (1.0 - o.PAH_SHARE) * 100.0;
  const double mot_loss = (1.0 - o.resultant.MOT / o.MAX_MOT) * 100.0;
  if (name == "surcharge-loss") {
    headline += "wedge's PAH is " + percent(pah_loss) +
                " % below the largest thrust: design with MAX_PAH";
  } else if (name == "moment-loss") {
    headline += "wedge's MOT is " + percent(mot_loss) +
                " % below MAX_MOT: design for overturning with MAX_MOT";
  } else if (name == "above-largest") {
    headline += "wedge's PAH is " + percent(-pah_loss) +
                " % above the largest thrust: mend the input";
  } else if (name == "no-check") {
    headline += "nothing to check wedge's numbers against: " +
                std::string(check::no_check_reason(o));
  } else if (name == "blank-value") {
    headline += "read as 0 from blank fields: " + check::blank_names(o, ", ");
  } else if (guide) {
    headline += std::string(guide->when);
  }
  std::string text;
  if (guide) {
    text = std::string(guide->meaning) +
           " What to do: " + std::string(guide->action);
  }
  return Verdict{headline, text, true};
}

void results(std::vector<Block>& out, const check::Drawing& d,
             const RunFacts& run) {
  const check::SecondOpinion& o = d.opinion;
  const std::string len(d.units.length), thrust(d.units.thrust),
      moment(d.units.moment);
  out.push_back(Heading{"4. Results"});
  const bool wedge_gave = o.converged.has_value();
  const std::string share =
      std::isfinite(o.PAH_SHARE) && wedge_gave ? figure(o.PAH_SHARE) : "-";
  out.push_back(Table{{
      {"Figure", "wedge-check", "wedge", "Unit", "What it is"},
      {"MAX_PAH; PAH", figure(o.largest.PAH),
       wedge_gave ? figure(o.resultant.PAH) : "-", thrust,
       "horizontal thrust on the wall"},
      {"ARM; YC / 3", figure(o.ARM), wedge_gave ? figure(o.resultant.ARM) : "-",
       len, "height of the resultant above the heel"},
      {"MAX_MOT; MOT", figure(o.MAX_MOT),
       wedge_gave ? figure(o.resultant.MOT) : "-", moment,
       "overturning moment about the heel"},
      {"MAX_THETA; THETA", figure(o.largest.THETA),
       wedge_gave ? figure(o.converged->THETA) : "-",
       std::string(d.units.angle), "the plane, above the PHI line"},
      {"MAX_XB; XB", figure(o.largest.XB),
       wedge_gave ? figure(o.converged->XB) : "-", len,
       "where the plane meets the ground, from the wall"},
      {"RATIO", "", wedge_gave ? figure(o.converged->RATIO) : "-", "",
       "WABD / WACGB of wedge's plane"},
      {"PAH_SHARE", "", share, "", "PAH / MAX_PAH"},
  }});
  if (std::isfinite(o.largest.PAH) && std::isfinite(o.ARM)) {
    out.push_back(Verdict{"Design with MAX_PAH = " + figure(o.largest.PAH) +
                              " " + thrust + " at ARM = " + figure(o.ARM) +
                              " " + len + " above the heel: MAX_MOT = " +
                              figure(o.MAX_MOT) + " " + moment + ".",
                          "", o.flags.any()});
  }
  const auto names = check::set_flag_names(o.flags);
  if (names.empty()) {
    out.push_back(Verdict{
        "no flag: wedge's PAH and MOT agree with the largest thrust and its "
        "moment within the tolerance of " +
            percent(run.tolerance) + " %",
        "Either program's figures may be designed with.", false});
  }
  for (const std::string_view name : names) out.push_back(verdict(name, d));
}

void appendix(std::vector<Block>& out, const check::Drawing& d,
              const RunFacts& run) {
  const solver::PROBLEM solved = run.units == check::UnitSystem::Si
                                     ? check::in_program_units(d.problem)
                                     : d.problem;
  report::TextSink screen(report::CarriageControl::List);
  report::TextSink report_file(report::CarriageControl::LinePrinter);
  run::write_page_header(report_file, run::format_date_stamp(run.clock),
                         run::format_time_stamp(run.clock));
  run::write_solution(solved, d.number > 0 ? d.number : 1, screen, report_file);
  out.push_back(PageBreak{});
  out.push_back(
      Heading{"Appendix: wedge's screen and report for this problem"});
  out.push_back(Paragraph{
      "wedge run on the problem's values" +
      std::string(run.units == check::UnitSystem::Si
                      ? ", in its own units (ft, k/ft3, deg, ksf)"
                      : "") +
      ", as its screen and its report file show it: the archival record."});
  out.push_back(Heading{"Screen"});
  out.push_back(Listing{lines_of(screen.text())});
  out.push_back(Heading{"Report"});
  out.push_back(Listing{lines_of(report_file.text())});
}

}  // namespace

// The panels' regions of the drawing's scene.
constexpr double kCropTop = check::kPanelTitleY - 18.0;
constexpr double kCropBottom = check::kAxisTitleY + 12.0;
constexpr double kGeometryRight =
    (check::kGeometryBox.right + check::kPressureBox.left) / 2;
constexpr double kPressureRight =
    (check::kPressureBox.right + check::kCurveBox.left) / 2;

Figure sketch(const check::Scene& scene, std::string caption) {
  return Figure{scene,
                {{{0.0, kCropTop, kGeometryRight, kCropBottom}}},
                std::move(caption),
                260.0};
}

std::vector<Block> figures(const check::Scene& scene, std::string caption) {
  std::vector<Block> out;
  out.push_back(
      Figure{scene,
             {{{kGeometryRight, kCropTop, kPressureRight, kCropBottom}},
              {{kPressureRight, kCropTop, check::kPageWidth, kCropBottom}}},
             std::move(caption),
             300.0});
  if (scene.height > check::kLegendTop) {
    out.push_back(Figure{
        scene,
        {{{0.0, check::kLegendTop - 14.0, check::kPageWidth, scene.height}}},
        "What the figures draw, and what they leave out.",
        200.0});
  }
  return out;
}

Table program_table(const InputFacts& input, std::string_view kind, int number,
                    check::UnitSystem units, const RunFacts& run) {
  return Table{{
      {"Item", "Value"},
      {"Program",
       run.program + (kind == "wall"
                          ? std::string(" (the largest active thrust on a "
                                        "wall of a wall file)")
                          : std::string(" (second opinion on wedge's active "
                                        "thrust), with wedge's own search "
                                        "built in"))},
      {"Source commit", run.commit},
      {"Input file", input.name + (number > 0 ? ", " + std::string(kind) + " " +
                                                    std::to_string(number)
                                              : std::string())},
      {"Input SHA-256",
       input.sha256.empty()
           ? "none: the values were typed, not read from a file"
           : input.sha256},
      {"Run", run.when},
      {"Units", units_text(check::labels_of(units), units)},
      {"Tolerance", percent(run.tolerance) + " %"},
  }};
}

Paragraph references(bool seismic) {
  return Paragraph{
      std::string(
          "References: C. A. Coulomb (1776), Essai sur une application des "
          "règles de maximis et minimis à quelques problèmes de statique "
          "relatifs à l'architecture, Mémoires présentés à l'Académie Royale "
          "des "
          "Sciences 7, 343-382. J.-V. Poncelet (1840), Mémoire sur la "
          "stabilité "
          "des revêtements et de leurs fondations, Mémorial de l'officier du "
          "génie 13. G. Rebhann (1871), Theorie des Erddruckes und der "
          "Futtermauern, Vienna.") +
      (seismic ? " S. Okabe (1926), General theory of earth pressure, "
                 "Journal of the Japanese Society of Civil Engineers 12(1). "
                 "N. Mononobe and H. Matsuo (1929), On the determination of "
                 "earth pressures during earthquakes, Proceedings of the "
                 "World Engineering Congress, Tokyo, 9."
               : "")};
}

std::string run_time_text(const std::tm& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d (local time)",
                t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min,
                t.tm_sec);
  return text;
}

RunFacts run_facts(const BuildFacts& build, const std::tm& now,
                   double tolerance, check::UnitSystem units) {
  return {build.program, build.commit, run_time_text(now), now,
          tolerance,     units,        build.verification, kManualPlace};
}

std::string element_of(std::string_view file, int number,
                       std::string_view title) {
  const std::string clean = check::clean_text(title);
  if (clean.find_first_not_of(' ') != std::string::npos) return clean;
  return std::string(file) +
         (number > 0 ? ", problem " + std::to_string(number) : std::string());
}

SheetPart problem_part(const check::Drawing& d, const InputFacts& input,
                       const RunFacts& run) {
  SheetPart part;
  part.element = element_of(d.file, d.number, d.title);
  std::vector<Block>& out = part.blocks;
  const check::Scene scene = check::drawing_scene(d);
  out.push_back(Heading{part.element});
  out.push_back(Heading{"1. Program"});
  out.push_back(program_table(input, "problem", d.number, run.units, run));
  out.push_back(Heading{"2. Inputs"});
  out.push_back(input_table(d));
  if (d.opinion.blank != 0) {
    out.push_back(Paragraph{"Read as 0 from blank fields: " +
                            check::blank_names(d.opinion, ", ") + "."});
  }
  out.push_back(sketch(
      scene,
      "Sketch: the wall back AC, the ground C to G and level beyond, the "
      "surcharge, the PHI line, wedge's plane (blue, dashed) and the plane "
      "of the largest thrust (red), to scale."));
  method(out, d);
  results(out, d, run);
  out.push_back(Heading{"5. Figures"});
  for (Block& b : figures(scene,
                          "Left: the pressure on the wall against the height "
                          "above the heel. Right: the horizontal thrust of "
                          "each plane against its angle THETA above the PHI "
                          "line, both planes marked.")) {
    out.push_back(std::move(b));
  }
  out.push_back(Paragraph{"The geometry with both planes is the sketch of 2."});
  appendix(out, d, run);
  return part;
}

namespace {

// The wall files' [sheet] tables, where one gives a field: which file gave
// which, and the fields they give differently, which the cover's header
// leaves blank.
void given_fields(std::vector<Block>& out,
                  const std::vector<InputFacts>& inputs) {
  std::vector<check::SheetFields> tables;
  for (const InputFacts& i : inputs) {
    if (i.sheet) tables.push_back(*i.sheet);
  }
  // A row for each value of a field, with the files that give it.
  std::vector<std::vector<std::string>> rows{{"Field", "Value", "Given by"}};
  for (const auto& [key, field] : check::kSheetKeys) {
    const std::size_t first = rows.size();
    for (const InputFacts& i : inputs) {
      if (!i.sheet || ((*i.sheet).*field).empty()) continue;
      const std::string& value = (*i.sheet).*field;
      std::size_t r = first;
      while (r < rows.size() && rows[r][1] != value) ++r;
      if (r == rows.size()) {
        rows.push_back({key, value, i.name});
      } else {
        rows[r][2] += ", " + i.name;
      }
    }
  }
  if (rows.size() == 1) return;
  out.push_back(Paragraph{
      "The [sheet] tables of the wall files, which fill the header of their "
      "walls' pages where the command line gives no value:"});
  out.push_back(Table{rows});
  std::vector<std::string> differing;
  common_fields(tables, &differing);
  if (differing.empty()) return;
  std::string keys;
  for (std::size_t k = 0; k < differing.size(); ++k) {
    keys += (k == 0                      ? ""
             : k + 1 == differing.size() ? " and "
                                         : ", ") +
            differing[k];
  }
  out.push_back(Paragraph{
      "The files give different values of " + keys +
      ": the header of this cover takes none of them, and each wall's pages "
      "carry its own file's."});
}

}  // namespace

SheetPart cover_part(const RunFacts& run, const std::vector<InputFacts>& inputs,
                     const std::vector<IndexEntry>& index) {
  SheetPart part;
  part.element = "Cover and index";
  std::vector<Block>& out = part.blocks;
  out.push_back(Heading{"Calculation sheet: active earth thrust on the wall"});
  out.push_back(Paragraph{
      "For each problem or wall: the program and its input, the inputs "
      "with a sketch, the method with the governing plane worked by hand, "
      "the results with what to design with and a verdict on each flag, "
      "and the figures; for a fixed-column problem, wedge's own screen and "
      "report lines as an appendix."});
  out.push_back(Heading{"Program"});
  out.push_back(Table{{
      {"Item", "Value"},
      {"Program", run.program},
      {"Source commit", run.commit},
      {"Run", run.when},
      {"Units", units_text(check::labels_of(run.units), run.units)},
      {"Tolerance", percent(run.tolerance) + " %"},
  }});
  std::vector<std::vector<std::string>> files{{"Input file", "SHA-256"}};
  for (const InputFacts& i : inputs) {
    files.push_back(
        {i.name, i.sha256.empty() ? "none (the values were typed)" : i.sha256});
  }
  out.push_back(Table{files});
  given_fields(out, inputs);
  const VerificationCounts& v = run.verification;
  out.push_back(Heading{"Verification"});
  out.push_back(Paragraph{
      "The verification manual sets both programs beside published answers "
      "and closed forms: they meet " +
      std::to_string(v.published_within) + " of " +
      std::to_string(v.published) + " published cases, " +
      std::to_string(v.closed_within) + " of " +
      std::to_string(v.closed_forms) +
      " closed forms for fixed-column problems and " +
      std::to_string(v.wall_closed_within) + " of " +
      std::to_string(v.wall_closed_forms) +
      " closed forms for walls, each within the tolerance stated for it. The "
      "manual names each case's source, the place in it, the values fed, "
      "the tolerance with its reason and the verdict: " +
      run.manual + "."});
  out.push_back(Heading{"Index"});
  std::vector<std::vector<std::string>> rows{{"Sheet", "Element"}};
  for (const IndexEntry& e : index) {
    rows.push_back({std::to_string(e.sheet), e.element});
  }
  out.push_back(Table{rows});
  return part;
}

SheetPart cover_for(const RunFacts& run, const std::vector<InputFacts>& inputs,
                    const std::vector<PartLength>& parts, Paper paper) {
  // The index's numbers depend on the cover's length, which its own lines
  // may lengthen: numbered again until the cover keeps its length.
  int cover_pages = 1;
  for (;;) {
    std::vector<IndexEntry> index;
    int sheet = cover_pages + 1;
    for (const PartLength& p : parts) {
      index.push_back({p.element, sheet});
      sheet += p.pages;
    }
    SheetPart cover = cover_part(run, inputs, index);
    int pages = page_count(cover, paper);
    // A cover that came out shorter is made up to its numbered length.
    while (pages < cover_pages) {
      cover.blocks.push_back(PageBreak{});
      cover.blocks.push_back(Paragraph{"(this page is left blank)"});
      pages = page_count(cover, paper);
    }
    if (pages == cover_pages) return cover;
    cover_pages = pages;
  }
}

std::vector<SheetPart> with_cover(const RunFacts& run,
                                  const std::vector<InputFacts>& inputs,
                                  std::vector<SheetPart> parts, Paper paper) {
  std::vector<PartLength> lengths;
  for (const SheetPart& p : parts) {
    lengths.push_back({p.element, page_count(p, paper)});
  }
  parts.insert(parts.begin(), cover_for(run, inputs, lengths, paper));
  return parts;
}

}  // namespace wedge::sheet
