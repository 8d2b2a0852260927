// An integer rectangle of canvas (or image) pixels: origin at the top left, size w × h.
#pragma once
#include <algorithm>

#include "engine/core/vec2.h"

namespace sv {

struct Rect2i {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  constexpr Rect2i() = default;
  constexpr Rect2i(int x_, int y_, int w_, int h_) : x(x_), y(y_), w(w_), h(h_) {}

  constexpr bool empty() const { return w <= 0 || h <= 0; }
  constexpr int end_x() const { return x + w; }
  constexpr int end_y() const { return y + h; }
  constexpr bool has_point(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
  constexpr Vec2i position() const { return {x, y}; }
  constexpr Vec2i size() const { return {w, h}; }
  Rect2i intersection(const Rect2i& o) const {
    int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    int x1 = std::min(end_x(), o.end_x()), y1 = std::min(end_y(), o.end_y());
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
  }
  // The smallest rectangle holding both (an empty one adds nothing).
  Rect2i merge(const Rect2i& o) const {
    if (o.empty()) return *this;
    if (empty()) return o;
    int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
    return {x0, y0, std::max(end_x(), o.end_x()) - x0, std::max(end_y(), o.end_y()) - y0};
  }
  constexpr bool operator==(const Rect2i&) const = default;
};

}  // namespace sv
