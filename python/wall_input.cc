#include "python/wall_input.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "check/wall_file.h"
#include "python/arguments.h"

namespace wedge::python {

using check::UnitSystem;
using solver::LineLoad;
using solver::SeismicLoad;
using solver::StripLoad;
using solver::WallSoil;
using solver::WaterTable;

namespace {

bool is_mapping(py::handle object) {
  const py::object mapping =
      py::module_::import("collections.abc").attr("Mapping");
  return py::isinstance(object, mapping);
}

// The items of a table given as a mapping with the wall file's keys:
// refuses, with TypeError naming the table, a key it may not hold and a
// required key it lacks.
class Table {
 public:
  Table(py::handle mapping, std::string where,
        std::initializer_list<std::string_view> keys,
        std::initializer_list<std::string_view> required)
      : items_(py::dict(py::reinterpret_borrow<py::object>(mapping))),
        where_(std::move(where)) {
    for (const auto& [key, value] : items_) {
      const bool known = py::isinstance<py::str>(key) &&
                         std::find(keys.begin(), keys.end(),
                                   key.cast<std::string>()) != keys.end();
      if (!known) {
        std::string list;
        for (const std::string_view k : keys) {
          list += list.empty() ? "" : ", ";
          list += k;
        }
        throw py::type_error(py::str("{} has no key {!r}; its keys are {}")
                                 .format(where_, key, list));
      }
    }
    for (const std::string_view k : required) {
      if (!has(k)) {
        throw py::type_error(
            py::str("{} lacks its key '{}'").format(where_, std::string(k)));
      }
    }
  }

  bool has(std::string_view key) const {
    return items_.contains(std::string(key));
  }
  py::object operator[](std::string_view key) const {
    return items_[py::str(std::string(key))];
  }
  // The item's name in errors: "soil.unit_weight".
  std::string name(std::string_view key) const {
    return where_ + "." + std::string(key);
  }

 private:
  py::dict items_;
  std::string where_;
};

// Refuses `object` as the record `what`, which it must be or be a mapping
// for.
[[noreturn]] void refuse_record(const std::string& where, const char* what,
                                py::handle object) {
  throw py::type_error(
      py::str("{} must be a {} or a mapping of its keys, not {}")
          .format(where, what, type_name(object)));
}

double optional_number(const std::string& name, py::handle object) {
  return object.is_none() ? solver::kNaN : number(name, object);
}

bool boolean(const std::string& name, py::handle object) {
  if (!PyBool_Check(object.ptr())) {
    throw py::type_error(py::str("{} must be True or False, not {}")
                             .format(name, type_name(object)));
  }
  return object.ptr() == Py_True;
}

WallSoil soil_of(py::handle object) {
  if (py::isinstance<WallSoil>(object)) return object.cast<WallSoil>();
  if (!is_mapping(object)) refuse_record("soil", "Soil", object);
  const Table t(object, "soil",
                {"unit_weight", "saturated_unit_weight", "friction_angle"},
                {"unit_weight", "friction_angle"});
  WallSoil s;
  s.unit_weight = number(t.name("unit_weight"), t["unit_weight"]);
  s.friction_angle = number(t.name("friction_angle"), t["friction_angle"]);
  if (t.has("saturated_unit_weight")) {
    s.saturated_unit_weight =
        number(t.name("saturated_unit_weight"), t["saturated_unit_weight"]);
  }
  return s;
}

std::vector<solver::GroundPoint> ground_of(py::handle object) {
  std::vector<solver::GroundPoint> ground;
  if (object.is_none()) return ground;
  std::string where = "ground";
  py::object points = py::reinterpret_borrow<py::object>(object);
  if (is_mapping(object)) {
    const Table t(object, where, {"points"}, {"points"});
    points = t["points"];
    where = t.name("points");
  }
  const std::vector<py::object> items = items_of(where, points, "(x, y) pairs");
  for (std::size_t k = 0; k < items.size(); ++k) {
    const std::string name = item_name(where, k);
    const std::vector<py::object> xy = items_of(name, items[k], "two numbers");
    if (xy.size() != 2) {
      throw py::type_error(py::str("{} must be a pair (x, y), not {} numbers")
                               .format(name, xy.size()));
    }
    ground.push_back(
        {number(name + "[0]", xy[0]), number(name + "[1]", xy[1])});
  }
  return ground;
}

StripLoad strip_of(const std::string& where, py::handle object) {
  if (py::isinstance<StripLoad>(object)) return object.cast<StripLoad>();
  if (!is_mapping(object)) refuse_record(where, "Strip", object);
  const Table t(object, where, {"from", "to", "pressure"},
                {"from", "to", "pressure"});
  return {number(t.name("from"), t["from"]), number(t.name("to"), t["to"]),
          number(t.name("pressure"), t["pressure"])};
}

LineLoad line_of(const std::string& where, py::handle object) {
  if (py::isinstance<LineLoad>(object)) return object.cast<LineLoad>();
  if (!is_mapping(object)) refuse_record(where, "LineLoad", object);
  const Table t(object, where, {"at", "load"}, {"at", "load"});
  return {number(t.name("at"), t["at"]), number(t.name("load"), t["load"])};
}

WaterTable water_of(py::handle object) {
  if (object.is_none()) return {};
  if (py::isinstance<WaterTable>(object)) return object.cast<WaterTable>();
  if (!is_mapping(object)) refuse_record("water", "Water", object);
  const Table t(object, "water", {"depth", "unit_weight"}, {"depth"});
  WaterTable w;
  w.present = true;
  w.depth = number(t.name("depth"), t["depth"]);
  w.unit_weight = t.has("unit_weight")
                      ? number(t.name("unit_weight"), t["unit_weight"])
                      : solver::kNaN;
  return w;
}

SeismicLoad seismic_of(py::handle object) {
  if (object.is_none()) return {};
  if (py::isinstance<SeismicLoad>(object)) return object.cast<SeismicLoad>();
  if (!is_mapping(object)) refuse_record("seismic", "Seismic", object);
  const Table t(object, "seismic", {"kh", "kv", "load_inertia"}, {"kh", "kv"});
  SeismicLoad s;
  s.present = true;
  s.kh = number(t.name("kh"), t["kh"]);
  s.kv = number(t.name("kv"), t["kv"]);
  if (t.has("load_inertia")) {
    s.load_inertia = boolean(t.name("load_inertia"), t["load_inertia"]);
  }
  return s;
}

UnitSystem units_of(py::handle object) {
  if (py::isinstance<py::str>(object)) {
    const std::string text = object.cast<std::string>();
    if (text == "US") return UnitSystem::Us;
    if (text == "SI") return UnitSystem::Si;
  }
  throw py::value_error(
      py::str("units must be 'US' or 'SI', not {!r}").format(object));
}

}  // namespace

py::str type_name(py::handle object) {
  return py::type::handle_of(object).attr("__name__");
}

double number(const std::string& name, py::handle object) {
  return real_number(name.c_str(), object);
}

WallSoil make_soil(const py::object& unit_weight,
                   const py::object& friction_angle,
                   const py::object& saturated_unit_weight) {
  WallSoil s;
  s.unit_weight = number("unit_weight", unit_weight);
  s.friction_angle = number("friction_angle", friction_angle);
  s.saturated_unit_weight =
      optional_number("saturated_unit_weight", saturated_unit_weight);
  return s;
}

StripLoad make_strip(const py::object& from, const py::object& to,
                     const py::object& pressure) {
  return {number("from_", from), number("to", to),
          number("pressure", pressure)};
}

LineLoad make_line(const py::object& at, const py::object& load) {
  return {number("at", at), number("load", load)};
}

std::vector<py::object> items_of(const std::string& where, py::handle object,
                                 const char* what) {
  if (py::isinstance<py::str>(object) || py::isinstance<py::bytes>(object) ||
      !py::isinstance<py::sequence>(object)) {
    throw py::type_error(py::str("{} must be a sequence of {}, not {}")
                             .format(where, what, type_name(object)));
  }
  std::vector<py::object> items;
  for (const py::handle item : py::reinterpret_borrow<py::sequence>(object)) {
    items.push_back(py::reinterpret_borrow<py::object>(item));
  }
  return items;
}

std::string item_name(const std::string& where, std::size_t k) {
  return where + "[" + std::to_string(k) + "]";
}

WaterTable make_water(const py::object& depth, const py::object& unit_weight) {
  WaterTable w;
  w.present = true;
  w.depth = number("depth", depth);
  w.unit_weight = optional_number("unit_weight", unit_weight);
  return w;
}

SeismicLoad make_seismic(const py::object& kh, const py::object& kv,
                         const py::object& load_inertia) {
  SeismicLoad s;
  s.present = true;
  s.kh = number("kh", kh);
  s.kv = number("kv", kv);
  s.load_inertia = boolean("load_inertia", load_inertia);
  return s;
}

WallRecord make_wall(const py::object& height, const py::object& batter,
                     const py::object& wall_friction, const py::object& soil,
                     const py::object& ground, const py::object& strip,
                     const py::object& line, const py::object& water,
                     const py::object& seismic, const py::object& title,
                     const py::object& units) {
  WallRecord r;
  if (!py::isinstance<py::str>(title)) {
    throw py::type_error(
        py::str("title must be a str, not {}").format(type_name(title)));
  }
  r.title = py::reinterpret_borrow<py::str>(title);
  r.units = units_of(units);
  solver::Wall& w = r.wall;
  w.height = number("height", height);
  w.batter = number("batter", batter);
  if (py::isinstance<py::str>(wall_friction)) {
    if (wall_friction.cast<std::string>() != "slope") {
      throw py::value_error(
          py::str("wall_friction must be a number of degrees or 'slope', "
                  "not {!r}")
              .format(wall_friction));
    }
    w.wall_friction_is_slope = true;
  } else {
    w.wall_friction = number("wall_friction", wall_friction);
  }
  w.soil = soil_of(soil);
  // As the wall file's reader does: below the water table as above it.
  if (std::isnan(w.soil.saturated_unit_weight)) {
    w.soil.saturated_unit_weight = w.soil.unit_weight;
  }
  w.ground = ground_of(ground);
  const std::vector<py::object> strips = items_of("strip", strip, "strips");
  for (std::size_t k = 0; k < strips.size(); ++k) {
    w.strips.push_back(strip_of(item_name("strip", k), strips[k]));
  }
  const std::vector<py::object> lines = items_of("line", line, "line loads");
  for (std::size_t k = 0; k < lines.size(); ++k) {
    w.lines.push_back(line_of(item_name("line", k), lines[k]));
  }
  w.water = water_of(water);
  if (w.water.present && std::isnan(w.water.unit_weight)) {
    w.water.unit_weight = r.units == UnitSystem::Si ? check::kWaterUnitWeightSi
                                                    : check::kWaterUnitWeightUs;
  }
  w.seismic = seismic_of(seismic);
  return r;
}

}  // namespace wedge::python
