/*
 * Turns a calendar page into a month-coloured texture. build_month_texture passes the picture to
 * recolor_page, which tests and tints a copy pixel by pixel, then wraps the copy in a new texture.
 * Nothing is remembered between calls; RoomProps caches the results.
 */
#include "game/props/calendar_palette_analyzer.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/strings.h"

namespace sv {

Color CalendarPaletteAnalyzer::month_color(int month_index) {
  // Clamping comes before the cast, so -1 gives entry 0 instead of a huge index, and 12 gives
  // entry 11.
  return Color::from_hex(MONTH_CALENDAR_COLORS[static_cast<std::size_t>(std::clamp(month_index, 0, 11))]);
}

bool CalendarPaletteAnalyzer::is_calendar_green_pixel(const Color& color) {
  if (color.a <= 0.0f) return false;
  float h = 0, s = 0, v = 0;
  color.to_hsv(h, s, v);
  return v >= GREEN_MIN_VALUE && s >= GREEN_MIN_SATURATION && h >= GREEN_HUE_MIN && h < GREEN_HUE_MAX;
}

Color CalendarPaletteAnalyzer::tint_calendar_green(const Color& source, const Color& month_color) {
  float sh = 0, ss = 0, sv = 0, mh = 0, ms = 0, mv = 0;
  source.to_hsv(sh, ss, sv);
  month_color.to_hsv(mh, ms, mv);
  // The month's own value is dropped: #DDB45B has about 0.87, yet a pixel of value 0.4 stays at
  // 0.4.
  return Color::from_hsv(mh, ms, sv, source.a);
}

Image CalendarPaletteAnalyzer::recolor_page(const Image& source, const Color& month_color, int& matched) {
  matched = 0;
  Image page = source;
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) {
      // Each pixel is read once, before it is written, so a tint that is itself green is not
      // matched again.
      const Color pixel = page.get_pixel(x, y);
      if (!is_calendar_green_pixel(pixel)) continue;
      page.set_pixel(x, y, tint_calendar_green(pixel, month_color));
      ++matched;
    }
  }
  return page;
}

CalendarMonthTexture CalendarPaletteAnalyzer::build_month_texture(const TextureRef& source, const Color& month_color,
                                                                  const std::string& file_name, int month_index) {
  if (!source || source->image().empty()) return {source, 0};
  int matched = 0;
  Image page = recolor_page(source->image(), month_color, matched);
  log_info(format("Calendar recolor: source=%s month=%d/12 matched green pixels=%d", file_name.c_str(),
                  month_index + 1, matched));
  if (matched == 0) log_warning(format("Calendar recolor matched no green pixels: %s", file_name.c_str()));
  return {Texture::create_from_image(std::move(page), source->path()), matched};
}

}  // namespace sv
