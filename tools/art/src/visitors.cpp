// Window visitors: a ginger cat sitting on the bottom frame (four breathing frames) and a
// little robin (at rest, and a flick of the tail). Both sit on the frame's first row, y 59, each
// inside one pane at every offset so the middle bar never cuts them.
#include <cstdio>

#include "draw.h"
#include "painter.h"
#include "palette.h"

namespace sv::art {
namespace {

using namespace layout;
const std::string R = "assets/room/sillvane/";

// o fur, s stripes, c cream, p pink, e eye, n nose. Outline added after.
const std::vector<std::string> CAT_HEAD = {
    ".o.......o.",
    ".oo.....oo.",
    ".opossosopo",
    "ooooooooooo",
    "ooeoooooeoo",
    "ocooonooocc",
    ".ccccccccc.",
};
const std::vector<std::string> CAT_BODY = {
    "..ooooooo....",
    ".ocooooooso..",
    ".occoooooso..",
    "occcoooooss..",
    "occcooooosso.",
    "occcooooosoos",
    "occcooooooooo",
    ".cc.oooooc.oo",
    ".cc.cc.cc.oo.",
};

Image cat(int breath) {
  Image img;
  const PixelKey key = {{'o', pal::ORANGE}, {'s', pal::WOOD}, {'c', pal::CREAM},
                        {'p', pal::PINK},   {'e', pal::INK},  {'n', pal::ROSE}};
  const int cx = CAT_X;
  const int body_top = SILL_Y - int(CAT_BODY.size()) - 1;  // last body row at 57, outline at 58
  // Breathing: the chest swells a pixel and the head rises with it.
  const int rise = breath >= 2 ? 1 : 0;
  stamp(img, cx - 6, body_top, CAT_BODY, key);
  if (breath >= 1) {
    // Swell: widen the chest rows by one pixel at each side.
    for (int j = 2; j <= 5; ++j) {
      img.set(cx - 7, body_top + j, pal::CREAM);
      if (breath >= 3) img.set(cx + 6, body_top + j - 1, pal::ORANGE);
    }
  }
  stamp(img, cx - 6, body_top - int(CAT_HEAD.size()) + 1 - rise, CAT_HEAD, key);
  if (rise) hline(img, cx - 5, cx + 3, body_top, pal::ORANGE);  // the neck under the raised head
  outline(img, pal::INK);
  return img;
}

// h back, b breast, c belly, e eye, k beak, t tail.
const std::vector<std::string> BIRD_REST = {
    "....hhh.",
    "t..hhehk",
    "tthhbbh.",
    ".thhbbc.",
    "..hccc..",
};
const std::vector<std::string> BIRD_FLICK = {
    "t...hhh.",
    "tt.hhehk",
    ".thhbbh.",
    "..hhbbc.",
    "..hccc..",
};

Image bird(const std::vector<std::string>& map) {
  Image img;
  stamp(img, BIRD_X + 1, BIRD_Y + 1, map,
        {{'h', pal::WOOD_DARK}, {'b', pal::ORANGE}, {'c', pal::CREAM}, {'e', pal::INK}, {'k', pal::YELLOW},
         {'t', pal::WOOD_DEEP}});
  outline(img, pal::INK);
  // Legs on the frame.
  img.set(BIRD_X + 4, SILL_Y - 1, pal::INK_SOFT);
  img.set(BIRD_X + 6, SILL_Y - 1, pal::INK_SOFT);
  return img;
}

}  // namespace

void paint_visitors(AssetList& out) {
  for (int f = 1; f <= 4; ++f) {
    char name[32];
    std::snprintf(name, sizeof name, "cat/cat_%04d.png", f);
    out.push_back({R + name, cat(f - 1)});
  }
  out.push_back({R + "bird_01.png", bird(BIRD_REST)});
  out.push_back({R + "bird_02.png", bird(BIRD_FLICK)});
}

}  // namespace sv::art
