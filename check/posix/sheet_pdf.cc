#include "check/posix/sheet_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <librsvg/rsvg.h>
#include <nettle/sha2.h>
#include <unistd.h>

#include <array>
#include <memory>

namespace wedge::check {

namespace {

struct SurfaceDone {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDone {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct HandleDone {
  void operator()(RsvgHandle* h) const { g_object_unref(h); }
};

// Renders one page; "" when drawn, else why not.
std::string render_page(cairo_t* context, const std::string& page,
                        const sheet::PaperSize& size) {
  GError* error = nullptr;
  std::unique_ptr<RsvgHandle, HandleDone> handle(rsvg_handle_new_from_data(
      reinterpret_cast<const guint8*>(page.data()), page.size(), &error));
  if (!handle) {
    std::string why = error ? error->message : "not an SVG document";
    if (error) g_error_free(error);
    return why;
  }
  const RsvgRectangle viewport{0.0, 0.0, size.width, size.height};
  if (!rsvg_handle_render_document(handle.get(), context, &viewport, &error)) {
    std::string why = error ? error->message : "not drawn";
    if (error) g_error_free(error);
    return why;
  }
  return "";
}

}  // namespace

std::string write_sheet_pdf(const std::string& path,
                            const std::vector<std::string>& pages,
                            sheet::Paper paper) {
  const sheet::PaperSize size = sheet::paper_size(paper);
  std::string why;
  {
    std::unique_ptr<cairo_surface_t, SurfaceDone> surface(
        cairo_pdf_surface_create(path.c_str(), size.width, size.height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
      return cairo_status_to_string(cairo_surface_status(surface.get()));
    }
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE,
                                   "Calculation sheet");
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR,
                                   "wedge-check");
    std::unique_ptr<cairo_t, ContextDone> context(cairo_create(surface.get()));
    for (const std::string& page : pages) {
      why = render_page(context.get(), page, size);
      if (!why.empty()) break;
      cairo_show_page(context.get());
    }
    context.reset();
    cairo_surface_finish(surface.get());
    if (why.empty() &&
        cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
      why = cairo_status_to_string(cairo_surface_status(surface.get()));
    }
  }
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
