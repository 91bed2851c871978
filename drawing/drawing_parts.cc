#include "drawing/drawing_parts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "drawing/drawing_text.h"

namespace wedge::check {

Look filled(const char* colour) {
  return {"", std::string("fill=\"") + colour + "\""};
}

std::string value_text(double x, int decimals) {
  if (!std::isfinite(x)) return "-";
  char text[64];
  const double a = std::fabs(x);
  if (a == 0.0 || (a >= 1e-3 && a < 1e7)) {
    std::snprintf(text, sizeof text, "%.*f", decimals, x);
  } else {
    std::snprintf(text, sizeof text, "%.*e", decimals, x);
  }
  return text;
}

std::string input_text(double x) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6g", x);
  return text;
}

std::string point_text(Point q, std::string_view unit) {
  std::string out = "(";
  out += input_text(q.x);
  out += ", ";
  out += input_text(q.y);
  out += ") ";
  out += unit;
  return out;
}

bool Panel::usable() const {
  const double sx = box.width() / (x1 - x0), sy = box.height() / (y1 - y0);
  return std::isfinite(sx) && std::isfinite(sy) && sx > 0.0 && sy > 0.0 &&
         std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) &&
         std::isfinite(y1);
}

Panel to_scale(Extent e, double top_room) {
  const double w = e.x_high - e.x_low, h = e.y_high - e.y_low;
  e.x_low -= 0.12 * std::max(w, h);
  e.y_low -= 0.05 * h;
  e.y_high += top_room * h;
  Panel v{kGeometryBox, e.x_low, e.x_high, e.y_low, e.y_high};
  const double scale =
      std::max((v.x1 - v.x0) / v.box.width(), (v.y1 - v.y0) / v.box.height());
  v.x1 = v.x0 + scale * v.box.width();
  v.y1 = v.y0 + scale * v.box.height();
  return v;
}

std::optional<std::pair<Point, Point>> clip(const Panel& v, Point a, Point b) {
  return clip_segment(a, b, {v.x0, v.y0, v.x1, v.y1});
}

std::vector<Point> clip_polygon(const Panel& v, std::vector<Point> points) {
  const auto cut = [&points](auto inside, auto cross) {
    std::vector<Point> out;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const Point a = points[i];
      const Point b = points[(i + 1) % points.size()];
      if (inside(a)) out.push_back(a);
      if (inside(a) != inside(b)) out.push_back(cross(a, b));
    }
    points = std::move(out);
  };
  const auto at_x = [](double x) {
    return [x](Point a, Point b) {
      // The fraction first: a far vertex makes the product overflow.
      return Point{x, a.y + (b.y - a.y) * ((x - a.x) / (b.x - a.x))};
    };
  };
  const auto at_y = [](double y) {
    return [y](Point a, Point b) {
      return Point{a.x + (b.x - a.x) * ((y - a.y) / (b.y - a.y)), y};
    };
  };
  cut([&](Point q) { return q.x >= v.x0; }, at_x(v.x0));
  cut([&](Point q) { return q.x <= v.x1; }, at_x(v.x1));
  cut([&](Point q) { return q.y >= v.y0; }, at_y(v.y0));
  cut([&](Point q) { return q.y <= v.y1; }, at_y(v.y1));
  for (Point& q : points) q = v.page(q);
  return points;
}

std::vector<Tick> ticks(double lo, double hi, int most) {
  std::vector<Tick> out;
  if (!std::isfinite(lo) || !std::isfinite(hi) || !(hi > lo) || most < 1) {
    return out;
  }
  const double raw = (hi - lo) / most;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  double step = 10.0 * power;
  for (const double f : {1.0, 2.0, 5.0}) {
    if (f * power >= raw) {
      step = f * power;
      break;
    }
  }
  if (!std::isfinite(step) || !(step > 0.0)) return out;
  const double largest = std::max(std::fabs(lo), std::fabs(hi));
  const int step_digit = static_cast<int>(std::floor(std::log10(step) + 1e-9));
  const bool fixed = step >= 1e-4 && largest < 1e7;
  // The ticks are the multiples k * step from first to last. No more than
  // most + 1 of them fit between lo and hi; more, or a k past the integers
  // that a double counts exactly, means a step lost in the rounding of lo
  // and hi, and the axis gets no ticks rather than a count without end.
  const double first = std::ceil(lo / step - 1e-9);
  const double last = std::floor(hi / step + 1e-9);
  constexpr double kExactIntegers = 9007199254740992.0;  // 2^53
  if (!(first <= last) || last - first > most + 1.0 ||
      std::fabs(first) >= kExactIntegers || std::fabs(last) >= kExactIntegers) {
    return out;
  }
  for (double k = first; k <= last; k += 1.0) {
    const double value = k * step;
    if (!std::isfinite(value)) break;
    char text[64];
    if (k == 0.0) {
      std::snprintf(text, sizeof text, "0");
    } else if (fixed) {
      std::snprintf(text, sizeof text, "%.*f", std::max(0, -step_digit), value);
    } else {
      const int value_digit =
          static_cast<int>(std::floor(std::log10(std::fabs(value))));
      std::snprintf(text, sizeof text, "%.*e",
                    std::max(0, value_digit - step_digit), value);
    }
    out.push_back({value, text});
  }
  return out;
}

namespace {

// The ticks of an axis `length` pixels long whose labels stay apart.
std::vector<Tick> spaced_ticks(double lo, double hi, double length,
                               bool horizontal) {
  for (int most = 8; most >= 2; --most) {
    std::vector<Tick> t = ticks(lo, hi, most);
    if (t.size() < 2) return t;
    std::size_t widest = 0;
    for (const Tick& k : t) widest = std::max(widest, columns(k.text));
    const double gap = length * (t[1].value - t[0].value) / (hi - lo);
    const double needed =
        horizontal ? static_cast<double>(widest) * kColumnWidth * kTickSize + 8
                   : kTickSize * 1.6;
    if (gap >= needed) return t;
  }
  return {};
}

}  // namespace

void draw_axes(Canvas& c, const Panel& v) {
  const Look axis{"", kAxisStroke};
  const Look tick{"tick", ""};
  c.line({v.box.left, v.box.bottom}, {v.box.right, v.box.bottom}, axis);
  c.line({v.box.left, v.box.bottom}, {v.box.left, v.box.top}, axis);
  const Box strip{v.box.left - 80.0, v.box.top - 10.0, v.box.right + 20.0,
                  kTickLabelY + 6.0};
  for (const Tick& t : spaced_ticks(v.x0, v.x1, v.box.width(), true)) {
    const double x = v.page_x(t.value);
    c.line({x, v.box.bottom}, {x, v.box.bottom + 5}, axis);
    c.label({{{x, kTickLabelY}, Anchor::Middle}}, t.text, kTickSize, tick,
            strip);
  }
  for (const Tick& t : spaced_ticks(v.y0, v.y1, v.box.height(), false)) {
    const double y = v.page_y(t.value);
    c.line({v.box.left - 5, y}, {v.box.left, y}, axis);
    c.label({{{v.box.left - 8, y + kTickSize * 0.35}, Anchor::End}}, t.text,
            kTickSize, tick, strip);
  }
}

void panel_title(Canvas& c, double left, std::string_view text) {
  c.label({{{left, kPanelTitleY}, Anchor::Start}}, text, kHeadingSize,
          {"", "font-weight=\"bold\""});
}

void axis_titles(Canvas& c, const Panel& v, const std::string& vertical,
                 const std::string& horizontal) {
  c.label({{{v.box.left - kTickStrip, kAxisUnitY}, Anchor::Start}}, vertical,
          kLabelSize, {});
  c.label({{{(v.box.left + v.box.right) / 2, kAxisTitleY}, Anchor::Middle}},
          horizontal, kLabelSize, {});
}

namespace {

// Returns the longest round length, 1, 2 or 5 times a power of ten, that
// is at most `most`. REQUIRES: most > 0 and finite.
double round_length(double most) {
  double power = std::pow(10.0, std::floor(std::log10(most)));
  if (power > most) power /= 10.0;  // log10 rounded up
  for (const double f : {5.0, 2.0}) {
    if (f * power <= most) return f * power;
  }
  return power;
}

}  // namespace

void draw_scale_bar(Canvas& c, const Panel& v, std::string_view unit) {
  const double scale = v.box.width() / (v.x1 - v.x0);  // pixels per unit
  const double length = round_length((v.x1 - v.x0) / 3.0);
  const double y = v.box.bottom + 12.0;
  const double left = v.box.left, right = v.box.left + length * scale;
  if (!std::isfinite(right)) return;
  c.open_group({"scale-bar", "stroke=\"#444\" stroke-width=\"1.5\""});
  c.line({left, y}, {right, y}, {});
  c.line({left, y - 4}, {left, y + 4}, {});
  c.line({right, y - 4}, {right, y + 4}, {});
  c.close_group();
  c.label({{{right + 8, y + 4}, Anchor::Start}},
          input_text(length) + " " + std::string(unit), kTickSize,
          {"scale-bar-label", ""});
}

void panel_note(Canvas& c, const Box& box, const std::string& first,
                const std::string& second) {
  const Look note{"note", kNoteFill};
  const double x = std::max(20.0, box.left - kTickStrip);
  c.label({{{x, box.top + 20}, Anchor::Start}}, first, kLabelSize, note);
  c.label({{{x, box.top + 36}, Anchor::Start}}, shorten(second, 38), kLabelSize,
          note);
}

void Legend::line(std::string names, std::string style, std::string text) {
  entries_.push_back(
      {std::move(names), std::move(style), std::move(text), Sample::Line});
}

void Legend::area(std::string names, std::string style, std::string text) {
  entries_.push_back(
      {std::move(names), std::move(style), std::move(text), Sample::Area});
}

void Legend::dot(std::string names, std::string style, std::string text) {
  entries_.push_back(
      {std::move(names), std::move(style), std::move(text), Sample::Dot});
}

void Legend::arrows(std::string names, std::string style, std::string text) {
  entries_.push_back(
      {std::move(names), std::move(style), std::move(text), Sample::Arrows});
}

namespace {

constexpr double kLegendTextX = 62.0;

// The columns of legend text that fit across the page.
std::size_t legend_room() {
  return static_cast<std::size_t>((kPageWidth - 10.0 - kLegendTextX) /
                                  (kColumnWidth * kLegendSize));
}

}  // namespace

void Legend::draw_entry(Canvas& c, const Entry& e, double y) const {
  c.open_group({"legend-entry", "data-names=\"" + e.names + "\""});
  const double mid = y - kLegendSize * 0.35;
  const Look look{"", e.style};
  switch (e.sample) {
    case Sample::Line:
      c.line({20, mid}, {52, mid}, look);
      break;
    case Sample::Area:
      c.rect({22, mid - 6, 50, mid + 6}, look);
      break;
    case Sample::Dot:
      c.circle({36, mid}, 4, look);
      break;
    case Sample::Arrows:
      c.arrow({28, mid - 8}, {28, mid + 5}, look);
      c.arrow({44, mid - 8}, {44, mid + 5}, look);
      break;
  }
  c.label({{{kLegendTextX, y}, Anchor::Start}}, shorten(e.text, legend_room()),
          kLegendSize, {});
  c.place_labels();
  c.close_group();
}

void Legend::draw(Canvas& c) const {
  double y = kLegendTop;
  c.place_labels();
  c.open_group({"legend", ""});
  for (const Entry& e : entries_) {
    draw_entry(c, e, y);
    y += kLegendRow;
  }
  for (const std::string& text : notes_) {
    c.label({{{kLegendTextX, y}, Anchor::Start}}, shorten(text, legend_room()),
            kLegendSize, {"note", kNoteFill});
    y += kLegendRow;
  }
  c.place_labels();
  c.close_group();
  c.set_height(y + 4.0);
}

std::string no_thrust_reason(const solver::PROBLEM& p) {
  switch (solver::domain_of(p)) {
    case solver::Domain::NotFinite:
      return "a value is not a finite number";
    case solver::Domain::WallHeight:
      return "the wall has no height (YC <= 0)";
    case solver::Domain::SlopeEnd:
      return "G lies behind the wall (XG < 0)";
    case solver::Domain::UnitWeight:
      return "GAMMA <= 0";
    case solver::Domain::Surcharge:
      return "WSC < 0";
    case solver::Domain::Friction:
      return "PHI lies outside [0, 90) deg";
    case solver::Domain::WallFriction:
      return "BETA lies outside [-PHI, 90) deg";
    case solver::Domain::Inside:
      break;
  }
  // The largest double: the panels' notes have room for no more words.
  return "thrust above 1.7976931348623157e+308";
}

double ground_height(const solver::PROBLEM& p, double x) {
  if (x >= p.XG) return p.YG;
  return p.YC + (p.YG - p.YC) * x / p.XG;
}

std::optional<Point> wedge_point(const SecondOpinion& o) {
  if (!o.converged) return std::nullopt;
  const Point b{o.converged->XB, o.converged->YB};
  if (!std::isfinite(b.x) || !std::isfinite(b.y)) return std::nullopt;
  return b;
}

std::optional<Point> largest_point(const solver::PROBLEM& p,
                                   const SecondOpinion& o) {
  if (!std::isfinite(o.largest.XB)) return std::nullopt;
  const Point b{o.largest.XB, ground_height(p, o.largest.XB)};
  if (!std::isfinite(b.y)) return std::nullopt;
  return b;
}

}  // namespace wedge::check
