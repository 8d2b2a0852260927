// A flat look: a filled background, a pixel border per side, content margins, and optional cut
// corners (the corner pixels left out, which reads as a rounded pixel frame).
#pragma once
#include "engine/core/color.h"
#include "engine/render/draw_context.h"
#include "engine/core/rect2i.h"

namespace sv {

struct StyleBoxFlat {
  Color bg_color{0, 0, 0, 0};
  Color border_color{0, 0, 0, 0};
  int border_left = 0, border_top = 0, border_right = 0, border_bottom = 0;
  int margin_left = 0, margin_top = 0, margin_right = 0, margin_bottom = 0;
  bool draw_center = true;
  bool cut_corners = false;
  // A second colour along the inner top edge (1 px), for a lit bevel; transparent: none.
  Color highlight_color{0, 0, 0, 0};
  bool empty = false;  // draws nothing (a missing look)

  void set_border_width_all(int w) { border_left = border_top = border_right = border_bottom = w; }
  void set_content_margin_all(int m) { margin_left = margin_top = margin_right = margin_bottom = m; }
  Vec2i minimum_size() const { return {margin_left + margin_right, margin_top + margin_bottom}; }
  Rect2i content_rect(const Rect2i& r) const {
    return {r.x + margin_left, r.y + margin_top, r.w - margin_left - margin_right, r.h - margin_top - margin_bottom};
  }
  // Records the look over `rect`, clipped to `clip` (both in the item's coordinates).
  void draw(DrawContext& context, const Rect2i& rect, const Rect2i& clip) const;
};

}  // namespace sv
