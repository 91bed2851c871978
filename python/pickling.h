// The pickled states of the module's records: tuples of every field, so
// that a record read back, in another process of the same build, is the one
// written, bit for bit. A state of the wrong size or content raises
// ValueError.

#pragma once

#include <pybind11/pybind11.h>

#include <cstddef>

#include "python/records.h"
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

}  // namespace wedge::python
