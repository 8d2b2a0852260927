#include "engine/ui/style_box.h"

#include <algorithm>

namespace sv {

namespace {
void clipped_rect(DrawContext& c, const Rect2i& r, const Rect2i& clip, const Color& color) {
  Rect2i v = r.intersection(clip);
  if (!v.empty() && color.a > 0.0f) c.draw_rect(v, color);
}
}  // namespace

void StyleBoxFlat::draw(DrawContext& c, const Rect2i& r, const Rect2i& clip) const {
  if (empty || r.empty()) return;
  const int cut = cut_corners ? 1 : 0;
  const int bl = std::min(border_left, r.w), br = std::min(border_right, r.w - bl);
  const int bt = std::min(border_top, r.h), bb = std::min(border_bottom, r.h - bt);
  if (draw_center) {
    Rect2i inner{r.x + bl, r.y + bt, r.w - bl - br, r.h - bt - bb};
    // With cut corners and no border, the background itself is notched.
    if (cut && bl == 0 && bt == 0 && br == 0 && bb == 0 && r.w > 2 && r.h > 2) {
      clipped_rect(c, {r.x + 1, r.y, r.w - 2, 1}, clip, bg_color);
      clipped_rect(c, {r.x, r.y + 1, r.w, r.h - 2}, clip, bg_color);
      clipped_rect(c, {r.x + 1, r.end_y() - 1, r.w - 2, 1}, clip, bg_color);
    } else {
      clipped_rect(c, inner, clip, bg_color);
    }
    if (highlight_color.a > 0.0f && inner.h > 1) clipped_rect(c, {inner.x, inner.y, inner.w, 1}, clip, highlight_color);
  }
  if (border_color.a <= 0.0f) return;
  // Top and bottom run between the cut corners; the sides fill the rest.
  clipped_rect(c, {r.x + cut * bl, r.y, r.w - cut * (bl + br), bt}, clip, border_color);
  clipped_rect(c, {r.x + cut * bl, r.end_y() - bb, r.w - cut * (bl + br), bb}, clip, border_color);
  clipped_rect(c, {r.x, r.y + bt, bl, r.h - bt - bb}, clip, border_color);
  clipped_rect(c, {r.end_x() - br, r.y + bt, br, r.h - bt - bb}, clip, border_color);
  if (cut && bl > 0 && bt > 0 && r.w - bl - br > 3 && r.h - bt - bb > 3) {
    // The notch's inner pixel rounds the corner (a small box stays square inside).
    clipped_rect(c, {r.x + bl, r.y + bt, 1, 1}, clip, border_color);
    clipped_rect(c, {r.end_x() - br - 1, r.y + bt, 1, 1}, clip, border_color);
    clipped_rect(c, {r.x + bl, r.end_y() - bb - 1, 1, 1}, clip, border_color);
    clipped_rect(c, {r.end_x() - br - 1, r.end_y() - bb - 1, 1, 1}, clip, border_color);
  }
}

}  // namespace sv
