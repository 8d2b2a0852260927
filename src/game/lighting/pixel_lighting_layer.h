// One full-canvas overlay of the time of day: the sky veil, the stars and the moon, the rain
// outside, the drops on the glass, or the room veil. It redraws only when its picture changes:
// on a configuration that changes what it shows, and (rain kinds) at each rain step.
#pragma once
#include <string>

#include "engine/render/canvas_item.h"
#include "game/lighting/lighting_profile.h"

namespace sv::lighting {

enum class LayerKind { NONE, SKY, CELESTIAL, OUTSIDE_RAIN, GLASS_DROPS, ROOM_OVERLAY };
// "sky", "celestial", "outside_rain", "glass_drops", "room_overlay"; "" for NONE.
const char* layer_kind_text(LayerKind kind);

class PixelLightingLayer : public CanvasItem {
 public:
  static constexpr double RAIN_STEP_SECONDS = 0.18;
  static constexpr int RAIN_STEP_COUNT = 12;
  // The whole disc sits in the upper right pane (x 87-113, y 8-32), clear of the bars.
  static constexpr int MOON_CENTER_X = 104;
  static constexpr int MOON_CENTER_Y = 17;
  static constexpr int MOON_RADIUS = 8;

  PixelLightingLayer();
  explicit PixelLightingLayer(std::string name);

  void configure(LayerKind kind, LightingMode mode, const LightingProfile& profile);

  // The day's wind (0 left to right, 1 right to left): the rain outside slants with it.
  void set_wind_direction(int direction);
  int get_wind_direction() const { return wind_direction_; }

  void _process(double delta) override;
  // The next rain step.
  double _time_to_next_process() const override;
  void _draw(DrawContext& context) override;

  LayerKind get_layer_kind() const { return kind_; }
  LightingMode get_mode() const { return mode_; }
  const LightingProfile& get_profile() const { return profile_; }
  int get_rain_step() const { return rain_step_; }
  double get_rain_timer() const { return rain_timer_; }

  // Whether the moon's surface is lit at offset (dx, dy) from its centre in that phase.
  static bool moon_surface_visible(MoonPhase phase, int dx, int dy);
  // Rows drawn at a rain step for a drop that starts at row y (the wrap keeps heads on rows 6–59).
  static int outside_rain_row(int y, int rain_step);
  static int glass_drop_row(int y, int rain_step);

 private:
  bool _is_rain_kind() const { return kind_ == LayerKind::OUTSIDE_RAIN || kind_ == LayerKind::GLASS_DROPS; }
  bool _should_show() const;
  // A value that changes exactly when the configured picture changes.
  std::string _picture_key() const;
  void _draw_celestial(DrawContext& context) const;
  void _draw_window_drop(DrawContext& context, int x, int y, const Color& color, bool slanted) const;

  LayerKind kind_ = LayerKind::NONE;
  LightingMode mode_ = LightingMode::DAY;
  LightingProfile profile_;
  double rain_timer_ = 0.0;
  int rain_step_ = 0;
  int wind_direction_ = 0;
  std::string picture_key_;
};

}  // namespace sv::lighting
