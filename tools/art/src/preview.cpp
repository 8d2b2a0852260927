/*
 * Composes the room preview by stacking copies of the painted pictures from back to front.
 * compose_room picks a Lighting, then sets the shared g_tint before each group of layers; layer()
 * finds the picture, recolours its copy, multiplies it by g_tint and composites it. Since g_tint
 * keeps its value between calls, a layer moved to another place takes the tint of its new
 * neighbours. The young plant is drawn pixel by pixel instead and applies g_tint through tinted().
 */
#include "preview.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "preview_tint.h"

namespace sv::art {

// The first match wins. The pointer leads into the list itself, so it must not be kept once the
// list may grow.
const Image* find_asset(const AssetList& list, const std::string& path) {
  for (const Asset& a : list)
    if (a.path == path) return &a.image;
  return nullptr;
}

namespace {

const std::string R = "assets/room/sillvane/";

// The lighting's multiplicative tint of the layer being drawn (white by day).
Tint g_tint{1, 1, 1, 1};

// There is no clamp, so tints must stay within 0 to 1. The added 0.5 rounds to nearest: 202 at
// 0.48 is 96.96 and becomes 97. Alpha is scaled too, which is how the night clouds turn thin.
void multiply(Image& img, Tint t) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      Rgba c = img.get(x, y);
      if (c.a == 0) continue;
      c = Rgba{uint8_t(c.r * t.r + 0.5), uint8_t(c.g * t.g + 0.5), uint8_t(c.b * t.b + 0.5), uint8_t(c.a * t.a + 0.5)};
      img.set(x, y, c);
    }
}

// Both corners are inclusive, so a full-canvas veil ends at width - 1 and height - 1.
void veil(Image& room, Tint c, int x0, int y0, int x1, int y1) {
  const Rgba v{uint8_t(c.r * 255 + 0.5), uint8_t(c.g * 255 + 0.5), uint8_t(c.b * 255 + 0.5), uint8_t(c.a * 255 + 0.5)};
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) room.blend(x, y, v);
}

void layer(Image& room, const AssetList& list, const std::string& rel, int dx = 0, int dy = 0,
           void (*tint)(Image&, int) = nullptr, int tint_arg = 0) {
  const Image* img = find_asset(list, R + rel);
  if (!img) {
    // A missing picture is reported and skipped, and the rest of the room is still drawn.
    std::fprintf(stderr, "preview: %s is missing\n", rel.c_str());
    return;
  }
  Image copy = *img;
  // Recolouring must come before the light: the month and dryness rules pick pixels by hue, which
  // a sunset tint would already have shifted.
  if (tint) tint(copy, tint_arg);
  multiply(copy, g_tint);
  composite(room, copy, dx, dy);
}

// The bird is shown cropped to the frames' common box with its top-left at (58, 52).
void bird_layer(Image& room, const AssetList& list) {
  const Image* a = find_asset(list, R + "bird_01.png");
  if (!a) return;
  // 999 means no opaque pixel was found. The smallest x and y are found separately; a box starting
  // at (70, 40) gives the offset (-12, 12).
  int x0 = 999, y0 = 999;
  for (int y = 0; y < a->height(); ++y)
    for (int x = 0; x < a->width(); ++x)
      if (a->opaque(x, y)) x0 = std::min(x0, x), y0 = std::min(y0, y);
  if (x0 == 999) return;
  composite(room, *a, layout::BIRD_X - x0, layout::BIRD_Y - y0);
}

Rgba tinted(Rgba c) {
  return Rgba{uint8_t(c.r * g_tint.r + 0.5), uint8_t(c.g * g_tint.g + 0.5), uint8_t(c.b * g_tint.b + 0.5), c.a};
}

// The sprout's first masks (drawn by the game in code), in the sprout's built-in colours.
void sprout_layer(Image& room, int stage) {
  // Offsets from the base pixel, with negative y going up. Shorter rows are filled up with {0, 0},
  // so counts must match them, or the base would be painted again in another colour.
  static const int masks[5][11][2] = {
      {{0, 0}, {0, -1}},
      {{0, 0}, {0, -1}, {0, -2}, {1, -2}},
      {{0, 0}, {0, -1}, {0, -2}, {-1, -2}, {1, -2}, {0, -3}},
      {{0, 0}, {0, -1}, {0, -2}, {0, -3}, {-1, -2}, {1, -2}, {-2, -3}, {2, -3}, {1, -4}},
      {{0, 0}, {0, -1}, {0, -2}, {0, -3}, {-1, -2}, {1, -2}, {-2, -3}, {2, -3}, {-1, -4}, {1, -4}, {0, -5}}};
  static const int counts[5] = {2, 4, 6, 9, 11};
  static const Rgba colors[3] = {hex(0x3e7f48), hex(0x58a968), hex(0x9fd38c)};
  for (int i = 0; i < counts[stage]; ++i)
    room.set(layout::PLANT_BASE_X + masks[stage][i][0], layout::PLANT_BASE_Y + masks[stage][i][1],
             tinted(colors[i % 3]));
}

// The bridge stages 5-9: flower_01 revealed outward from the base in breadth-first order, as the
// game's sprout does (foliage, warm stems and dark outlines; neighbours below, left, right, above).
void bridge_layer(Image& room, const AssetList& list, int stage) {
  const Image* src = find_asset(list, R + "plant/flower_01.png");
  if (!src) return;
  auto candidate = [&](int x, int y) {
    const Rgba c = src->get(x, y);
    // Nearly transparent pixels are refused first, then clearly blue ones, before the three
    // accepting tests.
    if (c.a <= 13) return false;
    if (c.b > c.g * 1.08 && c.b > c.r * 1.08) return false;
    const int mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    const bool warm = c.r > c.b * 1.15 && c.g > c.b && c.r >= c.g * 0.85;
    // The brightest channel may reach 96 (0.38 * 255 is 96.9) and the spread three quarters of it:
    // (90, 40, 30) is dark, (90, 10, 10) is not.
    const bool dark = mx <= 0.38 * 255 && (mx == 0 || (mx - mn) <= 0.75 * mx);
    const bool greenish = c.g == mx && mx - mn >= 0.2 * mx;
    return warm || dark || greenish;
  };
  // This is both the search queue and the final reveal order, so nothing is removed from it.
  std::vector<std::pair<int, int>> order;
  std::vector<char> seen(size_t(CANVAS_W) * CANVAS_H, 0);
  if (!candidate(layout::PLANT_BASE_X, layout::PLANT_BASE_Y)) return;
  order.push_back({layout::PLANT_BASE_X, layout::PLANT_BASE_Y});
  seen[size_t(layout::PLANT_BASE_Y) * CANVAS_W + layout::PLANT_BASE_X] = 1;
  for (size_t i = 0; i < order.size(); ++i) {
    // The pair is copied, because push_back below may move the vector's storage.
    const auto [x, y] = order[i];
    for (const auto& [dx, dy] : {std::pair{0, 1}, {-1, 0}, {1, 0}, {0, -1}}) {
      const int nx = x + dx, ny = y + dy;
      // inside() has to be tested first, as it guards the index into seen.
      if (!src->inside(nx, ny) || seen[size_t(ny) * CANVAS_W + nx] || !candidate(nx, ny)) continue;
      // Marked when queued, not when visited, so a pixel reached from two neighbours enters once.
      seen[size_t(ny) * CANVAS_W + nx] = 1;
      order.push_back({nx, ny});
    }
  }
  static const int percent[5] = {15, 30, 50, 75, 100};
  // Rounds up: 15 percent of 41 pixels is 6.15 and shows 7. The stage must be 5 to 9 to index the
  // table.
  const size_t count = (order.size() * size_t(percent[stage - 5]) + 99) / 100;
  for (size_t i = 0; i < count && i < order.size(); ++i)
    room.set(order[i].first, order[i].second, tinted(src->get(order[i].first, order[i].second)));
}

}  // namespace

Image compose_room(const AssetList& list, const PreviewOptions& opt) {
  Image room;
  const Lighting light = lighting_for(opt.light);
  g_tint = light.sky;
  layer(room, list, "sky_blue.png");
  g_tint = light.clouds;
  if (opt.cloudy) {
    layer(room, list, "cloude_01.png", 56, 11);
    layer(room, list, "cloude_02.png", 86, 23);
    layer(room, list, "cloude_03.png", 42, 17);
  } else {
    layer(room, list, "cloude_01.png", 10, 4);
    layer(room, list, "cloude_02.png", 42, 0);
    layer(room, list, "cloude_03.png", -30, 0);
  }
  // The clouds are far away, behind the city and the trees.
  g_tint = light.buildings;
  layer(room, list, "bildings.png");
  g_tint = light.trees;
  layer(room, list, "trees.png", 0, 0, tint_trees_for_month, opt.month);
  // Covers just the glass, and comes before the visitors and the wall so that it colours only the
  // view.
  veil(room, light.sky_overlay, 54, 6, 113, 61);
  // The visitors sit outside, behind the glass and the frame.
  g_tint = light.decor;
  // The cat wins when both visitors are asked for.
  if (opt.cat) layer(room, list, "cat/cat_0001.png");
  else if (opt.bird) bird_layer(room, list);
  g_tint = light.wall;
  layer(room, list, "wall.png");
  g_tint = light.decor;
  layer(room, list, "paint_on_wall.png");
  layer(room, list, "photo.png");
  // The page is the same in every month; only its green parts change colour.
  layer(room, list, "calendar/calendar_12.png", 0, 0, tint_calendar_for_month, opt.month);
  for (int i = 1; i <= 4; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "sticker_%02d.png", i);
    layer(room, list, name);
  }
  g_tint = light.furniture;
  layer(room, list, "bookshelf.png");
  layer(room, list, "table.png");
  layer(room, list, "chair.png");
  g_tint = light.decor;
  layer(room, list, "green_book.png");
  layer(room, list, "pen_01.png");
  layer(room, list, "cap_02.png");
  layer(room, list, "smoke_0002.png");
  layer(room, list, "lamps.png");
  g_tint = light.plant;
  layer(room, list, "plant/clay_pot_0001.png");
  // A topiary name outranks the sprout, and the sprout outranks the adult stage. If none of them
  // is in range, the pot stays empty.
  if (!opt.topiary.empty()) {
    layer(room, list, "plant/topiary/" + opt.topiary + ".png", 0, 0, tint_plant_dry, opt.dry);
  } else if (opt.sprout >= 0 && opt.sprout <= 4) {
    sprout_layer(room, opt.sprout);
  } else if (opt.sprout >= 5 && opt.sprout <= 9) {
    bridge_layer(room, list, opt.sprout);
  } else if (opt.stage >= 1 && opt.stage <= 15) {
    char name[40];
    std::snprintf(name, sizeof name, "plant/flower_%02d.png", opt.stage);
    layer(room, list, name, 0, 0, tint_plant_dry, opt.dry);
  }

  veil(room, light.room_overlay, 0, 0, CANVAS_W - 1, CANVAS_H - 1);
  // Back to white, so that the glowing lamps keep their full colours.
  g_tint = Tint{1, 1, 1, 1};
  // The lamps glow over the veil at evening and night, as in the game (without its pools).
  if (opt.light == "evening" || opt.light == "night") layer(room, list, "lamps_lit.png");
  return room;
}

// Takes w and h literally; the options' rule that 0 means all has to be handled by the caller.
Image crop(const Image& img, int x, int y, int w, int h) {
  Image out(w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) out.set(i, j, img.get(x + i, y + j));
  return out;
}

// Integer division repeats each source pixel in an s by s block: at s = 4, columns 8 to 11 all
// read column 2. s must be positive.
Image scale_nearest(const Image& img, int s) {
  Image out(img.width() * s, img.height() * s);
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) out.set(x, y, img.get(x / s, y / s));
  return out;
}

}  // namespace sv::art
