// What each flag of the second opinion means and what to do when it fires,
// in one table that the program's help, the page and its help page show.

#pragma once

#include <span>
#include <string_view>

#include "check/second_opinion.h"

namespace wedge::check {

// The tolerance, in percent, of a run that sets none.
inline constexpr double kDefaultTolerance = 1.0;

struct FlagGuide {
  std::string_view name;     // as flag_names gives it
  bool Flags::*set;          // the member of Flags that says it fired
  std::string_view when;     // a short line: when the flag fires
  std::string_view meaning;  // what it says about wedge's answer
  std::string_view action;   // what the engineer does about it
  // The meaning and the action for a problem typed in the page's form,
  // which has no columns and no blank field; "" where the file's text holds.
  std::string_view form_meaning;
  std::string_view form_action;
};

// Every flag, in the fixed order of flag_names, which takes it from here.
std::span<const FlagGuide> flag_guides();

// The guide of the flag `name`; null for a name that is no flag.
const FlagGuide* find_flag_guide(std::string_view name);

// The meaning and the action as the form shows them.
std::string_view form_meaning(const FlagGuide& guide);
std::string_view form_action(const FlagGuide& guide);

}  // namespace wedge::check
