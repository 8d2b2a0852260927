/*
 * Turns a dust level, a seed and two tints into translucent rectangles on the glass. A new level
 * or seed rebuilds the mark lists and asks for a redraw; a new tint only asks for the redraw, as
 * colours are worked out while drawing. Layout and drawing share the pane rectangles, so marks and
 * grime stay on the same glass.
 */
#include "game/window_view/window_dust_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/rng.h"

namespace sv {

namespace {

const Color& base_dust_color() {
  static const Color color = Color::from_hex(WindowDustController::BASE_DUST_COLOR);
  return color;
}

}  // namespace

WindowDustController::WindowDustController() : WindowDustController("WindowDust") {}

WindowDustController::WindowDustController(std::string name) : CanvasItem(std::move(name)) {}

void WindowDustController::_enter_tree() {
  CanvasItem::_enter_tree();
  _layout_marks();
  queue_redraw();
}

// Clamping comes before the comparison: at level 10, a call with 42 is no change and costs no
// layout.
void WindowDustController::set_dust_level(int level) {
  const int clamped = std::clamp(level, 0, WindowDustState::MAX_DUST_DAYS);
  if (clamped == dust_level_) return;
  dust_level_ = clamped;
  _layout_marks();
  queue_redraw();
}

void WindowDustController::set_visual_seed(int64_t seed) {
  if (seed == visual_seed_) return;
  visual_seed_ = seed;
  _layout_marks();
  queue_redraw();
}

void WindowDustController::set_lighting_context(LightingMode lighting_mode, WeatherMode weather_mode) {
  const Color lighting_before = lighting_tint_;
  const Color weather_before = weather_tint_;
  const double bonus_before = weather_visibility_bonus_;
  switch (lighting_mode) {
    case LightingMode::MORNING: lighting_tint_ = Color(0.92f, 0.96f, 1.0f); break;
    case LightingMode::SUNSET: lighting_tint_ = Color(1.0f, 0.55f, 0.32f); break;
    case LightingMode::EVENING: lighting_tint_ = Color(0.95f, 0.7f, 0.48f); break;
    case LightingMode::NIGHT: lighting_tint_ = Color(0.42f, 0.5f, 0.68f); break;
    default: lighting_tint_ = Color(1.0f, 0.95f, 0.82f); break;
  }
  switch (weather_mode) {
    case WeatherMode::CLOUDY:
      weather_tint_ = Color(0.62f, 0.64f, 0.66f);
      weather_visibility_bonus_ = 0.05;
      break;
    case WeatherMode::STORMY:
      weather_tint_ = Color(0.42f, 0.5f, 0.58f);
      weather_visibility_bonus_ = 0.1;
      break;
    default:
      // White also tells dust_color to skip the weather blend.
      weather_tint_ = Color::white();
      weather_visibility_bonus_ = 0.0;
      break;
  }
  // The lighting is applied again on every day and phase; only a new look is drawn again.
  if (lighting_tint_ != lighting_before || weather_tint_ != weather_before || weather_visibility_bonus_ != bonus_before)
    queue_redraw();
}

void WindowDustController::_layout_marks() {
  dust_pixels_.clear();
  dust_streaks_.clear();
  if (dust_level_ == 0) return;

  // The mask keeps the low 31 bits, so a negative seed still gives a non-negative sum: seed 1 at
  // level 3 gives 3028. The level is part of it, so each level scatters its marks afresh.
  Rng rng(static_cast<uint64_t>((visual_seed_ & 2147483647) + dust_level_ * 1009));
  const int specks = dust_level_ * 7;
  // Levels 1 and 2 divide to 0 and are raised to one streak; level 7 gets 49 specks and 2 streaks.
  const int streaks = std::max(1, dust_level_ / 3);
  const auto pane = [&rng]() -> const Rect2i& {
    return DUST_MARK_RECTS[static_cast<size_t>(rng.randi_range(0, 3))];
  };
  for (int i = 0; i < specks; ++i) {
    const Rect2i& p = pane();
    const int x = p.x + static_cast<int>(rng.randi_range(0, p.w - 1));
    const int y = p.y + static_cast<int>(rng.randi_range(0, p.h - 1));
    dust_pixels_.push_back({x, y});
  }
  for (int i = 0; i < streaks; ++i) {
    const Rect2i& p = pane();
    DustStreak s;
    s.horizontal = rng.randi_range(0, 1) == 0;
    s.length = static_cast<int>(rng.randi_range(2, 5));
    // The streak's length is taken off the room to move: 5 pixels across a 29-wide pane leave
    // offsets 0-24, so it ends inside the pane.
    const int free_x = std::max(0, s.horizontal ? p.w - s.length : p.w - 1);
    const int free_y = std::max(0, s.horizontal ? p.h - 1 : p.h - s.length);
    const int dx = static_cast<int>(rng.randi_range(0, free_x));
    const int dy = static_cast<int>(rng.randi_range(0, free_y));
    s.pos = {p.x + dx, p.y + dy};
    dust_streaks_.push_back(s);
  }
}

// Alpha is set last, so the tint and the blend cannot change it.
Color WindowDustController::dust_color(float alpha) const {
  Color c = base_dust_color() * lighting_tint_;
  if (weather_tint_ != Color::white()) c = c.lerp(weather_tint_, 0.34f);
  c.a = alpha;
  return c;
}

// Level 7 gives about 0.37 and a storm lifts it to 0.47; level 10 in a storm would be 0.7 and is
// held at 0.66.
float WindowDustController::haze_alpha() const {
  const double t = dust_level_ / 10.0;
  const double a = std::min(0.6 * std::pow(t, 1.35) + weather_visibility_bonus_, 0.66);
  return static_cast<float>(std::max(a, 0.0));
}

float WindowDustController::speck_alpha() const {
  return static_cast<float>(std::min(0.08 + 0.24 * (dust_level_ / 10.0), 0.38));
}

// Runs from 0.44 at level 7 to 0.5 at level 10, the span in which grime is drawn.
float WindowDustController::grime_alpha() const {
  return std::min(0.3f + 0.2f * static_cast<float>(dust_level_) / 10.0f, 0.5f);
}

float WindowDustController::streak_alpha() const {
  return static_cast<float>(std::min(0.07 + 0.2 * (dust_level_ / 10.0), 0.32));
}

void WindowDustController::_draw(DrawContext& context) {
  // Without this return, cloudy or stormy weather would lay a haze of 0.05 or 0.1 over bare glass.
  if (dust_level_ == 0) return;
  context.draw_rect(WINDOW_DUST_RECT, dust_color(haze_alpha()));
  const Color speck = dust_color(speck_alpha());
  for (const Vec2i& p : dust_pixels_) context.draw_rect({p.x, p.y, 1, 1}, speck);
  const Color streak = dust_color(streak_alpha());
  for (const DustStreak& s : dust_streaks_) {
    const Rect2i r = s.horizontal ? Rect2i{s.pos.x, s.pos.y, s.length, 1}
                                  : Rect2i{s.pos.x, s.pos.y, 1, s.length};
    context.draw_rect(r, streak);
  }
  // Once the glass blocks the light, grime crusts along every pane's edges: the window looks
  // shut, not just a little dustier than the day before.
  if (is_growth_blocking()) {
    const Color grime = dust_color(grime_alpha());
    for (const Rect2i& pane : DUST_MARK_RECTS) {
      context.draw_rect({pane.x, pane.y, pane.w, 2}, grime);
      context.draw_rect({pane.x, pane.y + pane.h - 2, pane.w, 2}, grime);
      // The sides start below the top strip and stop above the bottom one, so no corner is painted
      // twice and looks denser.
      context.draw_rect({pane.x, pane.y + 2, 2, pane.h - 4}, grime);
      context.draw_rect({pane.x + pane.w - 2, pane.y + 2, 2, pane.h - 4}, grime);
    }
  }
}

}  // namespace sv
