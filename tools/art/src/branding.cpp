// The studio's mark for the splash: a sprout in a clay pot inside a soft round badge, 32 x 32,
// so that the splash can scale it by whole numbers.
#include "draw.h"
#include "painter.h"
#include "palette.h"

namespace sv::art {

void paint_branding(AssetList& out) {
  Image img(32, 32);
  fill_ellipse(img, 0, 0, 32, 32, pal::POT);
  fill_ellipse(img, 1, 1, 30, 30, pal::WALL_LIGHT);
  // The rim catches the light on the upper right.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (img.get(x, y) == pal::POT && x - y > 4) img.set(x, y, pal::POT_LIGHT);
  const std::vector<std::string> mark = {
      "...........oooo....",
      ".........ooSSLLo...",
      "..oooo..oSSLLLLo...",
      ".oLLLLo.oLLLLLdo...",
      "oLLSSLLooLLLddo....",
      "oLLLSSLLosddoo.....",
      ".odLLLLLos.........",
      "..oddLLos..........",
      "...oooods..........",
      ".......s...........",
      ".kkkkkkkkkkkkk.....",
      ".kllpppppppPPk.....",
      ".kkkkkkkkkkkkk.....",
      "..kDppppppppPk.....",
      "..kDppppppppPk.....",
      "...kDpppppppk......",
      "...kDpppppppk......",
      "....kkkkkkkk.......",
  };
  stamp(img, 9, 7, mark,
        {{'o', pal::LEAF_OUTLINE}, {'L', pal::LEAF}, {'S', pal::LEAF_SHINE}, {'d', pal::LEAF_DARK},
         {'s', pal::STEM}, {'k', pal::INK}, {'p', pal::POT}, {'P', pal::POT_LIGHT}, {'l', pal::POT_DARK}, {'D', pal::POT_DARK}});
  out.push_back({"assets/branding/loading_logo.png", img});
}

}  // namespace sv::art
