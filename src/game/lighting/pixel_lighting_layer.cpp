/*
 * Draws one overlay, chosen by `kind_`, from the mode and profile last given to `configure`. That
 * call also decides whether the layer shows, whether it needs processing and whether its picture
 * must be recorded again. For the two rain kinds `_process` advances a step counter, and `_draw`
 * turns the step into rows, so the drop tables themselves stay constant. Window and moon details
 * are clipped pixel by pixel to `WINDOW_RECT`.
 */
#include <algorithm>
#include <limits>
#include "game/lighting/pixel_lighting_layer.h"

#include <cstdio>

namespace sv::lighting {

namespace {

struct Point {
  int x;
  int y;
};

constexpr Point kStars[] = {{63, 11}, {74, 19}, {88, 12}, {69, 31}, {94, 32}};
// Offsets from the moon's centre, unlike the stars and drops, which are canvas positions.
constexpr Point kCraters[] = {{-6, 1}, {6, -1}, {-2, -3}, {2, 3}, {0, 0}};
constexpr Point kRainStreaks[] = {{57, 8},  {66, 13}, {78, 9},  {90, 16},  {103, 10},  {111, 18},
                                  {61, 25}, {73, 31}, {86, 27}, {99, 35}, {109, 42}, {68, 48}};
constexpr Point kGlassDrops[] = {{59, 15}, {82, 22}, {106, 19}, {70, 38}, {96, 48}};
constexpr Color kRainColor{0.52f, 0.67f, 0.82f, 0.58f};
constexpr Color kDropColor{0.78f, 0.88f, 0.96f, 0.62f};
// Two rows fewer than the window's height of 56, so a head on the last wrapped row, 59, still has
// room for its second pixel on row 60.
constexpr int kRainWrapRows = 54;

bool inside_window(int x, int y) { return WINDOW_RECT.has_point(x, y); }
// True outside a disc of radius 8 centred at (cx, 0). The 64 is `MOON_RADIUS` squared, here and in
// `moon_surface_visible`, so all three must change together.
bool outside_disc(int dx, int dy, int cx) { return (dx - cx) * (dx - cx) + dy * dy > 64; }

}  // namespace

const char* layer_kind_text(LayerKind kind) {
  switch (kind) {
    case LayerKind::SKY: return "sky";
    case LayerKind::CELESTIAL: return "celestial";
    case LayerKind::OUTSIDE_RAIN: return "outside_rain";
    case LayerKind::GLASS_DROPS: return "glass_drops";
    case LayerKind::ROOM_OVERLAY: return "room_overlay";
    default: return "";
  }
}

PixelLightingLayer::PixelLightingLayer() : PixelLightingLayer("PixelLightingLayer") {}

PixelLightingLayer::PixelLightingLayer(std::string name) : CanvasItem(std::move(name)) {
  // Nothing shows or ticks until `configure` has chosen a kind.
  set_visible(false);
  set_process(false);
}

bool PixelLightingLayer::_should_show() const {
  switch (kind_) {
    case LayerKind::SKY:
    // Day shows no veil in any weather, even though a cloudy day's profile has a sky alpha of
    // 0.165.
    case LayerKind::ROOM_OVERLAY: return mode_ != LightingMode::DAY;
    case LayerKind::CELESTIAL: return mode_ == LightingMode::NIGHT;
    case LayerKind::OUTSIDE_RAIN:
    case LayerKind::GLASS_DROPS: return profile_.weather_mode == WeatherMode::STORMY;
    default: return false;
  }
}

// Holds just what `_draw` takes from the configuration. The rain kinds need only their number,
// because their movement and wind queue their own redraws. Sky and room veil can share a prefix
// since both fill the same rectangle.
std::string PixelLightingLayer::_picture_key() const {
  char buffer[96];
  switch (kind_) {
    case LayerKind::SKY:
    case LayerKind::ROOM_OVERLAY: {
      const Color& c = kind_ == LayerKind::SKY ? profile_.sky_overlay : profile_.room_overlay;
      std::snprintf(buffer, sizeof buffer, "o%.6f,%.6f,%.6f,%.6f", c.r, c.g, c.b, c.a);
      break;
    }
    case LayerKind::CELESTIAL:
      std::snprintf(buffer, sizeof buffer, "c%d,%d,%d", static_cast<int>(mode_),
                    static_cast<int>(profile_.weather_mode), static_cast<int>(profile_.moon_phase));
      break;
    default: std::snprintf(buffer, sizeof buffer, "k%d", static_cast<int>(kind_)); break;
  }
  return buffer;
}

void PixelLightingLayer::configure(LayerKind kind, LightingMode mode, const LightingProfile& profile) {
  // The kind, mode and profile are stored first because `_should_show` and `_picture_key` read
  // them. The rain step and timer are not reset, so rain goes on from where it was.
  kind_ = kind;
  mode_ = clamp_mode(static_cast<int>(mode));
  profile_ = profile;
  const bool show = _should_show();
  set_visible(show);
  set_process(show && _is_rain_kind());
  // A re-configuration to the same look keeps the recorded picture.
  std::string key = _picture_key();
  if (key != picture_key_) {
    picture_key_ = std::move(key);
    queue_redraw();
  }
}

double PixelLightingLayer::_time_to_next_process() const {
  // Infinity means no step is due; otherwise it is the time left, such as 0.13 s when the timer
  // stands at 0.05.
  if (!_is_rain_kind() || !is_visible()) return std::numeric_limits<double>::infinity();
  return std::max(0.0, RAIN_STEP_SECONDS - rain_timer_);
}

void PixelLightingLayer::set_wind_direction(int direction) {
  // Any value other than 1 counts as 0. The glass drops fall straight, so a change of wind redraws
  // only the rain outside.
  const int d = direction == 1 ? 1 : 0;
  if (d == wind_direction_) return;
  wind_direction_ = d;
  if (kind_ == LayerKind::OUTSIDE_RAIN) queue_redraw();
}

void PixelLightingLayer::_process(double delta) {
  if (!_is_rain_kind() || !is_visible()) return;
  rain_timer_ += delta;
  if (rain_timer_ >= RAIN_STEP_SECONDS) {
    // The surplus is dropped: one step per threshold crossing, whatever the frame length.
    rain_timer_ = 0.0;
    // `glass_drop_row` halves the step, so going from 2 to 3 leaves the half at 1 and needs no
    // redraw, while 3 to 4 and the wrap from 11 to 0 change it.
    const int before = rain_step_;
    rain_step_ = (rain_step_ + 1) % RAIN_STEP_COUNT;
    // Glass drops only move every second step.
    if (kind_ == LayerKind::OUTSIDE_RAIN || before / 2 != rain_step_ / 2) queue_redraw();
  }
}

// Crescents and the almost full moon are the disc minus a shadow disc shifted sideways. On the
// middle row WAXING_CRESCENT is lit from dx 6, as 9 * 9 exceeds 64, while dx 5 gives exactly 64
// and stays dark. ALMOST_FULL is lit there from dx -2. Phases not listed show the whole disc.
bool PixelLightingLayer::moon_surface_visible(MoonPhase phase, int dx, int dy) {
  if (dx * dx + dy * dy > 64) return false;
  switch (phase) {
    case MoonPhase::WAXING_CRESCENT: return outside_disc(dx, dy, -3);
    case MoonPhase::WAXING: return dx >= 0;
    case MoonPhase::ALMOST_FULL: return outside_disc(dx, dy, -11);
    case MoonPhase::WANING: return dx <= 0;
    case MoonPhase::NEWISH_CRESCENT: return outside_disc(dx, dy, 3);
    default: return true;
  }
}

int PixelLightingLayer::outside_rain_row(int y, int rain_step) {
  // Row 48 at step 11 gives 59, and row 49 would wrap to 6. The second remainder handles rows
  // above the window: row 0 at step 0 gives 54.
  return WINDOW_RECT.y + ((((y - WINDOW_RECT.y + rain_step) % kRainWrapRows) + kRainWrapRows) % kRainWrapRows);
}

int PixelLightingLayer::glass_drop_row(int y, int rain_step) { return outside_rain_row(y, rain_step / 2); }

void PixelLightingLayer::_draw_window_drop(DrawContext& context, int x, int y, const Color& color,
                                           bool slanted) const {
  // A head outside the window drops the whole streak; the second pixel is tested separately, so it
  // can be cut off alone at an edge.
  if (!inside_window(x, y)) return;
  context.draw_rect({x, y, 1, 1}, color);
  // A slanted streak's tail trails behind its head, against the wind.
  const int tx = slanted ? x + (wind_direction_ == 1 ? -1 : 1) : x;
  const int ty = y + 1;
  if (inside_window(tx, ty)) {
    context.draw_rect({tx, ty, 1, 1}, Color{color.r * 0.88f, color.g * 0.88f, color.b * 0.88f, color.a});
  }
}

void PixelLightingLayer::_draw_celestial(DrawContext& context) const {
  if (mode_ != LightingMode::NIGHT) return;
  const WeatherMode weather = profile_.weather_mode;
  if (weather != WeatherMode::STORMY) {
    const float alpha = weather == WeatherMode::CLOUDY ? 0.35f : 0.82f;
    for (const Point& star : kStars) context.draw_rect({star.x, star.y, 1, 1}, Color{0.92f, 0.95f, 1.0f, alpha});
  }
  // The moon stays faintly visible in a storm, whereas the stars are left out.
  const float alpha = weather == WeatherMode::STORMY ? 0.24f : weather == WeatherMode::CLOUDY ? 0.55f : 0.95f;
  const Color moon{0.87f, 0.9f, 0.96f, alpha};
  const Color crater{0.73f, 0.79f, 0.88f, alpha * 0.95f};
  const MoonPhase phase = profile_.moon_phase;
  for (int dy = -MOON_RADIUS; dy <= MOON_RADIUS; ++dy) {
    // One rectangle per lit run of a row: the same pixels as single dots, fewer commands.
    int run_start = 0;
    bool in_run = false;
    // Runs one column past the radius, where nothing is lit, so a run reaching the edge is closed.
    // WAXING_CRESCENT on the middle row starts at 6 and closes at 9, giving a width of 3 from x
    // 110.
    for (int dx = -MOON_RADIUS; dx <= MOON_RADIUS + 1; ++dx) {
      const bool lit = dx <= MOON_RADIUS && moon_surface_visible(phase, dx, dy) &&
                       inside_window(MOON_CENTER_X + dx, MOON_CENTER_Y + dy);
      if (lit && !in_run) {
        run_start = dx;
        in_run = true;
      } else if (!lit && in_run) {
        context.draw_rect({MOON_CENTER_X + run_start, MOON_CENTER_Y + dy, dx - run_start, 1}, moon);
        in_run = false;
      }
    }
  }
  // Drawn after the disc to lie on top of it, and only where it is lit: WAXING keeps the craters
  // at dx 6, 2 and 0.
  for (const Point& c : kCraters) {
    if (moon_surface_visible(phase, c.x, c.y) && inside_window(MOON_CENTER_X + c.x, MOON_CENTER_Y + c.y)) {
      context.draw_rect({MOON_CENTER_X + c.x, MOON_CENTER_Y + c.y, 1, 1}, crater);
    }
  }
}

void PixelLightingLayer::_draw(DrawContext& context) {
  switch (kind_) {
    case LayerKind::SKY:
    case LayerKind::ROOM_OVERLAY: {
      const Color& c = kind_ == LayerKind::SKY ? profile_.sky_overlay : profile_.room_overlay;
      // A fully transparent veil records no command.
      if (c.a > 0.0f) context.draw_rect(SCENE_RECT, c);
      break;
    }
    case LayerKind::CELESTIAL: _draw_celestial(context); break;
    case LayerKind::OUTSIDE_RAIN:
      for (const Point& p : kRainStreaks) _draw_window_drop(context, p.x, outside_rain_row(p.y, rain_step_), kRainColor, true);
      break;
    case LayerKind::GLASS_DROPS:
      for (const Point& p : kGlassDrops) _draw_window_drop(context, p.x, glass_drop_row(p.y, rain_step_), kDropColor, false);
      break;
    default: break;
  }
}

}  // namespace sv::lighting
