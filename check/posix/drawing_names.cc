#include "check/posix/drawing_names.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace wedge::check {

namespace {

std::string own_stem(const std::string& input) {
  // "-" is the standard input, as /dev/stdin is.
  if (input == "-") return "stdin";
  std::string stem = std::filesystem::path(input).stem().string();
  // A name that ends in '/' has no file name of its own.
  return stem.empty() ? std::string("input") : stem;
}

}  // namespace

std::vector<std::string> drawing_stems(const std::vector<std::string>& inputs) {
  std::set<std::string> own;
  for (const std::string& input : inputs) own.insert(own_stem(input));
  std::set<std::string> taken;
  std::vector<std::string> stems;
  for (const std::string& input : inputs) {
    const std::string stem = own_stem(input);
    std::string chosen = stem;
    for (int k = 2;
         taken.count(chosen) > 0 || (chosen != stem && own.count(chosen) > 0);
         ++k) {
      chosen = stem + "~" + std::to_string(k);
    }
    taken.insert(chosen);
    stems.push_back(chosen);
  }
  return stems;
}

std::string drawing_name(std::string_view stem, int number) {
  return std::string(stem) + "-" + std::to_string(number) + ".svg";
}

bool is_drawing_name(std::string_view name,
                     const std::vector<std::string>& stems) {
  constexpr std::string_view kExtension = ".svg";
  if (name.size() <= kExtension.size() ||
      name.substr(name.size() - kExtension.size()) != kExtension) {
    return false;
  }
  name.remove_suffix(kExtension.size());
  const std::size_t dash = name.rfind('-');
  if (dash == std::string_view::npos) return false;
  const std::string_view digits = name.substr(dash + 1);
  if (digits.empty() || digits[0] == '0' ||
      digits.find_first_not_of("0123456789") != std::string_view::npos) {
    return false;
  }
  return std::find(stems.begin(), stems.end(), name.substr(0, dash)) !=
         stems.end();
}

}  // namespace wedge::check
