// The Python module `wedge`: bindings of the solver, and of wedge's input
// files through the program's own record reader, and walls (walls.h) with
// their wall files through the second opinion's reader. Nothing here computes a
// number of the method: every value comes from solver/ as the programs get
// it. Python errors leave through pybind11's exceptions, which the
// interpreter turns into Python exceptions at the call's boundary.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <array>
#include <cstddef>
#include <utility>

#include "python/arguments.h"
#include "python/docstrings.h"
#include "python/input_files.h"
#include "python/pickling.h"
#include "python/records.h"
#include "python/walls.h"
#include "solver/largest_thrust.h"
#include "solver/wedge_solver.h"

namespace wedge::python {

namespace {

using solver::TRIAL;

struct KeepTrials final : solver::TrialSink {
  explicit KeepTrials(std::vector<TRIAL>& kept) : kept_(kept) {}
  void unconverged(const TRIAL& trial) override { kept_.push_back(trial); }
  std::vector<TRIAL>& kept_;
};

Search search(const py::object& YC, const py::object& XG, const py::object& YG,
              const py::object& GAMMA, const py::object& PHI,
              const py::object& BETA, const py::object& WSC) {
  const py::handle objects[] = {YC, XG, YG, GAMMA, PHI, BETA, WSC};
  std::array<double, 7> v;
  for (std::size_t k = 0; k < v.size(); ++k) {
    v[k] = real_number(kArgumentNames[k], objects[k]);
  }
  const solver::PROBLEM p = problem_of(v);
  Search s;
  KeepTrials keep(s.trials);
  s.converged = solver::search_wedge(p, keep);
  if (s.converged) s.resultant = solver::compute_resultant(p, *s.converged);
  return s;
}

LargestThrust largest_thrust(const py::object& YC, const py::object& XG,
                             const py::object& YG, const py::object& GAMMA,
                             const py::object& PHI, const py::object& BETA,
                             const py::object& WSC) {
  auto [THETA, PAH, XB] = map_problems<3>(
      objects(YC, XG, YG, GAMMA, PHI, BETA, WSC),
      [](const std::array<double, 7>& v) {
        const solver::LARGEST_THRUST r = solver::maximize_thrust(problem_of(v));
        return std::array<double, 3>{r.THETA, r.PAH, r.XB};
      });
  return {std::move(THETA), std::move(PAH), std::move(XB)};
}

py::object resultant_height(const py::object& YC, const py::object& XG,
                            const py::object& YG, const py::object& GAMMA,
                            const py::object& PHI, const py::object& BETA,
                            const py::object& WSC) {
  return map_problems<1>(objects(YC, XG, YG, GAMMA, PHI, BETA, WSC),
                         [](const std::array<double, 7>& v) {
                           return std::array<double, 1>{
                               solver::find_resultant_height(problem_of(v))};
                         })[0];
}

py::object plane_thrust(const py::object& YC, const py::object& XG,
                        const py::object& YG, const py::object& GAMMA,
                        const py::object& PHI, const py::object& BETA,
                        const py::object& WSC, const py::object& THETA) {
  return map_problems<1>(
      objects(YC, XG, YG, GAMMA, PHI, BETA, WSC, THETA),
      [](const std::array<double, 8>& v) {
        return std::array<double, 1>{solver::plane_thrust(problem_of(v), v[7])};
      })[0];
}

// Appends "name=repr(value)" for each field of `record` to `items`.
template <typename Record, std::size_t N>
void append_fields(py::list& items, const Record& record,
                   const Field<Record> (&fields)[N]) {
  for (const Field<Record>& f : fields) {
    items.append(py::str("{}={!r}").format(f.name, record.*(f.member)));
  }
}

// "Name(item, item, ...)".
py::str record_repr(const char* name, const py::list& items) {
  return py::str("{}({})").format(name, py::str(", ").attr("join")(items));
}

// Classes print as members of the package that users import.
void in_package(py::handle cls) { cls.attr("__module__") = "wedge"; }

void define_trial(py::module_& m) {
  py::class_<TRIAL> trial(m, "Trial", "One trial plane of the search.");
  for (const Field<TRIAL>& f : kTrialFields) {
    trial.def_readonly(f.name, f.member, f.doc);
  }
  trial.def("__repr__", [](const TRIAL& t) {
    py::list items;
    append_fields(items, t, kTrialFields);
    return record_repr("Trial", items);
  });
  trial.def(py::pickle(&trial_state, &trial_of_state));
  in_package(trial);
}

py::str search_repr(const Search& s) {
  return py::str(
             "Search(PAH={!r}, ARM={!r}, MOT={!r}, converged={!r}, "
             "trials=<{} trials>)")
      .format(s.resultant.PAH, s.resultant.ARM, s.resultant.MOT,
              s.converged ? py::cast(*s.converged) : py::none(),
              s.trials.size());
}

void define_search(py::module_& m) {
  py::class_<Search> search(m, "Search", "The outcome of wedge's search.");
  search.def_property_readonly(
      "trials",
      [](Search& s) {
        if (!s.trial_tuple) s.trial_tuple = py::tuple(py::cast(s.trials));
        return s.trial_tuple;
      },
      "the trials that did not converge, in order (a tuple)");
  search.def_property_readonly(
      "converged",
      [](const Search& s) -> py::object {
        if (!s.converged) return py::none();
        return py::cast(*s.converged);
      },
      "the converged Trial, or None when the search gave up");
  search.def_property_readonly(
      "PAH", [](const Search& s) { return s.resultant.PAH; },
      "horizontal thrust, k/ft; NaN when the search gave up");
  search.def_property_readonly(
      "ARM", [](const Search& s) { return s.resultant.ARM; },
      "lever arm of PAH about the heel, YC / 3, ft; NaN likewise");
  search.def_property_readonly(
      "MOT", [](const Search& s) { return s.resultant.MOT; },
      "moment of PAH about the heel, kip-ft/ft; NaN likewise");
  search.def("__repr__", &search_repr);
  search.def(py::pickle(&search_state, &search_of_state));
  in_package(search);
}

void define_largest_thrust(py::module_& m) {
  py::class_<LargestThrust> largest(
      m, "LargestThrust",
      "The largest thrust over the planes through the heel: floats or "
      "arrays.");
  largest.def_readonly("THETA", &LargestThrust::THETA,
                       "THETA of the plane of largest thrust, deg");
  largest.def_readonly("PAH", &LargestThrust::PAH,
                       "the largest horizontal thrust, k/ft");
  largest.def_readonly("XB", &LargestThrust::XB,
                       "x where that plane meets the ground, ft");
  largest.def("__repr__", [](const LargestThrust& r) {
    return py::str("LargestThrust(THETA={!r}, PAH={!r}, XB={!r})")
        .format(r.THETA, r.PAH, r.XB);
  });
  largest.def(py::pickle(&largest_thrust_state, &largest_thrust_of_state));
  in_package(largest);
}

void define_problem(py::module_& m) {
  py::class_<Problem> problem(m, "Problem", "One problem of an input file.");
  problem.def_readonly("title", &Problem::title,
                       "the record before the values, as read");
  for (const Field<solver::PROBLEM>& f : kValueFields) {
    problem.def_property_readonly(
        f.name,
        [member = f.member](const Problem& p) { return p.values.*member; },
        f.doc);
  }
  problem.def_property_readonly(
      "values",
      [](const Problem& p) {
        py::tuple values(std::size(kValueFields));
        for (std::size_t k = 0; k < std::size(kValueFields); ++k) {
          values[k] = p.values.*(kValueFields[k].member);
        }
        return values;
      },
      "the seven values in argument order, for search(*p.values)");
  problem.def("__repr__", [](const Problem& p) {
    py::list items;
    items.append(py::str("title={!r}").format(p.title));
    append_fields(items, p.values, kValueFields);
    return record_repr("Problem", items);
  });
  problem.def(py::pickle(&problem_state, &problem_of_state));
  in_package(problem);
}

void define_problem_iterator(py::module_& m, const py::object& input_error) {
  in_package(
      py::class_<ProblemIterator>(m, "ProblemIterator",
                                  "The problems of one input file, in order.")
          .def("__iter__", [](py::object self) { return self; })
          .def("__next__", [input_error](ProblemIterator& it) {
            return it.next(input_error);
          }));
}

// The package wraps these in functions of its own, which pickle by name
// and carry the signatures: the compiled ones give only their text.
void define_functions(py::module_& m) {
  py::options options;
  options.disable_function_signatures();
  const auto def_values = [&m](const char* name, auto f, const char* doc,
                               auto... more) {
    const auto& n = kArgumentNames;
    m.def(name, f, doc, py::arg(n[0]), py::arg(n[1]), py::arg(n[2]),
          py::arg(n[3]), py::arg(n[4]), py::arg(n[5]), py::arg(n[6]), more...);
  };
  def_values("search", &search, kSearchDoc);
  def_values("largest_thrust", &largest_thrust, kLargestThrustDoc);
  def_values("resultant_height", &resultant_height, kResultantHeightDoc);
  def_values("plane_thrust", &plane_thrust, kPlaneThrustDoc, py::arg("THETA"));
  options.enable_function_signatures();
  m.def("read_problems", &read_problems, kReadProblemsDoc, py::arg("path"));
}

}  // namespace

}  // namespace wedge::python

PYBIND11_MODULE(_wedge, m) {
  using namespace wedge::python;
  m.doc() = kModuleDoc;
  py::object input_error =
      py::reinterpret_steal<py::object>(PyErr_NewExceptionWithDoc(
          "wedge.InputError", kInputErrorDoc, PyExc_ValueError, nullptr));
  m.attr("InputError") = input_error;
  define_trial(m);
  define_search(m);
  define_largest_thrust(m);
  define_problem(m);
  define_problem_iterator(m, input_error);
  define_functions(m);
  define_walls(m, input_error);
}
