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

}  // namespace wedge::python
