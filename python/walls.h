// Walls as engineers draw them, in Python: the classes of a wall and its
// parts (built by wall_input.h), of its figures from the general-wall
// engine, for one wall or for a batch with the interpreter released, and of
// the walls of a wall file (read by input_files.h).

#pragma once

#include <pybind11/pybind11.h>

namespace wedge::python {

namespace py = pybind11;

// Defines the wall records, WallAnalysis, WallFileError (a subclass of
// `input_error`) and the functions over walls in `m`.
void define_walls(py::module_& m, const py::object& input_error);

}  // namespace wedge::python
