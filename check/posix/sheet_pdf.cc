#include "check/posix/sheet_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <librsvg/rsvg.h>
#include <nettle/sha2.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <optional>
#include <type_traits>

#include "check/posix/output_files.h"
#include "check/posix/stop_signals.h"
#include "io/posix/posix_io.h"

namespace wedge::check {

namespace {

// librsvg and cairo, with the GLib they stand on, are loaded only for a run
// that writes a sheet: linked in, they would be mapped into every run, and a
// run in a small address space would not even start.
struct Renderer {
  decltype(&rsvg_handle_new_from_data) new_from_data;
  decltype(&rsvg_handle_render_document) render_document;
  decltype(&g_object_unref) object_unref;
  decltype(&g_error_free) error_free;
  decltype(&cairo_pdf_surface_create_for_stream) pdf_surface_create;
  decltype(&cairo_pdf_surface_set_metadata) pdf_set_metadata;
  decltype(&cairo_surface_status) surface_status;
  decltype(&cairo_surface_finish) surface_finish;
  decltype(&cairo_surface_destroy) surface_destroy;
  decltype(&cairo_create) create;
  decltype(&cairo_destroy) destroy;
  decltype(&cairo_show_page) show_page;
  decltype(&cairo_status_to_string) status_to_string;
};

constexpr const char* kLibrary = "librsvg-2.so.2";

// The renderer's functions, or why they could not be had. Loaded once and
// kept for the process's life.
const Renderer* load_renderer(std::string& why) {
  static Renderer renderer;
  static std::string failure;
  static const bool loaded = [] {
    void* library = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      const char* error = ::dlerror();
      failure = error ? error : kLibrary;
      return false;
    }
    bool all = true;
    // A library's handle finds the symbols of the libraries it needs too:
    // cairo's and GLib's.
    auto get = [&](auto& function, const char* name) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
          ::dlsym(library, name));
      if (!function) {
        all = false;
        failure = std::string(kLibrary) + " lacks " + name;
      }
    };
    get(renderer.new_from_data, "rsvg_handle_new_from_data");
    get(renderer.render_document, "rsvg_handle_render_document");
    get(renderer.object_unref, "g_object_unref");
    get(renderer.error_free, "g_error_free");
    get(renderer.pdf_surface_create, "cairo_pdf_surface_create_for_stream");
    get(renderer.pdf_set_metadata, "cairo_pdf_surface_set_metadata");
    get(renderer.surface_status, "cairo_surface_status");
    get(renderer.surface_finish, "cairo_surface_finish");
    get(renderer.surface_destroy, "cairo_surface_destroy");
    get(renderer.create, "cairo_create");
    get(renderer.destroy, "cairo_destroy");
    get(renderer.show_page, "cairo_show_page");
    get(renderer.status_to_string, "cairo_status_to_string");
    return all;
  }();
  why = failure;
  return loaded ? &renderer : nullptr;
}

// Renders one page; "" when drawn, else why not.
std::string render_page(const Renderer& r, cairo_t* context,
                        const std::string& page, const sheet::PaperSize& size) {
  GError* error = nullptr;
  RsvgHandle* handle = r.new_from_data(
      reinterpret_cast<const guint8*>(page.data()), page.size(), &error);
  if (!handle) {
    std::string why = error ? error->message : "not an SVG document";
    if (error) r.error_free(error);
    return why;
  }
  const RsvgRectangle viewport{0.0, 0.0, size.width, size.height};
  std::string why;
  if (!r.render_document(handle, context, &viewport, &error)) {
    why = error ? error->message : "not drawn";
    if (error) r.error_free(error);
  }
  r.object_unref(handle);
  return why;
}

// Where cairo's bytes go: the PDF's file, until a write fails or the run
// is to stop.
struct Sink {
  int fd = -1;
  int error = 0;          // errno of a refused write
  bool stopped = false;   // a stop signal came
  bool given_up = false;  // nothing more is wanted
};

cairo_status_t write_bytes(void* closure, const unsigned char* data,
                           unsigned int length) {
  Sink& sink = *static_cast<Sink*>(closure);
  if (sink.given_up || sink.error != 0 || sink.stopped) {
    return CAIRO_STATUS_WRITE_ERROR;
  }
  if (stop_requested()) {
    sink.stopped = true;
    return CAIRO_STATUS_WRITE_ERROR;
  }
  const io::Written written = io::write_whole(
      sink.fd, {reinterpret_cast<const char*>(data), length}, wait_to_write);
  if (written.error == EINTR && stop_requested()) {
    sink.stopped = true;
  } else {
    sink.error = written.error;
  }
  return written.error == 0 ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

struct SheetPdf::State {
  const Renderer* r = nullptr;
  sheet::PaperSize size;
  std::optional<WholeFile> whole;  // a regular file's temporary
  int device = -1;                 // or a device's or a FIFO's descriptor
  Sink sink;
  cairo_surface_t* surface = nullptr;
  cairo_t* context = nullptr;
  std::string why;

  // Why the surface failed: the refused write's reason where there was
  // one.
  std::string surface_failure() const {
    if (sink.error != 0) return strerror(sink.error);
    if (sink.stopped) return "stopped";
    return r->status_to_string(r->surface_status(surface));
  }
  // Ends the surface, and says why it failed where it did.
  void end_surface() {
    if (context) r->destroy(context);
    context = nullptr;
    if (!surface) return;
    r->surface_finish(surface);
    if (why.empty() &&
        (sink.stopped || r->surface_status(surface) != CAIRO_STATUS_SUCCESS)) {
      why = surface_failure();
    }
    r->surface_destroy(surface);
    surface = nullptr;
  }
};

SheetPdf::SheetPdf(const std::string& path, sheet::Paper paper)
    : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.r = load_renderer(s.why);
  if (!s.r) return;
  s.size = sheet::paper_size(paper);
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    // A device or a FIFO has no file to put in place: it takes the pages
    // as they come.
    s.device = open_unless_stopped(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (s.device < 0) {
      s.sink.stopped = errno == EINTR && stop_requested();
      s.why = s.sink.stopped ? "stopped" : strerror(errno);
      return;
    }
    s.sink.fd = s.device;
  } else {
    s.whole.emplace(path);
    if (s.whole->fd() < 0) {
      s.why = strerror(s.whole->error());
      return;
    }
    s.sink.fd = s.whole->fd();
  }
  s.surface = s.r->pdf_surface_create(write_bytes, &s.sink, s.size.width,
                                      s.size.height);
  if (s.r->surface_status(s.surface) != CAIRO_STATUS_SUCCESS) {
    s.why = s.surface_failure();
    s.r->surface_destroy(s.surface);
    s.surface = nullptr;
    return;
  }
  s.r->pdf_set_metadata(s.surface, CAIRO_PDF_METADATA_TITLE,
                        "Calculation sheet");
  s.r->pdf_set_metadata(s.surface, CAIRO_PDF_METADATA_CREATOR, "wedge-check");
  s.context = s.r->create(s.surface);
}

SheetPdf::~SheetPdf() {
  State& s = *state_;
  // What cairo would still write of a PDF given up goes nowhere.
  s.sink.given_up = true;
  s.end_surface();
  s.whole.reset();
  if (s.device >= 0) ::close(s.device);
}

bool SheetPdf::add_page(const std::string& page) {
  State& s = *state_;
  if (!s.context || !s.why.empty()) return false;
  if (stop_requested()) {
    s.sink.stopped = true;
    s.why = "stopped";
    return false;
  }
  s.why = render_page(*s.r, s.context, page, s.size);
  if (!s.why.empty()) return false;
  s.r->show_page(s.context);
  if (s.sink.stopped ||
      s.r->surface_status(s.surface) != CAIRO_STATUS_SUCCESS) {
    s.why = s.surface_failure();
  }
  return s.why.empty();
}

std::string SheetPdf::finish() {
  State& s = *state_;
  s.end_surface();
  if (s.why.empty() && s.whole) {
    if (const int error = s.whole->commit(); error != 0)
      s.why = strerror(error);
  }
  s.whole.reset();
  if (s.device >= 0) {
    const int error = io::close_file(s.device);
    s.device = -1;
    if (s.why.empty() && error != 0) s.why = strerror(error);
  }
  return s.why;
}

const std::string& SheetPdf::failure() const { return state_->why; }

bool SheetPdf::stopped() const { return state_->sink.stopped; }

std::string sha256_hex(std::string_view bytes) {
  sha256_ctx context;
  sha256_init(&context);
  sha256_update(&context, bytes.size(),
                reinterpret_cast<const std::uint8_t*>(bytes.data()));
  std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
  sha256_digest(&context, digest.size(), digest.data());
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (const std::uint8_t b : digest) {
    hex += kHex[b >> 4];
    hex += kHex[b & 15];
  }
  return hex;
}

}  // namespace wedge::check
