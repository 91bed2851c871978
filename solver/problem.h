// The record of one problem and the constants that the search and the
// largest thrust share: both read a PROBLEM, both turn degrees into radians
// by DPR, and both give NaN for a value that does not exist.

#pragma once

#include <limits>

namespace wedge::solver {

// Degrees per radian, as the program has always held it: the single-precision
// number nearest to 57.29578, widened (not 180 / pi).
constexpr double DPR = static_cast<double>(57.29578f);

// The value of a result that does not exist.
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The seven values of one problem, in input order. Lengths in feet, GAMMA in
// kips per cubic foot, angles in degrees, WSC in kips per square foot.
struct PROBLEM {
  double YC = 0.0;     // height of C, the top of the wall back, above the heel
  double XG = 0.0;     // horizontal distance of G, the end of the slope
  double YG = 0.0;     // height of G and of the level ground beyond it
  double GAMMA = 0.0;  // unit weight of the soil
  double PHI = 0.0;    // angle of friction: inclination of the PHI line
  double BETA = 0.0;   // inclination of the sloping ground
  double WSC = 0.0;    // surcharge on the level ground beyond G
};

}  // namespace wedge::solver
