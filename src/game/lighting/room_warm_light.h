// The soft warm light that the window lets into the room at evening and night: a pool on the
// shelf top around the plant and one on the table under the glass, so both stay readable when
// the room's veil is dark. Drawn over that veil in a few soft bands; it redraws only when the
// mode changes.
#pragma once

#include "engine/core/color.h"
#include "engine/render/canvas_item.h"
#include "game/calendar/lighting_codes.h"

namespace sv::lighting {

class RoomWarmLight : public CanvasItem {
 public:
  static constexpr int Z_INDEX = 131;  // just over the room's veil (130)
  static constexpr Color LIGHT_COLOR{1.0f, 0.76f, 0.44f, 1.0f};
  static constexpr float NIGHT_ALPHA = 0.2f;
  static constexpr float EVENING_ALPHA = 0.12f;
  static constexpr int BANDS = 3;

  struct Pool {
    int cx, cy, rx, ry;
  };
  // Around the plant on the shelf top, and on the table top under the window.
  static constexpr Pool POOLS[2] = {{32, 13, 22, 13}, {85, 68, 36, 12}};

  RoomWarmLight();
  explicit RoomWarmLight(std::string name);

  void configure(LightingMode mode);
  // The light's alpha at a canvas pixel (0 outside the pools).
  float alpha_at(int x, int y) const;

  void _draw(DrawContext& context) override;

 private:
  LightingMode mode_ = LightingMode::DAY;
  bool configured_ = false;
};

}  // namespace sv::lighting
