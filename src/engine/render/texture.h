// An immutable drawable picture shared between nodes. It keeps, per row, the runs of pixels that
// are not fully transparent, so the compositor skips empty space and copies opaque runs whole.
#pragma once
#include <cstdint>
#include <memory>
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

  int width() const { return image_.width(); }
  int height() const { return image_.height(); }
  Vec2i size() const { return image_.size(); }
  const Image& image() const { return image_; }
  // The resource path it was loaded from ("" when made in code).
  const std::string& path() const { return path_; }
  // The visible runs of row y (left to right, no overlap).
  const std::vector<Span>& row_spans(int y) const { return spans_[static_cast<std::size_t>(y)]; }
  bool fully_transparent() const { return visible_pixels_ == 0; }
  // The smallest rectangle around the pixels that are not fully transparent (empty when none).
  const Rect2i& visible_rect() const { return visible_rect_; }

  explicit Texture(Image image, std::string path);

 private:
  Image image_;
  std::string path_;
  std::vector<std::vector<Span>> spans_;
  long visible_pixels_ = 0;
  Rect2i visible_rect_;
};

}  // namespace sv
