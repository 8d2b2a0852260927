/*
 * Draws two banded pools of light and the lamp glow over them at evening and night. `configure`
 * sets visibility and mode, and `_draw` asks `alpha_at` for each pixel's strength.
 */
#include "game/lighting/room_warm_light.h"

#include <algorithm>
#include <cmath>

namespace sv::lighting {

RoomWarmLight::RoomWarmLight() : RoomWarmLight("RoomWarmLight") {}

RoomWarmLight::RoomWarmLight(std::string name) : CanvasItem(std::move(name)) {
  // Makes the z index absolute, so a parent's order cannot shift it.
  set_z_as_relative(false);
  set_z_index(Z_INDEX);
  set_visible(false);
  set_process(false);
}

void RoomWarmLight::configure(LightingMode mode) {
  const bool shown = mode == LightingMode::EVENING || mode == LightingMode::NIGHT;
  set_visible(shown);
  // `configured_` lets the first call through even if it asks for the initial DAY.
  if (configured_ && mode == mode_) return;
  configured_ = true;
  mode_ = mode;
  queue_redraw();
}

void RoomWarmLight::set_lamp_glow(TextureRef glow) {
  lamp_glow_ = std::move(glow);
  queue_redraw();
}

float RoomWarmLight::alpha_at(int x, int y) const {
  const float peak = mode_ == LightingMode::NIGHT ? NIGHT_ALPHA : mode_ == LightingMode::EVENING ? EVENING_ALPHA : 0.0f;
  if (peak <= 0.0f) return 0.0f;
  int band = BANDS;  // 0 brightest; BANDS outside
  for (const Pool& p : POOLS) {
    const float dx = static_cast<float>(x - p.cx) / static_cast<float>(p.rx);
    const float dy = static_cast<float>(y - p.cy) / static_cast<float>(p.ry);
    const float d = std::sqrt(dx * dx + dy * dy);
    // Where pools overlap the brighter band wins; they do not add up. Point (34, 14) has d 0.5 and
    // band 1, so night gives 0.2 * 2 / 3, about 0.133.
    if (d < 1.0f) band = std::min(band, static_cast<int>(d * BANDS));
  }
  if (band >= BANDS) return 0.0f;
  return peak * static_cast<float>(BANDS - band) / static_cast<float>(BANDS);
}

void RoomWarmLight::_draw(DrawContext& context) {
  // One rectangle per run of equal light along a row.
  for (int y = 0; y < 90; ++y) {
    int run_start = 0;
    float run_alpha = 0.0f;
    for (int x = 0; x <= 160; ++x) {
      // The extra column 160 counts as dark, which closes a run reaching the right edge.
      const float a = x < 160 ? alpha_at(x, y) : 0.0f;
      if (a == run_alpha) continue;
      if (run_alpha > 0.0f) context.draw_rect({run_start, y, x - run_start, 1}, Color{LIGHT_COLOR.r, LIGHT_COLOR.g, LIGHT_COLOR.b, run_alpha});
      run_start = x;
      run_alpha = a;
    }
  }
  if (lamp_glow_) context.draw_texture(lamp_glow_, {0, 0});
}

}  // namespace sv::lighting
