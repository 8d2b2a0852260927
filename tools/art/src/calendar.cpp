// Thirty wall-calendar pages. The paper and the band are drawn in greens: the game recolours
// every green pixel with the month's colour and keeps its brightness, so the shading survives.
// The day number is a dark warm colour outside the green class and stays as drawn.
#include <cstdio>

#include "draw.h"
#include "painter.h"
#include "palette.h"

namespace sv::art {
namespace {

const std::string R = "assets/room/sillvane/";
constexpr int X0 = 136, Y0 = 31, W = 18, H = 22;

const char* const DIGITS[10][7] = {
    {".##.", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."},
    {".#..", "##..", ".#..", ".#..", ".#..", ".#..", "###."},
    {".##.", "#..#", "...#", "..#.", ".#..", "#...", "####"},
    {"###.", "...#", "...#", ".##.", "...#", "...#", "###."},
    {"..#.", ".##.", "#.#.", "#.#.", "####", "..#.", "..#."},
    {"####", "#...", "###.", "...#", "...#", "#..#", ".##."},
    {".##.", "#...", "#...", "###.", "#..#", "#..#", ".##."},
    {"####", "...#", "..#.", "..#.", ".#..", ".#..", ".#.."},
    {".##.", "#..#", "#..#", ".##.", "#..#", "#..#", ".##."},
    {".##.", "#..#", "#..#", ".###", "...#", "...#", ".##."},
};

void digit(Image& img, int x, int y, int d) {
  for (int j = 0; j < 7; ++j)
    for (int i = 0; i < 4; ++i)
      if (DIGITS[d][j][i] == '#') img.set(x + i, y + j, pal::CAL_DIGIT);
}

Image page(int day) {
  Image img;
  // Paper, a little shade along the bottom and the side away from the window.
  fill_rect(img, X0, Y0, W, H, pal::CAL_PAPER);
  vline(img, X0 + W - 1, Y0 + 4, Y0 + H - 1, pal::LEAF_LIGHT);
  hline(img, X0, X0 + W - 1, Y0 + H - 1, pal::LEAF_LIGHT);
  // Top band with the month, and two binding rings.
  fill_rect(img, X0, Y0, W, 5, pal::LEAF);
  hline(img, X0, X0 + W - 1, Y0 + 4, pal::LEAF_DARK);
  hline(img, X0 + 3, X0 + W - 4, Y0 + 2, pal::LEAF_LIGHT);  // the month's name, as a stroke
  for (int rx : {X0 + 4, X0 + W - 5}) {
    img.set(rx, Y0 - 1, pal::GREY);
    img.set(rx, Y0, pal::INK_SOFT);
  }
  // Day number, centred.
  const int ny = Y0 + 7;
  if (day < 10) {
    digit(img, X0 + (W - 4) / 2, ny, day);
  } else {
    digit(img, X0 + (W - 9) / 2, ny, day / 10);
    digit(img, X0 + (W - 9) / 2 + 5, ny, day % 10);
  }
  // A row of little week dots under the number, today's one marked.
  for (int i = 0; i < 7; ++i) {
    const int x = X0 + 2 + i * 2;
    img.set(x, Y0 + 17, (i == (day - 1) % 7) ? pal::CAL_DIGIT : pal::LEAF_LIGHT);
    img.set(x, Y0 + 19, pal::LEAF_LIGHT);
  }
  // The bottom-right corner curls up.
  img.set(X0 + W - 1, Y0 + H - 1, CLEAR);
  img.set(X0 + W - 2, Y0 + H - 2, pal::LEAF_LIGHT);
  outline(img, pal::INK);
  // A nail above.
  img.set(X0 + W / 2, Y0 - 3, pal::INK);
  return img;
}

}  // namespace

void paint_calendar(AssetList& out) {
  for (int d = 1; d <= 31; ++d) {
    char name[48];
    std::snprintf(name, sizeof name, "calendar/calendar_%02d.png", d);
    out.push_back({R + name, page(d)});
  }
}

}  // namespace sv::art
