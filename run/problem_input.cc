#include "run/problem_input.h"

#include "io/numbers.h"

namespace wall::run {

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

std::array<io::Destination, 7> problem_destinations(solver::PROBLEM& p) {
  std::array<io::Destination, 7> d;
  double* const values[] = {&p.YC,  &p.XG,   &p.YG, &p.GAMMA,
                            &p.PHI, &p.BETA, &p.WSC};
  for (std::size_t i = 0; i < d.size(); ++i) d[i].real = values[i];
  return d;
}

NameRecord read_name(int unit) {
  NameRecord name;
  std::array<io::Destination, kNameLength> destinations;
  for (std::size_t i = 0; i < name.size(); ++i) {
    destinations[i].character = &name[i];
  }
  io::read_fields(unit, kNameRecord, destinations,
                  io::EndOfFileBranch::Without);
  return name;
}

io::ReadResult read_problem(int unit, report::FieldLayout layout,
                            io::EndOfFileBranch branch,
                            solver::PROBLEM& problem) {
  return io::read_fields(unit, layout, problem_destinations(problem), branch);
}

char read_answer() {
  char answer = ' ';
  const io::Destination destination[] = {{nullptr, &answer}};
  io::read_fields(io::kAnswerUnit, kAnswerRecord, destination,
                  io::EndOfFileBranch::Without);
  return answer;
}

std::string_view as_text(const NameRecord& name) {
  return {name.data(), name.size()};
}

}  // namespace wall::run
