// Walls as engineers draw them, in Python: the records of a wall, built from
// keywords or from the wall file's own tables; the walls of a wall file
// through the second opinion's reader; and their figures from the general-
// wall engine, for one wall or for a batch with the interpreter released.

#pragma once

#include <pybind11/pybind11.h>

namespace wedge::python {

namespace py = pybind11;

// Defines the wall records, WallAnalysis, WallFileError (a subclass of
// `input_error`) and the functions over walls in `m`.
void define_walls(py::module_& m, const py::object& input_error);

}  // namespace wedge::python
