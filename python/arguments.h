// The arguments of the module's functions: the seven values of a problem
// (and THETA), each refused with TypeError unless it is real numbers, and
// the loop that applies a solver function to every problem of broadcast
// arrays with the interpreter released.

#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <span>
#include <vector>

#include "python/broadcast.h"
#include "run/input_layouts.h"
#include "solver/wedge_solver.h"

namespace wedge::python {

namespace py = pybind11;

// The names of the arguments, in order: the seven values and THETA.
inline constexpr std::array<const char*, 8> kArgumentNames = {
    run::kValueNames[0].data(), run::kValueNames[1].data(),
    run::kValueNames[2].data(), run::kValueNames[3].data(),
    run::kValueNames[4].data(), run::kValueNames[5].data(),
    run::kValueNames[6].data(), "THETA"};

// The PROBLEM of the first seven of `v`, in argument order.
solver::PROBLEM problem_of(std::span<const double> v);

// Whether `o` is a Python float or int, bool excluded: the arguments that
// need no look by numpy.
bool is_python_number(PyObject* o);

// The double of a Python number; OverflowError for an int beyond doubles.
double python_number_value(PyObject* o);

// Returns argument `name` of a call that takes one problem: a real number,
// as a Python number, a numpy number or an array of no dimension.
double real_number(const char* name, py::handle object);

// The arguments of one call, either all Python numbers or broadcast arrays.
template <std::size_t N>
struct Arguments {
  bool scalar = true;
  std::array<double, N> values{};             // scalar
  std::array<py::array_t<double>, N> arrays;  // otherwise
  std::vector<std::ptrdiff_t> shape;
  std::array<Operand, N> operands;
};

// Converts the argument named kArgumentNames[k] of `objects[k]` for each k:
// all Python numbers as they are, otherwise all as float64 arrays over
// numpy's broadcast shape, whose clashes numpy refuses.
template <std::size_t N>
Arguments<N> arguments(const std::array<py::object, N>& objects);

// A result array as the caller gets it: a float where its shape is ().
py::object as_result(py::array_t<double> array);

// A long call takes the interpreter back about this often, to run the
// handlers of signals that came meanwhile: Ctrl-C's KeyboardInterrupt ends
// the call there. The clock is read after every run of elements, which is
// short enough, whatever the problems, to keep the pause near this.
inline constexpr std::chrono::milliseconds kSignalLook{100};
inline constexpr std::size_t kElementRun = 256;

// Applies `f` to each problem of the arguments (with THETA, for N = 8) and
// returns its M results: floats when every argument is a number, otherwise
// arrays of the broadcast shape (floats again where that shape is ()). The
// interpreter is released while `f` runs, and taken back now and then to
// run signal handlers, whose exception ends the call.
template <std::size_t M, std::size_t N, typename F>
std::array<py::object, M> map_problems(const std::array<py::object, N>& objects,
                                       F f) {
  Arguments<N> a = arguments(objects);
  std::array<py::object, M> results;
  if (a.scalar) {
    std::array<double, M> r;
    {
      py::gil_scoped_release release;
      r = f(a.values);
    }
    for (std::size_t m = 0; m < M; ++m) results[m] = py::float_(r[m]);
    return results;
  }
  std::array<py::array_t<double>, M> arrays;
  std::array<double*, M> to;
  for (std::size_t m = 0; m < M; ++m) {
    arrays[m] = py::array_t<double>(a.shape);
    to[m] = arrays[m].mutable_data();
  }
  const auto apply = [&to, &f](std::size_t i, const std::array<double, N>& v) {
    const std::array<double, M> r = f(v);
    for (std::size_t m = 0; m < M; ++m) to[m][i] = r[m];
  };
  const std::size_t total = element_count(a.shape);
  std::size_t done = 0;
  while (done < total) {
    {
      py::gil_scoped_release release;
      const auto start = std::chrono::steady_clock::now();
      do {
        const std::size_t count = std::min(kElementRun, total - done);
        for_each_element(a.shape, a.operands, done, count, apply);
        done += count;
      } while (done < total &&
               std::chrono::steady_clock::now() - start < kSignalLook);
    }
    if (PyErr_CheckSignals() != 0) throw py::error_already_set();
  }
  for (std::size_t m = 0; m < M; ++m) results[m] = as_result(arrays[m]);
  return results;
}

// The borrowed handles `values` as objects, for map_problems.
template <typename... Values>
std::array<py::object, sizeof...(Values)> objects(Values&&... values) {
  return {py::reinterpret_borrow<py::object>(values)...};
}

extern template Arguments<7> arguments(const std::array<py::object, 7>&);
extern template Arguments<8> arguments(const std::array<py::object, 8>&);

}  // namespace wedge::python
