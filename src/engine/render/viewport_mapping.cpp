/*
 * Computes how the fixed-size canvas is scaled and centred in a window, and converts points
 * between the two spaces. The factories keep scale at 1 or more, which the division in
 * physical_to_canvas relies on.
 */
#include "engine/render/viewport_mapping.h"

#include <algorithm>

namespace sv {

int ViewportMapping::fit_scale(int physical_width, int physical_height) {
  return std::max(1, std::min(physical_width / CANVAS_WIDTH, physical_height / CANVAS_HEIGHT));
}

// A 500 x 300 window fits scale 3 (500 / 160 and 300 / 90 both give 3), with offsets (500 - 480) /
// 2 = 10 and (300 - 270) / 2 = 15. A 100 x 60 window gets scale 1 and negative offsets, -30 and
// -15, so the canvas is cropped evenly on both sides.
ViewportMapping ViewportMapping::for_window(int physical_width, int physical_height, int scale) {
  ViewportMapping m;
  m.physical_width = std::max(1, physical_width);
  m.physical_height = std::max(1, physical_height);
  m.scale = scale > 0 ? scale : fit_scale(m.physical_width, m.physical_height);
  m.offset_x = (m.physical_width - CANVAS_WIDTH * m.scale) / 2;
  m.offset_y = (m.physical_height - CANVAS_HEIGHT * m.scale) / 2;
  return m;
}

ViewportMapping ViewportMapping::exact(int scale) {
  ViewportMapping m;
  m.scale = std::max(1, scale);
  m.physical_width = CANVAS_WIDTH * m.scale;
  m.physical_height = CANVAS_HEIGHT * m.scale;
  return m;
}

// Points on the black border are not clamped: with scale 3 and offset 10, physical x 25 gives 5,
// but x 0 gives about -3.3.
Vec2 ViewportMapping::physical_to_canvas(Vec2 physical) const {
  return {(physical.x - static_cast<float>(offset_x)) / static_cast<float>(scale),
          (physical.y - static_cast<float>(offset_y)) / static_cast<float>(scale)};
}

Vec2 ViewportMapping::canvas_to_physical(Vec2 canvas) const {
  return {canvas.x * static_cast<float>(scale) + static_cast<float>(offset_x),
          canvas.y * static_cast<float>(scale) + static_cast<float>(offset_y)};
}

}  // namespace sv
