// The room's two little lamps, lit at evening and night: a pool of their warm light round the
// plant (from the sconce left of it) and one on the table (from the desk lamp at its right end),
// so both stay readable when the room's veil is dark, and the lamps' glowing shades and bulbs.
// Drawn over that veil, the pools in a few soft bands; it redraws only when the mode changes.
#pragma once

#include "engine/core/color.h"
#include "engine/render/canvas_item.h"
#include "engine/render/texture.h"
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
  // From the sconce (x 1-7, y 6-13) over the plant on the shelf top, and round the desk lamp
  // (x 107-111, y 60-67) over the table top.
  static constexpr Pool POOLS[2] = {{18, 14, 32, 15}, {100, 68, 36, 12}};

  RoomWarmLight();
  explicit RoomWarmLight(std::string name);

  void configure(LightingMode mode);
  // What glows when the lamps are on (a full-canvas picture), laid over the pools.
  void set_lamp_glow(TextureRef glow);
  const TextureRef& get_lamp_glow() const { return lamp_glow_; }
  // The light's alpha at a canvas pixel (0 outside the pools).
  float alpha_at(int x, int y) const;

  void _draw(DrawContext& context) override;

 private:
  LightingMode mode_ = LightingMode::DAY;
  bool configured_ = false;
  TextureRef lamp_glow_;
};

}  // namespace sv::lighting
