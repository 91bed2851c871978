#include "check/wall_pressure.h"

#include <cmath>

namespace wall::check {

namespace {

// P(z): the largest thrust on the top z of the wall.
double thrust_on_top(const solver::PROBLEM& p, double z) {
  solver::PROBLEM top = p;
  top.YC = z;
  top.YG = (p.YG - p.YC) + z;
  return solver::maximize_thrust(top).PAH;
}

}  // namespace

WallPressure wall_pressure(const solver::PROBLEM& p, int count) {
  WallPressure out;
  const double whole = solver::maximize_thrust(p).PAH;
  if (!std::isfinite(whole)) return out;
  // A force at the top shows as a P(z) that stays of the order of P(YC)
  // while z shrinks a billionfold; the thrust of a pressure that is finite
  // at C shrinks with z.
  const double near_top = thrust_on_top(p, p.YC * 1e-9);
  if (!std::isfinite(near_top)) return out;
  if (near_top > whole * 1e-4) out.top_force = near_top;

  const double slice = p.YC / count;
  double above = out.top_force;
  out.slices.reserve(static_cast<std::size_t>(count));
  for (int i = 1; i <= count; ++i) {
    // The last slice ends at the heel of the problem itself, so the slices
    // add up to its own largest thrust.
    const double P = i == count ? whole : thrust_on_top(p, slice * i);
    if (!std::isfinite(P)) return {};
    out.slices.push_back((P - above) / slice);
    above = P;
  }
  return out;
}

}  // namespace wall::check
