// The clay pot and the fifteen adult pictures of the plant. One plant grows through all of them:
// stems and leaves have a birth stage and keep growing afterwards, so every picture is the
// previous one and a little more. The stem always starts at the sprout's base pixel (32, 14),
// right above the soil; from the middle stages on, vines hang over the pot and trail down the
// sides of the bookshelf, and the grown plant flowers.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "draw.h"
#include "foliage.h"
#include "painter.h"
#include "palette.h"

namespace sv::art {
namespace {

using namespace layout;
const std::string R = "assets/room/sillvane/plant/";

Image clay_pot() {
  Image img;
  // Lit from the window on the right. k outline, s soil, S deep soil, l lit clay, p clay, d shade.
  const std::vector<std::string> pot = {
      ".kkkkkkkkkkkkk.",
      "kpSssssssssSllk",
      "kddpppppppplllk",
      "kddppppppppplLk",
      "kkkkkkkkkkkkkkk",
      ".kdppppppplllk.",
      ".kdpppppppplLk.",
      "..kdppppppllk..",
      "..kkkkkkkkkkk..",
  };
  stamp(img, PLANT_BASE_X - 7, PLANT_BASE_Y, pot,
        {{'k', pal::INK}, {'s', pal::SOIL}, {'S', pal::SOIL_DARK}, {'l', pal::POT_LIGHT}, {'p', pal::POT},
         {'d', pal::POT_DARK}, {'L', pal::CREAM}});
  // Shadow on the shelf top, away from the window.
  hline(img, PLANT_BASE_X - 9, PLANT_BASE_X - 6, SHELF_TOP_Y, pal::WOOD_DARK);
  hline(img, PLANT_BASE_X - 5, PLANT_BASE_X + 4, SHELF_TOP_Y, pal::WOOD_DARK);
  return img;
}

struct Branch {
  std::vector<Pixel> control;
  int birth;        // first stage that shows it
  double base_len;  // pixels shown at birth
  double rate;      // pixels added per stage
  int leaf_every;   // a leaf every n pixels along it
  double leaf_len;  // grown leaf length
  bool hanging;     // a vine: its leaves hang down
  bool thick = false;
};

int shown_length(const Branch& b, int stage, int total) {
  if (stage < b.birth) return 0;
  return std::min(total, int(b.base_len + b.rate * (stage - b.birth)));
}

// The plant's growth plan. Coordinates are canvas pixels; (32, 14) is the base. The base sits 14
// rows below the canvas top, so the crown grows wide rather than tall and keeps row 0 free.
const std::vector<Branch>& plan() {
  static const std::vector<Branch> b = {
      // Main stem.
      {{{32, 14}, {32, 11}, {31, 8}, {32, 7}}, 1, 7, 0.75, 3, 4.5, false, true},
      // First side shoots.
      {{{32, 11}, {35, 9}, {39, 8}, {43, 9}, {46, 11}}, 1, 3, 1.4, 3, 5, false},
      {{{32, 10}, {29, 8}, {25, 8}, {21, 9}, {19, 12}}, 1, 3, 1.4, 3, 5, false},
      // Upper shoots.
      {{{31, 8}, {35, 7}, {39, 6}, {43, 6}}, 5, 2, 1.4, 3, 3.5, false},
      {{{32, 7}, {28, 6}, {24, 6}, {21, 7}}, 7, 2, 1.4, 3, 3.5, false},
      // Vines over the pot rim, down the shelf's sides.
      {{{28, 14}, {25, 14}, {22, 16}, {19, 19}, {16, 23}, {14, 28}, {13, 34}, {13, 41}, {14, 48}, {13, 55}},
       6, 3, 3.6, 3, 4, true},
      {{{36, 14}, {39, 14}, {43, 16}, {46, 19}, {49, 24}, {51, 30}, {51, 37}, {50, 44}}, 8, 3, 3.4, 3, 4, true},
      // Late vines from the side shoots.
      {{{19, 12}, {16, 14}, {13, 18}, {11, 23}, {10, 30}, {10, 36}}, 11, 2, 2.6, 3, 3.5, true},
      {{{46, 11}, {49, 13}, {52, 17}, {54, 22}, {55, 28}}, 12, 2, 2.4, 3, 3.5, true},
  };
  return b;
}

// Where the grown plant flowers, and from which stage.
struct Bloom {
  int x, y, birth;
  bool pink;
};
const Bloom BLOOMS[] = {{40, 5, 9, true},   {24, 5, 10, false}, {44, 8, 11, true},  {20, 10, 12, true},
                        {15, 27, 12, false}, {48, 25, 13, true}, {36, 3, 13, false}, {13, 42, 14, true},
                        {27, 3, 14, true},  {51, 38, 15, false}, {11, 31, 15, true}};

void draw_bloom(Image& img, int x, int y, bool pink) {
  const Rgba petal = pink ? pal::ROSE : pal::CREAM, heart = pal::YELLOW, shade = pink ? pal::PLUM : pal::PINK;
  img.set(x, y - 1, petal);
  img.set(x - 1, y, petal);
  img.set(x + 1, y, petal);
  img.set(x, y + 1, shade);
  img.set(x, y, heart);
}

Image flower(int stage) {
  Image stems, leaves;
  for (size_t bi = 0; bi < plan().size(); ++bi) {
    const Branch& b = plan()[bi];
    const std::vector<Pixel> path = chain(b.control);
    const int len = shown_length(b, stage, int(path.size()));
    if (len <= 0) continue;
    draw_stem(stems, path, len, b.thick && stage >= 6);
    // Leaves along the shown part, alternating sides; each grows for a few stages after it
    // appears.
    int side = (bi % 2 == 0) ? 1 : -1;
    for (int k = b.leaf_every - 1; k < len - 1; k += b.leaf_every) {
      const auto [x, y] = path[size_t(k)];
      const auto [px, py] = path[size_t(std::max(0, k - 2))];
      const double dir = atan2_deg(-(y - py), x - px);
      // Stage at which this leaf appeared: the branch reached it then.
      const int born = b.birth + std::max(0, int(std::ceil((k + 1 - b.base_len) / b.rate)));
      const double age = stage - born;
      const double grown = std::min(1.0, 0.7 + age * 0.12);
      double angle;
      if (b.hanging) angle = (side > 0 ? -60.0 : -120.0) + (dir > -90 && dir < 90 ? 15 : -15);
      else angle = dir + side * 55.0;
      if (!b.hanging) {
        // Keep upright leaves reaching up and out, never into the pot.
        if (angle < -30 && angle > -150) angle = side > 0 ? -20 : -160;
      }
      draw_leaf(leaves, x, y, angle, b.leaf_len * grown + 1.0, (b.leaf_len * grown) * 0.55 + 1.2);
      side = -side;
    }
    // A leaf pair at the tip of a growing upright shoot.
    if (!b.hanging && len >= 2) {
      const auto [tx, ty] = path[size_t(len - 1)];
      draw_leaf(leaves, tx, ty, 60, 3.0, 2.2);
      draw_leaf(leaves, tx, ty, 120, 3.0, 2.2);
    }
  }
  Image out = finish_plant(stems, leaves);
  for (const Bloom& bl : BLOOMS)
    if (stage >= bl.birth) draw_bloom(out, bl.x, bl.y, bl.pink);
  // The stem always rises from the base pixel.
  out.set(PLANT_BASE_X, PLANT_BASE_Y, pal::STEM);
  out.set(PLANT_BASE_X, PLANT_BASE_Y - 1, pal::STEM);
  return out;
}

}  // namespace

void paint_plant(AssetList& out) {
  out.push_back({R + "clay_pot_0001.png", clay_pot()});
  for (int n = 1; n <= 15; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "flower_%02d.png", n);
    out.push_back({R + name, flower(n)});
  }
}

}  // namespace sv::art
