/*
 * Plays a short frame loop on a sprite and decides from a date string whether and where the cat
 * appears. A roll only returns values. show_cat and hide_cat switch active_, which gates update
 * and the reported wake-up time, and both idle hold and playback count down phase_time_left_.
 */
#include <limits>
#include "game/visitors/cat_controller.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/rng.h"
#include "engine/core/strings.h"
#include "engine/core/text_hash.h"
#include "engine/resources/resource_loader.h"

namespace sv {

CatController::CatController() : CatController("Cat") {}
CatController::CatController(std::string name) : CanvasItem(std::move(name)) { set_process(true); }

double CatController::_time_to_next_process() const {
  return active_ ? std::max(0.0, phase_time_left_) : std::numeric_limits<double>::infinity();
}

CatDayRoll CatController::roll_for_date(const std::string& date_key) {
  CatDayRoll roll;
  // The salted date is the only input to the seed, so equal keys repeat the roll. Visibility is
  // drawn before the offset, and swapping the two draws would change existing days.
  roll.seed = stable_text_hash(std::string(CAT_SALT) + "|" + date_key);
  Rng rng(roll.seed);
  roll.visible = rng.randf() < CAT_APPEAR_CHANCE;
  roll.x_offset = -static_cast<int>(rng.randi_range(CAT_MIN_LEFT_OFFSET, CAT_MAX_LEFT_OFFSET));
  return roll;
}

void CatController::configure(Sprite* sprite, const ResourceLoader& loader) {
  std::vector<TextureRef> frames;
  for (const char* path : FRAME_PATHS) {
    TextureRef texture;
    if (loader.exists(path)) {
      texture = loader.load_texture(path);
    } else {
      log_warning(format("CatController: cat frame not found: %s", path));
    }
    // A missing picture still takes its slot, so the indices in FRAME_SEQUENCE keep pointing at
    // the right frames.
    frames.push_back(texture);
  }
  configure_with_frames(sprite, std::move(frames));
}

void CatController::configure_with_frames(Sprite* sprite, std::vector<TextureRef> frames) {
  sprite_ = sprite;
  textures_ = std::move(frames);
  if (sprite_) sprite_->set_position({0, 0});
  reset_animation();
}

void CatController::show_cat(int offset) {
  // A positive offset ends up at 0, because the cat only moves left.
  x_offset_ = std::clamp(offset, -CAT_MAX_LEFT_OFFSET, 0);
  active_ = true;
  set_position({static_cast<float>(x_offset_), 0});
  show();
  if (sprite_) sprite_->show();
  reset_animation();
}

void CatController::hide_cat() {
  active_ = false;
  hide();
  if (sprite_) sprite_->hide();
}

void CatController::reset_animation() {
  phase_ = IDLE_HOLD;
  sequence_index_ = 0;
  phase_time_left_ = IDLE_HOLD_SECONDS;
  _show_frame(FRAME_SEQUENCE[0]);
}

void CatController::restart_animation_now() {
  phase_ = PLAYING;
  sequence_index_ = 1;
  phase_time_left_ = FRAME_DURATION;
  _show_frame(FRAME_SEQUENCE[1]);
}

void CatController::update(double delta) {
  if (!active_) return;
  phase_time_left_ -= delta;
  // One play shows sequence entries 1 to 6 for 1/6 s each, so with the 5 s hold a loop takes 6 s.
  // A long delta can pass several frames in one call.
  while (phase_time_left_ <= 0.0) {
    if (phase_ == IDLE_HOLD) {
      phase_ = PLAYING;
      sequence_index_ = 1;
      phase_time_left_ += FRAME_DURATION;
      _show_frame(FRAME_SEQUENCE[1]);
      continue;
    }
    ++sequence_index_;
    if (sequence_index_ >= static_cast<int>(FRAME_SEQUENCE.size())) {
      reset_animation();  // the leftover time is dropped
      return;
    }
    phase_time_left_ += FRAME_DURATION;
    _show_frame(FRAME_SEQUENCE[static_cast<std::size_t>(sequence_index_)]);
  }
}

void CatController::_show_frame(int frame_index) {
  if (textures_.empty()) return;
  // With two frames loaded, index 3 shows frame 1. The empty check above keeps the upper bound
  // from becoming -1.
  current_frame_index_ = std::clamp(frame_index, 0, static_cast<int>(textures_.size()) - 1);
  if (sprite_) sprite_->set_texture(textures_[static_cast<std::size_t>(current_frame_index_)]);
}

}  // namespace sv
