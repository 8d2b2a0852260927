// A 160 x 90 RGBA picture in memory, the unit every painter function draws into.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sv::art {

constexpr int CANVAS_W = 160;
constexpr int CANVAS_H = 90;

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Rgba&) const = default;
};

constexpr Rgba CLEAR{0, 0, 0, 0};

constexpr Rgba hex(uint32_t rgb, uint8_t a = 255) {
  return Rgba{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), a};
}

class Image {
 public:
  Image(int w = CANVAS_W, int h = CANVAS_H) : w_(w), h_(h), px_(size_t(w) * size_t(h)) {}

  int width() const { return w_; }
  int height() const { return h_; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
  Rgba get(int x, int y) const { return inside(x, y) ? px_[size_t(y) * w_ + x] : CLEAR; }
  bool opaque(int x, int y) const { return get(x, y).a > 0; }
  void set(int x, int y, Rgba c) {
    if (inside(x, y)) px_[size_t(y) * w_ + x] = c;
  }
  // Source-over blend; pictures are drawn with opaque or clear pixels, blending is for previews.
  void blend(int x, int y, Rgba c);
  const std::vector<Rgba>& pixels() const { return px_; }

 private:
  int w_, h_;
  std::vector<Rgba> px_;
};

// Source-over composite of `top` onto `base`, shifted by (dx, dy).
void composite(Image& base, const Image& top, int dx = 0, int dy = 0);
// PNG bytes of the image (stb's writer: deterministic, no timestamps).
std::vector<uint8_t> encode_png(const Image& img);
bool write_file(const std::string& path, const std::vector<uint8_t>& bytes);
bool read_file(const std::string& path, std::vector<uint8_t>& bytes);

}  // namespace sv::art
