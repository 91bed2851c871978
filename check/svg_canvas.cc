#include "check/svg_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace wall::check {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// One character decoded from UTF-8: its code point and its bytes, or a
// single byte that begins no well-formed character.
struct Decoded {
  char32_t code = kReplacement;
  std::size_t length = 1;
  bool valid = false;
};

Decoded decode(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) {
    return static_cast<unsigned char>(s[k]);
  };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return {lead, 1, true};
  std::size_t length = 0;
  char32_t code = 0;
  // The range of the second byte shuts out overlong forms, surrogates and
  // code points above U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {};
  }
  if (i + length > s.size()) return {};
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char b = byte(i + k);
    if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) return {};
    code = (code << 6) | (b & 0x3F);
  }
  return {code, length, true};
}

bool allowed_in_xml(char32_t c) {
  if (c < 0x20) return false;  // tab and line ends are turned into blanks
  if (c >= 0x7F && c <= 0x9F) return false;
  return c != 0xFFFE && c != 0xFFFF;
}

bool is_wide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The characters of clean text with the columns each takes.
struct Character {
  std::string_view bytes;
  std::size_t columns;
};

std::vector<Character> characters_of(std::string_view clean) {
  std::vector<Character> out;
  for (std::size_t i = 0; i < clean.size();) {
    const Decoded d = decode(clean, i);
    out.push_back({clean.substr(i, d.length), is_wide(d.code) ? 2u : 1u});
    i += d.length;
  }
  return out;
}

std::string escaped(std::string_view clean) {
  std::string out;
  for (const char c : clean) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string points_text(const std::vector<Point>& points) {
  std::string list;
  for (const Point& p : points) {
    if (!list.empty()) list += ' ';
    list += page_number(p.x) + "," + page_number(p.y);
  }
  return list;
}

bool finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

bool Box::overlaps(const Box& o) const {
  return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
}

bool Box::contains(const Box& o) const {
  return o.left >= left && o.right <= right && o.top >= top &&
         o.bottom <= bottom;
}

bool Box::contains(Point p) const {
  return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
}

std::string clean_text(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size();) {
    const Decoded d = decode(bytes, i);
    if (d.valid && (d.code == '\t' || d.code == '\n' || d.code == '\r')) {
      out += ' ';
    } else if (d.valid && allowed_in_xml(d.code)) {
      out.append(bytes.substr(i, d.length));
    } else {
      append_utf8(out, kReplacement);
    }
    i += d.length;
  }
  return out;
}

std::size_t columns(std::string_view clean) {
  std::size_t n = 0;
  for (const Character& c : characters_of(clean)) n += c.columns;
  return n;
}

std::string shorten(std::string_view clean, std::size_t count) {
  if (columns(clean) <= count) return std::string(clean);
  std::string out;
  std::size_t used = 0;
  for (const Character& c : characters_of(clean)) {
    if (used + c.columns > count - 3) break;
    out += c.bytes;
    used += c.columns;
  }
  return out + "...";
}

std::string shorten_front(std::string_view clean, std::size_t count) {
  if (columns(clean) <= count) return std::string(clean);
  const std::vector<Character> all = characters_of(clean);
  std::size_t used = 0;
  std::size_t first = all.size();
  while (first > 0 && used + all[first - 1].columns <= count - 3) {
    --first;
    used += all[first].columns;
  }
  std::string out = "...";
  for (std::size_t k = first; k < all.size(); ++k) out += all[k].bytes;
  return out;
}

std::optional<std::pair<Point, Point>> clip_segment(Point a, Point b,
                                                    const Box& box) {
  double t0 = 0.0, t1 = 1.0;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - box.left, box.right - a.x, a.y - box.top,
                       box.bottom - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return std::nullopt;
    } else if (p[i] < 0.0) {
      t0 = std::max(t0, q[i] / p[i]);
    } else {
      t1 = std::min(t1, q[i] / p[i]);
    }
  }
  if (!(t0 <= t1)) return std::nullopt;
  return std::pair{Point{a.x + t0 * dx, a.y + t0 * dy},
                   Point{a.x + t1 * dx, a.y + t1 * dy}};
}

Box text_box(Spot spot, std::string_view clean, double size) {
  const double width =
      static_cast<double>(columns(clean)) * kColumnWidth * size;
  double left = spot.at.x;
  if (spot.anchor == Anchor::Middle) left -= width / 2.0;
  if (spot.anchor == Anchor::End) left -= width;
  return {left, spot.at.y - 0.95 * size, left + width, spot.at.y + 0.25 * size};
}

std::string page_number(double x) {
  char text[32];
  // Only page coordinates come here, and the drawing keeps them within a
  // few page widths; "-0.00" would read as a negative coordinate.
  std::snprintf(text, sizeof text, "%.2f", x);
  const std::string s = text;
  return s == "-0.00" ? "0.00" : s;
}

Canvas::Canvas(double width, double height) : page_{0.0, 0.0, width, height} {}

void Canvas::label(std::vector<Spot> spots, std::string_view clean, double size,
                   std::string_view attributes, const Box& bounds) {
  pending_.push_back({std::move(spots), std::string(clean), size,
                      std::string(attributes), bounds});
}

void Canvas::place_labels() {
  for (const Request& request : pending_) place(request);
  pending_.clear();
}

void Canvas::place(const Request& r) {
  const auto fits = [&](const Spot& spot, bool off_lines) {
    if (!finite(spot.at)) return false;
    const Box box = text_box(spot, r.text, r.size);
    if (!r.bounds.contains(box) || !page_.contains(box)) return false;
    for (const Box& taken : taken_) {
      if (taken.overlaps(box)) return false;
    }
    return !off_lines || clear_of_lines(box);
  };
  const Spot* chosen = nullptr;
  for (const bool off_lines : {true, false}) {
    for (const Spot& spot : r.spots) {
      if (fits(spot, off_lines)) {
        chosen = &spot;
        break;
      }
    }
    if (chosen != nullptr) break;
  }
  if (chosen == nullptr) return;
  const Spot& spot = *chosen;
  taken_.push_back(text_box(spot, r.text, r.size));
  body_ += "<text x=\"" + page_number(spot.at.x) + "\" y=\"" +
           page_number(spot.at.y) + "\" font-size=\"" + page_number(r.size) +
           "\"";
  if (spot.anchor == Anchor::Middle) body_ += " text-anchor=\"middle\"";
  if (spot.anchor == Anchor::End) body_ += " text-anchor=\"end\"";
  if (!r.attributes.empty()) {
    body_ += ' ';
    body_ += r.attributes;
  }
  body_ += '>';
  body_ += escaped(r.text);
  body_ += "</text>\n";
}

void Canvas::keep_off(const std::vector<Point>& points) {
  for (std::size_t i = 1; i < points.size(); ++i) {
    keep_off(points[i - 1], points[i]);
  }
}

bool Canvas::clear_of_lines(const Box& box) const {
  for (const auto& [a, b] : lines_) {
    if (clip_segment(a, b, box)) return false;
  }
  return true;
}

void Canvas::line(Point a, Point b, std::string_view attributes) {
  if (!finite(a) || !finite(b)) return;
  body_ += "<line x1=\"" + page_number(a.x) + "\" y1=\"" + page_number(a.y) +
           "\" x2=\"" + page_number(b.x) + "\" y2=\"" + page_number(b.y) +
           "\" ";
  body_ += attributes;
  body_ += "/>\n";
}

void Canvas::polyline(const std::vector<Point>& points,
                      std::string_view attributes) {
  if (points.size() < 2) return;
  body_ += "<polyline points=\"" + points_text(points) + "\" fill=\"none\" ";
  body_ += attributes;
  body_ += "/>\n";
}

void Canvas::polygon(const std::vector<Point>& points,
                     std::string_view attributes) {
  if (points.size() < 3) return;
  body_ += "<polygon points=\"" + points_text(points) + "\" ";
  body_ += attributes;
  body_ += "/>\n";
}

void Canvas::circle(Point centre, double radius, std::string_view attributes) {
  if (!finite(centre)) return;
  body_ += "<circle cx=\"" + page_number(centre.x) + "\" cy=\"" +
           page_number(centre.y) + "\" r=\"" + page_number(radius) + "\" ";
  body_ += attributes;
  body_ += "/>\n";
}

void Canvas::rect(const Box& box, std::string_view attributes) {
  body_ += "<rect x=\"" + page_number(box.left) + "\" y=\"" +
           page_number(box.top) + "\" width=\"" + page_number(box.width()) +
           "\" height=\"" + page_number(box.height()) + "\" ";
  body_ += attributes;
  body_ += "/>\n";
}

void Canvas::arrow(Point from, Point to, std::string_view attributes) {
  if (!finite(from) || !finite(to)) return;
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  const double length = std::hypot(dx, dy);
  if (!(length > 0.0)) return;
  const double ux = dx / length;
  const double uy = dy / length;
  constexpr double kHead = 8.0;
  const Point base{to.x - ux * kHead, to.y - uy * kHead};
  open_group(attributes);
  line(from, base, "");
  polygon({to,
           {base.x - uy * kHead * 0.45, base.y + ux * kHead * 0.45},
           {base.x + uy * kHead * 0.45, base.y - ux * kHead * 0.45}},
          "stroke=\"none\"");
  close_group();
}

void Canvas::open_group(std::string_view attributes) {
  body_ += "<g";
  if (!attributes.empty()) {
    body_ += ' ';
    body_ += attributes;
  }
  body_ += ">\n";
}

void Canvas::close_group() { body_ += "</g>\n"; }

std::string Canvas::document() {
  place_labels();
  const std::string w = page_number(page_.width());
  const std::string h = page_number(page_.height());
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
         w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h +
         "\" font-family=\"" + std::string(kFontFamily) +
         "\" xml:space=\"preserve\">\n"
         // A white edge round every letter keeps text readable where it
         // crosses a line.
         "<style>text { stroke: white; stroke-width: 3px; "
         "stroke-linejoin: round; paint-order: stroke; }</style>\n"
         "<rect width=\"" +
         w + "\" height=\"" + h + "\" fill=\"white\"/>\n" + body_ + "</svg>\n";
}

}  // namespace wall::check
