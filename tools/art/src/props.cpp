// The small things that come and go by day: stickers, the green book, pens, cups and steam.
#include <algorithm>

#include "draw.h"
#include "painter.h"
#include "palette.h"

namespace sv::art {
namespace {

using namespace layout;
const std::string R = "assets/room/sillvane/";

// ---- stickers: die-cut, with a cream border, on the wall right of the window ----------------

Image sticker(const std::vector<std::string>& map, int x, int y, const PixelKey& key) {
  Image img;
  stamp(img, x, y, map, key);
  outline(img, pal::CREAM);
  outline(img, pal::INK_SOFT);
  return img;
}

Image sticker_star() {
  return sticker({"...y...", "..yyy..", "yyyoyyy", ".yyyyy.", "..yyy..", ".yy.yy.", ".y...y."}, 128, 56,
                 {{'y', pal::YELLOW}, {'o', pal::ORANGE}});
}
Image sticker_heart() {
  return sticker({".rr.rr.", "rprrrrr", "rrrrrrr", ".rrrrr.", "..rrr..", "...r..."}, 138, 60,
                 {{'r', pal::ROSE}, {'p', pal::PINK}});
}
Image sticker_moon() {
  return sticker({"..bbb.", ".bb...", "bb....", "bb....", "bb...y", ".bb...", "..bbb."}, 148, 57,
                 {{'b', pal::BLUE}, {'y', pal::YELLOW}});
}
Image sticker_flower() {
  return sticker({".p.p.", "ppppp", ".pyp.", "ppppp", ".p.p."}, 153, 68,
                 {{'p', pal::PINK}, {'y', pal::YELLOW}});
}

// ---- the green book, lying on the table -----------------------------------------------------

Image green_book_closed() {
  Image img;
  const std::vector<std::string> book = {
      ".gggggggggggggg",
      "gGggggggggggggd",
      "gggggyyyyyggggd",
      "gggggggggggggdd",
      "dccccccccccccdd",
      "ddddddddddddddd",
  };
  stamp(img, 67, TABLE_TOP_Y - 5, book,
        {{'g', pal::BOOK_GREEN}, {'G', pal::LEAF_SHINE}, {'d', pal::BOOK_GREEN_DARK}, {'y', pal::YELLOW},
         {'c', pal::CREAM}});
  outline(img, pal::INK);
  return img;
}

Image green_book_open() {
  Image img;
  const std::vector<std::string> book = {
      "..cccccc.cccccc..",
      ".ccllccccccllccc.",
      "ccccccccccccccccc",
      "cllllcc.ccllllccc",
      "ccccccc.cccccccc.",
      "gggggggdggggggggg",
      ".ddddddddddddddd.",
  };
  stamp(img, 65, TABLE_TOP_Y - 6, book,
        {{'c', pal::CREAM}, {'l', pal::GREY}, {'g', pal::BOOK_GREEN}, {'d', pal::BOOK_GREEN_DARK}});
  outline(img, pal::INK);
  return img;
}

// ---- pens: four different ones, lying on the table ------------------------------------------

Image pen(int variant) {
  Image img;
  const int y = TABLE_TOP_Y - 1;
  switch (variant) {
    case 1:  // red ballpoint, slightly slanted
      hline(img, 85, 91, y, pal::RED);
      hline(img, 91, 92, y - 1, pal::RED);
      img.set(84, y, pal::GREY);
      img.set(87, y - 1, pal::CREAM);
      break;
    case 2:  // blue fountain pen with a cap clip
      hline(img, 84, 92, y, pal::BLUE_DARK);
      img.set(83, y, pal::YELLOW);
      img.set(90, y - 1, pal::YELLOW);
      break;
    case 3:  // yellow pencil with a pink eraser
      hline(img, 85, 92, y, pal::YELLOW);
      img.set(93, y, pal::PINK);
      img.set(84, y, pal::WOOD_LIGHT);
      img.set(83, y, pal::INK_SOFT);
      break;
    default:  // plum felt pen standing upright in a little cup
      vline(img, 88, y - 6, y - 3, pal::PLUM);
      vline(img, 86, y - 5, y - 3, pal::ORANGE);
      fill_rect(img, 85, y - 2, 5, 3, pal::CREAM);
      hline(img, 85, 89, y - 1, pal::ROSE);
      break;
  }
  outline(img, pal::INK);
  return img;
}

// ---- cups -----------------------------------------------------------------------------------

Image cup_mug() {
  Image img;
  const std::vector<std::string> mug = {
      "kkkkkk..",
      "bwwbbb..",
      "bwbbbbbb",
      "bwbbbb.b",
      "bbbbbbbb",
      "Bbbbbb..",
      ".BBBB...",
  };
  stamp(img, CUP2_X + 1, TABLE_TOP_Y - 7, mug,
        {{'k', pal::WOOD_DEEP}, {'b', pal::BLUE}, {'w', pal::CREAM}, {'B', pal::BLUE_DARK}});
  outline(img, pal::INK);
  return img;
}

Image cup_tea() {
  Image img;
  // A rose teacup on its saucer, tea showing at the rim.
  const std::vector<std::string> cup = {
      ".ttttt...",
      "cccccccc.",
      "rrrrrrcc.",
      ".cccccc.c",
      "..cccc.c.",
      "pppppppp.",
  };
  stamp(img, CUP2_X, TABLE_TOP_Y - 6, cup,
        {{'t', pal::WOOD}, {'c', pal::CREAM}, {'r', pal::ROSE}, {'p', pal::PINK}});
  outline(img, pal::INK);
  return img;
}

// ---- steam: two thin wisps curling up from the tea, six frames of a loop ---------------------

Image steam(int frame) {
  Image img;
  // One period of a slow S-curve, twelve rows long; the steam climbs two rows a frame, so six
  // frames make a seamless loop.
  static const int wave[12] = {0, 0, 1, 1, 1, 1, 0, 0, -1, -1, -1, -1};
  const int top = TABLE_TOP_Y - 24, bottom = TABLE_TOP_Y - 8;
  for (int k = 0; k < 2; ++k) {
    const int base_x = CUP2_X + 3 + k * 2;
    for (int y = bottom; y >= top; --y) {
      const int rise = bottom - y;
      const int phase = (rise + 12 - frame * 2 + k * 6) % 12;
      // The wisp breaks into puffs of seven rows with five-row gaps.
      if ((rise + 12 - frame * 2 + k * 4) % 12 >= 7) continue;
      const int amp = rise < 3 ? 0 : (rise < 10 ? 1 : 2);
      const int x = base_x + wave[phase] * amp;
      const uint8_t a = uint8_t(std::max(60, 220 - rise * 10));
      const Rgba c = rise < 8 ? pal::CLOUD_WHITE : pal::CLOUD_SHADE;
      img.set(x, y, Rgba{c.r, c.g, c.b, a});
    }
  }
  return img;
}

// ---- lamps: a pink bell shade on a brass stem, dark by day, glowing at evening and night --------

// Rows of a lamp: shade, rim, the bulb under it, stem and foot. The desk lamp is narrower, to
// fit between the cups and the table's end.
const std::vector<std::string> SCONCE = {
    "..SSs..",
    ".SSsss.",
    "SSsssss",
    "rrrrrrr",
    "..yyy..",
    "...b...",
    "...b...",
    ".BBBBB.",
};
const std::vector<std::string> DESK_LAMP = {
    "..S..",
    ".SSs.",
    "SSsss",
    "rrrrr",
    ".yyy.",
    "..b..",
    "..b..",
    ".BBB.",
};

// The lamps as they stand (lit == false), or only what glows when they are on: the shade lit
// from inside and the bulb, laid over the room's night veil by the game.
Image lamps(bool lit) {
  Image img;
  const PixelKey off = {{'S', pal::PINK}, {'s', pal::ROSE}, {'r', pal::RED}, {'y', pal::GREY},
                        {'b', pal::WOOD_LIGHT}, {'B', pal::WOOD}};
  const PixelKey on = {{'S', pal::YELLOW}, {'s', pal::YELLOW}, {'r', pal::ORANGE}, {'y', pal::CREAM}};
  const PixelKey& key = lit ? on : off;
  // The window is right of the sconce and behind the desk lamp: the sconce is lit on its right.
  stamp(img, WALL_LAMP_X, WALL_LAMP_Y, SCONCE, key, true);
  stamp(img, DESK_LAMP_X, DESK_LAMP_Y, DESK_LAMP, key);
  if (lit) return img;
  // The sconce's bracket: a little board on the wall and a strut under it.
  const int board = WALL_LAMP_Y + int(SCONCE.size());
  hline(img, 0, WALL_LAMP_X + 7, board, pal::WOOD_LIGHT);
  hline(img, 0, WALL_LAMP_X + 7, board + 1, pal::WOOD_DARK);
  hline(img, WALL_LAMP_X + 2, WALL_LAMP_X + 4, board + 2, pal::WOOD_DARK);
  img.set(WALL_LAMP_X + 3, board + 3, pal::WOOD_DARK);
  outline(img, pal::INK);
  return img;
}

}  // namespace

void paint_props(AssetList& out) {
  out.push_back({R + "sticker_01.png", sticker_star()});
  out.push_back({R + "sticker_02.png", sticker_heart()});
  out.push_back({R + "sticker_03.png", sticker_moon()});
  out.push_back({R + "sticker_04.png", sticker_flower()});
  out.push_back({R + "green_book.png", green_book_closed()});
  out.push_back({R + "green_book_open.png", green_book_open()});
  for (int i = 1; i <= 4; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "pen_%02d.png", i);
    out.push_back({R + name, pen(i)});
  }
  out.push_back({R + "cap.png", cup_mug()});
  out.push_back({R + "cap_02.png", cup_tea()});
  for (int f = 1; f <= 6; ++f) {
    char name[32];
    std::snprintf(name, sizeof name, "smoke_%04d.png", f);
    out.push_back({R + name, steam(f - 1)});
  }
  out.push_back({R + "lamps.png", lamps(false)});
  out.push_back({R + "lamps_lit.png", lamps(true)});
}

}  // namespace sv::art
