// A wall from Python's arguments: each number refused with TypeError
// unless it is a real number, each table given as its record or as a
// mapping with the wall file's own keys (a key the table does not hold, or
// a required key it lacks, is a TypeError that names it). Values without
// meaning are left for the engine's no-check.

#pragma once

#include <pybind11/pybind11.h>

#include <cstddef>
#include <string>
#include <vector>

#include "python/records.h"
#include "solver/general_wall.h"

namespace wedge::python {

namespace py = pybind11;

// The name of an object's type, for the errors that refuse it.
py::str type_name(py::handle object);

// `object` as a real number; TypeError naming `name` otherwise.
double number(const std::string& name, py::handle object);

// The items of `object`, a sequence that is not text (of `what`, in the
// TypeError that refuses anything else).
std::vector<py::object> items_of(const std::string& where, py::handle object,
                                 const char* what);

// "where[k]", the name of an item in errors.
std::string item_name(const std::string& where, std::size_t k);

// The records of the keyword constructors; an argument of None is a key
// left out (NaN in the record).
solver::WallSoil make_soil(const py::object& unit_weight,
                           const py::object& friction_angle,
                           const py::object& saturated_unit_weight);
solver::StripLoad make_strip(const py::object& from, const py::object& to,
                             const py::object& pressure);
solver::LineLoad make_line(const py::object& at, const py::object& load);
solver::WaterTable make_water(const py::object& depth,
                              const py::object& unit_weight);
solver::SeismicLoad make_seismic(const py::object& kh, const py::object& kv,
                                 const py::object& load_inertia);

// The wall of Wall(...)'s keywords: each table a record, a mapping with the
// file's keys, or for the optional ones None; units "US" or "SI" (a
// ValueError otherwise), giving the water's unit weight where it has none.
WallRecord make_wall(const py::object& height, const py::object& batter,
                     const py::object& wall_friction, const py::object& soil,
                     const py::object& ground, const py::object& strip,
                     const py::object& line, const py::object& water,
                     const py::object& seismic, const py::object& title,
                     const py::object& units);

}  // namespace wedge::python
