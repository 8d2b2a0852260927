/*
 * Holds RGBA pixels, four bytes each with straight alpha, and fills, copies, blends, mirrors,
 * loads and saves them. Drawing coordinates may lie outside the picture: single-pixel calls check
 * bounds, and rectangle calls clip first, so their row loops run without checks. Copying and
 * blending share one clipping step and differ only in how a pixel is written. PNG data is decoded
 * from memory and encoded into memory, with file access kept outside the coder.
 */
#include "engine/render/image.h"

#include <algorithm>
#include <cstring>
#include <fstream>

// Our own copy of the stb PNG coder, internal to this file.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "engine/core/read_file.h"

namespace sv {

namespace {
// The bytes lie in memory as r, g, b, a whatever the machine's byte order, so the integer may be
// copied straight into a row but its numeric value differs between machines.
inline uint32_t pack(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  uint32_t v;
  uint8_t bytes[4] = {r, g, b, a};
  std::memcpy(&v, bytes, 4);
  return v;
}

// Appends, so the result is right however many pieces the encoder hands over.
void write_to_vector(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  auto* bytes = static_cast<uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

// Source-over blending with straight alpha. Fully clear and fully opaque sources leave early,
// which also keeps out_a above 0 for the division below.
void blend_pixel(uint8_t* d, const uint8_t* s) {
  unsigned sa = s[3];
  if (sa == 0) return;
  if (sa == 255) {
    std::memcpy(d, s, 4);
    return;
  }
  unsigned da = d[3];
  unsigned out_a = sa * 255 + da * (255 - sa);  // × 255, not 0 since sa is not
  for (int c = 0; c < 3; ++c) {
    // Weights each colour by its alpha share, and adding half of out_a rounds to nearest. White at
    // alpha 128 over opaque black: out_a is 65025, num is 8323200, the channel becomes 128 and the
    // alpha stays 255.
    unsigned num = s[c] * sa * 255 + d[c] * da * (255 - sa);
    d[c] = static_cast<uint8_t>((num + out_a / 2) / out_a);
  }
  d[3] = static_cast<uint8_t>((out_a + 127) / 255);
}

// Negative sizes count as 0, and one zero side makes both zero: 5 × 0 becomes 0 × 0 with no
// pixels.
Image::Image(int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4) {
  if (width_ == 0 || height_ == 0) {
    width_ = height_ = 0;
    pixels_ = PixelBuffer();
  }
}

Color Image::get_pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::transparent();
  const uint8_t* p = row(y) + x * 4;
  return Color::from_rgba8(p[0], p[1], p[2], p[3]);
}

void Image::set_pixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = row(y) + x * 4;
  p[0] = c.r8();
  p[1] = c.g8();
  p[2] = c.b8();
  p[3] = c.a8();
}

// Outside the picture this gives 0, the same value as a transparent black pixel.
uint32_t Image::get_pixel_rgba8(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  uint32_t v;
  std::memcpy(&v, row(y) + x * 4, 4);
  return v;
}

void Image::set_pixel_rgba8(int x, int y, uint32_t rgba) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::memcpy(row(y) + x * 4, &rgba, 4);
}

void Image::fill(const Color& color) { fill_rect({0, 0, width_, height_}, color); }

void Image::fill_rect(const Rect2i& rect, const Color& color) {
  Rect2i r = rect.intersection({0, 0, width_, height_});
  if (r.empty()) return;
  uint32_t v = pack(color.r8(), color.g8(), color.b8(), color.a8());
  for (int y = r.y; y < r.end_y(); ++y) {
    uint8_t* p = row(y) + r.x * 4;
    for (int x = 0; x < r.w; ++x) std::memcpy(p + x * 4, &v, 4);
  }
}

namespace {
// Clips a copy of `src_rect` (in src) to `dst` (in dst) against both pictures.
bool clip_copy(const Image& src, const Rect2i& src_rect, Vec2i dst, const Image& target, Rect2i& s_out, Vec2i& d_out) {
  // Clips against the source first, then the target, moving the other side along each time. With a
  // 10 × 10 source, src_rect {-2, 0, 8, 8} and dst x -3, s starts at 0 with width 6 and d.x is -1;
  // the target then cuts one more column, giving source x 1, width 5, at target x 0.
  Rect2i s = src_rect.intersection({0, 0, src.width(), src.height()});
  if (s.empty()) return false;
  Vec2i d{dst.x + (s.x - src_rect.x), dst.y + (s.y - src_rect.y)};
  Rect2i placed{d.x, d.y, s.w, s.h};
  Rect2i visible = placed.intersection({0, 0, target.width(), target.height()});
  if (visible.empty()) return false;
  s_out = {s.x + (visible.x - d.x), s.y + (visible.y - d.y), visible.w, visible.h};
  d_out = {visible.x, visible.y};
  return true;
}
}  // namespace

void Image::blit_rect(const Image& src, const Rect2i& src_rect, Vec2i dst) {
  Rect2i s;
  Vec2i d;
  if (!clip_copy(src, src_rect, dst, *this, s, d)) return;
  // Source and target rows may overlap within one image, which memcpy does not allow. The copy is
  // a separate object, so the nested call does not come back here.
  if (&src == this) {
    Image copy = src.get_region(s);
    blit_rect(copy, {0, 0, s.w, s.h}, d);
    return;
  }
  for (int y = 0; y < s.h; ++y)
    std::memcpy(row(d.y + y) + d.x * 4, src.row(s.y + y) + s.x * 4, static_cast<std::size_t>(s.w) * 4);
}

void Image::blend_rect(const Image& src, const Rect2i& src_rect, Vec2i dst) {
  Rect2i s;
  Vec2i d;
  if (!clip_copy(src, src_rect, dst, *this, s, d)) return;
  // Without the copy, overlapping areas would read pixels this same call had already blended.
  if (&src == this) {
    Image copy = src.get_region(s);
    blend_rect(copy, {0, 0, s.w, s.h}, d);
    return;
  }
  for (int y = 0; y < s.h; ++y) {
    uint8_t* dp = row(d.y + y) + d.x * 4;
    const uint8_t* sp = src.row(s.y + y) + s.x * 4;
    for (int x = 0; x < s.w; ++x) blend_pixel(dp + x * 4, sp + x * 4);
  }
}

// Parts outside the picture are cut off, not padded, so the result can be smaller than asked for.
Image Image::get_region(const Rect2i& rect) const {
  Rect2i r = rect.intersection({0, 0, width_, height_});
  Image out(r.w, r.h);
  for (int y = 0; y < r.h; ++y)
    std::memcpy(out.row(y), row(r.y + y) + r.x * 4, static_cast<std::size_t>(r.w) * 4);
  return out;
}

void Image::flip_x() {
  for (int y = 0; y < height_; ++y) {
    uint8_t* p = row(y);
    // The ends swap inwards until they meet; with an odd width the middle column stays.
    for (int a = 0, b = width_ - 1; a < b; ++a, --b) {
      uint8_t tmp[4];
      std::memcpy(tmp, p + a * 4, 4);
      std::memcpy(p + a * 4, p + b * 4, 4);
      std::memcpy(p + b * 4, tmp, 4);
    }
  }
}

bool Image::load_png(const std::string& path) {
  std::optional<std::string> bytes = read_file(path);
  if (!bytes) {
    *this = Image();
    return false;
  }
  return load_png_from_memory(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
}

bool Image::load_png_from_memory(const uint8_t* bytes, std::size_t size) {
  *this = Image();
  // The decoder takes the length as an int, so larger sizes are refused before the cast. The image
  // was emptied above and stays empty on failure.
  if (bytes == nullptr || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) return false;
  int w = 0, h = 0, channels = 0;
  // The last argument asks for four channels whatever the file stores, so the decoded block
  // matches img.byte_size().
  unsigned char* data = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4);
  if (data == nullptr) return false;
  if (w <= 0 || h <= 0) {
    stbi_image_free(data);
    return false;
  }
  Image img(w, h);
  std::memcpy(img.data(), data, img.byte_size());
  stbi_image_free(data);
  *this = std::move(img);
  return true;
}

std::optional<Vec2i> Image::png_size(const uint8_t* bytes, std::size_t size) {
  if (bytes == nullptr || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) return std::nullopt;
  int w = 0, h = 0, channels = 0;
  if (stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &channels) == 0 || w <= 0 || h <= 0)
    return std::nullopt;
  return Vec2i{w, h};
}

bool Image::save_png(const std::string& path) const {
  if (empty()) return false;
  std::vector<uint8_t> encoded;
  if (stbi_write_png_to_func(write_to_vector, &encoded, width_, height_, 4, pixels_.data(), width_ * 4) == 0)
    return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(encoded.data()), static_cast<std::streamsize>(encoded.size()));
  out.close();
  // Closing flushes first, so a write that fails late still makes this false; the file may then be
  // left incomplete.
  return static_cast<bool>(out);
}

}  // namespace sv
