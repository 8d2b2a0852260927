// Recolours a calendar page into a month's colour: the page is drawn in greens, and every green
// pixel takes the month's hue and saturation while keeping its own value (its shading) and alpha.
#pragma once

#include <array>
#include <string>

#include "engine/core/color.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace sv {

struct CalendarMonthTexture {
  TextureRef texture;  // the recoloured page, or the source when it cannot be read
  int matched_green_pixels = 0;
};

class CalendarPaletteAnalyzer {
 public:
  // Stricter than the tree canopy's test, so the page's edge pixels stay as drawn.
  static constexpr float GREEN_HUE_MIN = 65.0f / 360.0f;   // inclusive
  static constexpr float GREEN_HUE_MAX = 170.0f / 360.0f;  // exclusive
  static constexpr float GREEN_MIN_SATURATION = 0.2f;
  static constexpr float GREEN_MIN_VALUE = 0.1f;

  static constexpr std::array<const char*, 12> MONTH_CALENDAR_COLORS{
      "#BFD8F2", "#D5E6F4", "#E9B4C5", "#F2C3D2", "#DFA8C5", "#9FD38C",
      "#76BF72", "#58A968", "#DDB45B", "#D88949", "#B96B4B", "#AFCBE6"};

  // The colour of a month index (clamped to 0-11).
  static Color month_color(int month_index);

  static CalendarMonthTexture build_month_texture(const TextureRef& source, const Color& month_color,
                                                  const std::string& file_name, int month_index);
  // The pixel work of build_month_texture; `matched` receives the count of recoloured pixels.
  static Image recolor_page(const Image& source, const Color& month_color, int& matched);
  static bool is_calendar_green_pixel(const Color& color);
  static Color tint_calendar_green(const Color& source, const Color& month_color);
};

}  // namespace sv
