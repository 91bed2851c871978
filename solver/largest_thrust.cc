#include "solver/largest_thrust.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "solver/gauss_kronrod.h"
#include "solver/problem.h"

namespace wedge::solver {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A right angle in the program's degrees: DPR is a little more than 180 / pi,
// so the vertical lies at 90.000001, not at 90.
constexpr double kRightAngle = DPR * (std::numbers::pi / 2.0);

// Thrusts this close count as equal: several times the rounding of a thrust,
// and far inside the error promised for the largest.
constexpr double kTie = 1e-12;

// A plane through the heel is held by its cotangent CT: B lies at x = CT y,
// and CT = 0 is the vertical through the wall back. Dividing sin(RHO - PHI)
// and cos(RHO - PHI - BETA) by sin(RHO) turns the thrust into
//
//   PAH = W(CT) cos(BETA) (cos PHI - sin PHI CT) / (sin(PHI + BETA)
//                                                   + cos(PHI + BETA) CT),
//
// whose angle terms do not depend on the wall height: they are worked out
// once per problem. The denominator is positive for every plane while
// -PHI <= BETA < 90; at BETA = -PHI it vanishes at the vertical, where W
// vanishes too.
struct Angles {
  double cos_phi = 0.0;
  double sin_phi = 0.0;
  double sin_phi_beta = 0.0;
  double cos_phi_beta = 0.0;
  double cos_beta = 0.0;
  double ct_phi = 0.0;  // the PHI line; infinite when PHI = 0
};

Angles angles_of(const PROBLEM& p) {
  // PHI typed as -0 is PHI = 0: a negative zero sine would turn the sign of
  // the zero terms below and, through them, the rounding of the roots.
  const double PHI = p.PHI + 0.0;
  const double phi = PHI / DPR;
  const double phi_beta = (PHI + p.BETA) / DPR;
  const double beta = p.BETA / DPR;
  Angles k;
  k.cos_phi = std::cos(phi);
  k.sin_phi = std::sin(phi);
  k.sin_phi_beta = std::sin(phi_beta);
  k.cos_phi_beta = std::cos(phi_beta);
  k.cos_beta = std::cos(beta);
  k.ct_phi = k.sin_phi > 0.0 ? k.cos_phi / k.sin_phi : kInfinity;
  return k;
}

bool has_thrust(const PROBLEM& p) { return domain_of(p) == Domain::Inside; }

// A wall height and the ground above its heel.
struct Ground {
  double YC = 0.0;
  double XG = 0.0;
  double YG = 0.0;
  double GAMMA = 0.0;
  double WSC = 0.0;
};

// Which plane gives the largest thrust. While the same kind wins, the thrust
// is a smooth function of the wall height.
enum class Peak {
  None,        // no plane cuts off any weight
  Vertical,    // the vertical plane, a limit at BETA = -PHI
  SlopeFirst,  // the stationary planes with B on CG, steeper first
  SlopeSecond,
  AtG,         // the plane through G
  LevelFirst,  // the stationary planes with B on the level ground
  LevelSecond,
  PhiLine,  // approached only as the plane tends to the PHI line
};

struct Thrust {
  double PAH = 0.0;
  double ct = kNaN;
  double XB = kNaN;
  Peak peak = Peak::None;
};

// The real roots of q2 x^2 + q1 x + q0 = 0, smaller first, formed without
// cancellation. A negative discriminant counts as zero, so that a double
// root lost to rounding still gives its candidate; a candidate too many
// costs one evaluation of the thrust and changes nothing.
int solve_quadratic(double q2, double q1, double q0, double roots[2]) {
  if (q2 == 0.0) {
    if (q1 == 0.0) return 0;
    roots[0] = -q0 / q1;
    return 1;
  }
  const double root = std::sqrt(std::max(q1 * q1 - 4.0 * q2 * q0, 0.0));
  const double q = -0.5 * (q1 + std::copysign(root, q1));
  if (q == 0.0) {
    roots[0] = 0.0;
    return 1;
  }
  roots[0] = q / q2;
  roots[1] = q0 / q;
  if (roots[1] < roots[0]) std::swap(roots[0], roots[1]);
  return 2;
}

// The thrust of single planes over one ground, a plane held by its
// cotangent CT.
struct PlaneThrust {
  PlaneThrust(const Angles& angles, const Ground& ground)
      : k(angles),
        g(ground),
        ct_g(g.YG > 0.0 ? g.XG / g.YG : kInfinity),
        slope(g.XG > 0.0 && 0.0 < std::min(ct_g, k.ct_phi)),
        level(g.YG > 0.0 && ct_g < k.ct_phi),
        rise(slope ? (g.YG - g.YC) / g.XG : 0.0),
        WG((0.5 * g.GAMMA * g.YC) * g.XG),
        per_ft(0.5 * g.GAMMA * g.YG + g.WSC) {}

  // The thrust of a wedge of weight W cut off by the plane CT, with the
  // angle terms that are the same for every wall height. W is divided by
  // the denominator first: at BETA = -PHI both vanish with CT, and their
  // quotient stays finite where 1 / CT would not.
  double thrust(double W, double ct) const {
    return W / (k.sin_phi_beta + k.cos_phi_beta * ct) *
           (k.cos_beta * (k.cos_phi - k.sin_phi * ct));
  }

  // The vertical plane cuts off nothing and holds nothing, except at
  // BETA = -PHI: there the factor grows like 1 / CT as W vanishes like CT,
  // and the thrust of ever steeper planes tends to W'(0) cos(BETA) cos(PHI) /
  // cos(PHI + BETA), which stands as the vertical plane's.
  Thrust vertical() const {
    double PAH = 0.0;
    if (k.sin_phi_beta == 0.0) {
      const double rate = g.XG > 0.0   ? 0.5 * g.GAMMA * g.YC * g.YC
                          : g.YG > 0.0 ? per_ft * g.YG
                                       : 0.0;
      PAH = rate * (k.cos_beta * k.cos_phi / k.cos_phi_beta);
    }
    return Thrust{PAH, 0.0, 0.0, Peak::Vertical};
  }

  // B on CG: the triangle ACB, of base YC and height XB.
  Thrust on_slope(double ct, Peak peak) const {
    const double XB = ct * g.YC / (1.0 - rise * ct);
    const double W = (0.5 * g.GAMMA * g.YC) * XB;
    return Thrust{thrust(W, ct), ct, XB, peak};
  }

  // B on the level ground: the triangle ACG, then the triangle AGB and the
  // surcharge on GB. Written from GB so that no large terms cancel.
  Thrust on_level(double ct, Peak peak) const {
    const double XB = ct * g.YG;
    const double W = WG + per_ft * (XB - g.XG);
    return Thrust{thrust(W, ct), ct, XB, peak};
  }

  // The plane CT, on whichever piece of the ground it meets.
  Thrust at(double ct) const {
    if (!(ct > 0.0)) return vertical();
    if (slope && ct < ct_g) return on_slope(ct, Peak::None);
    if (level) return on_level(ct, Peak::None);
    return Thrust{};
  }

  const Angles& k;
  const Ground& g;
  const double ct_g;    // the plane through G
  const bool slope;     // some plane above the PHI line meets CG
  const bool level;     // some plane above the PHI line meets level ground
  const double rise;    // the slope of CG
  const double WG;      // the weight of ACG
  const double per_ft;  // the weight per ft of GB, soil and surcharge
};

// The candidates weighed so far, steepest first: a later one wins only by
// more than kTie. A thrust lost to overflow must not leave the others to win.
class Weighing {
 public:
  void weigh(const Thrust& t) {
    if (std::isnan(t.PAH)) lost_ = true;
    if (t.PAH > best_.PAH + kTie * best_.PAH) best_ = t;
  }
  void lose() { lost_ = true; }

  Thrust best() const {
    Thrust best = best_;
    if (lost_) best.PAH = kNaN;
    return best;
  }

 private:
  Thrust best_;
  bool lost_ = false;
};

// The stationary planes with B on CG. A root at 0 is the vertical, weighed
// before: the formulas of the pieces give 0 / 0 there at BETA = -PHI.
void weigh_slope(const PlaneThrust& planes, const Angles& k,
                 Weighing& weighing) {
  // With W = GAMMA YC^2 CT / (2 (1 - rise CT)), the terms in CT^3 cancel.
  const double end = std::min(planes.ct_g, k.ct_phi);
  double roots[2];
  const int n = solve_quadratic(
      planes.rise * k.cos_beta - k.sin_phi * k.cos_phi_beta,
      -2.0 * k.sin_phi * k.sin_phi_beta, k.cos_phi * k.sin_phi_beta, roots);
  for (int i = 0; i < n; ++i) {
    if (roots[i] > 0.0 && roots[i] < end) {
      weighing.weigh(planes.on_slope(
          roots[i], i == 0 ? Peak::SlopeFirst : Peak::SlopeSecond));
    }
  }
}

// The stationary planes with B on the level ground, then the limit at the
// PHI line. W = alpha CT + beta on the level piece, which begins at G: a
// stationary plane of that formula before G meets CG, where W is another.
// The quadratic is divided by alpha, so that no coefficient overflows while
// the thrust itself fits a double; a root lost to NaN means a weight that
// does not. With alpha = 0, W is constant there and the factor falls: the
// piece holds most at its start.
void weigh_level(const PlaneThrust& planes, const Angles& k, const Ground& g,
                 Weighing& weighing) {
  const double alpha = planes.per_ft * g.YG;
  if (!(alpha > 0.0)) return;
  const double beta = planes.WG - planes.per_ft * g.XG;
  const double q0 = beta / alpha * k.cos_beta - k.cos_phi * k.sin_phi_beta;
  double roots[2];
  const int n = solve_quadratic(k.sin_phi * k.cos_phi_beta,
                                2.0 * k.sin_phi * k.sin_phi_beta, q0, roots);
  for (int i = 0; i < n; ++i) {
    if (std::isnan(roots[i])) weighing.lose();
    if (roots[i] > 0.0 && roots[i] >= planes.ct_g && roots[i] < k.ct_phi) {
      weighing.weigh(planes.on_level(
          roots[i], i == 0 ? Peak::LevelFirst : Peak::LevelSecond));
    }
  }
  // At PHI = 0 the level piece runs on without end: W grows like CT while
  // the factor falls like 1 / CT. Weighed last, the limit wins only where
  // the thrust still rises toward it; where it is flat, the planes of the
  // piece give as much.
  if (k.ct_phi == kInfinity) {
    weighing.weigh({alpha * (k.cos_beta * k.cos_phi / k.cos_phi_beta),
                    kInfinity, kNaN, Peak::PhiLine});
  }
}

// The plane of largest thrust for the ground `g`. The thrust is W(CT) times
// a smooth factor; W is smooth while B stays on one piece of the ground, so
// the largest thrust lies at a stationary plane of a piece, at the plane
// through G, at the vertical, or is approached at the PHI line. On either
// piece, the derivative of the thrust has a quadratic for numerator.
//
// The candidates are weighed steepest first, and a later one wins only by
// more than kTie: planes that tie, as every plane does where the thrust is
// flat, leave the steepest of them, whatever their last bits say.
Thrust largest(const Angles& k, const Ground& g) {
  const PlaneThrust planes(k, g);
  Weighing weighing;
  weighing.weigh(planes.vertical());
  if (planes.slope) weigh_slope(planes, k, weighing);
  // Past G the wedge gains WSC per ft of GB on top of the soil, so the
  // thrust's slope against CT jumps up there: with WSC >= 0 the plane
  // through G is never a strict peak, but it settles a tie between the two
  // pieces' stationary planes when both lie at G.
  if (planes.slope && planes.level) {
    weighing.weigh(
        {planes.thrust(planes.WG, planes.ct_g), planes.ct_g, g.XG, Peak::AtG});
  }
  if (planes.level) weigh_level(planes, k, g, weighing);
  return weighing.best();
}

Ground ground_of(const PROBLEM& p) {
  return {p.YC, p.XG, p.YG, p.GAMMA, p.WSC};
}

// The integral of P(z) over the wall's height, split at the heights where
// the kind of the winning plane changes, so that each part is smooth.
class HeightIntegral {
 public:
  HeightIntegral(const Angles& k, const PROBLEM& p)
      : k_(k), p_(p), rise_(p.YG - p.YC) {}

  // Returns the integral from 0 to YC, or NaN when it does not settle.
  double integrate() {
    constexpr int kGrid = 16;
    const double YC = p_.YC;

    double z_before = 1e-6 * YC;
    Peak peak_before = at(z_before).peak;
    double P_before = 0.0;
    double estimate = 0.0;
    for (int i = 1; i <= kGrid; ++i) {
      const double z = YC * (static_cast<double>(i) / kGrid);
      const Thrust t = at(z);
      find_corners(z_before, peak_before, z, t.peak, kCornerDepth);
      estimate += 0.5 * (P_before + t.PAH) * (YC / kGrid);
      z_before = z;
      peak_before = t.peak;
      P_before = t.PAH;
    }
    if (!(estimate > 0.0) || !std::isfinite(estimate)) return kNaN;

    // Each part's error estimate is held to its share of 1e-10 of the whole,
    // far inside the 1e-6 promised: the Gauss-Kronrod estimate is
    // pessimistic for smooth parts but must also catch a corner missed by
    // the grid.
    tolerance_per_ft_ = 1e-10 * estimate / YC;
    double total = 0.0;
    double from = 0.0;
    for (int i = 0; i <= corners_; ++i) {
      const double to = i < corners_ ? corner_[i] : YC;
      total += refine(from, to, kMaxDepth);
      from = to;
    }
    return panels_left_ < 0 ? kNaN : total;
  }

 private:
  static constexpr int kMaxCorners = 32;
  static constexpr int kMaxDepth = 40;
  // Corners need not be found closely: one left inside a part of width w
  // costs an error of about w^2 times the jump in slope. Twenty halvings of
  // a grid step leave w below YC / 10^7.
  static constexpr int kCornerDepth = 20;

  Thrust at(double z) const {
    return largest(k_, {z, p_.XG, rise_ + z, p_.GAMMA, p_.WSC});
  }

  // Bisects [lo, hi] for the heights where the kind of peak changes.
  void find_corners(double lo, Peak peak_lo, double hi, Peak peak_hi,
                    int depth) {
    if (peak_lo == peak_hi || corners_ == kMaxCorners) return;
    const double mid = lo + 0.5 * (hi - lo);
    if (depth == 0) {
      corner_[corners_++] = mid;
      return;
    }
    const Peak peak_mid = at(mid).peak;
    find_corners(lo, peak_lo, mid, peak_mid, depth - 1);
    find_corners(mid, peak_mid, hi, peak_hi, depth - 1);
  }

  // Gauss-Kronrod on [lo, hi], halved until its error estimate meets the
  // tolerance.
  double refine(double lo, double hi, int depth) {
    if (--panels_left_ < 0) return kNaN;
    const double half = 0.5 * (hi - lo);
    const double centre = lo + half;
    const double mid = at(centre).PAH;
    const auto [kronrod, gauss] =
        panel_sums(centre, half, mid, [&](double z) { return at(z).PAH; });
    const double error = std::fabs(kronrod - gauss) * half;
    if (error <= tolerance_per_ft_ * (hi - lo)) return kronrod * half;
    if (depth == 0) {
      panels_left_ = -1;
      return kNaN;
    }
    return refine(lo, centre, depth - 1) + refine(centre, hi, depth - 1);
  }

  const Angles& k_;
  const PROBLEM& p_;
  const double rise_;  // height of G above C, the same for every wall height
  double corner_[kMaxCorners] = {};
  int corners_ = 0;
  double tolerance_per_ft_ = 0.0;
  int panels_left_ = 2000;
};

}  // namespace

Domain domain_of(const PROBLEM& p) {
  const double values[] = {p.YC, p.XG, p.YG, p.GAMMA, p.PHI, p.BETA, p.WSC};
  for (const double v : values) {
    if (!std::isfinite(v)) return Domain::NotFinite;
  }
  if (!(p.YC > 0.0)) return Domain::WallHeight;
  if (!(p.XG >= 0.0)) return Domain::SlopeEnd;
  if (!(p.GAMMA > 0.0)) return Domain::UnitWeight;
  if (!(p.WSC >= 0.0)) return Domain::Surcharge;
  if (!(p.PHI >= 0.0 && p.PHI < 90.0)) return Domain::Friction;
  if (!(p.BETA >= -p.PHI && p.BETA < 90.0)) return Domain::WallFriction;
  return Domain::Inside;
}

LARGEST_THRUST maximize_thrust(const PROBLEM& problem) {
  LARGEST_THRUST out;
  if (!has_thrust(problem)) return out;
  const Angles k = angles_of(problem);
  const Thrust t = largest(k, ground_of(problem));
  if (!std::isfinite(t.PAH)) return out;
  out.PAH = t.PAH;
  if (t.peak == Peak::PhiLine) {
    out.THETA = 0.0;
  } else if (t.peak != Peak::None) {
    out.THETA = std::atan2(1.0, t.ct) * DPR - problem.PHI;
    out.XB = t.XB;
  }
  return out;
}

double plane_thrust(const PROBLEM& problem, double THETA) {
  if (!has_thrust(problem)) return kNaN;
  if (!(THETA > 0.0 && THETA <= kRightAngle - problem.PHI)) return kNaN;
  const Angles k = angles_of(problem);
  const double RHO = (problem.PHI + THETA) / DPR;
  // Rounding can carry the vertical a hair past itself.
  const double ct = std::max(std::cos(RHO) / std::sin(RHO), 0.0);
  const Ground g = ground_of(problem);
  return PlaneThrust(k, g).at(ct).PAH;
}

double find_resultant_height(const PROBLEM& problem) {
  if (!has_thrust(problem)) return kNaN;
  const Angles k = angles_of(problem);
  const Thrust top = largest(k, ground_of(problem));
  // A limit at the PHI line is the thrust of a fluid over the height YG.
  // Only where that is the wall's height does it press on the wall as a
  // fluid, GAMMA z + WSC at every depth z, and on every top part of the wall
  // alike, so that the integral holds.
  if (!(top.PAH > 0.0) || !std::isfinite(top.PAH) ||
      (top.peak == Peak::PhiLine && problem.YG != problem.YC)) {
    return kNaN;
  }
  const double ARM = HeightIntegral(k, problem).integrate() / top.PAH;
  return std::isfinite(ARM) ? ARM : kNaN;
}

}  // namespace wedge::solver
