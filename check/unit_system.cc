#include "check/unit_system.h"

namespace wedge::check {

const UnitLabels& labels_of(UnitSystem system) {
  // 0.003 m is the 0.01 ft of the US labels, rounded.
  static constexpr UnitLabels kUs{"ft",   "k/ft3",   "deg", "ksf",
                                  "k/ft", "k-ft/ft", 0.01};
  static constexpr UnitLabels kSi{"m",    "kN/m3",  "deg", "kPa",
                                  "kN/m", "kN-m/m", 0.003};
  return system == UnitSystem::Si ? kSi : kUs;
}

std::array<std::string_view, 7> value_labels(const UnitLabels& l) {
  return {l.length, l.length, l.length,  l.unit_weight,
          l.angle,  l.angle,  l.pressure};
}

solver::PROBLEM in_program_units(const solver::PROBLEM& p) {
  constexpr double kMetresPerFoot = 0.3048;
  constexpr double kKilonewtonsPerKip = 4.4482216152605;
  constexpr double kSquareMetresPerSquareFoot = kMetresPerFoot * kMetresPerFoot;
  constexpr double kCubicMetresPerCubicFoot =
      kSquareMetresPerSquareFoot * kMetresPerFoot;
  // kN/m3 x (m3/ft3) / (kN/kip) is kip/ft3; kPa likewise to kip/ft2.
  return {p.YC / kMetresPerFoot,
          p.XG / kMetresPerFoot,
          p.YG / kMetresPerFoot,
          p.GAMMA * kCubicMetresPerCubicFoot / kKilonewtonsPerKip,
          p.PHI,
          p.BETA,
          p.WSC * kSquareMetresPerSquareFoot / kKilonewtonsPerKip};
}

}  // namespace wedge::check
