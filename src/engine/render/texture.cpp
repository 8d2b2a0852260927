/*
 * Keeps a picture together with an index of its visible runs, built either at once from a ready
 * image or on first use from a decode function. Accessors that need pixels or runs go through
 * decoded(), whose once-flag makes concurrent first users wait for a single decode. Size and path
 * are known from the start and never trigger it.
 */
#include "engine/render/texture.h"

namespace sv {

// size_ is declared before image_, so it is read before the image is moved from. Spending the
// once-flag here keeps decoded() from replacing the picture with a blank one.
Texture::Texture(Image image, std::string path) : size_(image.size()), path_(std::move(path)), image_(std::move(image)) {
  index_runs();
  std::call_once(decode_once_, [] {});  // nothing left to decode
}

Texture::Texture(Vec2i size, std::function<Image()> decode, std::string path)
    : size_(size), path_(std::move(path)), decode_(std::move(decode)) {}

const Texture& Texture::decoded() const {
  std::call_once(decode_once_, [this] {
    Image image = decode_ ? decode_() : Image();
    // Releases whatever the function captured, such as the file's bytes.
    decode_ = nullptr;
    // Whatever fails to give the promised size draws as nothing of that size.
    image_ = image.size() == size_ ? std::move(image) : Image(size_.x, size_.y);
    const_cast<Texture*>(this)->index_runs();
  });
  return *this;
}

// Row alphas 0, 255, 255, 128, 0 give the runs [1, 3) opaque and [3, 4) not opaque, and add 3 to
// visible_pixels_. That count accumulates, so this must run once per texture.
void Texture::index_runs() {
  spans_.assign(static_cast<std::size_t>(image_.height()), {});
  for (int y = 0; y < image_.height(); ++y) {
    const uint8_t* p = image_.row(y);
    auto& row = spans_[static_cast<std::size_t>(y)];
    int x = 0;
    const int w = image_.width();
    while (x < w) {
      while (x < w && p[x * 4 + 3] == 0) ++x;
      if (x >= w) break;
      // A run of one kind: all opaque, or all partly transparent.
      bool opaque = p[x * 4 + 3] == 255;
      int start = x;
      while (x < w && p[x * 4 + 3] != 0 && (p[x * 4 + 3] == 255) == opaque) ++x;
      row.push_back({static_cast<int16_t>(start), static_cast<int16_t>(x), opaque});
      visible_pixels_ += x - start;
      visible_rect_ = visible_rect_.merge({start, y, x - start, 1});
    }
  }
}

TextureRef Texture::create_deferred(Vec2i size, std::function<Image()> decode, const std::string& path) {
  return std::make_shared<const Texture>(size, std::move(decode), path);
}

TextureRef Texture::create_from_image(const Image& image, const std::string& path) {
  return std::make_shared<const Texture>(image, path);
}

TextureRef Texture::create_from_image(Image&& image, const std::string& path) {
  return std::make_shared<const Texture>(std::move(image), path);
}

}  // namespace sv
