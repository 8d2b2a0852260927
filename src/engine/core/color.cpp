/*
 * Converts colours between float components, 8-bit values, hex text and HSV. Hex text passes
 * through the 8-bit form both ways, so a round trip rounds each component to a step of 1/255. The
 * HSV pair splits the hue circle into six sectors, and from_hsv picks the channel order by sector.
 */
#include "engine/core/color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sv {

namespace {
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
// Clamped before the cast, so 1.2 gives 255 rather than wrapping; 0.5 becomes 127.5 and rounds to
// 128.
uint8_t to8(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

std::optional<Color> Color::parse_hex(const std::string& text) {
  std::size_t start = (!text.empty() && text[0] == '#') ? 1 : 0;
  std::size_t n = text.size() - start;
  if (n != 6 && n != 8) return std::nullopt;
  // Alpha starts at 255, so six digits give an opaque colour: "#ff8000" reads as 255, 128, 0, 255.
  int bytes[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i < n / 2; ++i) {
    int hi = hex_digit(text[start + 2 * i]), lo = hex_digit(text[start + 2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes[i] = hi * 16 + lo;
  }
  return from_rgba8(static_cast<uint8_t>(bytes[0]), static_cast<uint8_t>(bytes[1]), static_cast<uint8_t>(bytes[2]),
                    static_cast<uint8_t>(bytes[3]));
}

Color Color::from_hex(const std::string& text, Color fallback) { return parse_hex(text).value_or(fallback); }

std::string Color::to_hex() const {
  char buf[16];
  // Tests the rounded alpha: 0.999 rounds to 255 and takes the short form.
  if (a8() == 255)
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", r8(), g8(), b8());
  else
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", r8(), g8(), b8(), a8());
  return buf;
}

void Color::to_hsv(float& h, float& s, float& v) const {
  float mx = std::max({r, g, b});
  float mn = std::min({r, g, b});
  float d = mx - mn;
  v = mx;
  s = mx > 0.0f ? d / mx : 0.0f;
  // A grey has no hue; returning 0 here also avoids dividing by zero below.
  if (d <= 0.0f) {
    h = 0.0f;
    return;
  }
  float hh;
  // The largest channel picks the third of the circle. For (1, 0, 0.5) red leads and g < b, so hh
  // is -0.5 + 6 = 5.5 and h about 0.917.
  if (mx == r)
    hh = (g - b) / d + (g < b ? 6.0f : 0.0f);
  else if (mx == g)
    hh = (b - r) / d + 2.0f;
  else
    hh = (r - g) / d + 4.0f;
  h = hh / 6.0f;
  if (h >= 1.0f) h -= 1.0f;
}

Color Color::from_hsv(float h, float s, float v, float a) {
  h = h - std::floor(h);  // hue wraps
  s = std::clamp(s, 0.0f, 1.0f);
  float h6 = h * 6.0f;
  // A tiny negative hue can round to exactly 1 after wrapping, which makes h6 equal 6; the
  // remainder brings it back to sector 0.
  int i = static_cast<int>(std::floor(h6)) % 6;
  float f = h6 - std::floor(h6);
  // p is the lowest channel, q falls across a sector and t rises. Hue 1/12 at full s and v is
  // sector 0 with f = 0.5, giving (1, 0.5, 0).
  float p = v * (1.0f - s);
  float q = v * (1.0f - f * s);
  float t = v * (1.0f - (1.0f - f) * s);
  switch (i) {
    case 0: return {v, t, p, a};
    case 1: return {q, v, p, a};
    case 2: return {p, v, t, a};
    case 3: return {p, q, v, a};
    case 4: return {t, p, v, a};
    default: return {v, p, q, a};
  }
}

Color Color::from_rgba8(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

uint8_t Color::r8() const { return to8(r); }
uint8_t Color::g8() const { return to8(g); }
uint8_t Color::b8() const { return to8(b); }
uint8_t Color::a8() const { return to8(a); }

Color Color::clamped() const {
  return {std::clamp(r, 0.0f, 1.0f), std::clamp(g, 0.0f, 1.0f), std::clamp(b, 0.0f, 1.0f), std::clamp(a, 0.0f, 1.0f)};
}

Color Color::lerp(const Color& to, float t) const {
  // t is not clamped, so values outside 0–1 run past either colour.
  return {r + (to.r - r) * t, g + (to.g - g) * t, b + (to.b - b) * t, a + (to.a - a) * t};
}

bool Color::is_equal_approx(const Color& o, float eps) const {
  return std::fabs(r - o.r) <= eps && std::fabs(g - o.g) <= eps && std::fabs(b - o.b) <= eps &&
         std::fabs(a - o.a) <= eps;
}

}  // namespace sv
