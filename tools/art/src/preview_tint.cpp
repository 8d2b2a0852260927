/*
 * Recolours the green pixels of a picture in place for a month or a dryness level, and holds the
 * lighting table. The three tint functions share one path: green() selects a pixel, to_hsv() gives
 * its brightness, and from_hsv() builds the new colour with the old alpha. Other pixels stay as
 * they were. lighting_for() stands apart and only returns constants.
 */
#include "preview_tint.h"

#include <algorithm>

namespace sv::art {
namespace {

// All three run from 0 to 1; hue is a fraction of a full turn, so degrees are divided by 360.
struct Hsv {
  double h, s, v;
};

Hsv to_hsv(Rgba c) {
  const double r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0;
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
  double h = 0;
  // Greys have no spread to divide by and keep hue 0.
  if (d > 0) {
    if (mx == r) h = (g - b) / d;
    else if (mx == g) h = (b - r) / d + 2;
    else h = (r - g) / d + 4;
    h /= 6;
    // Reds leaning to blue come out negative: (255, 0, 51) gives -0.033, which wraps to 0.967.
    if (h < 0) h += 1;
  }
  return {h, mx > 0 ? d / mx : 0, mx};
}

Rgba from_hsv(Hsv c, uint8_t a) {
  // Whole turns are dropped, so hue 1 equals hue 0. Hue 0.25 gives h6 = 1.5, sector 1 and f = 0.5;
  // at full saturation and brightness that is (128, 255, 0).
  const double h6 = (c.h - double(int(c.h))) * 6;
  const int i = int(h6);
  const double f = h6 - i, p = c.v * (1 - c.s), q = c.v * (1 - c.s * f), t = c.v * (1 - c.s * (1 - f));
  double r, g, b;
  switch (i % 6) {
    case 0: r = c.v, g = t, b = p; break;
    case 1: r = q, g = c.v, b = p; break;
    case 2: r = p, g = c.v, b = t; break;
    case 3: r = p, g = q, b = c.v; break;
    case 4: r = t, g = p, b = c.v; break;
    default: r = c.v, g = p, b = q; break;
  }
  auto u = [](double x) { return uint8_t(std::clamp(x, 0.0, 1.0) * 255.0 + 0.5); };
  return {u(r), u(g), u(b), a};
}

// Accepts hues from 65 up to but not including 170 degrees, so pure yellow (60) and cyan (180) are
// left alone. The minimums keep out greyish and very dark pixels.
bool green(Rgba c, double min_s, double min_v) {
  const Hsv h = to_hsv(c);
  return c.a > 0 && h.h >= 65.0 / 360 && h.h < 170.0 / 360 && h.s >= min_s && h.v >= min_v;
}

double lerp(double a, double b, double t) { return a + (b - a) * t; }

const Rgba TREE_MONTH[12] = {hex(0xDDECF4), hex(0xE7F1F3), hex(0x92B980), hex(0xA8CC8D), hex(0x78B777), hex(0x73B86D),
                             hex(0x4FA75B), hex(0x3E8F50), hex(0xD7A843), hex(0xC96E38), hex(0x8D5938), hex(0xC8DEE9)};
const Rgba CAL_MONTH[12] = {hex(0xBFD8F2), hex(0xD5E6F4), hex(0xE9B4C5), hex(0xF2C3D2), hex(0xDFA8C5), hex(0x9FD38C),
                            hex(0x76BF72), hex(0x58A968), hex(0xDDB45B), hex(0xD88949), hex(0xB96B4B), hex(0xAFCBE6)};

}  // namespace

// Run it on a fresh copy: after an autumn or winter month the leaves are no longer green and a
// second call would not find them.
void tint_trees_for_month(Image& trees, int month) {
  month = std::clamp(month, 0, 11);
  const Hsv m = to_hsv(TREE_MONTH[month]);
  const bool winter = month == 0 || month == 1 || month == 11;
  for (int y = 0; y < trees.height(); ++y)
    for (int x = 0; x < trees.width(); ++x) {
      const Rgba c = trees.get(x, y);
      if (!green(c, 0.18, 0.08)) continue;
      // Stretches brightness 0.08 to 1 over 0 to 1, so the old shading decides the new. At
      // brightness 0.54, f is 0.5 and the month's brightness is multiplied by 0.865.
      const double f = std::clamp((to_hsv(c).v - 0.08) / 0.92, 0.0, 1.0);
      Hsv out;
      if (!winter) {
        out = {m.h, std::clamp(m.s * lerp(0.82, 1.1, f), 0.0, 1.0), std::clamp(m.v * lerp(0.55, 1.18, f), 0.0, 1.0)};
      } else {
        const Rgba light = hex(0x8FAFC2), dark = hex(0x789BB1);
        // The darkest leaves take the dark shade and the brightest the month's colour. Between
        // them, f both lightens the shade and moves it towards the month. The hues are all blues,
        // so plain interpolation never crosses the wrap at 0.
        const double w = 1 - f;
        const Rgba sh{uint8_t(light.r + (dark.r - light.r) * w), uint8_t(light.g + (dark.g - light.g) * w),
                      uint8_t(light.b + (dark.b - light.b) * w), 255};
        const Hsv s = to_hsv(sh);
        out = {lerp(s.h, m.h, f), lerp(s.s, m.s, f), lerp(s.v, m.v, f)};
      }
      trees.set(x, y, from_hsv(out, c.a));
    }
}

void tint_calendar_for_month(Image& page, int month) {
  const Hsv m = to_hsv(CAL_MONTH[std::clamp(month, 0, 11)]);
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      const Rgba c = page.get(x, y);
      // The month gives hue and saturation only; the page keeps its own brightness.
      if (green(c, 0.2, 0.1)) page.set(x, y, from_hsv({m.h, m.s, to_hsv(c).v}, c.a));
    }
}

void tint_plant_dry(Image& plant, int level) {
  static const double hues[6] = {120, 62, 52, 43, 32, 22}, sats[6] = {0, 0.58, 0.64, 0.68, 0.72, 0.76},
                      strength[6] = {0, 0.22, 0.42, 0.58, 0.74, 0.88};
  level = std::clamp(level, 0, 5);
  // Level 0 leaves the picture untouched, so the first entry of each table is never used.
  if (level == 0) return;
  for (int y = 0; y < plant.height(); ++y)
    for (int x = 0; x < plant.width(); ++x) {
      const Rgba c = plant.get(x, y);
      if (!green(c, 0.2, 0.12)) continue;
      const Rgba t = from_hsv({hues[level] / 360.0, sats[level], to_hsv(c).v}, c.a);
      const double k = strength[level];
      // Moves each channel part of the way to the dry colour. At level 5, a red of 60 with a
      // target of 160 becomes 148. The differences are signed, so channels can also fall.
      plant.set(x, y, Rgba{uint8_t(c.r + (t.r - c.r) * k + 0.5), uint8_t(c.g + (t.g - c.g) * k + 0.5),
                           uint8_t(c.b + (t.b - c.b) * k + 0.5), c.a});
    }
}

}  // namespace sv::art

#include "preview.h"

namespace sv::art {

// The values follow the field order of Lighting, eight tints and then two veils, so reordering its
// fields would silently move them. A veil's fourth number is its strength.
Lighting lighting_for(const std::string& mode) {
  // The room's lighting table (clear weather): tints per role, the sky and room veils.
  if (mode == "morning")
    return {{0.82, 0.92, 1.0, 1}, {0.9, 0.96, 1.0, 0.9}, {0.86, 0.88, 0.94, 1}, {0.82, 0.88, 0.82, 1},
            {0.94, 0.95, 1.0, 1}, {0.92, 0.93, 0.98, 1}, {0.94, 0.94, 1.0, 1}, {0.86, 0.92, 0.86, 1},
            {0.62, 0.76, 1.0, 0.13}, {0.24, 0.31, 0.48, 0.05}};
  if (mode == "sunset")
    return {{1.0, 0.56, 0.42, 1}, {1.0, 0.48, 0.32, 0.84}, {0.7, 0.42, 0.4, 1}, {0.68, 0.42, 0.32, 1},
            {0.98, 0.62, 0.42, 1}, {0.92, 0.56, 0.38, 1}, {0.94, 0.58, 0.4, 1}, {0.78, 0.58, 0.38, 1},
            {1.0, 0.18, 0.08, 0.34}, {0.7, 0.16, 0.02, 0.18}};
  if (mode == "evening")
    return {{1.0, 0.8, 0.68, 1}, {1.0, 0.76, 0.62, 0.82}, {0.68, 0.56, 0.58, 1}, {0.66, 0.53, 0.43, 1},
            {0.94, 0.78, 0.6, 1}, {0.86, 0.7, 0.54, 1}, {0.9, 0.74, 0.58, 1}, {0.76, 0.68, 0.48, 1},
            {1.0, 0.48, 0.24, 0.24}, {0.45, 0.19, 0.06, 0.12}};
  if (mode == "night")
    return {{0.2, 0.3, 0.55, 1}, {0.25, 0.3, 0.42, 0.55}, {0.26, 0.3, 0.44, 1}, {0.22, 0.3, 0.34, 1},
            {0.48, 0.5, 0.62, 1}, {0.42, 0.43, 0.52, 1}, {0.48, 0.48, 0.58, 1}, {0.36, 0.44, 0.46, 1},
            {0.02, 0.06, 0.18, 0.58}, {0.02, 0.05, 0.15, 0.34}};
  // Day ends up here, and so does any unknown mode.
  const Tint white{1, 1, 1, 1}, none{0, 0, 0, 0};
  return {white, white, white, white, white, white, white, white, none, none};
}

}  // namespace sv::art
