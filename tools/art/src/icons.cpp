// The desktop icon in the freedesktop sizes, from the splash logo: the 32 x 32 mark scaled by
// whole numbers (32, 64, 128, 256), and a 16 x 16 redraw of the same sprout in its pot (16, and
// 48 as its triple), since halving the 32 mark would lose its leaves.
#include "draw.h"
#include "painter.h"
#include "palette.h"
#include "preview.h"

namespace sv::art {

namespace {

Image small_mark() {
  Image img(16, 16);
  fill_ellipse(img, 0, 0, 16, 16, pal::POT);
  fill_ellipse(img, 1, 1, 14, 14, pal::WALL_LIGHT);
  const std::vector<std::string> mark = {
      "......ooo.",
      ".oo..oSLo.",
      "oLSo.oLLo.",
      "oLLLooLdo.",
      ".oLLosdo..",
      "..ooos....",
      ".kkkkkkkk.",
      ".klppppPk.",
      "..kDppPk..",
      "..kDppPk..",
      "...kkkk...",
  };
  stamp(img, 3, 2, mark,
        {{'o', pal::LEAF_OUTLINE}, {'L', pal::LEAF}, {'S', pal::LEAF_SHINE}, {'d', pal::LEAF_DARK},
         {'s', pal::STEM}, {'k', pal::INK}, {'p', pal::POT}, {'P', pal::POT_LIGHT}, {'l', pal::POT_DARK}, {'D', pal::POT_DARK}});
  return img;
}

std::string icon_path(int size) {
  const std::string n = std::to_string(size);
  return "assets/icons/hicolor/" + n + "x" + n + "/apps/sillvane.png";
}

}  // namespace

void paint_icons(AssetList& out) {
  const Image* logo = find_asset(out, "assets/branding/loading_logo.png");
  if (logo == nullptr) return;
  const Image logo_copy = *logo;  // `out` grows below
  const Image small = small_mark();
  out.push_back({icon_path(16), small});
  out.push_back({icon_path(48), scale_nearest(small, 3)});
  for (int factor : {1, 2, 4, 8}) out.push_back({icon_path(32 * factor), scale_nearest(logo_copy, factor)});
}

}  // namespace sv::art
