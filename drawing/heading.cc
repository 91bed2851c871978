#include "drawing/heading.h"

#include <algorithm>

#include "drawing/drawing_parts.h"
#include "drawing/drawing_text.h"

namespace wedge::check {

namespace {

constexpr std::size_t kHeadingRoom = 120;  // columns of the widest line

// The file keeps its end, where its name is, and the number whole.
void draw_file_and_number(Canvas& c, const Heading& h) {
  const std::string number =
      h.number > 0 ? ", " + std::string(h.kind) + " " + std::to_string(h.number)
                   : "";
  const std::string file = clean_text(h.file);
  c.label({{{20, 28}, Anchor::Start}},
          shorten_front(file, std::max<std::size_t>(
                                  20, kHeadingRoom * kHeadingSize / kTitleSize -
                                          number.size())) +
              number,
          kTitleSize, {"heading", "font-weight=\"bold\""});
}

void draw_flags(Canvas& c, const Heading& h) {
  if (h.no_check) {
    c.label({{{20, 71}, Anchor::Start}},
            shorten(std::string("no-check: ") + h.no_check, kHeadingRoom),
            kHeadingSize, {"no-check", "fill=\"#b03a2e\""});
    return;
  }
  c.label({{{20, 71}, Anchor::Start}},
          shorten("flags: " + (h.flags.empty() ? std::string("none") : h.flags),
                  kHeadingRoom),
          kHeadingSize,
          {"flags", h.flags.empty() ? "fill=\"#2e7d32\"" : "fill=\"#b03a2e\""});
}

}  // namespace

void draw_heading(Canvas& c, const Heading& h) {
  draw_file_and_number(c, h);
  const std::string title = clean_text(h.title);
  if (!title.empty()) {
    c.label({{{20, 50}, Anchor::Start}}, shorten(title, kHeadingRoom),
            kHeadingSize, {"title", ""});
  }
  draw_flags(c, h);
  c.label({{{20, 92}, Anchor::Start}},
          shorten(h.inputs, kHeadingRoom * kHeadingSize / 12), 12,
          {"inputs", ""});
}

Scene nothing_drawn(Canvas& c, std::string_view why) {
  c.label({{{20, 140}, Anchor::Start}}, "nothing to draw: " + std::string(why),
          kHeadingSize, {"note", kNoteFill});
  c.set_height(170.0);
  return c.scene();
}

}  // namespace wedge::check
