// An immutable drawable picture shared between nodes. It keeps, per row, the runs of pixels that
// are not fully transparent, so the compositor skips empty space and copies opaque runs whole.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/rect2i.h"
#include "engine/render/image.h"

namespace sv {

class Texture;
using TextureRef = std::shared_ptr<const Texture>;

class Texture {
 public:
  struct Span {
    int16_t x0 = 0;      // first pixel of the run
    int16_t x1 = 0;      // one past the last pixel
    bool opaque = false; // every pixel of the run has alpha 255
  };

  static TextureRef create_from_image(const Image& image, const std::string& path = "");
  static TextureRef create_from_image(Image&& image, const std::string& path = "");
  // A picture of `size` decoded the first time its pixels are asked for, by `decode` (which
  // gives an image of that size, or an empty one when it cannot, and then the picture stays
  // transparent): a room holds many pictures it does not show yet.
  static TextureRef create_deferred(Vec2i size, std::function<Image()> decode, const std::string& path);

  int width() const { return size_.x; }
  int height() const { return size_.y; }
  Vec2i size() const { return size_; }
  const Image& image() const { return decoded().image_; }
  // The resource path it was loaded from ("" when made in code).
  const std::string& path() const { return path_; }
  // The visible runs of row y (left to right, no overlap).
  const std::vector<Span>& row_spans(int y) const { return decoded().spans_[static_cast<std::size_t>(y)]; }
  bool fully_transparent() const { return decoded().visible_pixels_ == 0; }
  // The smallest rectangle around the pixels that are not fully transparent (empty when none).
  const Rect2i& visible_rect() const { return decoded().visible_rect_; }

  explicit Texture(Image image, std::string path);
  Texture(Vec2i size, std::function<Image()> decode, std::string path);

 private:
  const Texture& decoded() const;
  void index_runs();

  Vec2i size_;
  std::string path_;
  // Filled once, by the constructor or by the first decoded(); then never changed.
  mutable std::once_flag decode_once_;
  mutable std::function<Image()> decode_;
  mutable Image image_;
  mutable std::vector<std::vector<Span>> spans_;
  mutable long visible_pixels_ = 0;
  mutable Rect2i visible_rect_;
};

}  // namespace sv
