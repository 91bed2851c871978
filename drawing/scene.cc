#include "drawing/scene.h"

#include <algorithm>
#include <cmath>

#include "drawing/drawing_text.h"

namespace wedge::check {

namespace {

bool finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

bool all_finite(const std::vector<Point>& points) {
  return std::all_of(points.begin(), points.end(), finite);
}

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

Canvas::Canvas(double width, double height) : page_{0.0, 0.0, width, height} {}

void Canvas::label(std::vector<Spot> spots, std::string_view clean, double size,
                   Look look, const Box& bounds) {
  pending_.push_back(
      {std::move(spots), std::string(clean), size, std::move(look), bounds});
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
  for (const bool off_lines : {true, false}) {
    for (const Spot& spot : r.spots) {
      if (fits(spot, off_lines)) {
        taken_.push_back(text_box(spot, r.text, r.size));
        add(Text{spot, r.text, r.size}, r.look);
        return;
      }
    }
  }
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

void Canvas::add(Shape shape, Look look) {
  items_.push_back({std::move(shape), std::move(look)});
}

void Canvas::line(Point a, Point b, Look look) {
  if (!finite(a) || !finite(b)) return;
  add(Line{a, b}, std::move(look));
}

void Canvas::polyline(std::vector<Point> points, Look look) {
  if (points.size() < 2 || !all_finite(points)) return;
  add(Polyline{std::move(points)}, std::move(look));
}

void Canvas::polygon(std::vector<Point> points, Look look) {
  if (points.size() < 3 || !all_finite(points)) return;
  add(Polygon{std::move(points)}, std::move(look));
}

void Canvas::circle(Point centre, double radius, Look look) {
  if (!finite(centre)) return;
  add(Circle{centre, radius}, std::move(look));
}

void Canvas::rect(const Box& box, Look look) {
  if (!finite({box.left, box.top}) || !finite({box.right, box.bottom})) return;
  add(Rect{box}, std::move(look));
}

void Canvas::arrow(Point from, Point to, Look look) {
  if (!finite(from) || !finite(to)) return;
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  const double length = std::hypot(dx, dy);
  if (!(length > 0.0)) return;
  const double ux = dx / length;
  const double uy = dy / length;
  constexpr double kHead = 8.0;
  const Point base{to.x - ux * kHead, to.y - uy * kHead};
  open_group(std::move(look));
  line(from, base, {});
  polygon({to,
           {base.x - uy * kHead * 0.45, base.y + ux * kHead * 0.45},
           {base.x + uy * kHead * 0.45, base.y - ux * kHead * 0.45}},
          {"", "stroke=\"none\""});
  close_group();
}

void Canvas::open_group(Look look) { add(OpenGroup{}, std::move(look)); }

void Canvas::close_group() { add(CloseGroup{}, {}); }

Scene Canvas::scene() {
  place_labels();
  return {page_.width(), page_.height(), items_};
}

}  // namespace wedge::check
