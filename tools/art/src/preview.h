// Composes the room from the painted layers, in the room's draw order, to look at the pictures
// together before (and besides) the game's own renderer.
#pragma once

#include <string>

#include "painter.h"

namespace sv::art {

// The lighting's tints by role and its two veils, for one lighting mode in clear weather.
struct Tint {
  double r, g, b, a;
};
struct Lighting {
  Tint sky, clouds, buildings, trees, wall, furniture, decor, plant;
  Tint sky_overlay, room_overlay;
};
// "day", "morning", "sunset", "evening" or "night".
Lighting lighting_for(const std::string& mode);

struct PreviewOptions {
  std::string light = "day";
  int stage = 8;      // adult stage 1-15; 0 shows the sprout (see `sprout`)
  int sprout = -1;    // sprout stage 0-9 (masks 0-4, bridge 5-9) instead of an adult picture
  std::string topiary;
  bool cat = false, bird = false, cloudy = false;
  int month = 6;  // month index 0-11: tints the trees and the calendar as the game does
  int dry = 0;    // dry tint level 0-5 of the plant
  int scale = 4;
  int crop_x = 0, crop_y = 0, crop_w = 0, crop_h = 0;  // canvas box to keep, 0 = all
};

Image compose_room(const AssetList& list, const PreviewOptions& opt);
Image scale_nearest(const Image& img, int s);
Image crop(const Image& img, int x, int y, int w, int h);

}  // namespace sv::art
