// The page's entry points into the core, bound for JavaScript: solveForm for
// one problem typed in the form, formSheet for its calculation sheet,
// FileRun for a file of problems, and solveWalls, wallDrawing,
// wallFormFields and isWallFile for wall files (the wall form's wall is the
// text of one). Texts come in as JavaScript strings and go back as JSON;
// the bytes of a file go both ways as Uint8Arrays. No number is computed
// here.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <vector>

#include "web/file_run.h"
#include "web/page_answers.h"
#include "web/page_sheet.h"
#include "web/wall_answers.h"
#include "wedge/build_facts.h"

namespace wedge::web {

namespace {

using emscripten::val;

Clock clock_of(const val& clock) {
  const std::vector<int> parts = emscripten::vecFromJSArray<int>(clock);
  Clock c = {1900, 1, 1, 0, 0, 0};
  for (std::size_t i = 0; i < c.size() && i < parts.size(); ++i) {
    c[i] = parts[i];
  }
  return c;
}

check::UnitSystem units_of(const std::string& name) {
  return unit_system_named(name).value_or(check::UnitSystem::Us);
}

std::string solve_form_js(const val& fields, const std::string& units,
                          const std::string& title, const val& clock) {
  return solve_form(emscripten::vecFromJSArray<std::string>(fields),
                    units_of(units), title, clock_of(clock));
}

// A wall file's bytes come in as a Uint8Array, its name as a string.
std::string solve_walls_js(const std::string& bytes, const std::string& name) {
  return solve_walls(bytes, name);
}

std::string wall_drawing_js(const std::string& bytes, const std::string& name,
                            int number) {
  return wall_drawing_svg(bytes, name, number);
}

std::string wall_form_fields_js(const std::string& bytes, int number) {
  return wall_form_fields(bytes, number);
}

bool is_wall_file_js(const std::string& name, const std::string& head) {
  return is_wall_file_named(name, head);
}

// `header` is an object of strings: project, job, by, checked_by, revision;
// `paper` "a4" or, for anything else, Letter.
std::string form_sheet_js(const val& fields, const std::string& units,
                          const std::string& title, const val& clock,
                          const val& header, const std::string& paper) {
  auto field = [&](const char* name) {
    const val v = header[name];
    return v.isString() ? v.as<std::string>() : std::string();
  };
  const sheet::HeaderFields fields_of_header{
      field("project"),    field("job"),      field("by"),
      field("checked_by"), field("revision"), ""};
  const sheet::BuildFacts build{
      std::string("wedge-check ") + check::kVersion,
      check::kSourceCommit,
      {check::kPublishedCases, check::kPublishedWithin, check::kClosedForms,
       check::kClosedWithin, check::kWallClosedForms,
       check::kWallClosedWithin}};
  return form_sheet(emscripten::vecFromJSArray<std::string>(fields),
                    units_of(units), title, clock_of(clock), fields_of_header,
                    paper == "a4" ? sheet::Paper::A4 : sheet::Paper::Letter,
                    build);
}

// A copy of `bytes` as a Uint8Array that JavaScript owns.
val byte_array(const std::string& bytes) {
  return val::global("Uint8Array")
      .new_(emscripten::typed_memory_view(
          bytes.size(), reinterpret_cast<const unsigned char*>(bytes.data())));
}

// FileRun as the worker uses it: bytes in as a Uint8Array, out as one.
class FileRunJs {
 public:
  FileRunJs(const std::string& input_name, const std::string& units,
            const val& clock)
      : run_(input_name, units_of(units), clock_of(clock)) {}

  // A Uint8Array comes in as its bytes.
  std::string feed(const std::string& chunk) { return run_.feed(chunk); }
  std::string finish() { return run_.finish(); }
  std::string stop() { return run_.stop(); }
  val take_report() { return byte_array(run_.take_report()); }
  val take_csv() { return byte_array(run_.take_csv()); }

 private:
  FileRun run_;
};

}  // namespace

EMSCRIPTEN_BINDINGS(wedge) {
  emscripten::function("solveForm", &solve_form_js);
  emscripten::function("formSheet", &form_sheet_js);
  emscripten::function("valueLabels", &value_labels_json);
  emscripten::function("solveWalls", &solve_walls_js);
  emscripten::function("wallDrawing", &wall_drawing_js);
  emscripten::function("isWallFile", &is_wall_file_js);
  emscripten::function("wallFormFields", &wall_form_fields_js);
  emscripten::class_<FileRunJs>("FileRun")
      .constructor<const std::string&, const std::string&, const val&>()
      .function("feed", &FileRunJs::feed)
      .function("finish", &FileRunJs::finish)
      .function("stop", &FileRunJs::stop)
      .function("takeReport", &FileRunJs::take_report)
      .function("takeCsv", &FileRunJs::take_csv);
}

}  // namespace wedge::web
