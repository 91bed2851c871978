// The names of the drawings of one run, unique within it: the drawing of
// problem N of an input is STEM-N.svg, where STEM is the input's file name
// without its directory and its last extension ("values" for --values,
// "stdin" for "-", the standard input).
// Where two inputs share a stem, the later one takes STEM~2, STEM~3, ...:
// the first such name that is no other input's own stem. Since N is the
// digits after the last '-', distinct stems and numbers give distinct
// names, and no drawing of a run replaces another.

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wedge::check {

// The stem of each of `inputs`, in order, unique among them.
std::vector<std::string> drawing_stems(const std::vector<std::string>& inputs);

// The file name of the drawing of problem `number` under `stem`.
std::string drawing_name(std::string_view stem, int number);

// Whether `name` is a drawing name of one of `stems`, for any number.
bool is_drawing_name(std::string_view name,
                     const std::vector<std::string>& stems);

}  // namespace wedge::check
