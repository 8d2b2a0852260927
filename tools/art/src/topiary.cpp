// The nine topiary shapes, clipped from the same plant and standing in the pot. Each is a text
// grid: '#' foliage, 'm' stem, other letters accents (fruit, ornaments, a nose), '.' nothing.
// Foliage gets the leafy fill and the soft outline; a short trunk joins the shape to the soil.
// Every shape stands on the soil row and keeps two empty rows above it, as the adult plants do.
#include <cstdio>

#include "draw.h"
#include "foliage.h"
#include "painter.h"
#include "palette.h"

namespace sv::art {
namespace {

using namespace layout;
const std::string R = "assets/room/sillvane/plant/topiary/";

struct Shape {
  const char* id;
  std::vector<std::string> grid;
  int bottom_y;  // canvas row of the grid's last row
  int trunk_x;   // column of the trunk under the shape (canvas)
};

const std::vector<Shape>& shapes() {
  static const std::vector<Shape> s = {
      {"heart",
       {"..###...###..", ".#####.#####.", "#############", "#############", "#############",
        ".###########.", "..#########..", "...#######...", "....#####....", ".....###.....",
        "......#......", "......m......"},
       14, 32},
      {"dog",
       {"..............###...", ".............#####..", "....#........#b#e###", "...##........#b####.",
        "...##.......#####...", "....###########.....", "....############....", "....############....",
        ".....##########.....", ".....##..##.###.....", ".....##..##..##.....", "..........m........."},
       14, 32},
      {"gnome",
       {".....##......", ".....###.....", "....####.....", "....#####....",
        "...######....", "...#######...", ".bbbbbbbbbbb.", "..#e##n##e#..", "..#########..",
        ".###########.", "...#######...", "......m......"},
       14, 32},
      {"ship",
       {"..........m#.........", "........#.m##........", ".......##.m###.......",
        "......###.m####......", ".....####.m#####.....", "....#####.m######....", "...######.m#######...",
        "..........m..........", "#####################", ".###################.", "..#################..",
        "..........m.........."},
       14, 32},
      {"ball",
       {"....#####....", "..#########..", ".###########.", ".###########.", "#############",
        "#############", "#############", "#############", ".###########.", "..#########..",
        "....#####....", "......m......"},
       14, 32},
      {"hi",
       {"##..........", "##.....##...", "##.....##...", "##..........", "##.###.##...",
        "#######.##..", "###..##.##..", "##...##.##..", "##...##.##..", "##...##.##..",
        "m.......m..."},
       13, 32},
      {"orange",
       {"....#######....", "..###########..", ".####o####o###.", "###############", "##o######o#####",
        "###############", ".####o#####o##.", "..###########..", "....#######....", ".......m.......",
        ".......m.......", ".......m......."},
       14, 32},
      {"christmas_tree",
       {".......y.......", "......yyy......", ".......#.......", "......###......", ".....##r##.....",
        "....#######....", "...##y####r#...", "...#########...",
        "..####r####y#..", ".#############.", "...#########...", ".......m......."},
       14, 32},
  };
  return s;
}

Image paint_shape(const Shape& s) {
  Image stems, leaves, accents;
  const int h = int(s.grid.size()), w = int(s.grid[0].size());
  const int x0 = s.trunk_x - w / 2, y0 = s.bottom_y - h + 1;
  auto at = [&](int x, int y) -> char {
    const int i = x - x0, j = y - y0;
    if (i < 0 || j < 0 || i >= w || j >= h) return '.';
    return s.grid[size_t(j)][size_t(i)];
  };
  auto foliage = [&](int x, int y) {
    const char c = at(x, y);
    return c != '.' && c != 'm';
  };
  fill_foliage(leaves, foliage, x0, y0, x0 + w - 1, y0 + h - 1, 17);
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      switch (at(x, y)) {
        case 'm': stems.set(x, y, pal::STEM); break;
        case 'o': accents.set(x, y, (x + y) % 3 == 0 ? pal::YELLOW : pal::ORANGE); break;
        case 'r': accents.set(x, y, pal::RED); break;
        case 'y': accents.set(x, y, pal::YELLOW); break;
        case 'n': accents.set(x, y, pal::ROSE); break;
        case 'e': accents.set(x, y, pal::LEAF_OUTLINE); break;
        case 'b': accents.set(x, y, pal::LEAF_DARK); break;  // the gnome's hat brim
        default: break;
      }
    }
  // The trunk runs down from the shape to the soil right below the base pixel.
  for (int y = s.bottom_y; y <= PLANT_BASE_Y; ++y) stems.set(s.trunk_x, y, pal::STEM);
  if (std::string(s.id) == "hi") {
    // Two stems, one under each letter, meeting in the soil.
    for (int y = s.bottom_y; y <= PLANT_BASE_Y; ++y) stems.set(x0, y, pal::STEM);
    for (int y = s.bottom_y; y <= PLANT_BASE_Y; ++y) stems.set(x0 + 8, y, pal::STEM);
    hline(stems, x0, x0 + 8, PLANT_BASE_Y, pal::STEM);
  }
  Image out = finish_plant(stems, leaves);
  composite(out, accents);
  return out;
}

// Grass: a tuft of blades straight from the soil.
Image grass() {
  Image stems, leaves;
  auto blade_height = [](int x) {
    // At most 11 rows: the tallest tip and its outline stay clear of the canvas's top rows.
    static const int h[] = {4, 6, 5, 8, 6, 9, 7, 10, 8, 11, 9, 10, 7, 9, 6, 8, 5, 7, 4};
    return h[(x - 23) % 19];
  };
  auto mask = [&](int x, int y) {
    if (x < 23 || x > 41 || y > PLANT_BASE_Y || y < 0) return false;
    const int top = PLANT_BASE_Y - blade_height(x);
    return y >= top;
  };
  fill_foliage(leaves, mask, 23, 0, 41, PLANT_BASE_Y, 23);
  // Blade tips light, the gaps between blades shaded.
  for (int x = 23; x <= 41; ++x) {
    const int top = PLANT_BASE_Y - blade_height(x);
    leaves.set(x, top, pal::LEAF_SHINE);
    if (x % 2 == 0)
      for (int y = top + 2; y <= PLANT_BASE_Y; ++y) leaves.set(x, y, pal::LEAF_DARK);
  }
  stems.set(PLANT_BASE_X, PLANT_BASE_Y, pal::STEM);
  return finish_plant(stems, leaves);
}

}  // namespace

void paint_topiary(AssetList& out) {
  for (const Shape& s : shapes()) {
    out.push_back({R + s.id + ".png", paint_shape(s)});
    if (std::string(s.id) == "ball") out.push_back({R + "grass.png", grass()});
  }
}

}  // namespace sv::art
