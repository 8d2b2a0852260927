// The scene node `WindowDust`: a haze, specks and short streaks over the window glass, tinted by
// the time of day and the weather. The marks are laid out only when the level or seed changes.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/canvas_item.h"
#include "engine/core/color.h"
#include "engine/core/rect2i.h"
#include "engine/core/vec2.h"
#include "game/room/day_view.h"
#include "game/window/window_dust_state.h"

namespace sv {

struct DustStreak {
  Vec2i pos;
  int length = 2;  // 2-5 pixels
  bool horizontal = true;
};

class WindowDustController : public CanvasItem {
 public:
  static constexpr const char* BASE_DUST_COLOR = "#D7C6A3";
  // The whole glass, x 54-113, y 6-61.
  static constexpr Rect2i WINDOW_DUST_RECT{54, 6, 60, 56};
  // The four panes.
  static constexpr std::array<Rect2i, 4> DUST_MARK_RECTS{{
      {56, 8, 29, 25},
      {87, 8, 27, 25},
      {56, 34, 29, 25},
      {87, 34, 27, 25},
  }};

  WindowDustController();
  explicit WindowDustController(std::string name);

  void set_dust_level(int level);
  void set_visual_seed(int64_t seed);
  void set_lighting_context(LightingMode lighting_mode, WeatherMode weather_mode);

  int get_dust_level() const { return dust_level_; }
  bool is_growth_blocking() const { return dust_level_ >= WindowDustState::GROWTH_BLOCK_DUST_DAYS; }
  void clear_dust() { set_dust_level(0); }
  std::array<Rect2i, 4> get_glass_pane_rects() const { return DUST_MARK_RECTS; }

  int64_t get_visual_seed() const { return visual_seed_; }
  Color get_lighting_tint() const { return lighting_tint_; }
  Color get_weather_tint() const { return weather_tint_; }
  double get_weather_visibility_bonus() const { return weather_visibility_bonus_; }
  const std::vector<Vec2i>& get_dust_pixels() const { return dust_pixels_; }
  const std::vector<DustStreak>& get_dust_streaks() const { return dust_streaks_; }

  // The base colour under the current tints, with alpha a.
  Color dust_color(float alpha) const;
  float haze_alpha() const;
  float speck_alpha() const;
  float streak_alpha() const;
  // The grime along the panes' edges, drawn only while the glass blocks the light.
  float grime_alpha() const;

  void _draw(DrawContext& context) override;

 protected:
  void _enter_tree() override;

 private:
  void _layout_marks();

  int dust_level_ = 0;
  int64_t visual_seed_ = 0;
  Color lighting_tint_ = Color::white();
  Color weather_tint_ = Color::white();
  double weather_visibility_bonus_ = 0.0;
  std::vector<Vec2i> dust_pixels_;
  std::vector<DustStreak> dust_streaks_;
};

}  // namespace sv
