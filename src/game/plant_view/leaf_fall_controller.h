// The scene node `LeafFallController`: a drying adult or topiary plant sheds single darkened
// leaf pixels from its leaf sources, more often the drier it is; they drift down with a wobble
// and fade out. Decoration only: nothing depends on them.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/rng.h"
#include "engine/render/canvas_item.h"
#include "game/plant_view/plant_pixels.h"

namespace sv {

class LeafFallController : public CanvasItem {
 public:
  static constexpr int MAX_DRY_LEVEL = 5;
  static constexpr double REMOVE_Y = 92.0;
  static constexpr double MIN_LIFE = 6.0;
  static constexpr double MAX_LIFE = 12.0;
  static constexpr double MIN_TRAVEL = 12.0;
  static constexpr double FADE_START = 0.9;

  struct FallingLeaf {
    Vec2 position;
    Vec2 velocity;
    double life = 0.0;
    double max_life = 0.0;
    Color color;
    double wobble_phase = 0.0;
    double wobble_strength = 0.0;
  };

  LeafFallController();
  explicit LeafFallController(std::string name);

  // Leaf fall need not repeat; tests pin the generator.
  void seed_rng(uint64_t seed) { rng_.seed(seed); }

  void configure(const std::vector<LeafSource>& sources, int dry_level, bool plant_visible);
  void stop_and_clear();

  int get_source_count() const { return static_cast<int>(leaf_sources_.size()); }
  int get_falling_count() const { return static_cast<int>(leaves_.size()); }
  bool is_active() const { return plant_visible_ && dry_level_ > 0 && !leaf_sources_.empty(); }
  double get_spawn_timer() const { return spawn_timer_; }
  const std::vector<FallingLeaf>& get_leaves() const { return leaves_; }

  // The delay range before the next burst at a dry level: {min, max} seconds.
  static std::pair<double, double> spawn_delay_range(int dry_level);
  // 1 for the first 90 % of a leaf's life, then down to 0 at its end.
  static double fade_factor(double life, double max_life);

  // The least time before a falling leaf can show anything new (a pixel, a fade step, its end).
  static double seconds_to_next_look(const FallingLeaf& leaf);
  // Falling leaves step no closer than LEAF_STEP_SECONDS apart, a slow drift needs no more (the
  // next burst still comes on time); nothing is due while the plant is not drying and none falls.
  static constexpr double LEAF_STEP_SECONDS = 0.1;

  void _process(double delta) override;
  double _time_to_next_process() const override;
  void _draw(DrawContext& context) override;

 private:
  double _new_spawn_delay();
  void _spawn_burst();

  std::vector<LeafSource> leaf_sources_;
  std::vector<FallingLeaf> leaves_;
  int dry_level_ = 0;
  bool plant_visible_ = false;
  double spawn_timer_ = 0.0;
  Rng rng_;
};

}  // namespace sv
