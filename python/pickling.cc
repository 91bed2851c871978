#include "python/pickling.h"

#include <iterator>

namespace wedge::python {

using solver::TRIAL;

namespace {

// A trial's doubles, in the order of its state after THETA and the surface.
constexpr double TRIAL::*kTrialState[] = {
    &TRIAL::XB,  &TRIAL::YB,   &TRIAL::XD,    &TRIAL::YD,
    &TRIAL::LBF, &TRIAL::WABD, &TRIAL::WACGB, &TRIAL::RATIO};

}  // namespace

void check_state(const py::tuple& state, std::size_t size, const char* type) {
  if (state.size() != size) {
    throw py::value_error(
        py::str("a pickled {} is a tuple of {} items").format(type, size));
  }
}

py::tuple trial_state(const TRIAL& t) {
  py::tuple state(2 + std::size(kTrialState));
  state[0] = t.THETA;
  state[1] = static_cast<int>(t.surface);
  for (std::size_t k = 0; k < std::size(kTrialState); ++k) {
    state[2 + k] = t.*kTrialState[k];
  }
  return state;
}

TRIAL trial_of_state(const py::tuple& items) {
  check_state(items, 2 + std::size(kTrialState), "Trial");
  TRIAL t;
  t.THETA = items[0].cast<double>();
  const int surface = items[1].cast<int>();
  if (surface != static_cast<int>(solver::SurfaceCase::Level) &&
      surface != static_cast<int>(solver::SurfaceCase::Slope)) {
    throw py::value_error("a pickled Trial has no such surface case");
  }
  t.surface = static_cast<solver::SurfaceCase>(surface);
  for (std::size_t k = 0; k < std::size(kTrialState); ++k) {
    t.*kTrialState[k] = items[2 + k].cast<double>();
  }
  return t;
}

py::tuple search_state(const Search& s) {
  py::tuple trials(s.trials.size());
  for (std::size_t k = 0; k < s.trials.size(); ++k) {
    trials[k] = trial_state(s.trials[k]);
  }
  return py::make_tuple(
      trials, s.converged ? py::object(trial_state(*s.converged)) : py::none(),
      s.resultant.PAH, s.resultant.ARM, s.resultant.MOT);
}

Search search_of_state(const py::tuple& items) {
  check_state(items, 5, "Search");
  Search s;
  for (const py::handle trial : items[0].cast<py::tuple>()) {
    s.trials.push_back(trial_of_state(trial.cast<py::tuple>()));
  }
  if (!items[1].is_none()) {
    s.converged = trial_of_state(items[1].cast<py::tuple>());
  }
  s.resultant = {items[2].cast<double>(), items[3].cast<double>(),
                 items[4].cast<double>()};
  return s;
}

py::tuple largest_thrust_state(const LargestThrust& r) {
  return py::make_tuple(r.THETA, r.PAH, r.XB);
}

LargestThrust largest_thrust_of_state(const py::tuple& items) {
  check_state(items, 3, "LargestThrust");
  return LargestThrust{items[0], items[1], items[2]};
}

py::tuple problem_state(const Problem& p) {
  py::tuple state(1 + std::size(kValueFields));
  state[0] = p.title;
  for (std::size_t k = 0; k < std::size(kValueFields); ++k) {
    state[1 + k] = p.values.*(kValueFields[k].member);
  }
  return state;
}

Problem problem_of_state(const py::tuple& items) {
  check_state(items, 1 + std::size(kValueFields), "Problem");
  Problem p{items[0].cast<py::str>(), {}};
  for (std::size_t k = 0; k < std::size(kValueFields); ++k) {
    p.values.*(kValueFields[k].member) = items[1 + k].cast<double>();
  }
  return p;
}

py::tuple soil_state(const solver::WallSoil& s) {
  return py::make_tuple(s.unit_weight, s.saturated_unit_weight,
                        s.friction_angle);
}

solver::WallSoil soil_of_state(const py::tuple& items) {
  check_state(items, 3, "Soil");
  return {items[0].cast<double>(), items[1].cast<double>(),
          items[2].cast<double>()};
}

py::tuple strip_state(const solver::StripLoad& s) {
  return py::make_tuple(s.from, s.to, s.pressure);
}

solver::StripLoad strip_of_state(const py::tuple& items) {
  check_state(items, 3, "Strip");
  return {items[0].cast<double>(), items[1].cast<double>(),
          items[2].cast<double>()};
}

py::tuple line_state(const solver::LineLoad& l) {
  return py::make_tuple(l.at, l.load);
}

solver::LineLoad line_of_state(const py::tuple& items) {
  check_state(items, 2, "LineLoad");
  return {items[0].cast<double>(), items[1].cast<double>()};
}

py::tuple water_state(const solver::WaterTable& w) {
  return py::make_tuple(w.present, w.depth, w.unit_weight);
}

solver::WaterTable water_of_state(const py::tuple& items) {
  check_state(items, 3, "Water");
  return {items[0].cast<bool>(), items[1].cast<double>(),
          items[2].cast<double>()};
}

py::tuple seismic_state(const solver::SeismicLoad& s) {
  return py::make_tuple(s.present, s.kh, s.kv, s.load_inertia);
}

solver::SeismicLoad seismic_of_state(const py::tuple& items) {
  check_state(items, 4, "Seismic");
  return {items[0].cast<bool>(), items[1].cast<double>(),
          items[2].cast<double>(), items[3].cast<bool>()};
}

py::tuple wall_state(const WallRecord& r) {
  const solver::Wall& w = r.wall;
  py::tuple ground(w.ground.size());
  for (std::size_t k = 0; k < w.ground.size(); ++k) {
    ground[k] = py::make_tuple(w.ground[k].x, w.ground[k].y);
  }
  py::tuple strips(w.strips.size());
  for (std::size_t k = 0; k < w.strips.size(); ++k) {
    strips[k] = strip_state(w.strips[k]);
  }
  py::tuple lines(w.lines.size());
  for (std::size_t k = 0; k < w.lines.size(); ++k) {
    lines[k] = line_state(w.lines[k]);
  }
  return py::make_tuple(
      r.title, static_cast<int>(r.units), w.height, w.batter, w.wall_friction,
      w.wall_friction_is_slope, soil_state(w.soil), ground, strips, lines,
      water_state(w.water), seismic_state(w.seismic), w.radians_per_degree);
}

WallRecord wall_of_state(const py::tuple& items) {
  check_state(items, 13, "Wall");
  WallRecord r;
  r.title = items[0].cast<py::str>();
  const int units = items[1].cast<int>();
  if (units != static_cast<int>(check::UnitSystem::Us) &&
      units != static_cast<int>(check::UnitSystem::Si)) {
    throw py::value_error("a pickled Wall has no such units");
  }
  r.units = static_cast<check::UnitSystem>(units);
  solver::Wall& w = r.wall;
  w.height = items[2].cast<double>();
  w.batter = items[3].cast<double>();
  w.wall_friction = items[4].cast<double>();
  w.wall_friction_is_slope = items[5].cast<bool>();
  w.soil = soil_of_state(items[6].cast<py::tuple>());
  for (const py::handle point : items[7].cast<py::tuple>()) {
    const auto xy = point.cast<py::tuple>();
    check_state(xy, 2, "ground point");
    w.ground.push_back({xy[0].cast<double>(), xy[1].cast<double>()});
  }
  for (const py::handle strip : items[8].cast<py::tuple>()) {
    w.strips.push_back(strip_of_state(strip.cast<py::tuple>()));
  }
  for (const py::handle line : items[9].cast<py::tuple>()) {
    w.lines.push_back(line_of_state(line.cast<py::tuple>()));
  }
  w.water = water_of_state(items[10].cast<py::tuple>());
  w.seismic = seismic_of_state(items[11].cast<py::tuple>());
  w.radians_per_degree = items[12].cast<double>();
  return r;
}

py::tuple analysis_state(const solver::WallAnalysis& a) {
  py::tuple state(2 + std::size(kAnalysisFields));
  state[0] = static_cast<int>(a.no_check);
  state[1] = static_cast<int>(a.closed_form);
  for (std::size_t k = 0; k < std::size(kAnalysisFields); ++k) {
    state[2 + k] = a.*(kAnalysisFields[k].member);
  }
  return state;
}

solver::WallAnalysis analysis_of_state(const py::tuple& items) {
  check_state(items, 2 + std::size(kAnalysisFields), "WallAnalysis");
  solver::WallAnalysis a;
  const int no_check = items[0].cast<int>();
  const int closed_form = items[1].cast<int>();
  if (no_check < 0 || no_check > static_cast<int>(solver::NoCheck::TooLarge) ||
      closed_form < 0 ||
      closed_form > static_cast<int>(solver::ClosedForm::Rankine)) {
    throw py::value_error("a pickled WallAnalysis has no such outcome");
  }
  a.no_check = static_cast<solver::NoCheck>(no_check);
  a.closed_form = static_cast<solver::ClosedForm>(closed_form);
  for (std::size_t k = 0; k < std::size(kAnalysisFields); ++k) {
    a.*(kAnalysisFields[k].member) = items[2 + k].cast<double>();
  }
  return a;
}

py::tuple sheet_state(const check::SheetFields& s) {
  py::tuple state(std::size(kSheetFields));
  for (std::size_t k = 0; k < std::size(kSheetFields); ++k) {
    state[k] = py::str(s.*(kSheetFields[k].member));
  }
  return state;
}

check::SheetFields sheet_of_state(const py::tuple& items) {
  check_state(items, std::size(kSheetFields), "Sheet");
  check::SheetFields s;
  for (std::size_t k = 0; k < std::size(kSheetFields); ++k) {
    if (!py::isinstance<py::str>(items[k])) {
      throw py::value_error("a pickled Sheet holds only text");
    }
    s.*(kSheetFields[k].member) = items[k].cast<std::string>();
  }
  return s;
}

}  // namespace wedge::python
