// A CPU-side RGBA8 picture (straight alpha, rows top to bottom, 4 bytes a pixel: R, G, B, A).
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/rect2i.h"
#include "engine/core/vec2.h"

namespace sv {

// Straight-alpha "source over" of one RGBA8 pixel `src` onto `dst` (4 bytes each).
void blend_pixel(uint8_t* dst, const uint8_t* src);

class Image {
 public:
  Image() = default;
  // A transparent picture; sizes below zero count as zero.
  Image(int width, int height);
  static Image create(int width, int height) { return Image(width, height); }

  int width() const { return width_; }
  int height() const { return height_; }
  Vec2i size() const { return {width_, height_}; }
  bool empty() const { return width_ == 0 || height_ == 0; }

  // Out-of-range reads give transparent black; out-of-range writes are ignored.
  Color get_pixel(int x, int y) const;
  void set_pixel(int x, int y, const Color& color);
  uint32_t get_pixel_rgba8(int x, int y) const;  // bytes R, G, B, A in memory order
  void set_pixel_rgba8(int x, int y, uint32_t rgba);

  uint8_t* data() { return pixels_.data(); }
  const uint8_t* data() const { return pixels_.data(); }
  uint8_t* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_ * 4; }
  const uint8_t* row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_ * 4; }
  std::size_t byte_size() const { return pixels_.size(); }

  void fill(const Color& color);
  void fill_rect(const Rect2i& rect, const Color& color);
  // Copies `src_rect` of `src` to `dst` (replacing pixels); clipped to both pictures.
  void blit_rect(const Image& src, const Rect2i& src_rect, Vec2i dst);
  // As blit_rect, but alpha-blends the source over this picture.
  void blend_rect(const Image& src, const Rect2i& src_rect, Vec2i dst);
  Image get_region(const Rect2i& rect) const;
  // Mirrors left-right in place.
  void flip_x();

  // False (and the picture left empty) when the file is missing, unreadable or not a PNG; no log line.
  bool load_png(const std::string& path);
  bool load_png_from_memory(const uint8_t* bytes, std::size_t size);
  // The size a PNG's header gives, without decoding it; nothing when it is not a PNG.
  static std::optional<Vec2i> png_size(const uint8_t* bytes, std::size_t size);
  // False when the file cannot be written.
  bool save_png(const std::string& path) const;

  bool operator==(const Image& o) const {
    return width_ == o.width_ && height_ == o.height_ && pixels_ == o.pixels_;
  }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace sv
