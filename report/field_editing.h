// Editing of single values into fixed-width fields: Fw.d, Iw and Aw. Pure
// functions: no unit, no I/O and no state, so each rule here is tested by a
// table of cases. Editing never fails: a value that does not fit prints as
// asterisks, and NaN and infinities have fixed forms.

#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace wedge::report {

// Edits `x` into `field`, an Fw.d field whose width is field.size(), by the
// rules of edit_fixed. Writes every character of `field` and allocates
// nothing unless the field is wider than 126 columns.
// REQUIRES: field.size() >= 1, decimals >= 0.
void edit_fixed_into(std::span<char> field, double x, int decimals);

// Edits `n` into `field`, an Iw field, by the rules of edit_integer.
// REQUIRES: field.size() >= 1.
void edit_integer_into(std::span<char> field, std::int32_t n);

// Edits `text` into `field`, an Aw field, by the rules of edit_character.
// REQUIRES: field.size() >= 1.
void edit_character_into(std::span<char> field, std::string_view text);

// Returns `x` edited into an Fw.d field: the exact stored value rounded to
// `decimals` places, ties to even; no sign on a result of zero; a leading
// "0" only where the field has room; `width` asterisks when too wide; NaN
// and infinities as " NaN" and " Infinity" / " -Infinity" cut or padded
// with blanks on the right, except that NaN in fewer than 3 columns is
// asterisks.
// REQUIRES: width >= 1, decimals >= 0.
std::string edit_fixed(double x, int width, int decimals);

// Returns `n` in an Iw field, right-justified; asterisks when too wide.
// REQUIRES: width >= 1.
std::string edit_integer(std::int32_t n, int width);

// Returns `text` in an Aw field: blanks in front when the field is wider,
// else its first `width` characters. REQUIRES: width >= 1.
std::string edit_character(std::string_view text, int width);

}  // namespace wedge::report
