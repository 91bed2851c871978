#include "check/unit_system.h"

namespace wall::check {

const UnitLabels& labels_of(UnitSystem system) {
  // 0.003 m is the 0.01 ft of the US labels, rounded.
  static constexpr UnitLabels kUs{"ft",   "k/ft3",   "deg", "ksf",
                                  "k/ft", "k-ft/ft", 0.01};
  static constexpr UnitLabels kSi{"m",    "kN/m3",  "deg", "kPa",
                                  "kN/m", "kN-m/m", 0.003};
  return system == UnitSystem::Si ? kSi : kUs;
}

}  // namespace wall::check
