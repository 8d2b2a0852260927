/*
 * Turns a growth stage, a number of dry days and a blocked-light flag into a list of coloured 1 x
 * 1 pixels and draws that list. The early stages read fixed masks; the later ones read a pixel
 * order walked once out of a picture, so a change of state needs no new analysis. Each setter
 * rebuilds the whole list, and drawing and the leaf sources read only the finished result. A
 * picture has to be configured before the later stages are shown, otherwise they fall back to the
 * last mask.
 */
#include "game/plant_view/plant_sprout_controller.h"

#include <algorithm>
#include <set>
#include <cmath>
#include <cstdlib>
#include <deque>

#include "engine/core/log.h"
#include "game/plant_view/plant_palette_analyzer.h"

namespace sv {

// Pixel i takes foliage colour i % 3, and the dryness rules pick pixels by the same index, so
// reordering a mask changes its look even when its shape stays. Negative y is up: {0, -5} lands on
// row 9 with the base on row 14.
const std::array<std::vector<Vec2i>, 5> PlantSproutController::SPROUT_MASKS{{
    {{0, 0}, {0, -1}},
    {{0, 0}, {0, -1}, {0, -2}, {1, -2}},
    {{0, 0}, {0, -1}, {0, -2}, {-1, -2}, {1, -2}, {0, -3}},
    {{0, 0}, {0, -1}, {0, -2}, {0, -3}, {-1, -2}, {1, -2}, {-2, -3}, {2, -3}, {1, -4}},
    {{0, 0}, {0, -1}, {0, -2}, {0, -3}, {-1, -2}, {1, -2}, {-2, -3}, {2, -3}, {-1, -4}, {1, -4}, {0, -5}},
}};

namespace {

// The share a is taken away: 0.22 turns a channel of 0.5 into 0.39. Alpha is kept, so a darker
// pixel does not turn translucent.
Color darkened(const Color& c, float a) { return {c.r * (1 - a), c.g * (1 - a), c.b * (1 - a), c.a}; }

// (0.5, 0.4, 0.3) passes: 0.5 > 0.345, 0.4 > 0.3 and 0.5 >= 0.34. A grey fails the first test,
// because its red equals its blue.
bool is_warm_stem(const Color& c) { return c.r > c.b * 1.15f && c.g > c.b && c.r >= c.g * 0.85f; }

bool is_dark_outline(const Color& c) {
  float h = 0, s = 0, v = 0;
  c.to_hsv(h, s, v);
  return v <= 0.38f && s <= 0.75f && !PlantPaletteAnalyzer::is_blue_like(c);
}

int manhattan(Vec2i a, Vec2i b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }

// Nearest by Manhattan distance, ties to the smaller y, then the smaller x.
bool nearer(Vec2i a, Vec2i b, Vec2i target) {
  // (32, 13) and (31, 14) are both 1 away from (32, 14); the smaller y picks (32, 13). Two equal
  // points give false, so a search keeps the one it has.
  const int da = manhattan(a, target), db = manhattan(b, target);
  if (da != db) return da < db;
  if (a.y != b.y) return a.y < b.y;
  return a.x < b.x;
}

}  // namespace

PlantSproutController::PlantSproutController() : PlantSproutController("PlantSproutController") {}

PlantSproutController::PlantSproutController(std::string name) : CanvasItem(std::move(name)) {
  // Both palettes must be filled before _rebuild_pixels, which already paints the stage 0 mask
  // with them.
  for (int i = 0; i < 3; ++i) foliage_colors_[i] = Color::from_hex(DEFAULT_FOLIAGE_COLORS[i]);
  for (int i = 0; i < 2; ++i) brown_colors_[i] = Color::from_hex(BROWN_COLORS[i]);
  set_visible(false);
  set_process(false);
  _rebuild_pixels();
}

void PlantSproutController::configure(const TextureRef& picture, int /*tint_level*/, int64_t sprout_seed) {
  sprout_seed_ = sprout_seed;
  if (!analysed_ || picture != source_texture_) _analyse_bridge_target(picture);
  _rebuild_pixels();
}

void PlantSproutController::set_visual_state(int growth_stage, int dry_days, bool light_blocked) {
  // The clamps keep the later lookups in range: stage 9 gives index 9 - 5 = 4, the last entry of
  // BRIDGE_FRACTIONS.
  growth_stage_ = std::clamp(growth_stage, 0, TOTAL_GROWTH_STAGES - 1);
  dry_days_ = std::clamp(dry_days, 0, MAX_DRY_DAYS);
  light_blocked_ = light_blocked;
  _rebuild_pixels();
}

void PlantSproutController::show_sprout(int growth_stage, int dry_days, bool light_blocked) {
  set_visual_state(growth_stage, dry_days, light_blocked);
  show();
  queue_redraw();
}

void PlantSproutController::hide_sprout() { hide(); }

std::vector<LeafSource> PlantSproutController::get_leaf_sources() const {
  std::vector<LeafSource> out;
  for (const PlantPixel& p : visible_pixels_)
    if (p.is_leaf) out.push_back({Vec2(float(p.position.x), float(p.position.y)), p.color});
  return out;
}

void PlantSproutController::_analyse_bridge_target(const TextureRef& picture) {
  analysed_ = true;
  source_texture_ = picture;
  // Cleared before the early returns, so a missing picture leaves no bridge of the previous one
  // behind. The foliage colours are not reset and stay as they were.
  bridge_order_.clear();
  bridge_attachment_ = BRIDGE_ATTACH_POS;
  if (!picture || picture->image().empty()) return;

  const Image& img = picture->image();
  const int w = img.width(), h = img.height();
  // 0 nothing, 1 outline (candidate only), 2 warm stem (core), 3 foliage (core).
  std::vector<uint8_t> kind(static_cast<std::size_t>(w) * h, 0);
  std::vector<Color> samples;
  std::vector<Vec2i> core;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Color c = img.get_pixel(x, y);
      if (c.a <= 0.05f || PlantPaletteAnalyzer::is_blue_like(c)) continue;
      uint8_t k = 0;
      // The order of the tests decides: a pixel that passes the green test is foliage even when it
      // is dark enough for an outline.
      if (PlantPaletteAnalyzer::is_green_pixel(c)) {
        k = 3;
        // Each distinct shade is kept once, so a large flat area does not pull the middle colour
        // towards itself.
        if (std::find(samples.begin(), samples.end(), c) == samples.end()) samples.push_back(c);
      } else if (is_warm_stem(c)) {
        k = 2;
      } else if (is_dark_outline(c)) {
        k = 1;
      }
      kind[static_cast<std::size_t>(y) * w + x] = k;
      if (k >= 2) core.push_back({x, y});
    }
  }

  if (samples.size() >= 3) {
    auto value = [](const Color& c) { return std::max({c.r, c.g, c.b}); };
    std::stable_sort(samples.begin(), samples.end(),
                     [&](const Color& a, const Color& b) { return value(a) < value(b); });
    // Darkest, middle and brightest shade: five samples give indices 0, 2 and 4. With fewer than
    // three the colours in use stay.
    foliage_colors_ = {samples.front(), samples[samples.size() / 2], samples.back()};
  }
  if (core.empty()) return;

  Vec2i seed = core.front();
  for (Vec2i p : core)
    if (nearer(p, seed, BRIDGE_ATTACH_POS)) seed = p;

  auto at = [&](Vec2i p) -> uint8_t {
    if (p.x < 0 || p.y < 0 || p.x >= w || p.y >= h) return 0;
    return kind[static_cast<std::size_t>(p.y) * w + p.x];
  };
  // Below, left, right, above: the walk grows downward and sideways before it climbs.
  const Vec2i steps[4] = {{0, 1}, {-1, 0}, {1, 0}, {0, -1}};

  std::vector<uint8_t> connected(kind.size(), 0);
  std::vector<Vec2i> stack{seed};
  // The first walk marks everything joined to the seed edge to edge and finds its pixel nearest
  // the base. Outlines may carry the walk and even become the attachment, but cannot start it;
  // pieces that touch only at a corner stay out.
  connected[static_cast<std::size_t>(seed.y) * w + seed.x] = 1;
  Vec2i attach = seed;
  while (!stack.empty()) {
    const Vec2i p = stack.back();
    stack.pop_back();
    if (nearer(p, attach, BRIDGE_ATTACH_POS)) attach = p;
    for (Vec2i s : steps) {
      const Vec2i n = p + s;
      if (at(n) == 0) continue;
      uint8_t& seen = connected[static_cast<std::size_t>(n.y) * w + n.x];
      if (seen) continue;
      seen = 1;
      stack.push_back(n);
    }
  }
  bridge_attachment_ = attach;

  // The second walk is breadth-first from the attachment, so any prefix of bridge_order_ is a
  // connected piece around the base. Pixels are marked when queued, not when taken, so one reached
  // from two sides enters the order once.
  std::vector<uint8_t> queued(kind.size(), 0);
  std::deque<Vec2i> queue{attach};
  queued[static_cast<std::size_t>(attach.y) * w + attach.x] = 1;
  while (!queue.empty()) {
    const Vec2i p = queue.front();
    queue.pop_front();
    bridge_order_.push_back({p, img.get_pixel(p.x, p.y), at(p) == 3});
    for (Vec2i s : steps) {
      const Vec2i n = p + s;
      if (at(n) == 0) continue;
      const std::size_t i = static_cast<std::size_t>(n.y) * w + n.x;
      if (!connected[i] || queued[i]) continue;
      queued[i] = 1;
      queue.push_back(n);
    }
  }
}

void PlantSproutController::_rebuild_pixels() {
  visible_pixels_.clear();
  int stage = growth_stage_;
  if (stage >= PROCEDURAL_SPROUT_STAGES && bridge_order_.empty()) {
    // Without a bridge target the plant must not vanish: it keeps its last sprout mask.
    if (!missing_bridge_warned_) {
      missing_bridge_warned_ = true;
      log_warning("PlantSproutController: flower_01 is missing or has no foliage; the bridge stages keep the last sprout mask.");
    }
    stage = PROCEDURAL_SPROUT_STAGES - 1;
  }
  if (stage < PROCEDURAL_SPROUT_STAGES) {
    const std::vector<Vec2i>& mask = SPROUT_MASKS[static_cast<std::size_t>(stage)];
    for (int i = 0; i < static_cast<int>(mask.size()); ++i) {
      const Vec2i p = FALLBACK_BASE_POS + mask[static_cast<std::size_t>(i)];
      _add_health_pixel(p, foliage_colors_[static_cast<std::size_t>(i % 3)], i, p.y);
    }
  } else {
    const double fraction = BRIDGE_FRACTIONS[static_cast<std::size_t>(stage - PROCEDURAL_SPROUT_STAGES)];
    const int size = static_cast<int>(bridge_order_.size());
    // Rounded up, so a small bridge still shows a pixel: 101 pixels at 0.15 give 15.15 and draw
    // 16. The 1e-9 stops a product a hair above a whole number from adding one more.
    const int count = std::min(size, static_cast<int>(std::ceil(size * fraction - 1e-9)));
    std::set<std::pair<int, int>> drawn;
    for (int i = 0; i < count; ++i) {
      const PlantPixel& b = bridge_order_[static_cast<std::size_t>(i)];
      _add_health_pixel(b.position, b.color, i, b.position.y);
      drawn.insert({b.position.x, b.position.y});
    }
    // The bridge grows outward from the base, so its first shares are lower than the last
    // sprout: that sprout stays in place until the picture has grown over it.
    if (count < size) {
      const std::vector<Vec2i>& mask = SPROUT_MASKS.back();
      for (int j = 0; j < static_cast<int>(mask.size()); ++j) {
        const Vec2i p = FALLBACK_BASE_POS + mask[static_cast<std::size_t>(j)];
        if (drawn.count({p.x, p.y})) continue;
        // The index runs on from the bridge pixels, so the thinning and browning patterns do not
        // restart at the mask.
        _add_health_pixel(p, foliage_colors_[static_cast<std::size_t>(j % 3)], count + j, p.y);
      }
    }
  }
  queue_redraw();
}

void PlantSproutController::_add_health_pixel(Vec2i p, Color c, int index, int source_row) {
  // Drops indices 1, 8, 15 and so on, one pixel in seven.
  if (dry_days_ >= 5 && index % 7 == 1) return;
  const int64_t seeded = sprout_seed_ + index;
  // With the base on row 14, only pixels at least three rows above it bend; the foot of the stem
  // stays put.
  if (dry_days_ >= 2 && source_row < 12) {
    // The second modulo keeps a negative seed in range: -4 % 3 is -1, which becomes 2 and bends
    // right. Only a remainder of 0 bends left.
    p.x += (((seeded % 3) + 3) % 3 == 0) ? -1 : 1;
    if (dry_days_ >= 4 && index % 3 == 0) p.y += 1;
  }
  if (dry_days_ >= 4 && index % 3 == 0) {
    c = brown_colors_[static_cast<std::size_t>(((seeded % 2) + 2) % 2)];
  } else if (dry_days_ >= 2) {
    c = darkened(c, 0.22f).lerp(brown_colors_[0], 0.18f);
  }
  // Applied on top of the earlier tints, the pixels already turned brown included.
  if (dry_days_ >= 5) c = darkened(c, 0.18f).lerp(brown_colors_[1], 0.25f);
  if (light_blocked_) c = darkened(c, 0.12f);
  visible_pixels_.push_back({p, c, true});
}

void PlantSproutController::_draw(DrawContext& context) {
  for (const PlantPixel& p : visible_pixels_) context.draw_rect({p.position.x, p.position.y, 1, 1}, p.color);
}

}  // namespace sv
