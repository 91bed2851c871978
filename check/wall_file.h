// Wall files: walls as engineers draw them, in TOML, one file holding one or
// more of them. The reader checks every key and value before a wall counts:
// an unknown key, a misplaced table, a missing key, a value of the wrong
// type or without meaning stops the reading there with the place, the key
// and the reason, and the walls before it keep their results.
//
//   units = "US"            # or "SI", for every wall of the file
//   [sheet]                 # optional: the calculation sheet's header
//   project = "..."         # project, job, by, checked_by, revision
//   [[wall]]
//   title = "..."
//   height = 16.375         # heel A to the top of the back C
//   batter = 0.0            # deg from the vertical, + with C over the soil
//   wall_friction = 17.5    # deg, or "slope": the first ground segment's
//   [wall.soil]             # unit_weight, friction_angle,
//                           # saturated_unit_weight (default unit_weight)
//   [wall.ground]           # points = [[x, y], ...] from C, x increasing
//   [[wall.strip]]          # from, to (may be inf), pressure
//   [[wall.line]]           # at, load
//   [wall.water]            # depth below C, unit_weight (default by units)
//   [wall.seismic]          # kh, kv, load_inertia (default true)
//
// The numbers stay in the file's units: the method holds in any consistent
// units. Angles are exact degrees.

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/unit_system.h"
#include "solver/general_wall.h"

namespace wedge::check {

// The water's unit weight where a file leaves it out: k/ft3, kN/m3.
inline constexpr double kWaterUnitWeightUs = 0.0624;
inline constexpr double kWaterUnitWeightSi = 9.81;

// One wall of a file, with the line of its [[wall]] header.
struct WallEntry {
  std::string title;
  solver::Wall wall;
  std::uint32_t line = 0;
};

// The header fields of a calculation sheet; empty where the file gives none.
struct SheetFields {
  std::string project;
  std::string job;
  std::string by;
  std::string checked_by;
  std::string revision;
};

// The keys of the [sheet] table, each with the field it fills, in the order
// of the sheet's header.
struct SheetKey {
  const char* key;
  std::string SheetFields::*field;
};
inline constexpr SheetKey kSheetKeys[] = {
    {"project", &SheetFields::project},
    {"job", &SheetFields::job},
    {"by", &SheetFields::by},
    {"checked_by", &SheetFields::checked_by},
    {"revision", &SheetFields::revision},
};

// Where and why a file was refused. `key` is the dotted path of the key or
// table at fault ("wall[2].water.kh"), empty for a fault of the TOML itself.
struct WallFileError {
  std::uint32_t line = 0;    // from 1
  std::uint32_t column = 0;  // from 1
  std::string key;
  std::string reason;
};

struct WallFile {
  UnitSystem units = UnitSystem::Us;
  SheetFields sheet;
  std::vector<WallEntry> walls;  // those before the error, where there is one
  std::optional<WallFileError> error;
};

// Reads the wall file whose text is `text`.
WallFile read_wall_file(std::string_view text);

// "FILE:LINE:COLUMN: KEY: REASON", or without "KEY: " where it is empty.
std::string describe_wall_file_error(std::string_view file,
                                     const WallFileError& error);

// Whether a file is a wall file rather than a fixed-column file: its name
// ends in ".toml", or its first line that is neither blank nor a comment
// opens a wall file (`units =`, `[sheet]` or `[[wall]]`).
bool is_wall_file(std::string_view name, std::string_view head);

}  // namespace wedge::check
