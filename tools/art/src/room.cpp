// The room itself: wall with window and floor, bookshelf, painting, photo, table and chair.
// Light comes from the window (x 54-113): surfaces facing it get the light colour of their ramp.
#include <algorithm>
#include <cstdlib>

#include "draw.h"
#include "painter.h"
#include "palette.h"

namespace sv::art {
namespace {

using namespace layout;
const std::string R = "assets/room/sillvane/";

// Wall brightness: brightest round the window, falling off towards the corners.
Rgba wall_color(int x, int y) {
  // Oval rings of light round the window: flat steps with one checkered ring between them.
  const int dx = x - 84, dy = y - 32;
  const int d2 = dx * dx * 4 + dy * dy * 9;  // an oval a bit wider than tall
  auto ring = [&](int r) { return d2 < r * r * 9; };
  if (ring(44)) return pal::WALL_LIGHT;
  if (ring(46)) return (x + y) % 2 ? pal::WALL_LIGHT : pal::WALL;
  if (ring(70)) return pal::WALL;
  if (ring(72)) return (x + y) % 2 ? pal::WALL : pal::WALL_SHADE;
  return pal::WALL_SHADE;
}

void draw_window(Image& img) {
  // Frame block, then the panes cut out of it.
  fill_rect(img, FRAME_X0, FRAME_Y0, FRAME_X1 - FRAME_X0 + 1, SILL_LEDGE_Y0 - FRAME_Y0, pal::FRAME);
  hline(img, FRAME_X0, FRAME_X1, FRAME_Y0, pal::FRAME_LIGHT);
  vline(img, FRAME_X0, FRAME_Y0, SILL_LEDGE_Y0 - 1, pal::FRAME_LIGHT);
  vline(img, FRAME_X1, FRAME_Y0, SILL_LEDGE_Y0 - 1, pal::FRAME_SHADE);
  for (const Pane& p : PANES) {
    // A shadowed lip along the top and left of each pane, a lit one along the bottom.
    hline(img, p.x - 1, p.x + p.w, p.y - 1, pal::FRAME_SHADE);
    vline(img, p.x - 1, p.y - 1, p.y + p.h, pal::FRAME_SHADE);
    hline(img, p.x, p.x + p.w, p.y + p.h, pal::FRAME_LIGHT);
    clear_rect(img, p.x, p.y, p.w, p.h);
  }
  // Outer outline, soft.
  for (int x = FRAME_X0 - 1; x <= FRAME_X1 + 1; ++x) img.set(x, FRAME_Y0 - 1, pal::INK_SOFT);
  for (int y = FRAME_Y0 - 1; y < SILL_LEDGE_Y0; ++y) {
    img.set(FRAME_X0 - 1, y, pal::INK_SOFT);
    img.set(FRAME_X1 + 1, y, pal::INK_SOFT);
  }
  // A scalloped fabric valance along the top of the window.
  for (int x = FRAME_X0 - 3; x <= FRAME_X1 + 3; ++x) {
    const int drop = ((x - FRAME_X0 + 3) % 6 < 4) ? 5 : 4;  // scallops
    for (int y = 0; y <= drop; ++y) img.set(x, y, y == 0 ? pal::CREAM : (y == drop ? pal::PINK : pal::ROSE));
    img.set(x, drop + 1, pal::INK_SOFT);
  }
  vline(img, FRAME_X0 - 4, 0, 4, pal::INK_SOFT);
  vline(img, FRAME_X1 + 4, 0, 4, pal::INK_SOFT);
  // Sill ledge sticking out a little at both sides.
  const int lx0 = FRAME_X0 - 4, lx1 = FRAME_X1 + 4;
  fill_rect(img, lx0, SILL_LEDGE_Y0, lx1 - lx0 + 1, SILL_LEDGE_Y1 - SILL_LEDGE_Y0 + 1, pal::FRAME);
  hline(img, lx0, lx1, SILL_LEDGE_Y0, pal::FRAME_LIGHT);
  hline(img, lx0, lx1, SILL_LEDGE_Y1, pal::FRAME_SHADE);
  hline(img, lx0, lx1, SILL_LEDGE_Y1 + 1, pal::INK_SOFT);
  vline(img, lx0 - 1, SILL_LEDGE_Y0, SILL_LEDGE_Y1, pal::INK_SOFT);
  vline(img, lx1 + 1, SILL_LEDGE_Y0, SILL_LEDGE_Y1, pal::INK_SOFT);
  hline(img, lx0, lx1, SILL_LEDGE_Y1 + 2, pal::WALL_DEEP);  // shadow under the ledge
}

void draw_floor(Image& img) {
  // Baseboard.
  fill_rect(img, 0, BASEBOARD_Y, CANVAS_W, FLOOR_Y - BASEBOARD_Y, pal::WOOD);
  hline(img, 0, CANVAS_W - 1, BASEBOARD_Y, pal::WOOD_LIGHT);
  hline(img, 0, CANVAS_W - 1, FLOOR_Y - 1, pal::WOOD_DARK);
  // Planks: rows of three pixels with staggered joints, a patch of window light in the middle.
  for (int y = FLOOR_Y; y < CANVAS_H; ++y) {
    const int row = (y - FLOOR_Y) / 3;
    for (int x = 0; x < CANVAS_W; ++x) {
      const int joint = (x + row * 23) % 41;
      Rgba c = ((y - FLOOR_Y) % 3 == 2 || joint == 0) ? pal::WOOD_DEEP : pal::WOOD_DARK;
      if (c == pal::WOOD_DARK) {
        const int d = std::abs(x - 86) - (y - FLOOR_Y) * 2;
        if (d < 30) c = dither(x, y, pal::WOOD, pal::WOOD_DARK, std::clamp((d - 18) * 16 / 12, 0, 16));
        if (hash2(x, y, 11) % 13 == 0) c = pal::WOOD;
      }
      img.set(x, y, c);
    }
  }
}

// A rose rug with a cream border under the table and the chair, seen at a slant.
void draw_rug(Image& img) {
  const int y0 = 82, y1 = 88;
  for (int y = y0; y <= y1; ++y) {
    const int inset = (y1 - y) / 2;  // the far edge is narrower
    const int x0 = 54 + inset, x1 = 132 - inset;
    for (int x = x0; x <= x1; ++x) {
      const bool border = y == y0 || y == y1 || x <= x0 + 1 || x >= x1 - 1;
      Rgba c = border ? pal::CREAM : pal::ROSE;
      if (!border && (y == y0 + 2 || y == y1 - 2) && x % 3 == 0) c = pal::PINK;
      if (!border && y == (y0 + y1) / 2 && x % 6 < 2) c = pal::CREAM;
      img.set(x, y, c);
    }
    img.set(x0 - 1, y, pal::INK_SOFT);
    img.set(x1 + 1, y, pal::INK_SOFT);
  }
  hline(img, 54 + (y1 - y0) / 2, 132 - (y1 - y0) / 2, y0 - 1, pal::INK_SOFT);
  // Fringe along the front edge.
  for (int x = 55; x <= 131; x += 2) img.set(x, y1 + 1, pal::CREAM);
}

Image wall() {
  Image img;
  for (int y = 0; y < BASEBOARD_Y; ++y)
    for (int x = 0; x < CANVAS_W; ++x) {
      Rgba c = wall_color(x, y);
      // Faint wallpaper: a column of small dots every eight pixels.
      if (x % 8 == 3 && y % 4 == 1) c = c == pal::WALL_LIGHT ? pal::WALL : pal::WALL_SHADE;
      img.set(x, y, c);
    }
  // Picture rail under the ceiling.
  hline(img, 0, CANVAS_W - 1, 1, pal::WALL_DEEP);
  hline(img, 0, CANVAS_W - 1, 0, pal::WALL_SHADE);
  draw_floor(img);
  draw_rug(img);
  draw_window(img);
  return img;
}

// ---- bookshelf ------------------------------------------------------------------------------

void draw_books(Image& img, int x0, int x1, int floor_y, int max_h, uint32_t salt) {
  static const Rgba spines[] = {pal::RED, pal::BLUE, pal::CREAM, pal::PLUM,
                                pal::ORANGE, pal::YELLOW, pal::ROSE, pal::BLUE_DARK};
  int x = x0;
  int i = 0;
  while (x <= x1) {
    const uint32_t h = hash2(i, 3, salt);
    const int w = 2 + int(h % 3);
    const int bh = max_h - int((h >> 4) % 5);
    if (x + w - 1 > x1) break;
    if ((h >> 9) % 13 == 0 && x + 6 <= x1) {  // now and then a gap with a leaning book
      for (int k = 0; k < bh - 2; ++k) {
        img.set(x + 1 + k / 3, floor_y - k, pal::INK_SOFT);
        img.set(x + 2 + k / 3, floor_y - k, spines[(h >> 12) % 8]);
        img.set(x + 3 + k / 3, floor_y - k, spines[(h >> 12) % 8]);
      }
      x += 6;
      ++i;
      continue;
    }
    const Rgba c = spines[(h >> 12) % 8];
    fill_rect(img, x, floor_y - bh + 1, w, bh, c);
    vline(img, x + w - 1, floor_y - bh + 1, floor_y, pal::INK_SOFT);     // gap between books
    if (w > 2) vline(img, x, floor_y - bh + 2, floor_y, pal::CREAM == c ? pal::GREY : pal::CREAM);
    if (bh > 5) hline(img, x, x + w - 2, floor_y - bh + 3, pal::INK_SOFT);  // a band on the spine
    hline(img, x, x + w - 1, floor_y - bh + 1, pal::INK_SOFT);
    x += w;
    ++i;
  }
}

Image bookshelf() {
  Image img;
  const int x0 = SHELF_X0, x1 = SHELF_X1, top = SHELF_TOP_Y, bottom = SHELF_BOTTOM_Y;
  // Carcass.
  fill_rect(img, x0, top, x1 - x0 + 1, bottom - top + 1, pal::WOOD);
  // Back panel inside, in shade, with faint board seams.
  fill_rect(img, x0 + 3, top + 3, x1 - x0 - 5, bottom - top - 6, pal::WOOD_DARK);
  for (int y = top + 3; y < bottom - 3; ++y)
    for (int x = x0 + 3; x < x1 - 2; ++x)
      if ((x - x0) % 8 == 0 && y % 3 != 0) img.set(x, y, pal::WOOD_DEEP);
  // Shelves.
  const int shelves[] = {top + 17, top + 34, top + 51};
  for (int s : shelves) {
    fill_rect(img, x0 + 3, s, x1 - x0 - 5, 2, pal::WOOD);
    hline(img, x0 + 3, x1 - 3, s, pal::WOOD_LIGHT);
    hline(img, x0 + 3, x1 - 3, s + 2, pal::WOOD_DEEP);  // shadow under the board
  }
  // Books on three shelves, a box and a small basket at the bottom.
  draw_books(img, x0 + 4, x1 - 4, top + 16, 11, 1);
  draw_books(img, x0 + 4, x1 - 12, top + 33, 12, 2);
  // A stack of lying books and a little cream box on the middle shelf.
  fill_rect(img, x1 - 11, top + 30, 8, 2, pal::BLUE);
  fill_rect(img, x1 - 12, top + 32, 9, 2, pal::ROSE);
  hline(img, x1 - 11, x1 - 4, top + 31, pal::INK_SOFT);
  draw_books(img, x0 + 4, x1 - 4, top + 50, 11, 3);
  // Bottom: a woven basket and a shoebox.
  const int by0 = top + 54, by1 = bottom - 3;
  fill_rect(img, x0 + 4, by0, 18, by1 - by0 + 1, pal::WOOD_LIGHT);
  for (int y = by0 + 1; y <= by1; ++y)
    for (int x = x0 + 4; x < x0 + 22; ++x)
      if ((x + y) % 3 == 0) img.set(x, y, pal::WOOD);
  hline(img, x0 + 4, x0 + 21, by0, pal::CREAM);
  fill_rect(img, x0 + 23, by0 + 1, 8, by1 - by0, pal::ROSE);
  hline(img, x0 + 23, x0 + 30, by0 + 1, pal::PINK);
  vline(img, x0 + 30, by0 + 2, by1, pal::INK_SOFT);
  // Sides and top: light on the window side (right), shade on the left.
  fill_rect(img, x0, top, 3, bottom - top + 1, pal::WOOD_DARK);
  fill_rect(img, x1 - 2, top, 3, bottom - top + 1, pal::WOOD);
  vline(img, x1, top, bottom, pal::WOOD_LIGHT);
  fill_rect(img, x0 - 1, top, x1 - x0 + 3, 3, pal::WOOD);
  hline(img, x0 - 1, x1 + 1, top, pal::WOOD_LIGHT);
  hline(img, x0 - 1, x1 + 1, top + 2, pal::WOOD_DARK);
  // Plinth.
  fill_rect(img, x0, bottom - 2, x1 - x0 + 1, 3, pal::WOOD_DARK);
  outline(img, pal::INK);
  return img;
}

// ---- painting and photo ---------------------------------------------------------------------

Image painting() {
  Image img;
  const int x0 = 122, y0 = 6, w = 32, h = 21;
  const int ix0 = x0 + 2, iy0 = y0 + 2, iw = w - 4, ih = h - 4;  // the canvas inside the frame
  const int horizon = iy0 + 9;
  // An evening sea: a warm sky, the sun half set, its path of light on the water.
  const Rgba sky[] = {pal::PLUM, pal::ROSE, pal::ROSE, pal::ORANGE, pal::ORANGE, pal::YELLOW, pal::YELLOW,
                      pal::YELLOW, pal::CREAM};
  for (int y = iy0; y < horizon; ++y) hline(img, ix0, ix0 + iw - 1, y, sky[y - iy0]);
  for (int y = horizon; y < iy0 + ih; ++y)
    for (int x = ix0; x < ix0 + iw; ++x) img.set(x, y, (x * 3 + y * 5) % 11 == 0 ? pal::BLUE_DARK : pal::BLUE);
  const int sun_x = ix0 + 17;
  fill_ellipse(img, sun_x - 4, horizon - 4, 9, 9, pal::CREAM);
  for (int y = horizon; y < iy0 + ih; ++y) hline(img, ix0, ix0 + iw - 1, y, CLEAR);
  for (int y = horizon; y < iy0 + ih; ++y)
    for (int x = ix0; x < ix0 + iw; ++x) {
      Rgba c = (x * 3 + y * 5) % 11 == 0 ? pal::BLUE_DARK : pal::BLUE;
      const int half = 4 - (y - horizon) / 2;  // the path of light narrows towards us
      if (std::abs(x - sun_x) <= half && (x + y) % 2 == 0) c = pal::YELLOW;
      img.set(x, y, c);
    }
  // Far headlands on both sides, clear of the sun.
  for (int x = ix0; x < ix0 + 9; ++x) vline(img, x, horizon - 3 + (x - ix0) / 3, horizon - 1, pal::PLUM);
  for (int x = ix0 + iw - 5; x < ix0 + iw; ++x) vline(img, x, horizon - 1 - (x - (ix0 + iw - 5)) / 2, horizon - 1, pal::PLUM);
  // Frame.
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x)
      if (x < ix0 || y < iy0 || x >= ix0 + iw || y >= iy0 + ih)
        img.set(x, y, (x == x0 || y == y0) ? pal::WOOD_LIGHT : pal::WOOD);
  outline(img, pal::INK);
  // A soft shadow on the wall, away from the window.
  for (int y = y0 + 1; y <= y0 + h; ++y) img.set(x0 + w + 1, y, pal::WALL_DEEP);
  hline(img, x0 + 1, x0 + w + 1, y0 + h + 1, pal::WALL_DEEP);
  return img;
}

Image photo() {
  Image img;
  const int x0 = 121, y0 = 33, w = 11, h = 13;
  fill_rect(img, x0, y0, w, h, pal::CREAM);
  // Two little people under a pink sky.
  vertical_ramp(img, x0 + 1, y0 + 1, w - 2, h - 4, {pal::PINK, pal::ROSE});
  fill_rect(img, x0 + 1, y0 + h - 4, w - 2, 2, pal::WOOD_LIGHT);
  const std::vector<std::string> people = {
      ".oo..yy.",
      ".oo..yy.",
      "rrr.bbbb",
      "rrr.bbbb",
      ".r...bb.",
  };
  stamp(img, x0 + 1, y0 + 4, people,
        {{'o', pal::WOOD_DARK}, {'y', pal::YELLOW}, {'r', pal::RED}, {'b', pal::BLUE_DARK}});
  outline(img, pal::INK);
  vline(img, x0 + w + 1, y0, y0 + h, pal::WALL_DEEP);
  return img;
}

// ---- table and chair ------------------------------------------------------------------------

Image table() {
  Image img;
  const int x0 = TABLE_X0, x1 = TABLE_X1, top = TABLE_TOP_Y;
  // Back legs first, in shade, then the top and the front legs.
  fill_rect(img, x0 + 5, top + 3, 2, 12, pal::WOOD_DEEP);
  fill_rect(img, x1 - 6, top + 3, 2, 12, pal::WOOD_DEEP);
  fill_rect(img, x0, top, x1 - x0 + 1, 2, pal::WOOD_LIGHT);
  hline(img, x0 + 1, x1 - 1, top, pal::CREAM);
  fill_rect(img, x0, top + 2, x1 - x0 + 1, 3, pal::WOOD);
  hline(img, x0, x1, top + 4, pal::WOOD_DARK);
  fill_rect(img, x0 + 1, top + 5, 3, 13, pal::WOOD);
  fill_rect(img, x1 - 3, top + 5, 3, 13, pal::WOOD);
  vline(img, x0 + 3, top + 5, top + 17, pal::WOOD_LIGHT);
  vline(img, x1 - 1, top + 5, top + 17, pal::WOOD_DARK);
  outline(img, pal::INK);
  // A soft shadow on the floor under the table (half see-through, over floor and rug alike).
  const Rgba shadow{pal::INK.r, pal::INK.g, pal::INK.b, 90};
  for (int x = x0 + 2; x <= x1 - 2; ++x)
    for (int y = top + 15; y <= top + 18; ++y)
      if (!img.opaque(x, y) && !(y == top + 18 && (x == x0 + 2 || x == x1 - 2))) img.set(x, y, shadow);
  return img;
}

Image chair() {
  Image img;
  // Side view, facing the table on the left: the window lights its left faces.
  const int front = 108, back = 121, seat = 72, floor = 87;
  // Far legs first, in shade.
  vline(img, front + 3, seat + 2, floor - 2, pal::WOOD_DEEP);
  vline(img, back - 3, seat + 2, floor - 2, pal::WOOD_DEEP);
  // Back post, raked a little, with a turned cap and a band halfway.
  for (int y = 52; y < seat; ++y) {
    const int x = back + (y < 60 ? 1 : 0);
    img.set(x, y, pal::WOOD_LIGHT);
    img.set(x + 1, y, pal::WOOD);
  }
  fill_rect(img, back, 51, 3, 2, pal::WOOD);
  hline(img, back, back + 2, 51, pal::WOOD_LIGHT);
  hline(img, back - 1, back + 1, 63, pal::WOOD_DARK);
  // Back rest board, seen edge-on, between the post and the seat.
  vline(img, back - 1, 55, 61, pal::WOOD);
  // Seat with its cushion.
  fill_rect(img, front - 1, seat, back - front + 4, 2, pal::WOOD);
  hline(img, front - 1, back + 2, seat, pal::WOOD_LIGHT);
  fill_rect(img, front, seat - 2, back - front, 2, pal::ROSE);
  hline(img, front + 1, back - 2, seat - 2, pal::PINK);
  // Near legs and a stretcher.
  fill_rect(img, front, seat + 2, 2, floor - seat - 1, pal::WOOD);
  vline(img, front, seat + 2, floor, pal::WOOD_LIGHT);
  fill_rect(img, back, seat + 2, 2, floor - seat - 1, pal::WOOD_DARK);
  vline(img, back, seat + 2, floor, pal::WOOD);
  hline(img, front + 2, back - 1, seat + 9, pal::WOOD_DARK);
  outline(img, pal::INK);
  return img;
}

}  // namespace

void paint_room(AssetList& out) {
  out.push_back({R + "wall.png", wall()});
  out.push_back({R + "bookshelf.png", bookshelf()});
  out.push_back({R + "paint_on_wall.png", painting()});
  out.push_back({R + "photo.png", photo()});
  out.push_back({R + "table.png", table()});
  out.push_back({R + "chair.png", chair()});
}

}  // namespace sv::art
