/*
 * Moves a plant's pixels from a queue of still ones to a list of falling ones. A start fills the
 * queue and turns processing on; each frame then releases pixels at a steady rate, moves the
 * falling ones and drops those that have left the canvas or faded. Once the queue is used up the
 * state waits for the last falling pixel, then finishing turns processing off and emits the
 * signal. Starting and cancelling share one reset, which leaves the ground rows alone, so these
 * carry over from one death to the next.
 */
#include "game/plant_view/plant_death_controller.h"

#include <algorithm>
#include <cmath>

namespace sv {

namespace {
constexpr double kTwoPi = 6.283185307179586;

template <class T>
void shuffle_from_end(std::vector<T>& items, Rng& rng) {
  // Fisher-Yates from the end: slot i swaps with one of 0..i, itself included.
  for (std::size_t i = items.size(); i-- > 1;) {
    const auto j = static_cast<std::size_t>(rng.randi_range(0, static_cast<int64_t>(i)));
    std::swap(items[i], items[j]);
  }
}
}  // namespace

PlantDeathController::PlantDeathController() : PlantDeathController("PlantDeathController") {}

PlantDeathController::PlantDeathController(std::string name) : CanvasItem(std::move(name)) {
  set_process(false);
}

std::vector<PlantPixel> PlantDeathController::get_pending_pixels() const {
  return {pixel_queue_.begin() + static_cast<std::ptrdiff_t>(queue_head_), pixel_queue_.end()};
}

bool PlantDeathController::is_playing() const {
  return state_ == DeathAnimationState::DISINTEGRATING ||
         state_ == DeathAnimationState::WAITING_FOR_FALLING_PIXELS;
}

const char* PlantDeathController::get_state_name() const {
  if (is_playing()) return "ACTIVE";
  if (state_ == DeathAnimationState::FINISHED) return "DONE";
  return "IDLE";
}

std::vector<PlantPixel> PlantDeathController::build_release_queue(const std::vector<PlantPixel>& pixels, Rng& rng) {
  std::vector<PlantPixel> queue;
  if (pixels.empty()) return queue;
  int ymin = pixels.front().position.y, ymax = ymin;
  for (const PlantPixel& p : pixels) {
    ymin = std::min(ymin, p.position.y);
    ymax = std::max(ymax, p.position.y);
  }
  const int height = std::max(ymax - ymin + 1, 1);
  std::vector<PlantPixel> foliage[STRIPE_COUNT], other[STRIPE_COUNT];
  for (const PlantPixel& p : pixels) {
    // Stripes are shares of the plant's height, not fixed rows: with 14 rows, row offset 5 gives 5
    // * 7 / 14 = stripe 2. A plant 3 rows high uses only stripes 0, 2 and 4.
    const int stripe = std::min(STRIPE_COUNT - 1, (p.position.y - ymin) * STRIPE_COUNT / height);
    (p.is_leaf ? foliage : other)[stripe].push_back(p);
  }
  // Shuffled only within its stripe and class, so the top stripe is gone before the next starts.
  queue.reserve(pixels.size());
  for (int s = 0; s < STRIPE_COUNT; ++s) {
    shuffle_from_end(foliage[s], rng);
    shuffle_from_end(other[s], rng);
    queue.insert(queue.end(), foliage[s].begin(), foliage[s].end());
    queue.insert(queue.end(), other[s].begin(), other[s].end());
  }
  return queue;
}

void PlantDeathController::start_death_from_snapshot(const PlantVisualSnapshot& snapshot, int64_t death_seed) {
  cancel_and_clear();
  // An empty plant finishes within this call, so a listener must already be connected to hear the
  // signal.
  if (snapshot.pixels.empty()) {
    state_ = DeathAnimationState::FINISHED;
    death_animation_finished.emit();
    return;
  }
  const bool sprout = snapshot.visual_type == "SPROUT";
  max_falling_particles_ = sprout ? SPROUT_MAX_FALLING : -1;
  spawned_falling_particles_ = 0;
  // Only the low 31 bits are kept, so -1 becomes 2147483647. The same generator serves the shuffle
  // and then each release, so adding or reordering a draw changes what follows for a given seed.
  rng_.seed(static_cast<uint64_t>(death_seed & 2147483647LL));
  pixel_queue_ = build_release_queue(snapshot.pixels, rng_);
  queue_head_ = 0;
  const double duration = sprout ? SPROUT_DURATION : TARGET_DURATION;
  pixels_per_second_ = std::max(static_cast<double>(pixel_queue_.size()) / duration, 1.0);
  // 1400 pixels over 7 seconds give 200 a second, so the cap is ceil(200 * 2 / 60) = 7 a frame.
  release_limit_ = std::max(MIN_RELEASE_PER_FRAME,
                            static_cast<int>(std::ceil(pixels_per_second_ * RELEASE_CAP_FRAME_SECONDS)));
  release_accumulator_ = 0.0;
  state_ = DeathAnimationState::DISINTEGRATING;
  set_process(true);
  queue_redraw();
}

void PlantDeathController::cancel_and_clear() {
  pixel_queue_.clear();
  queue_head_ = 0;
  falling_pixels_.clear();
  max_falling_particles_ = -1;
  spawned_falling_particles_ = 0;
  release_accumulator_ = 0.0;
  pixels_per_second_ = 0.0;
  release_limit_ = MIN_RELEASE_PER_FRAME;
  state_ = DeathAnimationState::IDLE;
  set_process(false);
  queue_redraw();
}

void PlantDeathController::_release_one() {
  if (queue_head_ >= pixel_queue_.size()) return;
  const PlantPixel p = pixel_queue_[queue_head_++];
  // The limit counts pixels ever spawned, not those in the air. Beyond it a pixel still leaves the
  // queue but just vanishes, so a sprout shows 3 falling pixels in all.
  if (max_falling_particles_ >= 0 && spawned_falling_particles_ >= max_falling_particles_) return;
  FallingPixel f;
  f.position = Vec2(static_cast<float>(p.position.x), static_cast<float>(p.position.y));
  f.color = p.color;
  const double vx = rng_.randf_range(-0.25, 0.25);
  const double vy = rng_.randf_range(4.0, 7.0);
  f.velocity = Vec2(static_cast<float>(vx), static_cast<float>(vy));
  f.wobble_phase = rng_.randf_range(0.0, kTwoPi);
  f.wobble_strength = rng_.randf_range(0.0, 0.5);
  if (p.position.x >= 0 && p.position.x < static_cast<int>(ground_rows_.size())) {
    // On the ground below it, or where it was released when that lies lower (in front of the pot).
    f.rest_y = static_cast<float>(std::max(ground_rows_[static_cast<std::size_t>(p.position.x)], p.position.y));
  }
  falling_pixels_.push_back(f);
  ++spawned_falling_particles_;
}

void PlantDeathController::_finish() {
  state_ = DeathAnimationState::FINISHED;
  set_process(false);
  pixel_queue_.clear();
  queue_head_ = 0;
  queue_redraw();
  // Emitted last, and _process returns straight after, so a new death started by a listener is not
  // overwritten by this one's ending.
  death_animation_finished.emit();
}

void PlantDeathController::_process(double delta) {
  if (!is_playing()) return;
  bool changed = false;
  if (state_ == DeathAnimationState::DISINTEGRATING) {
    release_accumulator_ += delta * pixels_per_second_;
    const int n = std::clamp(static_cast<int>(std::floor(release_accumulator_)), 0, release_limit_);
    if (n > 0) {
      // Only what is released is taken off; the rest waits for later frames. At 200 a second with
      // a cap of 7, a frame of 0.5 s adds 100, releases 7 and carries 93 over.
      release_accumulator_ -= n;
      for (int i = 0; i < n; ++i) _release_one();
      changed = true;
    }
    if (queue_head_ >= pixel_queue_.size()) state_ = DeathAnimationState::WAITING_FOR_FALLING_PIXELS;
  }
  for (FallingPixel& f : falling_pixels_) {
    f.life += delta;
    if (f.landed) {
      f.landed_time += delta;
      continue;
    }
    f.position += f.velocity * static_cast<float>(delta);
    f.position.x += static_cast<float>(std::sin(f.wobble_phase + f.life * 2.0) * f.wobble_strength * delta);
    if (f.rest_y >= 0.0f && f.position.y >= f.rest_y) {
      f.position.y = f.rest_y;
      f.landed = true;
    }
  }
  if (!falling_pixels_.empty()) {
    changed = true;
    std::erase_if(falling_pixels_, [](const FallingPixel& f) {
      return f.position.y >= FALL_REMOVE_Y || (f.landed && f.landed_time >= LANDED_FADE_SECONDS);
    });
  }
  if (state_ == DeathAnimationState::WAITING_FOR_FALLING_PIXELS && falling_pixels_.empty()) {
    _finish();
    return;
  }
  if (changed) queue_redraw();
}

void PlantDeathController::_draw(DrawContext& context) {
  // Starting at queue_head_ is what makes a released pixel leave its old place, as the queue
  // itself is not shortened before the end.
  for (std::size_t i = queue_head_; i < pixel_queue_.size(); ++i) {
    const PlantPixel& p = pixel_queue_[i];
    context.draw_rect({p.position.x, p.position.y, 1, 1}, p.color);
  }
  for (const FallingPixel& f : falling_pixels_) {
    const Vec2i p = f.position.floor_to_int();
    Color c = f.color;
    if (f.landed) c.a *= static_cast<float>(std::clamp(1.0 - f.landed_time / LANDED_FADE_SECONDS, 0.0, 1.0));
    context.draw_rect({p.x, p.y, 1, 1}, c);
  }
}

}  // namespace sv
