#include "run/input_layouts.h"

namespace wedge::run {

namespace {

using report::A;
using report::F;

constexpr report::FieldItem kNameItems[] = {A(kNameLength, 1)};

constexpr report::FieldItem kKeyboardItems[] = {
    F(3, 7, 0),  // YC, XG, YG
    F(5, 3),     // GAMMA
    F(2, 7, 4),  // PHI, BETA
    F(6, 3),     // WSC
};

constexpr report::FieldItem kFileItems[] = {
    F(3, 7, 3),  // YC, XG, YG
    F(5, 3),     // GAMMA
    F(2, 7, 4),  // PHI, BETA
    F(6, 3),     // WSC
};

constexpr report::FieldItem kAnswerItems[] = {A(1)};

}  // namespace

constinit const report::FieldLayout kNameRecord = kNameItems;
constinit const report::FieldLayout kKeyboardValues = kKeyboardItems;
constinit const report::FieldLayout kFileValues = kFileItems;
constinit const report::FieldLayout kAnswerRecord = kAnswerItems;

std::array<double, 7> problem_values(const solver::PROBLEM& p) {
  return {p.YC, p.XG, p.YG, p.GAMMA, p.PHI, p.BETA, p.WSC};
}

std::array<io::Destination, 7> problem_destinations(solver::PROBLEM& p) {
  std::array<io::Destination, 7> d;
  double* const values[] = {&p.YC,  &p.XG,   &p.YG, &p.GAMMA,
                            &p.PHI, &p.BETA, &p.WSC};
  for (std::size_t i = 0; i < d.size(); ++i) d[i].real = values[i];
  return d;
}

}  // namespace wedge::run
