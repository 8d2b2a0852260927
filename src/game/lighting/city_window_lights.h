// Lit windows in the city at evening and night: a few warm windows per building, drawn over the
// sky's veil so that they glow, and hidden where the trees stand in front. Which windows are lit
// is seeded by the evening the night belongs to, so the city is the same all night; after
// midnight some of them go dark. It redraws only when what it shows changes.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/canvas_item.h"
#include "engine/render/image.h"
#include "game/calendar/lighting_codes.h"

namespace sv::lighting {

class CityWindowLights : public CanvasItem {
 public:
  static constexpr int Z_INDEX = 6;  // over the sky veil, under the stars and the moon
  // Shares of the windows lit: in the evening, at night, and the part of those still lit after
  // midnight (in hundredths).
  static constexpr int EVENING_LIT_PERCENT = 30;
  static constexpr int NIGHT_LIT_PERCENT = 38;
  static constexpr int AFTER_MIDNIGHT_KEPT_PERCENT = 45;
  static constexpr int64_t NIGHT_SEED_MULTIPLIER = 15485863;

  struct Window {
    int x = 0;
    int y = 0;
    int width = 1;  // 2 for the near row's windows, 1 for the far row's
  };

  CityWindowLights();
  explicit CityWindowLights(std::string name);

  // The buildings picture gives the windows (the small dark or sunny cells of the facades); the
  // trees picture hides what stands behind its crowns. Either may be empty.
  void set_pictures(const Image& buildings, const Image& trees);
  // The look: shown at evening and night; night_seed picks the lit windows.
  void configure(LightingMode mode, int64_t night_seed, bool after_midnight);

  const std::vector<Window>& get_windows() const { return windows_; }
  // The windows lit now (in window order).
  const std::vector<Window>& get_lit_windows() const { return lit_; }
  static std::vector<Window> find_windows(const Image& buildings);

  void _draw(DrawContext& context) override;

 private:
  void _pick();

  std::vector<Window> windows_;
  std::vector<Window> lit_;
  Image trees_;
  LightingMode mode_ = LightingMode::DAY;
  int64_t night_seed_ = 0;
  bool after_midnight_ = false;
  bool configured_ = false;
};

}  // namespace sv::lighting
