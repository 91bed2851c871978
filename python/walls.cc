#include "python/walls.h"

#include <pybind11/stl.h>

#include <chrono>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "python/arguments.h"
#include "python/docstrings.h"
#include "python/input_files.h"
#include "python/pickling.h"
#include "python/records.h"
#include "python/wall_input.h"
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

void define_soil(py::module_& m) {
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
}

void define_strip(py::module_& m) {
  py::class_<StripLoad> strip(m, "Strip", kStripDoc);
  strip.def(py::init(&make_strip), py::kw_only(), "from_"_a, "to"_a,
            "pressure"_a);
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
}

void define_line_load(py::module_& m) {
  py::class_<LineLoad> line(m, "LineLoad", kLineLoadDoc);
  line.def(py::init(&make_line), py::kw_only(), "at"_a, "load"_a);
  line.def_readonly("at", &LineLoad::at, "horizontal distance from C");
  line.def_readonly("load", &LineLoad::load, "load per length of wall");
  line.def("__repr__", [](py::handle self) {
    return attribute_repr("LineLoad", self, {"at", "load"});
  });
  line.def(py::pickle(&line_state, &line_of_state));
  in_package(line);
}

void define_water(py::module_& m) {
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
}

void define_seismic(py::module_& m) {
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

void define_parts(py::module_& m) {
  define_soil(m);
  define_strip(m);
  define_line_load(m);
  define_water(m);
  define_seismic(m);
}

// The wall's title, units, shape and soil, as read-only properties.
void define_wall_shape(py::class_<WallRecord>& wall) {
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
}

// The ground and what lies on it or in it, as read-only properties.
void define_wall_loads(py::class_<WallRecord>& wall) {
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
}

void define_wall(py::module_& m) {
  py::class_<WallRecord> wall(m, "Wall", kWallDoc);
  wall.def(py::init(&make_wall), py::kw_only(), "height"_a, "batter"_a,
           "wall_friction"_a, "soil"_a, "ground"_a = py::none(),
           "strip"_a = py::tuple(), "line"_a = py::tuple(),
           "water"_a = py::none(), "seismic"_a = py::none(), "title"_a = "",
           "units"_a = "US");
  define_wall_shape(wall);
  define_wall_loads(wall);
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

void define_sheet(py::module_& m) {
  py::class_<check::SheetFields> sheet(m, "Sheet", kSheetDoc);
  for (const Field<check::SheetFields, std::string>& f : kSheetFields) {
    sheet.def_readonly(f.name, f.member, f.doc);
  }
  sheet.def("__repr__", [](const check::SheetFields& s) {
    py::list items;
    for (const Field<check::SheetFields, std::string>& f : kSheetFields) {
      items.append(py::str("{}={!r}").format(f.name, py::str(s.*(f.member))));
    }
    return py::str("Sheet({})").format(py::str(", ").attr("join")(items));
  });
  sheet.def(py::pickle(&sheet_state, &sheet_of_state));
  in_package(sheet);
}

void define_wall_iterator(py::module_& m, const py::object& error) {
  py::class_<WallIterator> walls(m, "WallIterator", kWallIteratorDoc);
  walls.def("__iter__", [](py::object self) { return self; });
  walls.def("__next__",
            [error](WallIterator& it) { return next_wall(it, error); });
  walls.def_property_readonly(
      "sheet", [error](const WallIterator& it) { return sheet_of(it, error); },
      "the Sheet of the file's [sheet] table");
  in_package(walls);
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

}  // namespace

void define_walls(py::module_& m, const py::object& input_error) {
  py::object error = py::reinterpret_steal<py::object>(
      PyErr_NewExceptionWithDoc("wedge.WallFileError", kWallFileErrorDoc,
                                input_error.ptr(), nullptr));
  m.attr("WallFileError") = error;
  define_parts(m);
  define_wall(m);
  define_analysis(m);
  define_sheet(m);
  define_wall_iterator(m, error);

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
