#include "drawing/wall_pressure.h"

#include <algorithm>
#include <cmath>

namespace wedge::check {

namespace {

// Where B of the critical plane of the top z of the wall lies. A change of
// kind with depth is a corner of P.
enum class Kind { None, PhiLine, Vertical, Slope, AtG, Level };

// The step of the differences, as a share of YC. maximize_thrust holds P
// to a relative 1e-9, so a difference over this step holds p to about
// 1e-5 of its mean; the differences are of second order, so their own
// error is some 1e-8 of it.
constexpr double kStep = 1e-4;
// Halvings of a grid step that close in on a kink: far below the step.
constexpr int kKinkHalvings = 40;

// P(z) and the kind of its critical plane, for one problem.
class TopOfWall {
 public:
  explicit TopOfWall(const solver::PROBLEM& p) : p_(p) {}

  double P(double z) {
    const double P = largest(z).PAH;
    if (!std::isfinite(P)) failed_ = true;
    return P;
  }
  Kind kind(double z) const {
    const solver::LARGEST_THRUST t = largest(z);
    if (!std::isfinite(t.THETA)) return Kind::None;
    if (!std::isfinite(t.XB)) return Kind::PhiLine;
    if (t.XB == 0.0) return Kind::Vertical;
    // The plane through G has B at XG itself.
    if (t.XB < p_.XG) return Kind::Slope;
    return t.XB == p_.XG ? Kind::AtG : Kind::Level;
  }
  // Whether some P(z) asked for was not a finite number.
  bool failed() const { return failed_; }

 private:
  solver::LARGEST_THRUST largest(double z) const {
    solver::PROBLEM top = p_;
    top.YC = z;
    top.YG = (p_.YG - p_.YC) + z;
    return solver::maximize_thrust(top);
  }

  const solver::PROBLEM& p_;
  bool failed_ = false;
};

// Returns the depth between `lo`, of kind `kind_lo`, and `hi`, of another
// kind, where the kind changes.
double kink_between(const TopOfWall& top, double lo, double hi, Kind kind_lo) {
  for (int i = 0; i < kKinkHalvings; ++i) {
    const double mid = lo + 0.5 * (hi - lo);
    if (top.kind(mid) == kind_lo) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return lo + 0.5 * (hi - lo);
}

// Returns the depths of the kinks of p, in order.
std::vector<double> kinks(const TopOfWall& top, double YC, int count) {
  std::vector<double> out;
  // The solver's own first height: a wall of no height has no plane.
  double before = 1e-6 * YC;
  Kind kind_before = top.kind(before);
  for (int i = 1; i <= count; ++i) {
    const double z = YC * (static_cast<double>(i) / count);
    const Kind kind = top.kind(z);
    if (kind != kind_before) {
      out.push_back(kink_between(top, before, z, kind_before));
    }
    before = z;
    kind_before = kind;
  }
  return out;
}

// The pressure from differences of P over a step `h`, each on one side of
// any kink near it.
struct Differences {
  TopOfWall& top;
  double h;
  std::vector<double> kinks;  // their depths, in order

  // The derivative of P at z, where P(z) is `Pz`, from differences on one
  // side: deeper for `side` +1, shallower for -1.
  double one_sided(double z, double Pz, double side) {
    const double P1 = top.P(z + side * h);
    const double P2 = top.P(z + side * 2.0 * h);
    return side * ((-3.0 * Pz + 4.0 * P1) - P2) / (2.0 * h);
  }
  PressureOrdinate at_kink(double k) {
    const double Pk = top.P(k);
    return {k, one_sided(k, Pk, -1.0), one_sided(k, Pk, 1.0)};
  }
  // The derivative of P at z inside the wall.
  double inside(double z) {
    for (const double k : kinks) {
      if (std::fabs(z - k) < 2.0 * h) {
        return one_sided(z, top.P(z), z < k ? -1.0 : 1.0);
      }
    }
    return (top.P(z + h) - top.P(z - h)) / (2.0 * h);
  }
};

}  // namespace

WallPressure wall_pressure(const solver::PROBLEM& p, int count) {
  WallPressure out;
  TopOfWall top(p);
  const double whole = top.P(p.YC);
  // A force at the top shows as a P(z) that stays of the order of P(YC)
  // while z shrinks a billionfold; the thrust of a pressure that is finite
  // at C shrinks with z.
  const double near_top = top.P(p.YC * 1e-9);
  if (top.failed()) return out;
  if (near_top > whole * 1e-4) out.top_force = near_top;

  Differences d{top, kStep * p.YC, kinks(top, p.YC, count)};
  std::size_t next_kink = 0;
  for (int i = 0; i <= count; ++i) {
    // The last depth is the heel of the problem itself, so that the
    // pressure there is that of its own largest thrust.
    const double z =
        i == count ? p.YC : p.YC * (static_cast<double>(i) / count);
    for (; next_kink < d.kinks.size() && d.kinks[next_kink] < z; ++next_kink) {
      out.curve.push_back(d.at_kink(d.kinks[next_kink]));
      out.marked.push_back(out.curve.back());
    }
    const double pressure = i == 0       ? d.one_sided(0.0, out.top_force, 1.0)
                            : i == count ? d.one_sided(z, whole, -1.0)
                                         : d.inside(z);
    out.curve.push_back({z, pressure, pressure});
    if (i == 0 || i == count) out.marked.push_back(out.curve.back());
  }
  if (top.failed()) return {};
  // The outline is straight between ordinates: its area, with the force at
  // the top, is P(YC) to far better than 5 % wherever the differences
  // hold.
  double area = out.top_force;
  for (std::size_t i = 1; i < out.curve.size(); ++i) {
    const PressureOrdinate& a = out.curve[i - 1];
    const PressureOrdinate& b = out.curve[i];
    area += 0.5 * (a.below + b.above) * (b.depth - a.depth);
  }
  if (!(std::fabs(area - whole) <= 0.05 * std::fabs(whole))) {
    WallPressure lost;
    lost.unresolved = true;
    return lost;
  }
  return out;
}

}  // namespace wedge::check
