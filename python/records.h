// The records the module hands to Python, and their fields' names and
// texts, which the classes, their reprs and their pickled states share.

#pragma once

#include <pybind11/pybind11.h>

#include <optional>
#include <vector>

#include "solver/wedge_solver.h"

namespace wedge::python {

namespace py = pybind11;

// The outcome of wedge's search for one problem.
struct Search {
  std::vector<solver::TRIAL> trials;
  std::optional<solver::TRIAL> converged;
  solver::RESULTANT resultant{solver::kNaN, solver::kNaN, solver::kNaN};
  py::object trial_tuple;  // made from `trials` at the first request
};

// The largest thrust: floats, or arrays of the broadcast shape.
struct LargestThrust {
  py::object THETA, PAH, XB;
};

// One problem of an input file.
struct Problem {
  py::str title;
  solver::PROBLEM values;
};

// A field of a record as Python shows it.
template <typename Record>
struct Field {
  const char* name;
  double Record::*member;
  const char* doc;
};

// The fields a Trial shows, in the order of its repr.
inline const Field<solver::TRIAL> kTrialFields[] = {
    {"THETA", &solver::TRIAL::THETA,
     "angle of the plane above the PHI line, deg"},
    {"XB", &solver::TRIAL::XB, "x of B, where the plane meets the ground, ft"},
    {"YB", &solver::TRIAL::YB, "y of B, ft"},
    {"WABD", &solver::TRIAL::WABD, "weight of the triangle ABD, k/ft"},
    {"WACGB", &solver::TRIAL::WACGB,
     "weight of the wedge with its surcharge, k/ft"},
    {"RATIO", &solver::TRIAL::RATIO, "WABD / WACGB"},
};

// The seven values in argument order.
inline const Field<solver::PROBLEM> kValueFields[] = {
    {"YC", &solver::PROBLEM::YC, "height of the wall back, ft"},
    {"XG", &solver::PROBLEM::XG, "x of G, the end of the slope, ft"},
    {"YG", &solver::PROBLEM::YG, "y of G and of the level ground, ft"},
    {"GAMMA", &solver::PROBLEM::GAMMA, "unit weight of the soil, k/ft3"},
    {"PHI", &solver::PROBLEM::PHI, "angle of friction of the soil, deg"},
    {"BETA", &solver::PROBLEM::BETA, "slope of the ground, deg"},
    {"WSC", &solver::PROBLEM::WSC, "surcharge beyond G, ksf"},
};

}  // namespace wedge::python
