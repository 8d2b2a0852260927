#include "game/plant_view/plant_palette_analyzer.h"

#include <algorithm>

namespace sv {

void LeafPixelSet::reset(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  count_ = 0;
  bits_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
}

void LeafPixelSet::insert(Vec2i p) {
  if (p.x < 0 || p.y < 0 || p.x >= width_ || p.y >= height_) return;
  uint8_t& bit = bits_[static_cast<std::size_t>(p.y) * width_ + p.x];
  if (!bit) ++count_;
  bit = 1;
}

bool LeafPixelSet::contains(Vec2i p) const {
  if (p.x < 0 || p.y < 0 || p.x >= width_ || p.y >= height_) return false;
  return bits_[static_cast<std::size_t>(p.y) * width_ + p.x] != 0;
}

bool PlantPaletteAnalyzer::is_green_pixel(const Color& c) {
  if (c.a <= 0.0f) return false;
  float h = 0, s = 0, v = 0;
  c.to_hsv(h, s, v);
  return v >= GREEN_MIN_VALUE && s >= GREEN_MIN_SATURATION && h >= GREEN_HUE_MIN && h < GREEN_HUE_MAX;
}

bool PlantPaletteAnalyzer::is_blue_like(const Color& c) {
  return c.a > 0.0f && c.b > c.g * 1.08f && c.b > c.r * 1.08f;
}

Color PlantPaletteAnalyzer::tint_green(const Color& c, int level) {
  const int l = std::clamp(level, 0, MAX_TINT_LEVEL);
  if (l == 0) return c;
  float h = 0, s = 0, v = 0;
  c.to_hsv(h, s, v);
  const Color target = Color::from_hsv(TARGET_HUES[l], TARGET_SATURATIONS[l], v, c.a);
  Color out = c.lerp(target, TINT_STRENGTHS[l]);
  out.a = c.a;
  return out;
}

namespace {

Color pixel_color(const uint8_t* p) { return Color::from_rgba8(p[0], p[1], p[2], p[3]); }

uint32_t pack(const Color& c) {
  return static_cast<uint32_t>(c.r8()) | (static_cast<uint32_t>(c.g8()) << 8) |
         (static_cast<uint32_t>(c.b8()) << 16) | (static_cast<uint32_t>(c.a8()) << 24);
}

}  // namespace

TintAnalysis PlantPaletteAnalyzer::build_tinted_texture(const TextureRef& picture, int level) {
  TintAnalysis result;
  result.texture = picture;
  if (!picture || picture->image().empty()) return result;

  const Image& src = picture->image();
  const int w = src.width();
  const int h = src.height();
  const int l = std::clamp(level, 0, MAX_TINT_LEVEL);
  Image out = src;
  result.leaf_pixel_set.reset(w, h);

  // One colour-class pass; the edge test of the leaf filter reads it again.
  std::vector<uint8_t> green(static_cast<std::size_t>(w) * h, 0);
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = src.row(y);
    for (int x = 0; x < w; ++x) {
      if (row[4 * x + 3] == 0) continue;
      green[static_cast<std::size_t>(y) * w + x] = is_green_pixel(pixel_color(row + 4 * x)) ? 1 : 0;
    }
  }
  auto is_green_at = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < w && y < h && green[static_cast<std::size_t>(y) * w + x] != 0;
  };

  // Moved foliage must leave its old place empty.
  if (l >= 2) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (is_green_at(x, y)) out.set_pixel_rgba8(x, y, 0);
  }

  std::vector<LeafSource> candidates;
  int ymin = h, ymax = -1;
  const int half = h / 2;
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = src.row(y);
    for (int x = 0; x < w; ++x) {
      if (!is_green_at(x, y)) continue;
      ++result.green_pixel_count;
      ymin = std::min(ymin, y);
      ymax = std::max(ymax, y);
      const Color tinted = tint_green(pixel_color(row + 4 * x), l);
      Vec2i p{x, y};
      if (l >= 2 && y < half) {
        p.x += ((x + y) % 3 == 0) ? -1 : 1;
        if (l >= 4 && (3 * x + y) % 5 == 0) p.y += 1;
      }
      if (l >= 4 && (7 * x + 3 * y) % 17 == 0) {
        out.set_pixel_rgba8(x, y, 0);
        continue;
      }
      p.x = std::clamp(p.x, 0, w - 1);
      p.y = std::clamp(p.y, 0, h - 1);
      out.set_pixel_rgba8(p.x, p.y, pack(tinted));
      result.leaf_pixel_set.insert(p);
      candidates.push_back({Vec2(static_cast<float>(p.x), static_cast<float>(p.y)), tinted});
      result.all_leaf_pixels.push_back({p, tinted});
    }
  }

  for (int y = 0; y < h; ++y) {
    const uint8_t* row = out.row(y);
    for (int x = 0; x < w; ++x) {
      if (row[4 * x + 3] == 0) continue;
      result.all_plant_pixels.push_back({{x, y}, pixel_color(row + 4 * x), result.leaf_pixel_set.contains({x, y})});
    }
  }

  // Leaves fall from the outline of the foliage, in a band of its height.
  if (!candidates.empty()) {
    const double span = std::max(ymax - ymin, 1);
    std::vector<LeafSource> zone, edge;
    for (const LeafSource& c : candidates) {
      const int cx = static_cast<int>(c.position.x), cy = static_cast<int>(c.position.y);
      const double rel = (cy - ymin) / span;
      if (rel < LEAF_BAND_MIN || rel > LEAF_BAND_MAX) continue;
      zone.push_back(c);
      if (!is_green_at(cx - 1, cy) || !is_green_at(cx + 1, cy) || !is_green_at(cx, cy - 1) ||
          !is_green_at(cx, cy + 1))
        edge.push_back(c);
    }
    result.leaf_sources = !edge.empty() ? std::move(edge) : !zone.empty() ? std::move(zone) : std::move(candidates);
  }

  result.texture = Texture::create_from_image(std::move(out), picture->path());
  return result;
}

}  // namespace sv
