// RGBA colour with float components 0–1. Recolouring works on HSV with hue in 0–1.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace sv {

struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  // "#rrggbb" or "#rrggbbaa" (the number sign is optional). Anything else → nothing.
  static std::optional<Color> parse_hex(const std::string& text);
  // As parse_hex, with a fallback for text that is not a colour.
  static Color from_hex(const std::string& text, Color fallback = Color(0, 0, 0, 1));
  // "#rrggbb", or "#rrggbbaa" when alpha is not 1.
  std::string to_hex() const;

  // Hue, saturation and value, each 0–1 (hue 1 wraps to 0).
  void to_hsv(float& h, float& s, float& v) const;
  static Color from_hsv(float h, float s, float v, float a = 1.0f);

  // 8-bit components, rounded and clamped; packed as bytes R, G, B, A in memory order.
  static Color from_rgba8(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
  uint8_t r8() const;
  uint8_t g8() const;
  uint8_t b8() const;
  uint8_t a8() const;

  Color clamped() const;
  Color lerp(const Color& to, float t) const;
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  Color& operator*=(const Color& o) { return *this = *this * o; }
  constexpr bool operator==(const Color&) const = default;
  // Equal within 1/512 per channel (one step of 8-bit colour, rounded).
  bool is_equal_approx(const Color& o, float eps = 1.0f / 512.0f) const;

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color transparent() { return {0, 0, 0, 0}; }
};

}  // namespace sv
