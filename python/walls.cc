#include "python/walls.h"

#include <pybind11/stl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "check/wall_file.h"
#include "python/arguments.h"
#include "python/docstrings.h"
#include "python/pickling.h"
#include "python/records.h"
#include "solver/general_wall.h"

namespace wedge::python {

namespace {

using check::UnitSystem;
using solver::LineLoad;
using solver::SeismicLoad;
using solver::StripLoad;
using solver::WallAnalysis;
using solver::WallSoil;
using solver::WaterTable;

using namespace pybind11::literals;

// The name of an object's type, for the errors that refuse it.
py::str type_name(py::handle object) {
  return py::type::handle_of(object).attr("__name__");
}

double number(const std::string& name, py::handle object) {
  return real_number(name.c_str(), object);
}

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

// The items of a sequence that is not text, each with its name in errors.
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

WaterTable make_water(const py::object& depth, const py::object& unit_weight) {
  WaterTable w;
  w.present = true;
  w.depth = number("depth", depth);
  w.unit_weight = optional_number("unit_weight", unit_weight);
  return w;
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

SeismicLoad make_seismic(const py::object& kh, const py::object& kv,
                         const py::object& load_inertia) {
  SeismicLoad s;
  s.present = true;
  s.kh = number("kh", kh);
  s.kv = number("kv", kv);
  s.load_inertia = boolean("load_inertia", load_inertia);
  return s;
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

py::object none_if_nan(double value) {
  return std::isnan(value) ? py::none() : py::object(py::float_(value));
}

const char* units_name(UnitSystem units) {
  return units == UnitSystem::Si ? "SI" : "US";
}

// "Name(a=..., b=...)" of the attributes `names` of `self`.
py::str attribute_repr(const char* type, py::handle self,
                       std::initializer_list<const char*> names) {
  py::list items;
  for (const char* name : names) {
    items.append(py::str("{}={!r}").format(name, self.attr(name)));
  }
  return py::str("{}({})").format(type, py::str(", ").attr("join")(items));
}

// Classes print as members of the package that users import.
void in_package(py::handle cls) { cls.attr("__module__") = "wedge"; }

void define_parts(py::module_& m) {
  py::class_<WallSoil> soil(m, "Soil", kSoilDoc);
  soil.def(py::init(&make_soil), py::kw_only(), "unit_weight"_a,
           "friction_angle"_a, "saturated_unit_weight"_a = py::none());
  soil.def_readonly("unit_weight", &WallSoil::unit_weight,
                    "unit weight above the water table");
  soil.def_readonly("friction_angle", &WallSoil::friction_angle, "PHI, deg");
  soil.def_property_readonly(
      "saturated_unit_weight",
      [](const WallSoil& s) { return none_if_nan(s.saturated_unit_weight); },
      "unit weight below the water table; None: unit_weight");
  soil.def("__repr__", [](py::handle self) {
    return attribute_repr(
        "Soil", self,
        {"unit_weight", "friction_angle", "saturated_unit_weight"});
  });
  soil.def(py::pickle(&soil_state, &soil_of_state));
  in_package(soil);

  py::class_<StripLoad> strip(m, "Strip", kStripDoc);
  strip.def(py::init([](const py::object& from, const py::object& to,
                        const py::object& pressure) {
              return StripLoad{number("from_", from), number("to", to),
                               number("pressure", pressure)};
            }),
            py::kw_only(), "from_"_a, "to"_a, "pressure"_a);
  strip.def_readonly("from_", &StripLoad::from,
                     "where it begins, horizontally from C (the file's from)");
  strip.def_readonly("to", &StripLoad::to, "where it ends; inf: no end");
  strip.def_readonly("pressure", &StripLoad::pressure,
                     "its uniform vertical pressure");
  strip.def("__repr__", [](py::handle self) {
    return attribute_repr("Strip", self, {"from_", "to", "pressure"});
  });
  strip.def(py::pickle(&strip_state, &strip_of_state));
  in_package(strip);

  py::class_<LineLoad> line(m, "LineLoad", kLineLoadDoc);
  line.def(py::init([](const py::object& at, const py::object& load) {
             return LineLoad{number("at", at), number("load", load)};
           }),
           py::kw_only(), "at"_a, "load"_a);
  line.def_readonly("at", &LineLoad::at, "horizontal distance from C");
  line.def_readonly("load", &LineLoad::load, "load per length of wall");
  line.def("__repr__", [](py::handle self) {
    return attribute_repr("LineLoad", self, {"at", "load"});
  });
  line.def(py::pickle(&line_state, &line_of_state));
  in_package(line);

  py::class_<WaterTable> water(m, "Water", kWaterDoc);
  water.def(py::init(&make_water), py::kw_only(), "depth"_a,
            "unit_weight"_a = py::none());
  water.def_readonly("depth", &WaterTable::depth, "below C");
  water.def_property_readonly(
      "unit_weight",
      [](const WaterTable& w) { return none_if_nan(w.unit_weight); },
      "the water's unit weight; None: the usual one of the wall's units");
  water.def("__repr__", [](py::handle self) {
    return attribute_repr("Water", self, {"depth", "unit_weight"});
  });
  water.def(py::pickle(&water_state, &water_of_state));
  in_package(water);

  py::class_<SeismicLoad> seismic(m, "Seismic", kSeismicDoc);
  seismic.def(py::init(&make_seismic), py::kw_only(), "kh"_a, "kv"_a,
              "load_inertia"_a = true);
  seismic.def_readonly("kh", &SeismicLoad::kh,
                       "horizontal coefficient, toward the wall");
  seismic.def_readonly("kv", &SeismicLoad::kv,
                       "vertical coefficient; kv > 0 lightens the wedge");
  seismic.def_readonly("load_inertia", &SeismicLoad::load_inertia,
                       "whether strips and line loads have inertia too");
  seismic.def("__repr__", [](py::handle self) {
    return attribute_repr("Seismic", self, {"kh", "kv", "load_inertia"});
  });
  seismic.def(py::pickle(&seismic_state, &seismic_of_state));
  in_package(seismic);
}

void define_wall(py::module_& m) {
  py::class_<WallRecord> wall(m, "Wall", kWallDoc);
  wall.def(py::init(&make_wall), py::kw_only(), "height"_a, "batter"_a,
           "wall_friction"_a, "soil"_a, "ground"_a = py::none(),
           "strip"_a = py::tuple(), "line"_a = py::tuple(),
           "water"_a = py::none(), "seismic"_a = py::none(), "title"_a = "",
           "units"_a = "US");
  wall.def_readonly("title", &WallRecord::title, "the wall's title");
  wall.def_property_readonly(
      "units", [](const WallRecord& r) { return units_name(r.units); },
      "'US' or 'SI', the units of its numbers");
  wall.def_property_readonly(
      "height", [](const WallRecord& r) { return r.wall.height; },
      "H, from the heel A to the top of the back C");
  wall.def_property_readonly(
      "batter", [](const WallRecord& r) { return r.wall.batter; },
      "the back's angle from the vertical, deg, + with C over the soil");
  wall.def_property_readonly(
      "wall_friction",
      [](const WallRecord& r) -> py::object {
        if (r.wall.wall_friction_is_slope) return py::str("slope");
        return py::float_(r.wall.wall_friction);
      },
      "delta, deg, or 'slope': the first ground segment's angle");
  wall.def_property_readonly(
      "soil", [](const WallRecord& r) { return r.wall.soil; }, "the Soil");
  wall.def_property_readonly(
      "ground",
      [](const WallRecord& r) {
        py::tuple points(r.wall.ground.size());
        for (std::size_t k = 0; k < r.wall.ground.size(); ++k) {
          points[k] = py::make_tuple(r.wall.ground[k].x, r.wall.ground[k].y);
        }
        return points;
      },
      "the ground points after C, (x, y) from C, as a tuple");
  wall.def_property_readonly(
      "strip",
      [](const WallRecord& r) { return py::tuple(py::cast(r.wall.strips)); },
      "the Strips, as a tuple");
  wall.def_property_readonly(
      "line",
      [](const WallRecord& r) { return py::tuple(py::cast(r.wall.lines)); },
      "the LineLoads, as a tuple");
  wall.def_property_readonly(
      "water",
      [](const WallRecord& r) -> py::object {
        if (!r.wall.water.present) return py::none();
        return py::cast(r.wall.water);
      },
      "the Water, or None");
  wall.def_property_readonly(
      "seismic",
      [](const WallRecord& r) -> py::object {
        if (!r.wall.seismic.present) return py::none();
        return py::cast(r.wall.seismic);
      },
      "the Seismic coefficients, or None");
  wall.def_property_readonly(
      "radians_per_degree",
      [](const WallRecord& r) { return r.wall.radians_per_degree; },
      "pi / 180, or 1 / 57.29578 for a wall of wall_of()");
  wall.def("__repr__", [](py::handle self) {
    return attribute_repr(
        "Wall", self,
        {"title", "height", "batter", "wall_friction", "soil", "ground",
         "strip", "line", "water", "seismic", "units"});
  });
  wall.def(py::pickle(&wall_state, &wall_of_state));
  in_package(wall);
}

void define_analysis(py::module_& m) {
  py::class_<WallAnalysis> analysis(m, "WallAnalysis", kWallAnalysisDoc);
  for (const Field<WallAnalysis>& f : kAnalysisFields) {
    analysis.def_readonly(f.name, f.member, f.doc);
  }
  analysis.def_property_readonly(
      "closed_form",
      [](const WallAnalysis& a) {
        return solver::closed_form_name(a.closed_form);
      },
      "'Coulomb', 'Mononobe-Okabe', 'Rankine', or '' where none applies");
  analysis.def_property_readonly(
      "no_check",
      [](const WallAnalysis& a) { return solver::no_check_reason(a.no_check); },
      "the condition the wall breaks, or '' where it has figures");
  analysis.def("__repr__", [](const WallAnalysis& a) {
    py::list items;
    items.append(
        py::str("no_check={!r}").format(solver::no_check_reason(a.no_check)));
    for (const Field<WallAnalysis>& f : kAnalysisFields) {
      items.append(py::str("{}={!r}").format(f.name, a.*(f.member)));
    }
    items.append(py::str("closed_form={!r}")
                     .format(solver::closed_form_name(a.closed_form)));
    return py::str("WallAnalysis({})")
        .format(py::str(", ").attr("join")(items));
  });
  analysis.def(py::pickle(&analysis_state, &analysis_of_state));
  in_package(analysis);
}

const WallRecord& wall_argument(const std::string& name, py::handle object) {
  if (!py::isinstance<WallRecord>(object)) {
    throw py::type_error(
        py::str("{} must be a Wall, not {}").format(name, type_name(object)));
  }
  return object.cast<const WallRecord&>();
}

WallAnalysis analyse(const py::object& wall) {
  const solver::Wall& w = wall_argument("wall", wall).wall;
  py::gil_scoped_release release;
  return solver::analyse(w);
}

// The figures of every wall of `walls`, with the interpreter released but
// taken back every kSignalLook to run signal handlers.
py::list analyse_walls(const py::object& walls) {
  const std::vector<py::object> kept = items_of("walls", walls, "Walls");
  std::vector<const solver::Wall*> of;
  of.reserve(kept.size());
  for (std::size_t k = 0; k < kept.size(); ++k) {
    of.push_back(&wall_argument(item_name("walls", k), kept[k]).wall);
  }
  std::vector<WallAnalysis> figures(of.size());
  std::size_t done = 0;
  while (done < of.size()) {
    {
      py::gil_scoped_release release;
      const auto start = std::chrono::steady_clock::now();
      do {
        figures[done] = solver::analyse(*of[done]);
        ++done;
      } while (done < of.size() &&
               std::chrono::steady_clock::now() - start < kSignalLook);
    }
    if (PyErr_CheckSignals() != 0) throw py::error_already_set();
  }
  py::list results(figures.size());
  for (std::size_t k = 0; k < figures.size(); ++k) {
    results[k] = py::cast(figures[k]);
  }
  return results;
}

WallRecord wall_of(const py::object& YC, const py::object& XG,
                   const py::object& YG, const py::object& GAMMA,
                   const py::object& PHI, const py::object& BETA,
                   const py::object& WSC) {
  const py::handle objects[] = {YC, XG, YG, GAMMA, PHI, BETA, WSC};
  std::array<double, 7> v;
  for (std::size_t k = 0; k < v.size(); ++k) {
    v[k] = real_number(kArgumentNames[k], objects[k]);
  }
  WallRecord r;
  r.wall = solver::wall_of(problem_of(v));
  return r;
}

// The walls of one wall file, then its error, if it has one.
struct WallIterator {
  py::str path;
  check::WallFile file;
  std::size_t next = 0;
  bool over = false;
};

WallRecord next_wall(WallIterator& it, const py::object& error_type) {
  if (it.next < it.file.walls.size()) {
    const check::WallEntry& entry = it.file.walls[it.next++];
    return {py::str(entry.title), it.file.units, entry.wall};
  }
  if (it.over || !it.file.error) {
    it.over = true;
    throw py::stop_iteration();
  }
  it.over = true;
  const check::WallFileError& e = *it.file.error;
  const std::string path = it.path.cast<std::string>();
  py::object error =
      error_type(py::str(check::describe_wall_file_error(path, e)));
  error.attr("file") = it.path;
  error.attr("line") = e.line;
  error.attr("column") = e.column;
  error.attr("key") = py::str(e.key);
  error.attr("reason") = py::str(e.reason);
  PyErr_SetObject(error_type.ptr(), error.ptr());
  throw py::error_already_set();
}

WallIterator read_walls(const py::object& path) {
  const py::module_ os = py::module_::import("os");
  WallIterator it;
  it.path = os.attr("fsdecode")(path);
  const py::object open = py::module_::import("io").attr("open");
  const py::object file = open(path, "rb");
  std::string text;
  try {
    text = file.attr("read")().cast<std::string>();
  } catch (...) {
    file.attr("close")();
    throw;
  }
  file.attr("close")();
  {
    py::gil_scoped_release release;
    it.file = check::read_wall_file(text);
  }
  return it;
}

}  // namespace

void define_walls(py::module_& m, const py::object& input_error) {
  py::object error = py::reinterpret_steal<py::object>(
      PyErr_NewExceptionWithDoc("wedge.WallFileError", kWallFileErrorDoc,
                                input_error.ptr(), nullptr));
  m.attr("WallFileError") = error;
  define_parts(m);
  define_wall(m);
  define_analysis(m);
  in_package(py::class_<WallIterator>(m, "WallIterator",
                                      "The walls of one wall file, in order.")
                 .def("__iter__", [](py::object self) { return self; })
                 .def("__next__", [error](WallIterator& it) {
                   return next_wall(it, error);
                 }));

  py::options options;
  options.disable_function_signatures();
  m.def("wall_of", &wall_of, kWallOfDoc, "YC"_a, "XG"_a, "YG"_a, "GAMMA"_a,
        "PHI"_a, "BETA"_a, "WSC"_a);
  options.enable_function_signatures();
  m.def("analyse", &analyse, kAnalyseDoc, "wall"_a);
  m.def("analyse_walls", &analyse_walls, kAnalyseWallsDoc, "walls"_a);
  m.def("read_walls", &read_walls, kReadWallsDoc, "path"_a);
}

}  // namespace wedge::python
