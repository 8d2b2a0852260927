// What the painter makes: every picture with its path under the repository root, and the room's
// layout, the one place where the objects' positions are written down (see README.md).
#pragma once

#include <string>
#include <vector>

#include "image.h"

namespace sv::art {

struct Asset {
  std::string path;  // relative to the repository root
  Image image;
};
using AssetList = std::vector<Asset>;

namespace layout {
// Window: glass x 54-113, y 6-61; four panes; frame bars between them.
constexpr int GLASS_X0 = 54, GLASS_X1 = 113, GLASS_Y0 = 6, GLASS_Y1 = 61;
struct Pane {
  int x, y, w, h;
};
constexpr Pane PANES[4] = {{56, 8, 29, 25}, {87, 8, 27, 25}, {56, 34, 29, 25}, {87, 34, 27, 25}};
constexpr int FRAME_X0 = 51, FRAME_X1 = 116, FRAME_Y0 = 3;
constexpr int SILL_Y = 59;  // first row of the bottom frame: the bird and the cat sit on it
constexpr int SILL_LEDGE_Y0 = 62, SILL_LEDGE_Y1 = 64;
// Floor.
constexpr int BASEBOARD_Y = 77, FLOOR_Y = 80;
// Bookshelf; the clay pot stands on its top, the sprout's base pixel is (32, 14).
constexpr int SHELF_X0 = 15, SHELF_X1 = 49, SHELF_TOP_Y = 23, SHELF_BOTTOM_Y = 84;
constexpr int PLANT_BASE_X = 32, PLANT_BASE_Y = 14;
// Table under the window; book, pen and cups stand on its top.
constexpr int TABLE_X0 = 60, TABLE_X1 = 110, TABLE_TOP_Y = 68;
// The second cup, whose steam rises in front of the glass.
constexpr int CUP2_X = 95, CUP2_TOP_Y = 62;
// The two little lamps whose warm light pools round the plant and on the table at night: one
// on a wall bracket left of the plant, one on the table's free right end (top-left corners of
// their shades; the sconce's bracket runs under it to x 0).
constexpr int WALL_LAMP_X = 1, WALL_LAMP_Y = 6;
constexpr int DESK_LAMP_X = 107, DESK_LAMP_Y = 60;
// Bird: the frames' common box is drawn at (58, 52) plus 0 or 10..15 px right, in the left pane.
constexpr int BIRD_X = 58, BIRD_Y = 52;
// Cat: in the right pane, shifted left by 0..10 px.
constexpr int CAT_X = 105;
}  // namespace layout

// Each painter appends its pictures.
void paint_outside(AssetList& out);     // sky, buildings, trees, clouds
void paint_room(AssetList& out);        // wall, shelf, painting, photo, table, chair
void paint_props(AssetList& out);       // stickers, green book, pens, cups, steam, lamps
void paint_calendar(AssetList& out);    // 31 calendar pages, one per day of a month
void paint_plant(AssetList& out);       // clay pot and the 15 adult pictures
void paint_topiary(AssetList& out);     // the nine topiary shapes
void paint_visitors(AssetList& out);    // cat and bird frames
void paint_branding(AssetList& out);    // the splash logo
void paint_icons(AssetList& out);       // the desktop icon's sizes, from the logo (after paint_branding)

const Image* find_asset(const AssetList& list, const std::string& path);

}  // namespace sv::art
