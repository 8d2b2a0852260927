// The studio's mark for the splash: a sprout in a clay pot inside a soft round badge, drawn at
// 48 x 48 so that the splash can scale it by whole numbers.
#include "draw.h"
#include "painter.h"
#include "palette.h"

namespace sv::art {

void paint_branding(AssetList& out) {
  Image img(48, 48);
  fill_ellipse(img, 2, 2, 44, 44, pal::WALL_LIGHT);
  // The badge's rim, lit from the upper right.
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x)
      if (img.opaque(x, y) && !in_ellipse(x, y, 4, 4, 40, 40)) img.set(x, y, x + (47 - y) > 47 ? pal::POT_LIGHT : pal::POT);
  const std::vector<std::string> mark = {
      "..........LL.......",
      "........LLSLL......",
      "..LL...LSSLLL......",
      ".LSLL..LLLLL.......",
      ".LLSLL..LL.........",
      "..LLLLL.s..........",
      "....LLL.s..........",
      "......LLs..........",
      "........s..........",
      "...kkkkkkkkkkk.....",
      "...kpppppppplk.....",
      "....kppppppplk.....",
      "....kppppppplk.....",
      ".....kpppppplk.....",
      ".....kkkkkkkk......",
  };
  stamp(img, 15, 13, mark,
        {{'L', pal::LEAF}, {'S', pal::LEAF_SHINE}, {'s', pal::STEM}, {'k', pal::INK}, {'p', pal::POT},
         {'l', pal::POT_LIGHT}});
  out.push_back({"assets/branding/loading_logo.png", img});
}

}  // namespace sv::art
