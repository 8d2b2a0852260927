// The scene node `Cat` (with its sprite `CatSprite`): a cat sitting at the window on some days,
// breathing through a short four-frame loop every six seconds.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/canvas_item.h"
#include "engine/core/color.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace sv {

class ResourceLoader;

// Whether a date's cat comes and where it sits.
struct CatDayRoll {
  bool visible = false;
  int x_offset = 0;   // -15 ... 0
  uint32_t seed = 0;  // the seed the roll came from
};

class CatController : public CanvasItem {
 public:
  static constexpr std::array<const char*, 4> FRAME_PATHS{
      "assets/room/sillvane/cat/cat_0001.png", "assets/room/sillvane/cat/cat_0002.png",
      "assets/room/sillvane/cat/cat_0003.png", "assets/room/sillvane/cat/cat_0004.png"};
  static constexpr std::array<int, 7> FRAME_SEQUENCE{0, 1, 2, 3, 2, 1, 0};
  static constexpr double ANIMATION_FPS = 6.0;
  static constexpr double FRAME_DURATION = 1.0 / ANIMATION_FPS;
  static constexpr double IDLE_HOLD_SECONDS = 5.0;
  static constexpr double CAT_APPEAR_CHANCE = 0.2;
  static constexpr int CAT_MIN_LEFT_OFFSET = 0;
  // The cat sits in the right-hand lower pane at every offset, never on the middle bar.
  static constexpr int CAT_MAX_LEFT_OFFSET = 10;
  // Mixed into every date's roll so the cat's days are its own.
  static constexpr const char* CAT_SALT = "whiskers-sill";

  enum Phase { IDLE_HOLD, PLAYING };

  CatController();
  explicit CatController(std::string name);

  // The roll of a date key: the same on every run and device.
  static CatDayRoll roll_for_date(const std::string& date_key);

  // Loads the four frames (a missing one stays empty) and resets the animation.
  void configure(Sprite* sprite, const ResourceLoader& loader);
  // The same with frames made elsewhere (tests, previews).
  void configure_with_frames(Sprite* sprite, std::vector<TextureRef> frames);

  void show_cat(int offset = 0);
  void hide_cat();
  void reset_animation();
  void restart_animation_now();
  void update(double delta);
  void _process(double delta) override { update(delta); }
  // The next frame of the animation (or the end of the idle hold); never while the cat is away.
  double _time_to_next_process() const override;

  bool is_cat_visible() const { return active_ && is_visible(); }
  int get_current_frame_number() const { return current_frame_index_ + 1; }
  int get_x_offset() const { return x_offset_; }
  const char* get_phase_name() const { return phase_ == PLAYING ? "PLAYING" : "HOLD"; }
  // Seconds left in the present phase (the hold between two plays, or the play itself).
  double get_phase_time_left() const { return phase_time_left_; }
  Sprite* sprite() const { return sprite_; }

 private:
  void _show_frame(int frame_index);

  std::vector<TextureRef> textures_;
  Sprite* sprite_ = nullptr;
  Phase phase_ = IDLE_HOLD;
  int sequence_index_ = 0;
  double phase_time_left_ = IDLE_HOLD_SECONDS;
  int current_frame_index_ = 0;
  bool active_ = false;
  int x_offset_ = 0;
};

}  // namespace sv
