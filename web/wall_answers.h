// The page's answers for walls as engineers draw them: a wall file's text,
// whether the form composed it or the user chose it, read by the wall file
// reader and checked as wedge-check checks it, with the same table rows, CSV
// and drawings. Nothing here computes a number of its own.

#pragma once

#include <string>
#include <string_view>

namespace wedge::web {

// The JSON answer for the wall file `text`, named `name` (the CSV's file
// column and the table's): its units and their labels, the table's heading,
// one entry per wall read (its number, title, figures as the table prints
// them, closed form, flags with their texts, no-check reason and table
// row), the CSV wedge-check --csv writes for the file, and the reader's
// error (line, column, key, reason and wedge-check's message) or null. The
// walls before an error keep their entries.
std::string solve_walls(std::string_view text, std::string_view name);

// The SVG drawing of wall `number` (from 1) of the wall file `text` named
// `name`, as wedge-check --svg draws it; "" where the file has no such wall.
std::string wall_drawing_svg(std::string_view text, std::string_view name,
                             int number);

// The values of wall `number` (from 1) of the wall file `text` as the wall
// form's fields take them, as JSON: the units ("US" or "SI"), the title,
// each number as the shortest text that reads back to its double ("inf" for
// a strip to the end), wall_friction as "slope" where the file says so, the
// rows of ground points, strips and line loads, and the water and the
// earthquake or null; or the reader's error as solve_walls gives it, where
// the file has no such wall.
std::string wall_form_fields(std::string_view text, int number);

// Whether the file `name` whose first bytes are `head` is a wall file.
bool is_wall_file_named(std::string_view name, std::string_view head);

}  // namespace wedge::web
