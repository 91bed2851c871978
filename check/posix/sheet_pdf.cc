#include "check/posix/sheet_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <dlfcn.h>
#include <librsvg/rsvg.h>
#include <nettle/sha2.h>
#include <unistd.h>

#include <array>
#include <type_traits>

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
  decltype(&cairo_pdf_surface_create) pdf_surface_create;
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
    get(renderer.pdf_surface_create, "cairo_pdf_surface_create");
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

}  // namespace

std::string write_sheet_pdf(const std::string& path,
                            const std::vector<std::string>& pages,
                            sheet::Paper paper) {
  std::string why;
  const Renderer* r = load_renderer(why);
  if (!r) return why;
  const sheet::PaperSize size = sheet::paper_size(paper);
  cairo_surface_t* surface =
      r->pdf_surface_create(path.c_str(), size.width, size.height);
  if (r->surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    why = r->status_to_string(r->surface_status(surface));
    r->surface_destroy(surface);
    return why;
  }
  r->pdf_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, "Calculation sheet");
  r->pdf_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "wedge-check");
  cairo_t* context = r->create(surface);
  for (const std::string& page : pages) {
    why = render_page(*r, context, page, size);
    if (!why.empty()) break;
    r->show_page(context);
  }
  r->destroy(context);
  r->surface_finish(surface);
  if (why.empty() && r->surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    why = r->status_to_string(r->surface_status(surface));
  }
  r->surface_destroy(surface);
  if (!why.empty()) ::unlink(path.c_str());
  return why;
}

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
