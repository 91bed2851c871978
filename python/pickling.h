// The pickled states of the module's records: tuples of every field, so
// that a record read back, in another process of the same build, is the one
// written, bit for bit. A state of the wrong size or content raises
// ValueError.

#pragma once

#include <pybind11/pybind11.h>

#include <cstddef>

#include "check/wall_file.h"
#include "python/records.h"
#include "solver/general_wall.h"
#include "solver/wedge_solver.h"

namespace wedge::python {

// Refuses with ValueError a state of other than `size` items.
void check_state(const py::tuple& state, std::size_t size, const char* type);

py::tuple trial_state(const solver::TRIAL& t);
solver::TRIAL trial_of_state(const py::tuple& items);

py::tuple search_state(const Search& s);
Search search_of_state(const py::tuple& items);

py::tuple largest_thrust_state(const LargestThrust& r);
LargestThrust largest_thrust_of_state(const py::tuple& items);

py::tuple problem_state(const Problem& p);
Problem problem_of_state(const py::tuple& items);

py::tuple soil_state(const solver::WallSoil& s);
solver::WallSoil soil_of_state(const py::tuple& items);

py::tuple strip_state(const solver::StripLoad& s);
solver::StripLoad strip_of_state(const py::tuple& items);

py::tuple line_state(const solver::LineLoad& l);
solver::LineLoad line_of_state(const py::tuple& items);

py::tuple water_state(const solver::WaterTable& w);
solver::WaterTable water_of_state(const py::tuple& items);

py::tuple seismic_state(const solver::SeismicLoad& s);
solver::SeismicLoad seismic_of_state(const py::tuple& items);

py::tuple wall_state(const WallRecord& r);
WallRecord wall_of_state(const py::tuple& items);

py::tuple analysis_state(const solver::WallAnalysis& a);
solver::WallAnalysis analysis_of_state(const py::tuple& items);

py::tuple sheet_state(const check::SheetFields& s);
check::SheetFields sheet_of_state(const py::tuple& items);

}  // namespace wedge::python
