// Composes the room from the painted layers, in the room's draw order, to look at the pictures
// together before (and besides) the game's own renderer.
#pragma once

#include <string>

#include "painter.h"

namespace sv::art {

struct PreviewOptions {
  bool night = false;
  int stage = 8;      // adult stage 1-15; 0 shows the sprout (see `sprout`)
  int sprout = -1;    // sprout mask 0-4 drawn instead of an adult picture
  std::string topiary;
  bool cat = false, bird = false, cloudy = false;
  int scale = 4;
};

Image compose_room(const AssetList& list, const PreviewOptions& opt);
Image scale_nearest(const Image& img, int s);

}  // namespace sv::art
