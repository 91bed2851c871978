// The Gauss-Kronrod 7-15 rule on one panel, which both integrals of the
// thrust over the wall's height refine adaptively. Pure arithmetic: the sums
// are made in one fixed order, so a caller's integral is the same to the bit
// wherever it is computed.

#pragma once

namespace wedge::solver {

// The rule on [-1, 1]: the nodes, the last one 0, and their Kronrod weights;
// the Gauss weights belong to the odd-numbered nodes.
inline constexpr double kKronrodNodes[8] = {
    0.991455371120812639206854697526329, 0.949107912342758524526189684047851,
    0.864864423359769072789712788640926, 0.741531185599394439863864773280788,
    0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
    0.207784955007898467600689403773245, 0.0};
inline constexpr double kKronrodWeights[8] = {
    0.022935322010529224963732008058970, 0.063092092629978553290700663189204,
    0.104790010322250183839876322541518, 0.140653259715525918745189590510238,
    0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
    0.204432940075298892414161999234649, 0.209482141084727828012999174891714};
inline constexpr double kGaussWeights[4] = {
    0.129484966168869693270611432679082, 0.279705391489276667901467771423780,
    0.381830050505118944950369775488975, 0.417959183673469387755102040816327};

// The weighted sums of the two rules over [centre - half, centre + half],
// per unit of `half`: the integral is kronrod * half, and |kronrod - gauss|
// * half estimates its error.
struct PanelSums {
  double kronrod;
  double gauss;
};

// The sums of `f` on the panel, given its value `mid` at the centre.
template <typename F>
PanelSums panel_sums(double centre, double half, double mid, F&& f) {
  double kronrod = kKronrodWeights[7] * mid;
  double gauss = kGaussWeights[3] * mid;
  for (int i = 0; i < 7; ++i) {
    const double dz = half * kKronrodNodes[i];
    const double pair = f(centre - dz) + f(centre + dz);
    kronrod += kKronrodWeights[i] * pair;
    if (i % 2 == 1) gauss += kGaussWeights[i / 2] * pair;
  }
  return {kronrod, gauss};
}

}  // namespace wedge::solver
