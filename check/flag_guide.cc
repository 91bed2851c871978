#include "check/flag_guide.h"

#include <array>
#include <cstddef>

#include "solver/wedge_solver.h"

namespace wedge::check {

namespace {

// `head`, the decimal digits of `n` and `tail` as one text.
template <std::size_t HeadSize, std::size_t TailSize>
constexpr auto with_number(const char (&head)[HeadSize], int n,
                           const char (&tail)[TailSize]) {
  std::array<char, HeadSize + TailSize + 10> text{};
  std::size_t at = 0;
  for (std::size_t i = 0; i + 1 < HeadSize; ++i) text[at++] = head[i];
  char digits[10] = {};
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (count > 0) text[at++] = digits[--count];
  for (std::size_t i = 0; i + 1 < TailSize; ++i) text[at++] = tail[i];
  return text;
}

// The bound of wedge's search, from the solver that sets it.
constexpr auto kNoConvergenceText = with_number(
    "wedge's search ended at its bound of ", solver::kMaxTrials, " trials");
constexpr std::string_view kNoConvergenceWhen(kNoConvergenceText.data());

constexpr FlagGuide kGuides[] = {
    {"surcharge-loss", &Flags::surcharge_loss,
     "PAH below MAX_PAH by more than the tolerance",
     "wedge's search stopped past the critical plane (a surcharge on the "
     "wedge, or ground rising above the wall, does this), so its PAH reads "
     "low.",
     "Design with MAX_PAH. Nothing in the input needs mending: the "
     "shortfall is the method's.",
     "", ""},
    {"moment-loss", &Flags::moment_loss,
     "MOT below MAX_MOT by more than the tolerance",
     "The pressure on the wall is not triangular, so its resultant acts "
     "above YC / 3 and wedge's MOT reads low.",
     "Design for overturning with MAX_MOT, whose lever arm is ARM. Nothing "
     "in the input needs mending.",
     "", ""},
    {"unstable-slope", &Flags::unstable_slope, "XG > 0 and BETA > PHI",
     "The slope from C to G is steeper than PHI and would not stand of "
     "itself; both thrusts assume that it does.",
     "Check that PHI and BETA are in their columns, then have the slope "
     "itself designed (flattened, benched or retained) before using either "
     "number.",
     "",
     "Check that PHI and BETA are the values meant, then have the slope "
     "itself designed (flattened, benched or retained) before using either "
     "number."},
    {"ground-mismatch", &Flags::ground_mismatch,
     "G off the line through C at BETA",
     "wedge describes the slope twice, by BETA and by the points C and G, "
     "and the two disagree, so its two surface cases see different grounds.",
     "Mend the input so that they agree: YG = YC + XG tan BETA. Where BETA "
     "is meant as a wall friction other than the slope, design with "
     "MAX_PAH.",
     "", ""},
    {"no-convergence", &Flags::no_convergence, kNoConvergenceWhen,
     "wedge gave no PAH; a PHI or a GAMMA of 0 (a blank field reads 0, and "
     "blank-value names it) does this.",
     "Check PHI and GAMMA; where the values are as meant, design with "
     "MAX_PAH and MAX_MOT.",
     "wedge gave no PAH; a PHI or a GAMMA of 0 does this.", ""},
    {"no-check", &Flags::no_check,
     "no largest thrust to check against (and why)",
     "Nothing was checked, so wedge's numbers for this problem stand "
     "unchecked.",
     "Mend the value that the reason names: a value typed out of its "
     "columns, or a field left blank, reads as 0.",
     "",
     "Where the reason is a condition the values break (needs ...), mend "
     "the value it names; where it is that no largest thrust or no "
     "resultant height was found, check each value against the wall meant, "
     "and do not design with wedge's numbers unchecked."},
    {"above-largest", &Flags::above_largest,
     "PAH above MAX_PAH by more than the tolerance",
     "No plane through the heel gives so large a thrust for the ground the "
     "values describe, so wedge solved another problem than the one "
     "described.",
     "Mend the input first (it usually comes with ground-mismatch or with "
     "YG < 0); where the values are as meant, MAX_PAH is the active thrust "
     "of that ground.",
     "", ""},
    {"blank-value", &Flags::blank_value,
     "values read as 0 from blank fields (named)",
     "A value read as 0 from a blank field (blanks, a short line, a field "
     "cut short by a comma, or only a sign or an exponent) is seldom meant: "
     "more often it was typed in the wrong columns, or left out. Both "
     "wedge's numbers and the check's are for those values at 0.",
     "Type each named value within its columns, and write a value meant to "
     "be 0 as 0, so that the flag no longer fires.",
     "The form reads no blank field (an empty field is refused), so this "
     "flag comes only from files.",
     "Type each value in its field."},
};

}  // namespace

std::span<const FlagGuide> flag_guides() { return kGuides; }

const FlagGuide* find_flag_guide(std::string_view name) {
  for (const FlagGuide& guide : kGuides) {
    if (guide.name == name) return &guide;
  }
  return nullptr;
}

std::string_view form_meaning(const FlagGuide& guide) {
  return guide.form_meaning.empty() ? guide.meaning : guide.form_meaning;
}

std::string_view form_action(const FlagGuide& guide) {
  return guide.form_action.empty() ? guide.action : guide.form_action;
}

}  // namespace wedge::check
