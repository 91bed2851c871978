// The units wedge-check labels its numbers with. The method holds in any
// consistent units, so the numbers never change with them: only the labels
// and the absolute part of the ground-mismatch threshold do.

#pragma once

#include <array>
#include <string_view>

#include "solver/problem.h"

namespace wedge::check {

enum class UnitSystem {
  Us,  // ft, k/ft3, deg, ksf; thrust k/ft, moment k-ft/ft
  Si,  // m, kN/m3, deg, kPa; thrust kN/m, moment kN-m/m
};

// The labels of one system, and the smallest distance of G from the line
// through C at BETA that counts as a mismatch.
struct UnitLabels {
  std::string_view length;       // YC, XG, YG, XB, ARM
  std::string_view unit_weight;  // GAMMA
  std::string_view angle;        // PHI, BETA, THETA
  std::string_view pressure;     // WSC, and the pressure on the wall
  std::string_view thrust;       // PAH, MAX_PAH: force per length of wall
  std::string_view moment;       // MOT, MAX_MOT: moment per length of wall
  double mismatch_distance;      // in `length`
};

// Returns the labels of `system`; they live for the whole program.
const UnitLabels& labels_of(UnitSystem system);

// The labels of the seven values of a problem, YC to WSC in field order.
std::array<std::string_view, 7> value_labels(const UnitLabels& labels);

// Returns `problem`, whose values are in the SI units of the labels (m,
// kN/m3, deg, kPa), in the program's units (ft, k/ft3, deg, ksf): a foot is
// 0.3048 m and a kip 4.4482216152605 kN, both exactly.
solver::PROBLEM in_program_units(const solver::PROBLEM& problem);

}  // namespace wedge::check
