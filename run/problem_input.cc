#include "run/problem_input.h"

#include "io/unit_and_error_numbers.h"

namespace wedge::run {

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

}  // namespace wedge::run
