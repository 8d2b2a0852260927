// The bird `Bird` (with its sprite `BirdSprite`) on the window sill: on some clear mornings and
// days it sits there, facing either way, and now and then flicks to its second picture.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/rng.h"
#include "engine/render/canvas_item.h"
#include "engine/core/color.h"
#include "engine/render/image.h"
#include "engine/core/rect2i.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/core/vec2.h"

namespace sv {

class ResourceLoader;

class WindowBird {
 public:
  static constexpr std::array<const char*, 2> BIRD_SOURCE_PATHS{
      "assets/room/sillvane/bird_01.png", "assets/room/sillvane/bird_02.png"};
  // In the left-hand lower pane: at offset 15 the bird still ends left of the middle bar.
  static constexpr Vec2i BIRD_BASE_POSITION{58, 52};
  static constexpr int BIRD_APPEAR_CHANCE_PERCENT = 35;
  static constexpr double BIRD_FRAME_SECONDS = 1.0 / 6.0;
  static constexpr double BIRD_IDLE_DELAY_MIN = 5.0;
  static constexpr double BIRD_IDLE_DELAY_MAX = 10.0;
  static constexpr int64_t BIRD_SEED_MULTIPLIER = 104729;

  // Weather mode codes of the time-of-day lighting, and the day phases in their order
  // (MORNING, DAY, SUNSET, EVENING, NIGHT).
  static constexpr int WEATHER_CLEAR = 0;
  static constexpr int PHASE_MORNING = 0;
  static constexpr int PHASE_DAY = 1;
  static constexpr int PHASE_SUNSET = 2;
  static constexpr int PHASE_EVENING = 3;
  static constexpr int PHASE_NIGHT = 4;

  // Developer bird mode.
  static constexpr int MODE_AUTO = 0;
  static constexpr int MODE_FORCED_ON = 1;
  static constexpr int MODE_FORCED_OFF = 2;

  // Clear weather in the morning, the day or the sunset (05:00-18:59) only.
  static bool is_weather_allowed(int weather_mode, int day_phase);
  // The seed of a day's roll, in 64 bits: (d + 1) x 104729 does not fit 32.
  static int64_t day_seed(int64_t year_seed, int day_index);

  // Nodes may be null.
  void bind(CanvasItem* bird_node, Sprite* sprite);
  // Reads both pictures, crops them to their common opaque box and makes mirrored copies.
  // False (and the bird disabled) when either cannot be read or neither has an opaque pixel.
  bool load_textures(const ResourceLoader& loader);
  // The same from pictures already read (`names` for the log lines).
  bool load_from_images(const std::array<Image, 2>& images, const std::array<std::string, 2>& names);

  // The day's roll for day index d (clamped to 0-359): whether the bird comes, its side and its
  // place; restarts the idle delay; logs the day's bird.
  void apply_day(int64_t year_seed, int day_index);
  // The weather, the day phase and whether the cat is at the window; re-checks visibility.
  void set_conditions(int weather_mode, int day_phase, bool cat_visible);
  void refresh_visibility();
  // A cat day: the bird stops and hides.
  void hide_for_cat();
  void update(double delta);
  // Seconds until update() changes the frame or starts a cycle; infinity while it waits away.
  double time_to_next_update() const;
  void start_animation_cycle(bool force);
  void set_developer_mode(int mode);

  bool has_pictures() const { return textures_[0] && textures_[1]; }
  bool is_shown() const { return shown_; }
  bool should_appear_today() const { return should_appear_today_; }
  bool is_flipped() const { return flipped_; }
  int x_offset() const { return x_offset_; }
  int current_frame() const { return current_frame_; }
  bool is_animation_active() const { return animation_active_; }
  double idle_timer() const { return idle_timer_; }
  Rect2i alpha_rect() const { return alpha_rect_; }
  Vec2i position() const { return {BIRD_BASE_POSITION.x + x_offset_, BIRD_BASE_POSITION.y}; }
  int developer_mode() const { return developer_mode_; }
  // The picture of frame 0/1 as shown (mirrored when the bird faces the other way).
  TextureRef picture(int frame) const;

 private:
  void _apply_frame();
  void _stop_animation();
  void _set_shown(bool shown);
  double _draw_idle_delay();

  CanvasItem* node_ = nullptr;
  Sprite* sprite_ = nullptr;
  std::array<TextureRef, 2> textures_;
  std::array<TextureRef, 2> flipped_textures_;
  Rect2i alpha_rect_;
  Rng rng_;
  bool should_appear_today_ = false;
  bool flipped_ = false;
  int x_offset_ = 0;
  int current_frame_ = 0;
  bool animation_active_ = false;
  int animation_step_ = 0;
  double frame_timer_ = 0.0;
  double idle_timer_ = BIRD_IDLE_DELAY_MIN;
  bool shown_ = false;
  int weather_mode_ = WEATHER_CLEAR;
  int day_phase_ = PHASE_DAY;
  bool cat_visible_ = false;
  int developer_mode_ = MODE_AUTO;
};

}  // namespace sv
