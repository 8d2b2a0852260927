#include <limits>
#include "game/plant_view/leaf_fall_controller.h"

#include <algorithm>
#include <cmath>

namespace sv {

namespace {
constexpr double kTwoPi = 6.283185307179586;
}

LeafFallController::LeafFallController() : LeafFallController("LeafFallController") {}

LeafFallController::LeafFallController(std::string name) : CanvasItem(std::move(name)) {
  rng_.randomize();
  set_process(true);
}

std::pair<double, double> LeafFallController::spawn_delay_range(int dry_level) {
  switch (dry_level) {
    case 1: return {8.0, 13.0};
    case 2: return {5.0, 9.0};
    case 3: return {3.0, 6.0};
    case 4: return {2.0, 4.0};
    default: return {1.0, 3.0};
  }
}

double LeafFallController::fade_factor(double life, double max_life) {
  const double progress = max_life > 0.0 ? std::clamp(life / max_life, 0.0, 1.0) : 1.0;
  if (progress <= FADE_START) return 1.0;
  return std::clamp(1.0 - (progress - FADE_START) / (1.0 - FADE_START), 0.0, 1.0);
}

double LeafFallController::_new_spawn_delay() {
  const auto [lo, hi] = spawn_delay_range(dry_level_);
  return rng_.randf_range(lo, hi);
}

void LeafFallController::configure(const std::vector<LeafSource>& sources, int dry_level, bool plant_visible) {
  leaf_sources_ = sources;
  dry_level_ = std::clamp(dry_level, 0, MAX_DRY_LEVEL);
  plant_visible_ = plant_visible;
  if (!is_active()) {
    // Leaves already in the air finish their fall.
    spawn_timer_ = 0.0;
    return;
  }
  // A running timer is kept, so reconfiguring does not postpone the next burst.
  if (spawn_timer_ <= 0.0) spawn_timer_ = _new_spawn_delay();
}

void LeafFallController::stop_and_clear() {
  const bool had_leaves = !leaves_.empty();
  leaf_sources_.clear();
  leaves_.clear();
  dry_level_ = 0;
  plant_visible_ = false;
  spawn_timer_ = 0.0;
  if (had_leaves) queue_redraw();
}

void LeafFallController::_spawn_burst() {
  if (leaf_sources_.empty()) return;
  const int count = rng_.randf() < 0.25 ? 2 : 1;
  for (int n = 0; n < count; ++n) {
    const LeafSource& source =
        leaf_sources_[static_cast<std::size_t>(rng_.randi_range(0, static_cast<int64_t>(leaf_sources_.size()) - 1))];
    FallingLeaf leaf;
    leaf.position = source.position;
    const double speed = rng_.randf_range(1.8, 3.2);
    const double target_row = rng_.randf_range(86.0, 91.0);
    const double travel = std::max(target_row - source.position.y, MIN_TRAVEL);
    leaf.max_life = std::clamp(travel / speed, MIN_LIFE, MAX_LIFE);
    leaf.velocity = Vec2(static_cast<float>(rng_.randf_range(-0.15, 0.15)), static_cast<float>(speed));
    const float dark = static_cast<float>(rng_.randf_range(0.22, 0.36));
    leaf.color = Color(source.color.r * (1 - dark), source.color.g * (1 - dark), source.color.b * (1 - dark),
                       source.color.a);
    leaf.wobble_phase = rng_.randf_range(0.0, kTwoPi);
    leaf.wobble_strength = rng_.randf_range(0.4, 1.0);
    leaves_.push_back(leaf);
  }
}

namespace {
// What a leaf puts on screen: its whole pixel and its fade in a few steps. The room redraws only
// when this changes, so a slow drift costs a redraw per pixel moved, not one per frame.
constexpr double FADE_STEPS = 8.0;
float drawn_alpha(const LeafFallController::FallingLeaf& leaf) {
  const double f = LeafFallController::fade_factor(leaf.life, leaf.max_life);
  return leaf.color.a * static_cast<float>(std::ceil(f * FADE_STEPS) / FADE_STEPS);
}

}  // namespace

// A leaf ends, crosses into another pixel (its sideways speed is at most the drift plus the whole
// wobble) or takes its next fade step.
double LeafFallController::seconds_to_next_look(const FallingLeaf& leaf) {
  double next = leaf.max_life - leaf.life;
  const double y = leaf.position.y, vy = leaf.velocity.y;
  if (vy > 0.0) next = std::min(next, (std::floor(y) + 1.0 - y) / vy);
  if (vy < 0.0) next = std::min(next, (y - std::floor(y)) / -vy);
  const double x = leaf.position.x;
  const double vx = std::abs(static_cast<double>(leaf.velocity.x)) + std::abs(leaf.wobble_strength);
  if (vx > 0.0) next = std::min(next, std::min(x - std::floor(x), std::floor(x) + 1.0 - x) / vx);
  // The fade: full until FADE_START of the life, then FADE_STEPS steps down.
  const double fade_from = LeafFallController::FADE_START * leaf.max_life;
  if (leaf.life < fade_from) {
    next = std::min(next, fade_from - leaf.life);
  } else {
    const double f = LeafFallController::fade_factor(leaf.life, leaf.max_life);
    const double level = std::ceil(f * FADE_STEPS);
    // f falls below (level - 1) / FADE_STEPS at this share of the life.
    const double progress = LeafFallController::FADE_START +
                            (1.0 - LeafFallController::FADE_START) * (1.0 - (level - 1.0) / FADE_STEPS);
    next = std::min(next, progress * leaf.max_life - leaf.life);
  }
  return std::max(0.0, next);
}

// A window sleeps until then instead of drawing 60 unchanged frames a second; a slow drift's
// steps a tenth of a second apart at most look the same and cost a third of the frames.
double LeafFallController::_time_to_next_process() const {
  const double burst = is_active() ? std::max(0.0, spawn_timer_) : std::numeric_limits<double>::infinity();
  double look = std::numeric_limits<double>::infinity();
  for (const FallingLeaf& leaf : leaves_) look = std::min(look, seconds_to_next_look(leaf));
  return std::min(burst, std::max(look, LEAF_STEP_SECONDS));
}

void LeafFallController::_process(double delta) {
  bool changed = false;
  if (is_active()) {
    spawn_timer_ -= delta;
    if (spawn_timer_ <= 0.0) {
      _spawn_burst();
      spawn_timer_ = _new_spawn_delay();
      changed = true;
    }
  }
  for (std::size_t i = leaves_.size(); i-- > 0;) {
    FallingLeaf& leaf = leaves_[i];
    const Vec2i before = leaf.position.floor_to_int();
    const float alpha_before = drawn_alpha(leaf);
    leaf.life += delta;
    if (leaf.life >= leaf.max_life) {
      leaves_.erase(leaves_.begin() + static_cast<std::ptrdiff_t>(i));
      changed = true;
      continue;
    }
    leaf.position += leaf.velocity * static_cast<float>(delta);
    leaf.position.x += static_cast<float>(std::sin(leaf.wobble_phase + leaf.life * 3.0) * leaf.wobble_strength * delta);
    if (leaf.position.y > REMOVE_Y) {
      leaves_.erase(leaves_.begin() + static_cast<std::ptrdiff_t>(i));
      changed = true;
      continue;
    }
    if (leaf.position.floor_to_int() != before || drawn_alpha(leaf) != alpha_before) changed = true;
  }
  if (changed) queue_redraw();
}

void LeafFallController::_draw(DrawContext& context) {
  for (const FallingLeaf& leaf : leaves_) {
    Color c = leaf.color;
    c.a = drawn_alpha(leaf);
    const Vec2i p = leaf.position.floor_to_int();
    context.draw_rect({p.x, p.y, 1, 1}, c);
  }
}

}  // namespace sv
