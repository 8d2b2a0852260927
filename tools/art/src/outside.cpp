// What the window shows: sky, two rows of city buildings and a row of low houses, seven tree
// crowns and three clouds. Only the glass (x 54-113, y 6-61) is ever seen; everything is painted
// a little wider so that no edge shows at the frame.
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
  // Flat bands, deeper blue up high, hazy over the roofs; two dithered rows where two meet.
  const struct {
    int y0;
    Rgba c;
  } bands[] = {{Y0, pal::SKY_TOP}, {13, pal::SKY_MID}, {24, pal::SKY_LOW}, {33, pal::SKY_HAZE}};
  for (int y = Y0; y <= Y1; ++y) {
    int b = 0;
    while (b + 1 < 4 && y >= bands[b + 1].y0) ++b;
    for (int x = X0; x <= X1; ++x) {
      Rgba c = bands[b].c;
      // Two dithered rows soften each step: a quarter, then half of the next colour.
      if (b + 1 < 4 && y == bands[b + 1].y0 - 2) c = dither(x, y, c, bands[b + 1].c, 4);
      if (b + 1 < 4 && y == bands[b + 1].y0 - 1) c = dither(x, y, c, bands[b + 1].c, 8);
      img.set(x, y, c);
    }
  }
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

// A low house: like a near building, but its windows are all in the trees' shade (the cool
// far-window colour), so that nothing warm or pale shows right behind the crown tops; none low
// down, where only specks of them would show between the trunks.
void draw_low_house(Image& img, const Building& b) {
  fill_rect(img, b.x, b.top, b.w, Y1 - b.top + 1, b.face);
  vline(img, b.x + b.w - 1, b.top, Y1, b.shade);
  hline(img, b.x, b.x + b.w - 1, b.top, b.shade);
  for (int y = b.top + 2; y < 50; y += 3)
    for (int x = b.x + 1; x < b.x + b.w - 2; x += 3) {
      img.set(x, y, pal::BLD_LILAC_DARK);
      img.set(x + 1, y, pal::BLD_LILAC_DARK);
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
  // Low houses right behind the tree line, in cool colours: the crown tops and their pink
  // blossoms stand in front of them, not of the warm walls. Their flat roofs sit at the transom
  // (row 33), so the upper panes keep the warm city.
  const Building low_row[] = {
      {50, 9, 34, pal::BLD_STONE, pal::BLD_STONE_DARK, 0, false},
      {59, 10, 33, pal::BLD_SLATE, pal::BLD_SLATE_DARK, 0, false},
      {69, 9, 34, pal::BLD_MIST, pal::BLD_MIST_DARK, 0, false},
      {78, 9, 33, pal::BLD_STONE, pal::BLD_STONE_DARK, 0, false},
      {87, 9, 34, pal::BLD_SLATE, pal::BLD_SLATE_DARK, 0, false},
      {96, 10, 33, pal::BLD_MIST, pal::BLD_MIST_DARK, 0, false},
      {106, 12, 34, pal::BLD_STONE, pal::BLD_STONE_DARK, 0, false},
  };
  for (const Building& b : low_row) draw_low_house(img, b);
  // The street behind the trees: a low garden wall and the pavement.
  fill_rect(img, X0, 56, X1 - X0 + 1, Y1 - 55, pal::BLD_SAND_DARK);
  hline(img, X0, X1, 56, pal::BLD_SAND);
  for (int x = X0; x <= X1; x += 5) vline(img, x, 57, 58, pal::BLD_ROSE_DARK);
  fill_rect(img, X0, 59, X1 - X0 + 1, Y1 - 58, pal::GREY);
  return img;
}

// One crown: round, with a clear single peak pixel, lit from the upper left.
struct Crown {
  int cx, peak, w;
};

constexpr int CROWN_BOTTOM = 55;  // trunks show below, down to the frame

bool crown_has(const Crown& c, int x, int y) {
  if (y < c.peak || y > CROWN_BOTTOM) return false;
  const int d = y - c.peak;
  static const int profile[] = {0, 1, 2, 3, 3, 4, 4, 5, 5, 6, 6};
  const int half_max = c.w / 2;
  int half = std::min(half_max, profile[std::min(d, 10)]);
  if (y > CROWN_BOTTOM - 3) half = std::max(1, half - (y - (CROWN_BOTTOM - 3)));
  return std::abs(x - c.cx) <= half;
}

// Leafy clumps: cells of about 3 x 3 pixels share a shade offset, so the crown reads as
// bunches of leaves rather than noise.
Rgba crown_color(const Crown& c, int x, int y, bool front, int tone) {
  const int dx = x - c.cx, dy = y - c.peak;
  const int cell = int(hash2((x + (y / 3) % 2) / 3, y / 3, 3) % 5) - 2;
  const int span = std::max(1, CROWN_BOTTOM - c.peak), half = std::max(1, c.w / 2);
  int light = 12 - dy * 16 / span - dx * 7 / half + cell * 3 + tone;
  if (!front) light -= 6;
  if (!crown_has(c, x - 1, y) || !crown_has(c, x, y - 1)) light += 4;  // lit rim
  if (!crown_has(c, x + 1, y)) light -= 5;                                // shaded side
  if (light >= 11) return (hash2(x, y, 9) % 3 == 0) ? pal::LEAF_SHINE : pal::LEAF_LIGHT;
  if (light >= 3) return pal::LEAF;
  return pal::LEAF_DARK;
}

Image trees() {
  Image img;
  const Crown crowns[7] = {{57, 37, 11}, {66, 35, 12}, {75, 37, 11}, {84, 34, 12},
                           {93, 36, 11}, {102, 35, 12}, {111, 37, 11}};
  // Each tree its own shade of green; back crowns (even) first, front crowns over them.
  static const int TONES[7] = {1, 2, -2, 3, 0, -1, 2};
  const int order[7] = {0, 2, 4, 6, 1, 3, 5};
  for (int oi = 0; oi < 7; ++oi) {
    const Crown& c = crowns[order[oi]];
    for (int y = c.peak; y <= CROWN_BOTTOM; ++y)
      for (int x = c.cx - c.w / 2; x <= c.cx + c.w / 2; ++x)
        if (crown_has(c, x, y)) {
          Rgba col = crown_color(c, x, y, oi >= 4, TONES[order[oi]]);
          // Front crowns keep a shaded rim where they overlap the ones behind.
          if (oi >= 4 && (!crown_has(c, x - 1, y) || !crown_has(c, x + 1, y)) && img.opaque(x, y))
            col = pal::LEAF_DARK;
          img.set(x, y, col);
        }
    // The trunk under the crown, with a darker side away from the sun.
    vline(img, c.cx, CROWN_BOTTOM + 1, 66, pal::STEM);
    vline(img, c.cx + 1, CROWN_BOTTOM + 1, 66, pal::STEM_DARK);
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
  // Every puff gets a white cap where the sun hits it; the body between is hazy, the belly
  // row blue-grey.
  const Image shape = img;
  for (int y = 0; y <= base_y; ++y)
    for (int x = 0; x < CANVAS_W; ++x) {
      if (!shape.opaque(x, y)) continue;
      const bool cap = !shape.opaque(x, y - 1) || !shape.opaque(x, y - 2) || !shape.opaque(x - 1, y - 1);
      Rgba c = cap ? pal::CLOUD_WHITE : pal::SKY_HAZE;
      if (y == base_y) c = pal::CLOUD_SHADE;
      else if (!cap && !shape.opaque(x, y - 3) && (x + y) % 2 == 0) c = pal::CLOUD_WHITE;  // soft edge
      img.set(x, y, c);
    }
  return img;
}

}  // namespace

void paint_outside(AssetList& out) {
  out.push_back({R + "sky_blue.png", sky()});
  out.push_back({R + "bildings.png", buildings()});
  out.push_back({R + "trees.png", trees()});
  // Small clouds: columns 49-68, hidden at x offsets -15 and 65.
  out.push_back({R + "cloude_01.png", cloud({{50, 11, 7, 6}, {54, 8, 9, 9}, {61, 10, 6, 6}, {49, 13, 20, 4}}, 16)});
  out.push_back({R + "cloude_02.png", cloud({{49, 18, 8, 4}, {53, 15, 7, 7}, {59, 16, 8, 6}, {63, 18, 6, 4}, {49, 19, 20, 3}}, 21)});
  // The big cloud: columns 64-103, hidden at -80, -50 and 50.
  out.push_back({R + "cloude_03.png", cloud({{64, 14, 10, 7}, {70, 10, 11, 10}, {79, 8, 12, 12}, {89, 11, 9, 8},
                                             {95, 14, 9, 6}, {64, 16, 40, 5}}, 20)});
}

}  // namespace sv::art
