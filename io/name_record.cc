#include "io/name_record.h"

#include "io/whole_characters.h"

namespace wedge::io {

std::string_view name_in_record(std::string_view name_record) {
  // A file name never ends in half a character.
  std::string_view name = without_cut_character(name_record);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) {
    name.remove_suffix(1);
  }
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  return name;
}

}  // namespace wedge::io
