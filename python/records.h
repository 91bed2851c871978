// The records the module hands to Python, and their fields' names and
// texts, which the classes, their reprs and their pickled states share.

#pragma once

#include <pybind11/pybind11.h>

#include <optional>
#include <string>
#include <vector>

#include "check/unit_system.h"
#include "check/wall_file.h"
#include "run/input_layouts.h"
#include "solver/general_wall.h"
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

// A wall as Python holds it: the engine's wall, its title, and the units of
// its numbers, which give the water's unit weight where none is given.
struct WallRecord {
  py::str title;
  check::UnitSystem units = check::UnitSystem::Us;
  solver::Wall wall;
};

// A field of a record as Python shows it.
template <typename Record, typename Value = double>
struct Field {
  const char* name;
  Value Record::*member;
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

// The seven values in argument order, named as the program names them.
inline const Field<solver::PROBLEM> kValueFields[] = {
    {run::kValueNames[0].data(), &solver::PROBLEM::YC,
     "height of the wall back, ft"},
    {run::kValueNames[1].data(), &solver::PROBLEM::XG,
     "x of G, the end of the slope, ft"},
    {run::kValueNames[2].data(), &solver::PROBLEM::YG,
     "y of G and of the level ground, ft"},
    {run::kValueNames[3].data(), &solver::PROBLEM::GAMMA,
     "unit weight of the soil, k/ft3"},
    {run::kValueNames[4].data(), &solver::PROBLEM::PHI,
     "angle of friction of the soil, deg"},
    {run::kValueNames[5].data(), &solver::PROBLEM::BETA,
     "slope of the ground, deg"},
    {run::kValueNames[6].data(), &solver::PROBLEM::WSC,
     "surcharge beyond G, ksf"},
};

// The figures of a wall, in the order of its repr.
inline const Field<solver::WallAnalysis> kAnalysisFields[] = {
    {"MAX_P", &solver::WallAnalysis::MAX_P,
     "the largest active thrust, along delta"},
    {"MAX_PAH", &solver::WallAnalysis::MAX_PAH, "its horizontal part"},
    {"MAX_PAV", &solver::WallAnalysis::MAX_PAV,
     "its vertical part, downward on the wall"},
    {"PLANE", &solver::WallAnalysis::PLANE,
     "the critical plane, deg from the horizontal"},
    {"PLANE_X", &solver::WallAnalysis::PLANE_X,
     "x where it meets the ground, from C"},
    {"PLANE_Y", &solver::WallAnalysis::PLANE_Y,
     "y where it meets the ground, from C"},
    {"ARM", &solver::WallAnalysis::ARM,
     "height of the thrust's resultant above the heel"},
    {"MAX_MOT", &solver::WallAnalysis::MAX_MOT, "MAX_PAH ARM"},
    {"WATER_PAH", &solver::WallAnalysis::WATER_PAH,
     "the water's horizontal force on the back"},
    {"WATER_ARM", &solver::WallAnalysis::WATER_ARM,
     "its height above the heel; NaN where no water presses"},
    {"TOTAL_PAH", &solver::WallAnalysis::TOTAL_PAH, "MAX_PAH + WATER_PAH"},
    {"TOTAL_MOT", &solver::WallAnalysis::TOTAL_MOT,
     "MAX_MOT + WATER_PAH WATER_ARM"},
    {"CLOSED_PAH", &solver::WallAnalysis::CLOSED_PAH,
     "the closed form's PAH; NaN where none applies"},
};

// The header fields of a calculation sheet that a wall file's [sheet]
// table gives, with the file's own keys, in the order of the Sheet's repr.
inline const Field<check::SheetFields, std::string> kSheetFields[] = {
    {"project", &check::SheetFields::project, "the project's name"},
    {"job", &check::SheetFields::job, "the job's number or name"},
    {"by", &check::SheetFields::by, "who made the calculation"},
    {"checked_by", &check::SheetFields::checked_by, "who checked it"},
    {"revision", &check::SheetFields::revision, "the sheet's revision"},
};

}  // namespace wedge::python
