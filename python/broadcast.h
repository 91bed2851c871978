// The element loop of the module's vectorised functions: each argument is a
// strided block of doubles laid over one broadcast shape (numpy's rules give
// a stride of 0 along every axis the argument does not vary on), and each
// element of that shape is visited once, in C order. Plain C++: it runs
// while the module has released the interpreter.

#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <span>
#include <vector>

namespace wall::python {

// One argument of a vectorised call: the address of its element at the
// origin, and its stride in bytes along each axis of the broadcast shape.
struct Operand {
  const char* data = nullptr;
  std::vector<std::ptrdiff_t> strides;
};

// Calls fn(i, values) for every element of `shape` in C order: `i` counts
// the elements from 0, `values` holds each operand's double there.
// REQUIRES: every operand has shape.size() strides and addresses doubles at
// every index inside `shape`.
template <std::size_t N, typename Fn>
void for_each_element(std::span<const std::ptrdiff_t> shape,
                      const std::array<Operand, N>& operands, Fn&& fn) {
  for (const std::ptrdiff_t extent : shape) {
    if (extent == 0) return;
  }
  std::array<double, N> values;
  const auto load = [&values, &operands](std::size_t k, const char* at) {
    std::memcpy(&values[k], at, sizeof(double));
  };
  if (shape.empty()) {
    for (std::size_t k = 0; k < N; ++k) load(k, operands[k].data);
    fn(std::size_t{0}, values);
    return;
  }

  // The last axis is the inner loop; the others count like an odometer.
  const std::size_t last = shape.size() - 1;
  std::vector<std::ptrdiff_t> index(last, 0);
  std::array<const char*, N> row;
  std::size_t i = 0;
  for (;;) {
    for (std::size_t k = 0; k < N; ++k) {
      row[k] = operands[k].data;
      for (std::size_t d = 0; d < last; ++d) {
        row[k] += index[d] * operands[k].strides[d];
      }
    }
    for (std::ptrdiff_t j = 0; j < shape[last]; ++j, ++i) {
      for (std::size_t k = 0; k < N; ++k) {
        load(k, row[k] + j * operands[k].strides[last]);
      }
      fn(i, values);
    }
    std::size_t d = last;
    while (d > 0 && ++index[d - 1] == shape[d - 1]) {
      index[d - 1] = 0;
      --d;
    }
    if (d == 0) return;
  }
}

}  // namespace wall::python
