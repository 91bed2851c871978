// The element loop of the module's vectorised functions: each argument is a
// strided block of doubles laid over one broadcast shape (numpy's rules give
// a stride of 0 along every axis the argument does not vary on), and each
// element of that shape is visited once, in C order, in runs between which
// the caller may pause. Plain C++: it runs while the module has released the
// interpreter.

#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <span>
#include <vector>

namespace wedge::python {

// One argument of a vectorised call: the address of its element at the
// origin, and its stride in bytes along each axis of the broadcast shape.
struct Operand {
  const char* data = nullptr;
  std::vector<std::ptrdiff_t> strides;
};

// The number of elements of `shape`: the product of its extents.
inline std::size_t element_count(std::span<const std::ptrdiff_t> shape) {
  std::size_t count = 1;
  for (const std::ptrdiff_t extent : shape) {
    count *= static_cast<std::size_t>(extent);
  }
  return count;
}

// Calls fn(i, values) for the `count` elements of `shape` from element
// `first` on, in C order: `i` counts the elements from 0, `values` holds each
// operand's double there. Calls that take `first` where the one before
// stopped visit the whole shape in turn.
// REQUIRES: first + count <= element_count(shape); every operand has
// shape.size() strides and addresses doubles at every index inside `shape`.
template <std::size_t N, typename Fn>
void for_each_element(std::span<const std::ptrdiff_t> shape,
                      const std::array<Operand, N>& operands, std::size_t first,
                      std::size_t count, Fn&& fn) {
  if (count == 0) return;
  std::array<double, N> values;
  const auto load = [&values, &operands](std::size_t k, const char* at) {
    std::memcpy(&values[k], at, sizeof(double));
  };
  if (shape.empty()) {
    for (std::size_t k = 0; k < N; ++k) load(k, operands[k].data);
    fn(std::size_t{0}, values);
    return;
  }

  // The index of element `first` along each axis; then the last axis is the
  // inner loop, and the others count like an odometer.
  std::vector<std::ptrdiff_t> index(shape.size());
  std::size_t rest = first;
  for (std::size_t d = shape.size(); d-- > 0;) {
    const auto extent = static_cast<std::size_t>(shape[d]);
    index[d] = static_cast<std::ptrdiff_t>(rest % extent);
    rest /= extent;
  }
  const std::size_t last = shape.size() - 1;
  const std::size_t end = first + count;
  std::array<const char*, N> row;
  std::size_t i = first;
  for (;;) {
    for (std::size_t k = 0; k < N; ++k) {
      row[k] = operands[k].data;
      for (std::size_t d = 0; d < last; ++d) {
        row[k] += index[d] * operands[k].strides[d];
      }
    }
    for (std::ptrdiff_t j = index[last]; j < shape[last] && i < end; ++j, ++i) {
      for (std::size_t k = 0; k < N; ++k) {
        load(k, row[k] + j * operands[k].strides[last]);
      }
      fn(i, values);
    }
    if (i == end) return;
    index[last] = 0;
    std::size_t d = last;
    while (d > 0 && ++index[d - 1] == shape[d - 1]) {
      index[d - 1] = 0;
      --d;
    }
  }
}

}  // namespace wedge::python
