/*
 * Blends pictures, encodes them as PNG and moves raw bytes to and from disk. The stb writer is
 * compiled here with static linkage, so its functions stay private to this source. It hands its
 * output to append_bytes, which gathers it in a vector before anything touches a file.
 */
#include "image.h"

#include <cstdio>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace sv::art {

void Image::blend(int x, int y, Rgba c) {
  if (!inside(x, y) || c.a == 0) return;
  Rgba& d = px_[size_t(y) * w_ + x];
  if (c.a == 255 || d.a == 0) {
    d = c;
    return;
  }
  const int a = c.a, ia = 255 - c.a;
  const int out_a = a + d.a * ia / 255;
  // Channels are not premultiplied, so the weighted sum is divided by the resulting alpha. 200 at
  // alpha 128 over an opaque 100 gives 38300 / 255 = 150.
  auto mix = [&](int s, int t) { return uint8_t((s * a + t * d.a * ia / 255) / (out_a ? out_a : 1)); };
  d = Rgba{mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), uint8_t(out_a)};
}

void composite(Image& base, const Image& top, int dx, int dy) {
  for (int y = 0; y < top.height(); ++y)
    for (int x = 0; x < top.width(); ++x) base.blend(x + dx, y + dy, top.get(x, y));
}

static void append_bytes(void* ctx, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(ctx);
  const auto* p = static_cast<const uint8_t*>(data);
  out->insert(out->end(), p, p + size);
}

std::vector<uint8_t> encode_png(const Image& img) {
  std::vector<uint8_t> out;
  stbi_write_png_to_func(append_bytes, &out, img.width(), img.height(), 4, img.pixels().data(),
                         img.width() * 4);
  return out;
}

bool write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first so the file is closed even after a short write; its result counts because
  // buffered data may fail only then.
  return std::fclose(f) == 0 && ok;
}

bool read_file(const std::string& path, std::vector<uint8_t>& bytes) {
  bytes.clear();
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
  std::fclose(f);
  return true;
}

}  // namespace sv::art
