#include "check/wall_file.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

// The reader reports every fault as a value, never by an exception: the
// page's build has none.
#define TOML_EXCEPTIONS 0
#define TOML_ENABLE_FORMATTERS 0
#include <toml++/toml.h>

#include "io/whole_characters.h"

namespace wedge::check {

namespace {

// Where a fault of a wall belongs: to the wall of that index, or to the
// file's own keys (kFileLevel).
constexpr std::size_t kFileLevel = std::numeric_limits<std::size_t>::max();

struct Fault {
  WallFileError error;
  std::size_t wall = kFileLevel;
};

// Collects the faults of one file; the first in the file's order counts.
class Checker {
 public:
  void fault(const toml::source_region& at, std::string key,
             std::string reason) {
    Fault f;
    f.error.line = at.begin.line;
    f.error.column = at.begin.column;
    f.error.key = std::move(key);
    f.error.reason = std::move(reason);
    f.wall = wall_;
    if (!first_ || before(f.error, first_->error)) first_ = std::move(f);
  }

  void enter_wall(std::size_t index) { wall_ = index; }
  void leave_wall() { wall_ = kFileLevel; }
  const std::optional<Fault>& first() const { return first_; }

 private:
  static bool before(const WallFileError& a, const WallFileError& b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
  }

  std::optional<Fault> first_;
  std::size_t wall_ = kFileLevel;
};

// The keys a table may hold, for the reason that names them.
std::string key_list(const std::vector<std::string_view>& keys) {
  std::string list;
  for (const std::string_view key : keys) {
    if (!list.empty()) list += ", ";
    list += key;
  }
  return list;
}

// A table of the file: its path for messages and the keys it may hold.
struct TableView {
  const toml::table& table;
  std::string path;    // "wall[2].soil"
  std::string header;  // "[wall.soil]", as the file writes it
};

std::string dotted(const TableView& t, std::string_view key) {
  return t.path.empty() ? std::string(key) : t.path + "." + std::string(key);
}

// Refuses every key of `t` that is not one of `keys`.
void refuse_unknown_keys(Checker& c, const TableView& t,
                         const std::vector<std::string_view>& keys) {
  for (const auto& [key, node] : t.table) {
    if (std::find(keys.begin(), keys.end(), key.str()) != keys.end()) continue;
    std::string reason = "unknown key";
    if (node.is_table() || node.is_array_of_tables())
      reason = "misplaced table";
    reason += " (" + t.header + " holds " + key_list(keys) + ")";
    c.fault(key.source(), dotted(t, key.str()), std::move(reason));
  }
}

// The number at `key`, or nullopt (with a fault) where it is missing, not a
// number, or fails `meaningful`, whose text says what it must be.
template <typename Rule>
std::optional<double> number(Checker& c, const TableView& t,
                             std::string_view key, std::string_view must,
                             Rule meaningful) {
  const toml::node* node = t.table.get(key);
  if (node == nullptr) {
    c.fault(t.table.source(), dotted(t, key),
            "missing (" + t.header + " needs it)");
    return std::nullopt;
  }
  double value;
  if (const auto* f = node->as_floating_point()) {
    value = f->get();
  } else if (const auto* i = node->as_integer()) {
    value = static_cast<double>(i->get());
  } else {
    c.fault(node->source(), dotted(t, key), "must be a number");
    return std::nullopt;
  }
  if (!meaningful(value)) {
    c.fault(node->source(), dotted(t, key), "must be " + std::string(must));
    return std::nullopt;
  }
  return value;
}

// The same for a key that may be left out, `otherwise` then.
template <typename Rule>
std::optional<double> number_or(Checker& c, const TableView& t,
                                std::string_view key, double otherwise,
                                std::string_view must, Rule meaningful) {
  if (!t.table.contains(key)) return otherwise;
  return number(c, t, key, must, meaningful);
}

std::optional<std::string> text(Checker& c, const TableView& t,
                                std::string_view key, bool required) {
  const toml::node* node = t.table.get(key);
  if (node == nullptr) {
    if (required) {
      c.fault(t.table.source(), dotted(t, key),
              "missing (" + t.header + " needs it)");
    }
    return std::nullopt;
  }
  if (const auto* s = node->as_string()) return s->get();
  c.fault(node->source(), dotted(t, key), "must be text in quotes");
  return std::nullopt;
}

bool positive(double v) { return std::isfinite(v) && v > 0.0; }
bool not_negative(double v) { return std::isfinite(v) && v >= 0.0; }
bool angle_of_plane(double v) {
  return std::isfinite(v) && v > -90.0 && v < 90.0;
}

// A subtable of a wall: nullptr where it is absent, with a fault where the
// key holds anything but one table.
const toml::table* subtable(Checker& c, const TableView& wall,
                            std::string_view key) {
  const toml::node* node = wall.table.get(key);
  if (node == nullptr) return nullptr;
  if (const auto* table = node->as_table()) return table;
  c.fault(node->source(), dotted(wall, key),
          "must be a table [wall." + std::string(key) + "]");
  return nullptr;
}

// The tables of an array of tables of a wall ([[wall.strip]]).
std::vector<const toml::table*> table_array(Checker& c, const TableView& wall,
                                            std::string_view key) {
  std::vector<const toml::table*> tables;
  const toml::node* node = wall.table.get(key);
  if (node == nullptr) return tables;
  const auto* array = node->as_array();
  if (array == nullptr || !array->is_array_of_tables()) {
    c.fault(node->source(), dotted(wall, key),
            "must be written [[wall." + std::string(key) + "]], one for each");
    return tables;
  }
  for (const toml::node& element : *array) {
    tables.push_back(element.as_table());
  }
  return tables;
}

void read_soil(Checker& c, const TableView& wall, solver::Wall& w) {
  const toml::table* table = subtable(c, wall, "soil");
  if (table == nullptr) {
    if (!wall.table.contains("soil")) {
      c.fault(wall.table.source(), dotted(wall, "soil"),
              "missing ([[wall]] needs a [wall.soil] table)");
    }
    return;
  }
  const TableView soil{*table, dotted(wall, "soil"), "[wall.soil]"};
  refuse_unknown_keys(
      c, soil, {"unit_weight", "saturated_unit_weight", "friction_angle"});
  w.soil.unit_weight =
      number(c, soil, "unit_weight", "greater than 0", positive).value_or(0.0);
  w.soil.saturated_unit_weight =
      number_or(c, soil, "saturated_unit_weight", w.soil.unit_weight,
                "greater than 0", positive)
          .value_or(w.soil.unit_weight);
  w.soil.friction_angle =
      number(c, soil, "friction_angle", "at least 0 and below 90 degrees",
             [](double v) { return std::isfinite(v) && v >= 0.0 && v < 90.0; })
          .value_or(0.0);
}

// One point [x, y] of the ground; false (with a fault) where it is not.
bool ground_point(Checker& c, const TableView& ground, const toml::node& node,
                  std::size_t k, solver::GroundPoint& p) {
  const std::string key =
      dotted(ground, "points") + "[" + std::to_string(k + 1) + "]";
  const auto* pair = node.as_array();
  double xy[2];
  bool ok = pair != nullptr && pair->size() == 2;
  for (std::size_t i = 0; ok && i < 2; ++i) {
    const toml::node& v = *pair->get(i);
    if (const auto* f = v.as_floating_point()) {
      xy[i] = f->get();
    } else if (const auto* n = v.as_integer()) {
      xy[i] = static_cast<double>(n->get());
    } else {
      ok = false;
    }
    ok = ok && std::isfinite(xy[i]);
  }
  if (!ok) {
    c.fault(node.source(), key, "must be a pair of finite numbers [x, y]");
    return false;
  }
  p = {xy[0], xy[1]};
  return true;
}

void read_ground(Checker& c, const TableView& wall, solver::Wall& w) {
  const toml::table* table = subtable(c, wall, "ground");
  if (table == nullptr) return;
  const TableView ground{*table, dotted(wall, "ground"), "[wall.ground]"};
  refuse_unknown_keys(c, ground, {"points"});
  const toml::node* node = table->get("points");
  if (node == nullptr) {
    c.fault(table->source(), dotted(ground, "points"),
            "missing ([wall.ground] needs it)");
    return;
  }
  const auto* points = node->as_array();
  if (points == nullptr) {
    c.fault(node->source(), dotted(ground, "points"),
            "must be a list of points [[x, y], ...]");
    return;
  }
  double last_x = 0.0;
  for (std::size_t k = 0; k < points->size(); ++k) {
    solver::GroundPoint p;
    if (!ground_point(c, ground, *points->get(k), k, p)) return;
    if (!(p.x > last_x)) {
      c.fault(points->get(k)->source(),
              dotted(ground, "points") + "[" + std::to_string(k + 1) + "]",
              k == 0 ? "x must be greater than 0 (C is at x = 0)"
                     : "x must be greater than the x of the point before");
      return;
    }
    last_x = p.x;
    w.ground.push_back(p);
  }
}

void read_strips(Checker& c, const TableView& wall, solver::Wall& w) {
  const auto tables = table_array(c, wall, "strip");
  for (std::size_t k = 0; k < tables.size(); ++k) {
    const TableView strip{
        *tables[k], dotted(wall, "strip") + "[" + std::to_string(k + 1) + "]",
        "[[wall.strip]]"};
    refuse_unknown_keys(c, strip, {"from", "to", "pressure"});
    solver::StripLoad s;
    s.from = number(c, strip, "from", "a number at least 0", not_negative)
                 .value_or(0.0);
    s.to = number(c, strip, "to", "greater than from (inf: to the end)",
                  [&s](double v) { return !std::isnan(v) && v > s.from; })
               .value_or(s.from);
    s.pressure =
        number(c, strip, "pressure", "a number at least 0", not_negative)
            .value_or(0.0);
    w.strips.push_back(s);
  }
}

void read_lines(Checker& c, const TableView& wall, solver::Wall& w) {
  const auto tables = table_array(c, wall, "line");
  for (std::size_t k = 0; k < tables.size(); ++k) {
    const TableView line{
        *tables[k], dotted(wall, "line") + "[" + std::to_string(k + 1) + "]",
        "[[wall.line]]"};
    refuse_unknown_keys(c, line, {"at", "load"});
    solver::LineLoad l;
    l.at = number(c, line, "at", "a number at least 0", not_negative)
               .value_or(0.0);
    l.load = number(c, line, "load", "a number at least 0", not_negative)
                 .value_or(0.0);
    w.lines.push_back(l);
  }
}

void read_water(Checker& c, const TableView& wall, UnitSystem units,
                solver::Wall& w) {
  const toml::table* table = subtable(c, wall, "water");
  if (table == nullptr) return;
  const TableView water{*table, dotted(wall, "water"), "[wall.water]"};
  refuse_unknown_keys(c, water, {"depth", "unit_weight"});
  w.water.present = true;
  w.water.depth =
      number(c, water, "depth", "a number at least 0 (below C)", not_negative)
          .value_or(0.0);
  const double usual =
      units == UnitSystem::Si ? kWaterUnitWeightSi : kWaterUnitWeightUs;
  const double soil = w.soil.saturated_unit_weight;
  w.water.unit_weight =
      number_or(c, water, "unit_weight", usual,
                "greater than 0 and below the soil's saturated_unit_weight",
                [soil](double v) { return positive(v) && v < soil; })
          .value_or(usual);
  if (!table->contains("unit_weight") && !(usual < soil)) {
    c.fault(table->source(), dotted(water, "unit_weight"),
            "the water's usual unit weight is not below the soil's "
            "saturated_unit_weight: give both");
  }
}

void read_seismic(Checker& c, const TableView& wall, solver::Wall& w) {
  const toml::table* table = subtable(c, wall, "seismic");
  if (table == nullptr) return;
  const TableView seismic{*table, dotted(wall, "seismic"), "[wall.seismic]"};
  refuse_unknown_keys(c, seismic, {"kh", "kv", "load_inertia"});
  w.seismic.present = true;
  w.seismic.kh = number(c, seismic, "kh", "a number at least 0", not_negative)
                     .value_or(0.0);
  w.seismic.kv = number(c, seismic, "kv", "above -1 and below 1", [](double v) {
                   return std::isfinite(v) && v > -1.0 && v < 1.0;
                 }).value_or(0.0);
  if (const toml::node* node = table->get("load_inertia")) {
    if (const auto* b = node->as_boolean()) {
      w.seismic.load_inertia = b->get();
    } else {
      c.fault(node->source(), dotted(seismic, "load_inertia"),
              "must be true or false");
    }
  }
}

void read_wall_friction(Checker& c, const TableView& wall, solver::Wall& w) {
  const toml::node* node = wall.table.get("wall_friction");
  if (node != nullptr && node->is_string()) {
    if (node->as_string()->get() == "slope") {
      w.wall_friction_is_slope = true;
    } else {
      c.fault(node->source(), dotted(wall, "wall_friction"),
              "must be a number of degrees or \"slope\"");
    }
    return;
  }
  w.wall_friction =
      number(c, wall, "wall_friction",
             "above -90 and below 90 degrees, or \"slope\"", angle_of_plane)
          .value_or(0.0);
}

WallEntry read_wall(Checker& c, const toml::table& table, std::size_t index,
                    UnitSystem units) {
  const TableView wall{table, "wall[" + std::to_string(index + 1) + "]",
                       "[[wall]]"};
  refuse_unknown_keys(c, wall,
                      {"title", "height", "batter", "wall_friction", "soil",
                       "ground", "strip", "line", "water", "seismic"});
  WallEntry entry;
  entry.line = table.source().begin.line;
  entry.title = text(c, wall, "title", true).value_or("");
  solver::Wall& w = entry.wall;
  w.height =
      number(c, wall, "height", "greater than 0", positive).value_or(0.0);
  w.batter = number(c, wall, "batter", "above -90 and below 90 degrees",
                    angle_of_plane)
                 .value_or(0.0);
  read_wall_friction(c, wall, w);
  read_soil(c, wall, w);
  read_ground(c, wall, w);
  read_strips(c, wall, w);
  read_lines(c, wall, w);
  read_water(c, wall, units, w);
  read_seismic(c, wall, w);
  return entry;
}

void read_sheet(Checker& c, const toml::table& root, SheetFields& sheet) {
  const toml::node* node = root.get("sheet");
  if (node == nullptr) return;
  const auto* table = node->as_table();
  if (table == nullptr) {
    c.fault(node->source(), "sheet", "must be a table [sheet]");
    return;
  }
  const TableView view{*table, "sheet", "[sheet]"};
  std::vector<std::string_view> keys;
  for (const SheetKey& k : kSheetKeys) keys.push_back(k.key);
  refuse_unknown_keys(c, view, keys);
  for (const SheetKey& k : kSheetKeys) {
    sheet.*k.field = text(c, view, k.key, false).value_or("");
  }
}

std::optional<UnitSystem> read_units(Checker& c, const toml::table& root) {
  const toml::node* node = root.get("units");
  if (node == nullptr) {
    c.fault(root.source(), "units",
            "missing (a wall file starts with "
            "units = \"US\" or units = \"SI\")");
    return std::nullopt;
  }
  if (const auto* s = node->as_string()) {
    if (s->get() == "US") return UnitSystem::Us;
    if (s->get() == "SI") return UnitSystem::Si;
  }
  c.fault(node->source(), "units", "must be \"US\" or \"SI\"");
  return std::nullopt;
}

// Reads a document that parsed; `file` gets its walls and its first fault.
void read_document(const toml::table& root, WallFile& file) {
  Checker c;
  const TableView top{root, "", "a wall file"};
  refuse_unknown_keys(c, top, {"units", "sheet", "wall"});
  const std::optional<UnitSystem> units = read_units(c, root);
  if (units) file.units = *units;
  read_sheet(c, root, file.sheet);
  const toml::node* walls = root.get("wall");
  std::vector<WallEntry> entries;
  if (walls == nullptr) {
    c.fault(root.source(), "wall", "no [[wall]] in the file");
  } else if (!walls->is_array_of_tables()) {
    c.fault(walls->source(), "wall", "must be written [[wall]], one for each");
  } else {
    const toml::array& array = *walls->as_array();
    for (std::size_t k = 0; k < array.size(); ++k) {
      c.enter_wall(k);
      entries.push_back(read_wall(c, *array.get(k)->as_table(), k, file.units));
      c.leave_wall();
    }
  }
  const std::optional<Fault>& first = c.first();
  if (!first) {
    file.walls = std::move(entries);
    return;
  }
  file.error = first->error;
  if (!units) return;
  // The walls before the fault keep their results: those before the wall
  // at fault, or, for a fault of the file's own keys, those that begin
  // before it.
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const bool before = first->wall == kFileLevel
                            ? entries[k].line < first->error.line
                            : k < first->wall;
    if (!before) break;
    file.walls.push_back(std::move(entries[k]));
  }
}

// The offset of the start of the last line before `line` (from 1) that
// opens a [[wall]], or npos.
std::size_t last_wall_header_before(std::string_view text, std::uint32_t line) {
  std::size_t found = std::string_view::npos;
  std::size_t start = 0;
  for (std::uint32_t n = 1; n < line && start < text.size(); ++n) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view l = text.substr(start, end - start);
    const std::size_t first = l.find_first_not_of(" \t");
    if (first != std::string_view::npos &&
        l.substr(first).starts_with("[[wall]]")) {
      found = start;
    }
    start = end + 1;
  }
  return found;
}

}  // namespace

WallFile read_wall_file(std::string_view text) {
  WallFile file;
  toml::parse_result parsed = toml::parse(text);
  if (parsed) {
    read_document(parsed.table(), file);
    return file;
  }
  const toml::parse_error& error = parsed.error();
  WallFileError fault;
  fault.line = error.source().begin.line;
  fault.column = error.source().begin.column;
  fault.reason = std::string(error.description());
  // The walls before the one the fault lies in keep their results, when the
  // text up to that wall reads without a fault of its own.
  const std::size_t cut = last_wall_header_before(text, fault.line);
  if (cut != std::string_view::npos) {
    toml::parse_result prefix = toml::parse(text.substr(0, cut));
    if (prefix) {
      WallFile before;
      read_document(prefix.table(), before);
      if (!before.error) {
        file = std::move(before);
      }
    }
  }
  file.error = std::move(fault);
  return file;
}

std::string describe_wall_file_error(std::string_view file,
                                     const WallFileError& error) {
  std::string text(file);
  text += ":" + std::to_string(error.line) + ":" +
          std::to_string(error.column) + ": ";
  if (!error.key.empty()) text += error.key + ": ";
  return text + error.reason;
}

bool is_wall_file(std::string_view name, std::string_view head) {
  if (name.size() >= 5 && name.substr(name.size() - 5) == ".toml") return true;
  std::size_t start = 0;
  // A byte-order mark opens some files that editors write.
  if (head.starts_with(io::kByteOrderMark)) start = io::kByteOrderMark.size();
  while (start < head.size()) {
    std::size_t end = head.find('\n', start);
    if (end == std::string_view::npos) end = head.size();
    std::string_view line = head.substr(start, end - start);
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first != std::string_view::npos && line[first] != '#') {
      line = line.substr(first);
      if (line.starts_with("[[wall]]") || line.starts_with("[sheet]")) {
        return true;
      }
      if (!line.starts_with("units")) return false;
      line = line.substr(5);
      const std::size_t eq = line.find_first_not_of(" \t");
      return eq != std::string_view::npos && line[eq] == '=';
    }
    start = end + 1;
  }
  return false;
}

}  // namespace wedge::check
