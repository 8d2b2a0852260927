/*
 * Builds plants from two separate layers, stems and leaves. A chain of pixels gives a stem its
 * path, and a stem can be drawn over just the first part of it. Leaves are painted one at a time,
 * later ones over earlier ones, and finish_plant then outlines the leaf layer and lays it over the
 * stems. The layers must stay apart until then, since the outline surrounds whatever is opaque in
 * its layer. foliage_shade serves the mask-filling template in the header instead.
 */
#include "foliage.h"

#include <algorithm>
#include <cmath>

#include "draw.h"
#include "palette.h"

namespace sv::art {

std::vector<Pixel> chain(const std::vector<Pixel>& control) {
  std::vector<Pixel> out;
  for (size_t i = 0; i + 1 < control.size(); ++i) {
    int x0 = control[i].first, y0 = control[i].second;
    const int x1 = control[i + 1].first, y1 = control[i + 1].second;
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
      // Each segment starts on the pixel where the previous one ended, so that pixel is skipped.
      // Only neighbours in the list are compared: a path that crosses itself keeps the crossing
      // twice.
      if (out.empty() || out.back() != Pixel{x0, y0}) out.push_back({x0, y0});
      if (x0 == x1 && y0 == y1) break;
      const int e2 = 2 * err;
      if (e2 >= dy) err += dy, x0 += sx;
      if (e2 <= dx) err += dx, y0 += sy;
    }
  }
  // A single point forms no segment, so the loop above never runs for it.
  if (control.size() == 1) out.push_back(control[0]);
  return out;
}

void draw_stem(Image& stems, const std::vector<Pixel>& path, int len, bool thick) {
  len = std::min<int>(len, int(path.size()));
  for (int i = 0; i < len; ++i) {
    const auto [x, y] = path[size_t(i)];
    stems.set(x, y, pal::STEM);
    // The second column stops two pixels short, leaving the tip one pixel wide.
    if (thick && i < len - 2) stems.set(x - 1, y, pal::STEM_DARK);
  }
}

void draw_leaf(Image& leaves, int x, int y, double angle_deg, double length, double width) {
  const double ux = cos_deg(angle_deg), uy = -sin_deg(angle_deg);  // along the leaf (screen y grows down)
  const double nx = -uy, ny = ux;                      // across
  const int r = int(length) + 2;
  // Which side of the leaf faces the window light (up and to the right)?
  const double lit_side = (nx * 0.7 + ny * -0.7) >= 0 ? 1.0 : -1.0;
  std::vector<Pixel> mine;
  Image own(leaves.width(), leaves.height());
  for (int j = -r; j <= r; ++j)
    for (int i = -r; i <= r; ++i) {
      const double px = i, py = j;
      // u is the distance along the leaf and v the signed distance across it. At 90 degrees the
      // offset (0,-3) gives u = 3, v = 0.
      const double u = px * ux + py * uy;
      const double v = px * nx + py * ny;
      if (u < -0.2 || u > length) continue;
      // length must be above zero, as it divides here.
      const double t = std::max(0.0, u) / length;
      // Ovate: widest a third of the way out, rounded towards the stalk, pointed at the tip.
      const double shape = t < 0.35 ? std::sqrt(t / 0.35) : std::sqrt((1.0 - t) / 0.65);
      // The added 0.35 keeps a thin strip at stalk and tip, where shape is 0; at width 4 the
      // widest half is 2.35.
      const double half = width * 0.5 * shape + 0.35;
      if (std::abs(v) > half) continue;
      Rgba c;
      const bool lit = v * lit_side > 0.25;
      const bool rib = std::abs(v) <= 0.45 && length >= 4.5 && t > 0.1 && t < 0.85;
      if (rib) c = pal::LEAF;
      else if (lit) c = (t > 0.25 && t < 0.55 && std::abs(v) < half - 0.6 && width >= 3) ? pal::LEAF_SHINE : pal::LEAF_LIGHT;
      else c = (std::abs(v) > half - 0.8 && width >= 3) ? pal::LEAF_DARK : pal::LEAF;
      own.set(x + i, y + j, c);
      mine.push_back({x + i, y + j});
    }
  // Where the new leaf lies over older ones, a shaded seam keeps the leaves apart.
  for (const auto& [px, py] : mine)
    for (const auto& [dx, dy] : {Pixel{1, 0}, Pixel{-1, 0}, Pixel{0, 1}, Pixel{0, -1}}) {
      const int qx = px + dx, qy = py + dy;
      if (!own.opaque(qx, qy) && leaves.opaque(qx, qy)) leaves.set(qx, qy, pal::LEAF_DARK);
    }
  for (const auto& [px, py] : mine) leaves.set(px, py, own.get(px, py));
}

Rgba foliage_shade(int x, int y, int light, unsigned salt) {
  // Leafy clumps: a coarse hash makes patches of two-pixel leaves.
  const int clump = int(hash2(x / 2 + (y % 4 < 2 ? 0 : 1), y / 2, salt) % 9) - 4;
  // Clumps shift the light by -4 to 4, so an inner pixel that fill_foliage starts at 8 ranges from
  // 4 to 12, across three of the five shades.
  const int l = light + clump;
  if (l >= 15) return pal::LEAF_SHINE;
  if (l >= 10) return dither(x, y, pal::LEAF, pal::LEAF_LIGHT, 10);
  if (l >= 5) return pal::LEAF;
  if (l >= 1) return dither(x, y, pal::LEAF_DARK, pal::LEAF, 8);
  return pal::LEAF_DARK;
}

Image finish_plant(const Image& stems, const Image& leaves) {
  Image l = leaves;
  outline(l, pal::LEAF_OUTLINE);
  Image out = stems;
  composite(out, l);
  return out;
}

}  // namespace sv::art
