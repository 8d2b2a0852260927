// What the window shows: sky, a row of city buildings, seven tree crowns and three clouds.
// Only the glass (x 54-113, y 6-61) is ever seen; everything is painted a little wider so that
// no edge shows at the frame.
#include <algorithm>
#include <cstdlib>

#include "draw.h"
#include "painter.h"
#include "palette.h"

namespace sv::art {
namespace {

const std::string R = "assets/room/sillvane/";
constexpr int X0 = 50, X1 = 117, Y0 = 2, Y1 = 66;  // painted area around the glass

Image sky() {
  Image img;
  vertical_ramp(img, X0, Y0, X1 - X0 + 1, 14, {pal::SKY_TOP, pal::SKY_MID});
  vertical_ramp(img, X0, Y0 + 14, X1 - X0 + 1, 16, {pal::SKY_MID, pal::SKY_LOW});
  vertical_ramp(img, X0, Y0 + 30, X1 - X0 + 1, 10, {pal::SKY_LOW, pal::SKY_HAZE});
  fill_rect(img, X0, Y0 + 40, X1 - X0 + 1, Y1 - Y0 - 39, pal::SKY_HAZE);
  return img;
}

struct Building {
  int x, w, top;
  Rgba face, shade;
  int roof;  // 0 flat, 1 stepped, 2 antenna, 3 gable
  bool far;
};

void draw_building(Image& img, const Building& b) {
  fill_rect(img, b.x, b.top, b.w, Y1 - b.top + 1, b.face);
  vline(img, b.x + b.w - 1, b.top, Y1, b.shade);  // the side away from the sun
  hline(img, b.x, b.x + b.w - 1, b.top, b.shade);  // roof ledge
  if (b.roof == 1) {
    fill_rect(img, b.x + 2, b.top - 2, b.w - 4, 2, b.face);
    hline(img, b.x + 2, b.x + b.w - 3, b.top - 2, b.shade);
  } else if (b.roof == 2) {
    vline(img, b.x + b.w / 2, b.top - 4, b.top - 1, b.shade);
    img.set(b.x + b.w / 2, b.top - 5, pal::RED);
  } else if (b.roof == 3) {
    for (int i = 1; i <= b.w / 2; ++i) hline(img, b.x + i, b.x + b.w - 1 - i, b.top - i, b.face);
    for (int i = 1; i <= b.w / 2; ++i) {
      img.set(b.x + i - 1, b.top - i + 1, b.shade);
      img.set(b.x + b.w - i, b.top - i + 1, b.shade);
    }
  }
  // Windows: a grid, some catching the sun. Far buildings get fainter, smaller windows.
  const Rgba lit = b.far ? pal::SKY_HAZE : pal::BLD_WINDOW;
  const Rgba dim = b.far ? b.shade : pal::BLD_LILAC_DARK;
  for (int y = b.top + 2; y < Y1 - 2; y += 3)
    for (int x = b.x + 1; x < b.x + b.w - 2; x += 3) {
      const bool on = hash2(x, y, 7) % 5 < 2;
      img.set(x, y, on ? lit : dim);
      if (!b.far) img.set(x + 1, y, on ? lit : dim);
    }
}

Image buildings() {
  Image img;
  // Far row first, hazy lilac, then the near row in warm dusty colours.
  const Building far_row[] = {
      {50, 8, 24, pal::BLD_LILAC, pal::BLD_LILAC_DARK, 0, true},
      {62, 6, 19, pal::BLD_LILAC, pal::BLD_LILAC_DARK, 2, true},
      {77, 7, 17, pal::BLD_LILAC, pal::BLD_LILAC_DARK, 1, true},
      {95, 8, 21, pal::BLD_LILAC, pal::BLD_LILAC_DARK, 2, true},
      {108, 9, 23, pal::BLD_LILAC, pal::BLD_LILAC_DARK, 0, true},
  };
  for (const Building& b : far_row) draw_building(img, b);
  const Building near_row[] = {
      {50, 9, 31, pal::BLD_SAND, pal::BLD_SAND_DARK, 0, false},
      {58, 8, 27, pal::BLD_ROSE, pal::BLD_ROSE_DARK, 3, false},
      {66, 11, 30, pal::BLD_SAND, pal::BLD_SAND_DARK, 1, false},
      {77, 7, 25, pal::BLD_ROSE, pal::BLD_ROSE_DARK, 0, false},
      {84, 10, 29, pal::BLD_SAND, pal::BLD_SAND_DARK, 3, false},
      {94, 9, 26, pal::BLD_ROSE, pal::BLD_ROSE_DARK, 1, false},
      {103, 7, 30, pal::BLD_SAND, pal::BLD_SAND_DARK, 0, false},
      {110, 8, 27, pal::BLD_ROSE, pal::BLD_ROSE_DARK, 3, false},
  };
  for (const Building& b : near_row) draw_building(img, b);
  return img;
}

// One crown: a rounded cone with a clear single peak, lit from the upper left.
struct Crown {
  int cx, peak, w;
};

bool crown_has(const Crown& c, int x, int y) {
  constexpr int bottom = 62;
  if (y < c.peak || y > bottom) return false;
  const int d = y - c.peak;
  // Half-width grows quickly under the peak, then stays round down to the bottom.
  const int half_max = c.w / 2;
  int half = d <= 1 ? d : std::min(half_max, 1 + (d - 1) * 3 / 5);
  if (y > bottom - 3) half = std::max(1, half - (y - (bottom - 3)));
  return std::abs(x - c.cx) <= half;
}

Image trees() {
  Image img;
  const Crown crowns[7] = {{57, 38, 11}, {66, 35, 12}, {75, 38, 11}, {84, 33, 12},
                           {93, 37, 11}, {102, 35, 12}, {111, 38, 11}};
  // Back crowns (even) first, front crowns over them with a dark rim where they overlap.
  const int order[7] = {0, 2, 4, 6, 1, 3, 5};
  for (int oi = 0; oi < 7; ++oi) {
    const Crown& c = crowns[order[oi]];
    const bool front = oi >= 4;
    for (int y = c.peak; y <= 62; ++y)
      for (int x = c.cx - c.w / 2; x <= c.cx + c.w / 2; ++x) {
        if (!crown_has(c, x, y)) continue;
        // Light: upper left bright, lower right dark, with leafy clumps from a hash.
        const int dx = x - c.cx, dy = y - c.peak;
        int light = 14 - dy * 2 - dx * 2 + int(hash2(x / 2, y / 2, 3) % 7) - 3;
        if (!front) light -= 3;
        Rgba col;
        if (light > 16) col = pal::LEAF_SHINE;
        else if (light > 6) col = dither(x, y, pal::LEAF, pal::LEAF_LIGHT, std::clamp(light - 6, 0, 16));
        else if (light > -6) col = dither(x, y, pal::LEAF_DARK, pal::LEAF, std::clamp(light + 10, 0, 16));
        else col = pal::LEAF_DARK;
        const bool edge = !crown_has(c, x - 1, y) || !crown_has(c, x + 1, y) || !crown_has(c, x, y - 1);
        if (edge && front && dx > 0) col = pal::LEAF_DARK;
        img.set(x, y, col);
      }
    // A short trunk under the crown, mostly behind the frame.
    vline(img, c.cx, 59, 66, pal::STEM);
  }
  return img;
}

// A cloud: a few round puffs over a flat base, white tops and a soft blue-grey belly.
struct Puff {
  int x, y, w, h;
};

Image cloud(std::initializer_list<Puff> puffs, int base_y) {
  Image img;
  for (const Puff& p : puffs) fill_ellipse(img, p.x, p.y, p.w, p.h, pal::CLOUD_WHITE);
  for (int y = base_y + 1; y < CANVAS_H; ++y) hline(img, 0, CANVAS_W - 1, y, CLEAR);
  // Shade the belly (two bottom rows) and the right-hand underside of each puff.
  for (int y = 0; y <= base_y; ++y)
    for (int x = 0; x < CANVAS_W; ++x) {
      if (!img.opaque(x, y)) continue;
      if (y >= base_y - 1) img.set(x, y, y == base_y ? pal::CLOUD_SHADE : dither(x, y, pal::CLOUD_WHITE, pal::CLOUD_SHADE, 8));
      else if (!img.opaque(x + 1, y) || !img.opaque(x, y + 1))
        img.set(x, y, pal::SKY_HAZE);
    }
  return img;
}

}  // namespace

void paint_outside(AssetList& out) {
  out.push_back({R + "sky_blue.png", sky()});
  out.push_back({R + "bildings.png", buildings()});
  out.push_back({R + "trees.png", trees()});
  // Small clouds: columns 49-68, hidden at x offsets -15 and 65.
  out.push_back({R + "cloude_01.png", cloud({{50, 11, 8, 6}, {55, 8, 8, 8}, {60, 10, 8, 6}, {49, 13, 20, 4}}, 16)});
  out.push_back({R + "cloude_02.png", cloud({{49, 18, 9, 5}, {54, 15, 7, 7}, {59, 16, 10, 6}, {49, 19, 20, 3}}, 21)});
  // The big cloud: columns 64-103, hidden at -80, -50 and 50.
  out.push_back({R + "cloude_03.png", cloud({{64, 14, 12, 7}, {71, 9, 12, 11}, {80, 8, 13, 12}, {89, 10, 10, 9},
                                             {95, 13, 9, 7}, {64, 16, 40, 5}}, 20)});
}

}  // namespace sv::art
