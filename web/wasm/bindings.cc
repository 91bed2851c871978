// The page's entry points into the core, bound for JavaScript: solveForm for
// one problem typed in the form, formSheet for its calculation sheet,
// FileRun for a file of problems, and solveWalls, wallDrawing,
// wallFormFields and isWallFile for wall files (the wall form's wall is the
// text of one); wallFileSheet, FileSheet with sheetRangeError, and Sha256
// for the sheets of a wall file and of a file's problems. Texts come in as
// JavaScript strings and go back as JSON; the bytes of a file go both ways as
// Uint8Arrays. No number is computed here.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <string>
#include <vector>

#include "web/file_run.h"
#include "web/page_answers.h"
#include "web/page_sheet.h"
#include "web/wall_answers.h"
#include "web/wasm/sha256.h"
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

// `header` is an object of strings: project, job, by, checked_by, revision.
sheet::HeaderFields header_of(const val& header) {
  auto field = [&](const char* name) {
    const val v = header[name];
    return v.isString() ? v.as<std::string>() : std::string();
  };
  return {field("project"),    field("job"),      field("by"),
          field("checked_by"), field("revision"), ""};
}

sheet::BuildFacts build_facts() {
  return {std::string("wedge-check ") + check::kVersion,
          check::kSourceCommit,
          {check::kPublishedCases, check::kPublishedWithin, check::kClosedForms,
           check::kClosedWithin, check::kWallClosedForms,
           check::kWallClosedWithin}};
}

// `paper` "a4" or, for anything else, Letter.
sheet::Paper paper_of(const std::string& paper) {
  return paper == "a4" ? sheet::Paper::A4 : sheet::Paper::Letter;
}

std::string form_sheet_js(const val& fields, const std::string& units,
                          const std::string& title, const val& clock,
                          const val& header, const std::string& paper) {
  return form_sheet(emscripten::vecFromJSArray<std::string>(fields),
                    units_of(units), title, clock_of(clock), header_of(header),
                    paper_of(paper), build_facts());
}

// What a sheet of a run on the page is made with: `options` holds units,
// clock, header and paper.
SheetRequest request_of(const val& options) {
  return {units_of(options["units"].as<std::string>()),
          clock_of(options["clock"]), header_of(options["header"]),
          paper_of(options["paper"].as<std::string>()), build_facts()};
}

// A wall file's bytes come in as a Uint8Array.
std::string wall_file_sheet_js(const std::string& bytes,
                               const std::string& name,
                               const std::string& sha256, const val& options) {
  return wall_file_sheet(bytes, name, sha256, request_of(options));
}

// The SHA-256 of bytes given in pieces, each a Uint8Array.
class Sha256Js {
 public:
  Sha256Js() : state_(wedge_sha256_state_bytes()) {
    wedge_sha256_begin(state_.data());
  }
  void add(const std::string& bytes) {
    wedge_sha256_add(state_.data(), bytes.data(), bytes.size());
  }
  // The hash in hex of the bytes added; the state begins anew.
  std::string hex() {
    unsigned char digest[32];
    wedge_sha256_end(state_.data(), digest);
    wedge_sha256_begin(state_.data());
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (const unsigned char b : digest) {
      text += kHex[b >> 4];
      text += kHex[b & 15];
    }
    return text;
  }

 private:
  // Held in 64-bit words for the state's alignment.
  struct State {
    explicit State(std::size_t bytes) : words((bytes + 7) / 8) {}
    void* data() { return words.data(); }
    std::vector<std::uint64_t> words;
  } state_;
};

class FileSheetJs {
 public:
  FileSheetJs(const std::string& name, double first, double last,
              const val& options)
      : sheet_(name, static_cast<std::int64_t>(first),
               static_cast<std::int64_t>(last), request_of(options)) {}
  bool feed(const std::string& bytes) { return sheet_.feed(bytes); }
  std::string finish(const std::string& sha256) {
    return sheet_.finish(sha256);
  }

 private:
  FileSheet sheet_;
};

std::string sheet_range_error_js(double first, double last) {
  return sheet_range_error(static_cast<std::int64_t>(first),
                           static_cast<std::int64_t>(last));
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
  emscripten::function("wallFileSheet", &wall_file_sheet_js);
  emscripten::function("sheetRangeError", &sheet_range_error_js);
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
  emscripten::class_<FileSheetJs>("FileSheet")
      .constructor<const std::string&, double, double, const val&>()
      .function("feed", &FileSheetJs::feed)
      .function("finish", &FileSheetJs::finish);
  emscripten::class_<Sha256Js>("Sha256")
      .constructor<>()
      .function("add", &Sha256Js::add)
      .function("hex", &Sha256Js::hex);
}

}  // namespace wedge::web
