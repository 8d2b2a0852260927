/*
 * Turns a plant picture and a level into a new texture with tinted and, from level 2, drooping
 * foliage, plus lists of its leaf pixels, plant pixels and leaf sources. Foliage is found by
 * colour alone: one pass marks the green pixels of the source, and later steps ask that mask, not
 * the picture being changed. The order matters: moving green is cleared, fixed pixels are marked
 * as taken, new places are chosen, and only then are the tinted pixels written and the result read
 * back.
 */
#include "game/plant_view/plant_palette_analyzer.h"

#include <algorithm>
#include <cstdlib>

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
  // Counted only when newly set, so count_ is the number of distinct pixels.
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
  // Hue alone is not enough: in very dark or grey pixels it means little, so value and saturation
  // must reach a floor too. The upper hue limit is excluded.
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
  // The target takes the pixel's own value, so hue and saturation are pulled away while the
  // shading of the foliage largely stays. The tables need an entry for each level up to
  // MAX_TINT_LEVEL.
  const Color target = Color::from_hsv(TARGET_HUES[l], TARGET_SATURATIONS[l], v, c.a);
  Color out = c.lerp(target, TINT_STRENGTHS[l]);
  out.a = c.a;
  return out;
}

namespace {

Color pixel_color(const uint8_t* p) { return Color::from_rgba8(p[0], p[1], p[2], p[3]); }

uint32_t pack(const Color& c) {
  // Red goes in the lowest byte and alpha in the highest: opaque red gives 0xFF0000FF.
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

  // The droop works on the foliage's own box: in its upper half the outer columns hang lower,
  // the farther out the lower, each column moving as a whole so that no two pixels meet.
  int gx0 = w, gx1 = -1, gy0 = h, gy1 = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (is_green_at(x, y)) {
        gx0 = std::min(gx0, x);
        gx1 = std::max(gx1, x);
        gy0 = std::min(gy0, y);
        gy1 = std::max(gy1, y);
      }
  // Foliage in rows 4 to 13 gives 4 + 10 / 2 = 9, so rows 4 to 8 droop.
  const int droop_end = gy0 + (gy1 - gy0 + 1) / 2;  // rows above it droop
  const int mid_x = (gx0 + gx1) / 2;
  const int reach = std::max({mid_x - gx0, gx1 - mid_x, 1});
  auto droops = [&](int y) { return l >= 2 && y < droop_end; };
  auto droop_target = [&](int x, int y) {
    Vec2i p{x, y};
    // With foliage in columns 10 to 20, mid_x is 15 and reach is 5: a pixel 3 columns out drops
    // one row, and from level 3 one 4 columns out drops two.
    const int out_dist = std::abs(x - mid_x);
    if (out_dist * 2 > reach) p.y += 1;
    if (l >= 3 && out_dist * 4 > reach * 3) p.y += 1;
    if (l >= 4 && (3 * x + y) % 5 == 0) p.y += 1;
    p.x = std::clamp(p.x, 0, w - 1);
    p.y = std::clamp(p.y, 0, h - 1);
    return p;
  };
  // A pattern of coordinates instead of a random draw, so the same picture and level lose the same
  // leaves each time.
  auto dropped = [&](int x, int y) { return l >= 4 && (7 * x + 3 * y) % 17 == 0; };

  // Places already taken: everything that does not move.
  std::vector<uint8_t> taken(static_cast<std::size_t>(w) * h, 0);
  auto idx = [&](Vec2i p) { return static_cast<std::size_t>(p.y) * w + p.x; };
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = out.row(y);
    for (int x = 0; x < w; ++x)
      if (row[4 * x + 3] != 0 || (is_green_at(x, y) && !droops(y) && !dropped(x, y))) taken[idx({x, y})] = 1;
  }

  // Placed from the bottom up, so a column hangs into the room below it before the pixels above
  // take the places it leaves; a pixel with no free place on its way stays where it was.
  std::vector<Vec2i> placed(static_cast<std::size_t>(w) * h, Vec2i{-1, -1});
  for (int y = droop_end - 1; y >= 0 && l >= 2; --y)
    for (int x = 0; x < w; ++x) {
      if (!is_green_at(x, y) || dropped(x, y)) continue;
      const Vec2i bent = droop_target(x, y);
      // The drop is at most 3 rows, so these tries cover each row from the target up to the
      // pixel's own. That last one is free at its turn: its green was cleared, and pixels placed
      // earlier came from lower rows or other columns and never move up.
      const Vec2i tries[] = {bent, {x, std::max(bent.y - 1, y)}, {x, std::max(bent.y - 2, y)}, {x, y}};
      Vec2i p = bent;
      for (const Vec2i& t : tries)
        if (!taken[idx(t)]) {
          p = t;
          break;
        }
      taken[idx(p)] = 1;
      placed[idx({x, y})] = p;
    }

  std::vector<LeafSource> candidates;
  int ymin = h, ymax = -1;
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = src.row(y);
    for (int x = 0; x < w; ++x) {
      if (!is_green_at(x, y)) continue;
      ++result.green_pixel_count;
      ymin = std::min(ymin, y);
      ymax = std::max(ymax, y);
      const Color tinted = tint_green(pixel_color(row + 4 * x), l);
      if (dropped(x, y)) {
        out.set_pixel_rgba8(x, y, 0);
        continue;
      }
      Vec2i p{x, y};
      // Filled by the placing loop for exactly these pixels; elsewhere it still holds -1, -1.
      if (droops(y)) p = placed[idx({x, y})];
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
      // 0 is the top green row of the source and 1 the bottom one; foliage of a single row gets a
      // span of 1, which avoids dividing by zero.
      const double rel = (cy - ymin) / span;
      if (rel < LEAF_BAND_MIN || rel > LEAF_BAND_MAX) continue;
      zone.push_back(c);
      if (!is_green_at(cx - 1, cy) || !is_green_at(cx + 1, cy) || !is_green_at(cx, cy - 1) ||
          !is_green_at(cx, cy + 1))
        edge.push_back(c);
    }
    // Falls back from the outline to the whole band and then to all leaves, so foliage that kept
    // any leaf has at least one source.
    result.leaf_sources = !edge.empty() ? std::move(edge) : !zone.empty() ? std::move(zone) : std::move(candidates);
  }

  result.texture = Texture::create_from_image(std::move(out), picture->path());
  return result;
}

}  // namespace sv
