// The scene node `PlantDeathController`: a dead plant crumbles. It keeps drawing a snapshot of the
// plant's pixels and releases them top stripe first, foliage first within a stripe, in a seeded
// order; each released pixel falls with a slight wobble until it lands on the ground it was given
// (the pot and the shelf top) and fades there, or, without a ground, until it leaves the canvas.
// When the last one is gone it reports death_animation_finished, once per start.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/rng.h"
#include "engine/render/canvas_item.h"
#include "engine/scene/signal.h"
#include "game/plant_view/plant_pixels.h"

namespace sv {

class PlantDeathController : public CanvasItem {
 public:
  enum class DeathAnimationState { IDLE, DISINTEGRATING, WAITING_FOR_FALLING_PIXELS, FINISHED };

  static constexpr double TARGET_DURATION = 7.0;
  static constexpr double SPROUT_DURATION = 1.4;
  static constexpr double FALL_REMOVE_Y = 91.0;
  static constexpr int STRIPE_COUNT = 7;
  static constexpr int SPROUT_MAX_FALLING = 3;
  // The release per frame is capped so one long frame cannot dump the plant at once; the cap
  // grows with the rate (twice a 60 fps frame's share), so a large plant still empties on time.
  static constexpr int MIN_RELEASE_PER_FRAME = 3;
  static constexpr double RELEASE_CAP_FRAME_SECONDS = 2.0 / 60.0;
  // A landed pixel fades out over this time.
  static constexpr double LANDED_FADE_SECONDS = 1.5;

  struct FallingPixel {
    Vec2 position;
    Color color;
    Vec2 velocity;
    double wobble_phase = 0.0;
    double wobble_strength = 0.0;
    double life = 0.0;
    float rest_y = -1.0f;  // the row it comes to rest on; below 0 it falls off the canvas
    bool landed = false;
    double landed_time = 0.0;  // seconds since it landed
  };

  // The row each canvas column's falling pixels come to rest on (the first row of what they
  // lie on, minus one); a pixel already at or below it rests where it was released. A column
  // beyond the list, or a list that is empty, lets the pixels fall off the canvas.
  void set_ground_rows(std::vector<int> rows) { ground_rows_ = std::move(rows); }
  const std::vector<int>& get_ground_rows() const { return ground_rows_; }

  PlantDeathController();
  explicit PlantDeathController(std::string name);

  void start_death_from_snapshot(const PlantVisualSnapshot& snapshot, int64_t death_seed = 0);
  void cancel_and_clear();
  bool is_playing() const;
  DeathAnimationState get_state() const { return state_; }
  // "ACTIVE" while playing, "DONE" when finished, "IDLE" otherwise.
  const char* get_state_name() const;
  int get_remaining_source_pixel_count() const { return static_cast<int>(pixel_queue_.size() - queue_head_); }
  int get_falling_pixel_count() const { return static_cast<int>(falling_pixels_.size()); }
  // The pixels not yet released, next first.
  std::vector<PlantPixel> get_pending_pixels() const;
  const std::vector<FallingPixel>& get_falling_pixels() const { return falling_pixels_; }
  double get_pixels_per_second() const { return pixels_per_second_; }
  int get_release_limit_per_frame() const { return release_limit_; }

  // The release order of a snapshot: stripes top to bottom, each shuffled foliage then the rest.
  static std::vector<PlantPixel> build_release_queue(const std::vector<PlantPixel>& pixels, Rng& rng);

  void _process(double delta) override;
  void _draw(DrawContext& context) override;

  Signal<> death_animation_finished;

 private:
  void _release_one();
  void _finish();

  DeathAnimationState state_ = DeathAnimationState::IDLE;
  std::vector<PlantPixel> pixel_queue_;  // release order; the front is released next
  std::size_t queue_head_ = 0;
  std::vector<FallingPixel> falling_pixels_;
  double release_accumulator_ = 0.0;
  double pixels_per_second_ = 0.0;
  int release_limit_ = MIN_RELEASE_PER_FRAME;
  Rng rng_;
  std::vector<int> ground_rows_;
  int max_falling_particles_ = -1;  // -1: unlimited
  int spawned_falling_particles_ = 0;
};

}  // namespace sv
