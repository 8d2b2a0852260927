// Where the canvas lands in a window: the largest whole scale that fits, centred, the rest
// black. Maps pointer positions from physical pixels to canvas coordinates and back.
#pragma once
#include "engine/core/vec2.h"

namespace sv {

constexpr int CANVAS_WIDTH = 160;
constexpr int CANVAS_HEIGHT = 90;

struct ViewportMapping {
  int physical_width = CANVAS_WIDTH;
  int physical_height = CANVAS_HEIGHT;
  int scale = 1;
  int offset_x = 0;  // left edge of the canvas picture in physical pixels
  int offset_y = 0;

  // Largest S >= 1 with canvas × S inside the window (a window smaller than the canvas gets 1).
  static int fit_scale(int physical_width, int physical_height);
  // `scale` 0 fits the window; otherwise that scale, centred (it may overflow a small window).
  static ViewportMapping for_window(int physical_width, int physical_height, int scale = 0);
  // A frame of exactly canvas × scale (screenshots, headless).
  static ViewportMapping exact(int scale);

  Vec2 physical_to_canvas(Vec2 physical) const;
  Vec2 canvas_to_physical(Vec2 canvas) const;
  bool operator==(const ViewportMapping&) const = default;
};

}  // namespace sv
