// A CPU-side RGBA8 picture (straight alpha, rows top to bottom, 4 bytes a pixel: R, G, B, A).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/rect2i.h"
#include "engine/core/vec2.h"

namespace sv {

// Straight-alpha "source over" of one RGBA8 pixel `src` onto `dst` (4 bytes each).
void blend_pixel(uint8_t* dst, const uint8_t* src);

// The bytes of a picture: zeroed and copied whole with memset and memcpy (a byte vector fills and
// compares byte by byte in a build optimized for size, as the browser's is).
class PixelBuffer {
 public:
  PixelBuffer() = default;
  explicit PixelBuffer(std::size_t size) : data_(size ? new uint8_t[size]() : nullptr), size_(size) {}
  PixelBuffer(const PixelBuffer& o) : data_(o.size_ ? new uint8_t[o.size_] : nullptr), size_(o.size_) {
    if (size_) std::memcpy(data_.get(), o.data_.get(), size_);
  }
  PixelBuffer(PixelBuffer&& o) noexcept : data_(std::move(o.data_)), size_(o.size_) { o.size_ = 0; }
  PixelBuffer& operator=(const PixelBuffer& o) {
    if (this != &o) *this = PixelBuffer(o);
    return *this;
  }
  PixelBuffer& operator=(PixelBuffer&& o) noexcept {
    data_ = std::move(o.data_);
    size_ = o.size_;
    o.size_ = 0;
    return *this;
  }
  bool operator==(const PixelBuffer& o) const {
    return size_ == o.size_ && (size_ == 0 || std::memcmp(data_.get(), o.data_.get(), size_) == 0);
  }

  uint8_t* data() { return data_.get(); }
  const uint8_t* data() const { return data_.get(); }
  std::size_t size() const { return size_; }

 private:
  std::unique_ptr<uint8_t[]> data_;
  std::size_t size_ = 0;
};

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
  PixelBuffer pixels_;
};

}  // namespace sv
