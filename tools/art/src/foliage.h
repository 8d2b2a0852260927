// Foliage helpers shared by the plant and the topiary: stems, leaves and leafy masses, all in
// the plant's greens with a soft dark-green outline, lit from the window on the right.
#pragma once

#include <utility>
#include <vector>

#include "image.h"

namespace sv::art {

using Pixel = std::pair<int, int>;

// The pixel chain through the control points (8-connected, no repeats).
std::vector<Pixel> chain(const std::vector<Pixel>& control);

// A stem along the first `len` pixels of a chain; thick stems get a shaded second column.
void draw_stem(Image& stems, const std::vector<Pixel>& path, int len, bool thick = false);

// A pointed leaf from (x, y) towards the angle (degrees, 0 = right, 90 = up), `length` pixels
// long and about `width` wide. Writes into the leaf layer; the outline comes later.
void draw_leaf(Image& leaves, int x, int y, double angle_deg, double length, double width);

// A leafy mass filling a mask: clumps of light and shade with dithered edges.
// `mask(x, y)` says whether the pixel belongs to the shape.
template <class Mask>
void fill_foliage(Image& img, Mask mask, int x0, int y0, int x1, int y1, unsigned salt);

// Outlines the leaf layer with the foliage outline and puts it over the stems.
Image finish_plant(const Image& stems, const Image& leaves);

Rgba foliage_shade(int x, int y, int light, unsigned salt);

template <class Mask>
void fill_foliage(Image& img, Mask mask, int x0, int y0, int x1, int y1, unsigned salt) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      if (!mask(x, y)) continue;
      // Light from the upper right; the edge away from it is darker.
      int light = 8;
      if (!mask(x + 1, y) || !mask(x, y - 1)) light += 6;
      if (!mask(x - 1, y) || !mask(x, y + 1)) light -= 8;
      if (!mask(x + 2, y - 2)) light += 3;
      if (!mask(x - 2, y + 2)) light -= 3;
      img.set(x, y, foliage_shade(x, y, light, salt));
    }
}

}  // namespace sv::art
