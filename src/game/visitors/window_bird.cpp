/*
 * Prepares the bird's two pictures, rolls its day and runs its brief flick between them. Loading
 * crops both pictures to one shared box. apply_day then seeds the generator and draws the day's
 * state, and refresh_visibility combines that roll with weather, phase, cat and developer mode.
 * update counts down an idle delay while the bird is shown, plays one cycle and draws the next
 * delay from the same generator.
 */
#include <limits>
#include "game/visitors/window_bird.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/resources/resource_loader.h"

namespace sv {

namespace {

// The smallest rectangle holding every pixel with alpha above 0 (empty when there is none).
Rect2i opaque_bounds(const Image& image) {
  // The box starts inside out, so the first opaque pixel sets all four edges. If none is found x1
  // stays -1, which the check below relies on.
  int x0 = image.width(), y0 = image.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < image.height(); ++y) {
    const uint8_t* row = image.row(y);
    for (int x = 0; x < image.width(); ++x) {
      if (row[x * 4 + 3] == 0) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) return {};
  // The edges are inclusive, hence the + 1: columns 10 to 12 give a width of 3.
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

Rect2i merge(const Rect2i& a, const Rect2i& b) {
  // An empty box must not take part, or its zero corner would stretch the result to the origin.
  // Boxes {10, 5, 4, 4} and {12, 3, 6, 4} merge to {10, 3, 8, 6}.
  if (a.empty()) return b;
  if (b.empty()) return a;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.end_x(), b.end_x()), y1 = std::max(a.end_y(), b.end_y());
  return {x0, y0, x1 - x0, y1 - y0};
}

std::string file_name_of(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool WindowBird::is_weather_allowed(int weather_mode, int day_phase) {
  return weather_mode == WEATHER_CLEAR &&
         (day_phase == PHASE_MORNING || day_phase == PHASE_DAY || day_phase == PHASE_SUNSET);
}

int64_t WindowBird::day_seed(int64_t year_seed, int day_index) {
  // The mask keeps the low 31 bits, so a negative year seed also gives a non-negative start. Year
  // seed 1000 on day 2 gives 1000 + 3 x 104729 = 315187. The cast comes before the multiplication
  // to keep it in 64 bits.
  return (year_seed & 0x7FFFFFFF) + (static_cast<int64_t>(day_index) + 1) * BIRD_SEED_MULTIPLIER;
}

void WindowBird::bind(CanvasItem* bird_node, Sprite* sprite) {
  node_ = bird_node;
  sprite_ = sprite;
}

bool WindowBird::load_textures(const ResourceLoader& loader) {
  std::array<Image, 2> images;
  std::array<std::string, 2> names;
  for (std::size_t i = 0; i < BIRD_SOURCE_PATHS.size(); ++i) {
    const std::string path = BIRD_SOURCE_PATHS[i];
    names[i] = path;
    std::optional<Image> image;
    if (loader.exists(path)) image = loader.load_image(path);
    if (!image || image->empty()) {
      log_warning(format("Bird image is not readable: %s", path.c_str()));
      // The slot keeps an empty image, which load_from_images counts as unreadable.
      continue;
    }
    images[i] = std::move(*image);
  }
  return load_from_images(images, names);
}

bool WindowBird::load_from_images(const std::array<Image, 2>& images, const std::array<std::string, 2>& names) {
  // Cleared first, so that after a failure has_pictures() is false and the bird cannot be shown.
  textures_ = {};
  flipped_textures_ = {};
  alpha_rect_ = {};
  bool all_read = true;
  for (std::size_t i = 0; i < images.size(); ++i) {
    const Image& image = images[i];
    if (image.empty()) {
      all_read = false;
      continue;
    }
    if (image.width() != 160 || image.height() != 90) {
      log_warning(format("WARNING: %s size is not 160x90. Check Pixelorama export settings.",
                         file_name_of(names[i]).c_str()));
    }
    const Rect2i bounds = opaque_bounds(image);
    if (bounds.empty()) {
      log_warning(format("Bird texture has no opaque pixels: %s", names[i].c_str()));
      // A readable but fully transparent picture is not a failure by itself. Loading fails only if
      // the shared box is still empty after both.
      continue;
    }
    alpha_rect_ = merge(alpha_rect_, bounds);
  }
  if (!all_read || alpha_rect_.empty()) {
    alpha_rect_ = {};
    _stop_animation();
    _set_shown(false);
    return false;
  }
  for (std::size_t i = 0; i < images.size(); ++i) {
    const Image& image = images[i];
    // The common box may reach past a smaller picture: copy only the part inside this one.
    const Rect2i inside = alpha_rect_.intersection({0, 0, image.width(), image.height()});
    // Both crops use the same box, so the bird does not jump when the frames alternate.
    Image crop(alpha_rect_.w, alpha_rect_.h);
    if (!inside.empty()) crop.blit_rect(image, inside, {inside.x - alpha_rect_.x, inside.y - alpha_rect_.y});
    Image mirrored = crop;
    mirrored.flip_x();
    textures_[i] = Texture::create_from_image(std::move(crop), names[i]);
    flipped_textures_[i] = Texture::create_from_image(std::move(mirrored), names[i]);
  }
  current_frame_ = 0;
  if (sprite_) {
    sprite_->set_position({0, 0});
    sprite_->set_texture(textures_[0]);
  }
  x_offset_ = 0;
  if (node_) node_->set_position({static_cast<float>(BIRD_BASE_POSITION.x), static_cast<float>(BIRD_BASE_POSITION.y)});
  // Loading never shows the bird. A later visibility check does that.
  _set_shown(false);
  return true;
}

void WindowBird::apply_day(int64_t year_seed, int day_index) {
  const int d = std::clamp(day_index, 0, 359);
  // The order of draws is part of the result: appearance, side, offset, then idle delay. Inserting
  // or moving a draw changes the bird of existing days.
  rng_.seed(static_cast<uint64_t>(day_seed(year_seed, d)));
  // Draws 0 to 34 bring the bird and 35 to 99 do not, which makes 35 in 100.
  should_appear_today_ = rng_.randi_range(0, 99) < BIRD_APPEAR_CHANCE_PERCENT;
  flipped_ = rng_.randi_range(0, 1) == 1;
  // The first draw decides whether the bird is shifted at all, and only then is a second one made
  // for the distance.
  x_offset_ = rng_.randi_range(0, 1) == 1 ? static_cast<int>(rng_.randi_range(10, 15)) : 0;
  current_frame_ = 0;
  animation_active_ = false;
  animation_step_ = 0;
  frame_timer_ = 0.0;
  idle_timer_ = _draw_idle_delay();
  // The roll is made only on days without a cat.
  cat_visible_ = false;
  _apply_frame();
  refresh_visibility();
  log_info(format("Day %d bird: appear=%s flipped=%s x_offset=%d", d + 1,
                  should_appear_today_ ? "true" : "false", flipped_ ? "true" : "false", x_offset_));
}

void WindowBird::set_conditions(int weather_mode, int day_phase, bool cat_visible) {
  weather_mode_ = weather_mode;
  day_phase_ = day_phase;
  cat_visible_ = cat_visible;
  refresh_visibility();
}

void WindowBird::refresh_visibility() {
  bool wanted = should_appear_today_ && is_weather_allowed(weather_mode_, day_phase_);
  if (developer_mode_ == MODE_FORCED_ON) wanted = true;
  if (developer_mode_ == MODE_FORCED_OFF) wanted = false;
  // The cat wins even over a forced bird. Only this branch cuts a running cycle short; a bird
  // hidden for another reason finishes its cycle unseen.
  if (cat_visible_) {
    _stop_animation();
    _set_shown(false);
    return;
  }
  _set_shown(wanted && has_pictures());
}

void WindowBird::hide_for_cat() {
  cat_visible_ = true;
  refresh_visibility();
}

double WindowBird::time_to_next_update() const {
  if (!has_pictures()) return std::numeric_limits<double>::infinity();
  // Checked before shown_, because update also advances a running cycle while the bird is hidden.
  if (animation_active_) return std::max(0.0, BIRD_FRAME_SECONDS - frame_timer_);
  if (!shown_) return std::numeric_limits<double>::infinity();
  return std::max(0.0, idle_timer_);
}

void WindowBird::update(double delta) {
  if (!has_pictures()) return;
  if (animation_active_) {
    frame_timer_ += delta;
    // Frame 0 holds for 1/6 s, frame 1 for 1/6 s, then frame 0 returns and the cycle ends. A delta
    // of 0.4 s passes both steps in one call, and the time left over is cleared when the next
    // cycle starts.
    while (frame_timer_ >= BIRD_FRAME_SECONDS && animation_active_) {
      frame_timer_ -= BIRD_FRAME_SECONDS;
      ++animation_step_;
      if (animation_step_ == 1) {
        current_frame_ = 1;
      } else {
        current_frame_ = 0;
        animation_active_ = false;
        idle_timer_ = _draw_idle_delay();
      }
      _apply_frame();
    }
    return;
  }
  if (!shown_) return;  // the idle delay waits while the bird is away
  idle_timer_ -= delta;
  if (idle_timer_ <= 0.0) start_animation_cycle(false);
}

void WindowBird::start_animation_cycle(bool force) {
  if (!has_pictures()) return;
  // A forced start on a hidden or switched-off bird changes the developer mode to forced on, and
  // that mode remains after the cycle.
  if (force && (developer_mode_ == MODE_FORCED_OFF || !shown_)) {
    developer_mode_ = MODE_FORCED_ON;
    refresh_visibility();
  }
  if (!force && !shown_) return;
  current_frame_ = 0;
  animation_step_ = 0;
  frame_timer_ = 0.0;
  animation_active_ = true;
  _apply_frame();
}

void WindowBird::set_developer_mode(int mode) {
  // The clamp relies on MODE_AUTO being the lowest code and MODE_FORCED_OFF the highest.
  developer_mode_ = std::clamp(mode, MODE_AUTO, MODE_FORCED_OFF);
  refresh_visibility();
}

TextureRef WindowBird::picture(int frame) const {
  const std::size_t i = static_cast<std::size_t>(std::clamp(frame, 0, 1));
  if (flipped_ && flipped_textures_[0] && flipped_textures_[1]) return flipped_textures_[i];
  return textures_[i];
}

void WindowBird::_apply_frame() {
  if (sprite_ && has_pictures()) sprite_->set_texture(picture(current_frame_));
  if (node_) node_->set_position({static_cast<float>(position().x), static_cast<float>(position().y)});
}

void WindowBird::_stop_animation() {
  animation_active_ = false;
  animation_step_ = 0;
  frame_timer_ = 0.0;
  // The idle delay is left alone, and the sprite is only touched if the second picture was
  // showing.
  if (current_frame_ != 0) {
    current_frame_ = 0;
    _apply_frame();
  }
}

void WindowBird::_set_shown(bool shown) {
  shown_ = shown;
  if (node_) node_->set_visible(shown);
}

double WindowBird::_draw_idle_delay() {
  return rng_.randf_range(BIRD_IDLE_DELAY_MIN, BIRD_IDLE_DELAY_MAX);
}

}  // namespace sv
