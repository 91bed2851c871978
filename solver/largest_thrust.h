// The largest horizontal thrust of the soil on the wall over all planes
// through the heel, found from the force equilibrium of each wedge with the
// surcharge on it, and the height of that thrust's resultant above the heel.
// A second opinion beside search_wedge, which these functions neither call
// nor change. Pure functions: no I/O and no state.
//
// The ground runs from C = (0, YC) straight to G = (XG, YG) and is level at
// the height YG beyond G; WSC stands on the level part beyond G only. BETA is
// read as the angle of wall friction: the slope is the segment CG, whatever
// BETA says. The plane through the heel at RHO = PHI + THETA above the
// horizontal cuts off the wedge between the wall back, the ground and the
// plane. Its weight W is GAMMA times its area plus WSC times the length of
// level ground inside it, and the horizontal thrust that holds it, with the
// wall's push at BETA to the horizontal and the plane's reaction at PHI to
// its normal, is
//
//   PAH = W sin(RHO - PHI) cos(BETA) / cos(RHO - PHI - BETA).
//
// Angles become radians by division by DPR, as in the search, so a right
// angle is DPR pi / 2 = 90.000001 degrees: DPR is a little more than
// 180 / pi. THETA runs over (0, DPR pi / 2 - PHI]: from the PHI line,
// excluded, to the vertical through the wall back, included. The vertical
// plane cuts off nothing and holds nothing, except at BETA = -PHI: there the
// thrust of ever steeper planes tends to a limit, which is taken as the
// vertical plane's own,
//
//   PAH = W'(0) cos^2(PHI),  W'(0) = GAMMA YC^2 / 2 where XG > 0 (B near C
//                            on CG), (GAMMA YG / 2 + WSC) YG where XG = 0
//                            and YG > 0, and 0 where no ground is there.
//
// A problem has a thrust only where every value is finite and
//
//   YC > 0,  XG >= 0,  GAMMA > 0,  WSC >= 0,  0 <= PHI < 90,
//   -PHI <= BETA < 90;
//
// elsewhere every result is NaN. (A weightless soil is no soil that a wall
// retains: what it would hold is the surcharge's thrust alone, and a GAMMA
// of 0 is most often a field left blank. Below -PHI the wall friction lets the
// thrust of planes near the vertical grow without bound; at -PHI it stays
// bounded, and its limit at the vertical may be the largest; at 90 and
// beyond the wall holds nothing horizontally.) YG may take any value: below
// YC the ground falls from C to G, and at YG <= 0 the level part lies at or
// below the heel and no plane reaches it. XG = 0 puts the level ground at YG
// right from the wall back; with YG < YC the top of the wall then stands clear
// of the soil. A plane parallel to CG never meets it, since it meets the level
// ground beyond G first, so no plane has B at infinity.

#pragma once

#include "solver/problem.h"

namespace wedge::solver {

// The first condition above that a problem breaks, in the order listed.
enum class Domain {
  Inside,        // every condition holds: a largest thrust can be sought
  NotFinite,     // some value is infinite or NaN
  WallHeight,    // YC <= 0
  SlopeEnd,      // XG < 0
  UnitWeight,    // GAMMA <= 0
  Surcharge,     // WSC < 0
  Friction,      // PHI outside [0, 90)
  WallFriction,  // BETA outside [-PHI, 90)
};

// Returns where `problem` stands against the domain of a thrust.
Domain domain_of(const PROBLEM& problem);

// The largest horizontal thrust over planes through the heel.
struct LARGEST_THRUST {
  double PAH = kNaN;    // k/ft; NaN when none exists
  double THETA = kNaN;  // deg above the PHI line; 0 when only approached there
  double XB = kNaN;     // ft; NaN when no plane attains the largest thrust
};

// Returns the largest PAH over the planes through the heel, to a relative
// error of at most 1e-9, with the THETA of the plane that gives it and the XB
// where that plane meets the ground. The thrust is smooth in the plane's
// angle while B stays on CG or on the level ground; each piece is maximised
// on its own, and the plane through G and the vertical are weighed as well.
//
// Planes whose thrusts agree to a relative 1e-12 tie, and the steepest of
// them is returned: a flatter plane, or the limit at the PHI line, wins only
// by more. Where every plane gives the same thrust, a fluid's (PHI = 0 and
// BETA = 0 with XG = 0, or with YG = YC and WSC = 0), that is the vertical:
// THETA is DPR pi / 2, XB is 0, and find_resultant_height gives the ARM.
// Where the vertical gives the largest thrust at BETA = -PHI, XB is 0 too.
//
// Where the thrust only approaches its largest value as the plane tends to
// the PHI line, PAH is that limit, THETA is 0 and XB is NaN. This can happen
// only at PHI = 0 with YG > 0, where ever flatter planes cut off ever longer
// wedges whose thrust tends to (GAMMA YG / 2 + WSC) YG, and only while the
// thrust of the planes beyond G still rises toward it: where those planes
// all give the limit, the steepest of them is returned.
// Where no plane cuts off any weight (XG = 0 with YG <= 0: no ground above
// the heel in front of the wall), PAH is 0 and THETA and XB are NaN.
// Every result is NaN for a problem without a thrust (see above) and when
// the thrust is too large for a double. Never fails otherwise.
LARGEST_THRUST maximize_thrust(const PROBLEM& problem);

// Returns the horizontal thrust that holds the wedge cut off by the plane at
// THETA above the PHI line, for the ground and the formula above: the curve
// whose top maximize_thrust finds: at the THETA of a plane that
// maximize_thrust returns, this is its PAH to within rounding. NaN for a
// problem without a thrust, and for THETA outside (0, DPR pi / 2 - PHI].
double plane_thrust(const PROBLEM& problem, double THETA);

// Returns ARM, the height in ft above the heel of the resultant of the
// largest thrust, by the incremental-height method:
//
//   ARM = (integral from 0 to YC of P(z) dz) / P(YC),
//
// where P(z) is the PAH of maximize_thrust for the top z of the wall: the
// heel raised to YC - z, the ground unchanged. Relative error at most 1e-6.
// P(z) is 0 while the ground lies nowhere above the raised heel, and does
// not vanish as z tends to 0 where CG is steeper than PHI: such a slope
// needs holding even at the top of the wall. P(z) has corners where its
// critical plane changes kind; the integral is split there and each part
// refined until its error estimate is far inside the bound. Where P(YC) is
// only a limit at the PHI line (PHI = 0) and the ground is level with the
// top of the wall (YG = YC), ARM is the limit of the same integral: the
// pressure of a fluid, GAMMA z + WSC at the depth z, so that
//
//   ARM = YC (GAMMA YC / 6 + WSC / 2) / (GAMMA YC / 2 + WSC).
//
// Returns NaN where P(YC) is NaN or 0 or only a limit at the PHI line under
// other ground, where the integral overflows or underflows a double, and
// where it does not settle within a fixed number of panels (a guard against
// a hang: no problem tried comes near it).
double find_resultant_height(const PROBLEM& problem);

}  // namespace wedge::solver
