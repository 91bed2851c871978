#include "python/arguments.h"

namespace wedge::python {

using namespace pybind11::literals;

namespace {

// What an argument must be, in the TypeError that refuses it.
constexpr const char* kOneNumber = "a real number";
constexpr const char* kNumbers =
    "a real number or an array-like of real numbers";

[[noreturn]] void refuse_argument(const char* name, const char* expected,
                                  const py::str& given) {
  throw py::type_error(
      py::str("{} must be {}, not {}").format(name, expected, given));
}

// What numpy holds in an array of dtype kind `kind` that is not a real
// number.
const char* kind_words(char kind) {
  switch (kind) {
    case 'b':
      return "booleans";
    case 'c':
      return "complex numbers";
    case 'U':
    case 'S':
      return "text";
    case 'M':
    case 'm':
      return "dates or times";
    default:
      return "objects";
  }
}

// Returns argument `name` as numpy reads it, having refused with TypeError
// anything but real numbers: None, text, booleans, complex numbers, objects,
// dates, and masked arrays, whose masked elements would count as numbers.
py::array real_array(const py::module_& numpy, const char* name,
                     const char* expected, const py::handle object) {
  if (py::isinstance(object, numpy.attr("ma").attr("MaskedArray"))) {
    refuse_argument(name, expected, py::str("a masked array"));
  }
  py::array array = numpy.attr("asarray")(object);
  const char kind = array.dtype().kind();
  if (kind == 'i' || kind == 'u' || kind == 'f') return array;
  const py::str type = py::type::handle_of(object).attr("__name__");
  if (py::isinstance<py::array>(object)) {
    refuse_argument(name, expected,
                    py::str("an array of {}").format(kind_words(kind)));
  }
  if (array.ndim() == 0) refuse_argument(name, expected, type);
  refuse_argument(name, expected,
                  py::str("a {} of {}").format(type, kind_words(kind)));
}

py::array_t<double> as_doubles(const py::module_& numpy,
                               const py::array& array) {
  return numpy.attr("asarray")(array, "dtype"_a = "float64")
      .cast<py::array_t<double>>();
}

// Lays `array` over `shape` with numpy's rules: its axes are the last of
// `shape`, and an axis of extent 1 has stride 0.
Operand operand_over(const py::array_t<double>& array,
                     const std::vector<std::ptrdiff_t>& shape) {
  const auto ndim = static_cast<std::size_t>(array.ndim());
  const std::size_t lead = shape.size() - ndim;
  Operand operand;
  operand.data = reinterpret_cast<const char*>(array.data());
  operand.strides.assign(shape.size(), 0);
  for (std::size_t d = 0; d < ndim; ++d) {
    if (array.shape(d) != 1) operand.strides[lead + d] = array.strides(d);
  }
  return operand;
}

}  // namespace

solver::PROBLEM problem_of(std::span<const double> v) {
  return {v[0], v[1], v[2], v[3], v[4], v[5], v[6]};
}

bool is_python_number(PyObject* o) {
  return PyFloat_Check(o) || (PyLong_Check(o) && !PyBool_Check(o));
}

double python_number_value(PyObject* o) {
  const double value = PyFloat_AsDouble(o);
  if (value == -1.0 && PyErr_Occurred()) throw py::error_already_set();
  return value;
}

double real_number(const char* name, const py::handle object) {
  if (is_python_number(object.ptr())) return python_number_value(object.ptr());
  const py::module_ numpy = py::module_::import("numpy");
  const py::array array = real_array(numpy, name, kOneNumber, object);
  if (array.ndim() != 0) {
    refuse_argument(
        name, kOneNumber,
        py::str("an array of shape {}").format(array.attr("shape")));
  }
  return *as_doubles(numpy, array).data();
}

template <std::size_t N>
Arguments<N> arguments(const std::array<py::object, N>& objects) {
  Arguments<N> a;
  for (std::size_t k = 0; k < N; ++k) {
    if (!is_python_number(objects[k].ptr())) a.scalar = false;
  }
  if (a.scalar) {
    for (std::size_t k = 0; k < N; ++k) {
      a.values[k] = python_number_value(objects[k].ptr());
    }
    return a;
  }

  const py::module_ numpy = py::module_::import("numpy");
  py::tuple shapes(N);
  for (std::size_t k = 0; k < N; ++k) {
    a.arrays[k] = as_doubles(
        numpy, real_array(numpy, kArgumentNames[k], kNumbers, objects[k]));
    shapes[k] = a.arrays[k].attr("shape");
  }
  // numpy's own rule for the common shape; it refuses shapes that clash.
  for (const py::handle extent : numpy.attr("broadcast_shapes")(*shapes)) {
    a.shape.push_back(extent.cast<std::ptrdiff_t>());
  }
  for (std::size_t k = 0; k < N; ++k) {
    a.operands[k] = operand_over(a.arrays[k], a.shape);
  }
  return a;
}

template Arguments<7> arguments(const std::array<py::object, 7>&);
template Arguments<8> arguments(const std::array<py::object, 8>&);

py::object as_result(py::array_t<double> array) {
  if (array.ndim() == 0) return py::float_(*array.data());
  return array;
}

}  // namespace wedge::python
