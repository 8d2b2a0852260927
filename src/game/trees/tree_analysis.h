// What the seasonal tree analysis hands to the wind accents: the canopy, the crowns and the
// pixels the wind may move, with the month picture they came from.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/core/vec2.h"

namespace sv::trees {

struct Point {
  int x = 0;
  int y = 0;
  constexpr bool operator==(const Point&) const = default;
};

// The canopy as a mask over the picture (the set of canopy pixels).
class CanopySet {
 public:
  CanopySet() = default;
  CanopySet(int width, int height)
      : width_(width), height_(height), bits_(static_cast<std::size_t>(width > 0 && height > 0 ? width * height : 0), 0) {}

  bool contains(int x, int y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_ && bits_[static_cast<std::size_t>(y * width_ + x)] != 0;
  }
  bool contains(Point p) const { return contains(p.x, p.y); }
  void insert(int x, int y) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t& bit = bits_[static_cast<std::size_t>(y * width_ + x)];
    if (!bit) ++count_;
    bit = 1;
  }
  int size() const { return count_; }
  bool empty() const { return count_ == 0; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_ = 0;
  int height_ = 0;
  int count_ = 0;
  std::vector<uint8_t> bits_;
};

struct WindSource {
  Vec2 position;  // whole pixels
  Color color;    // the pixel's colour in the finished month picture
};

struct TreeRegion {
  int index = 0;
  int x_start = 0;
  int x_end = 0;
  int peak_x = 0;
  int peak_y = 0;
  int width = 0;
};

struct TreeAnalysis {
  TextureRef texture;  // nullptr when the source picture could not be loaded
  Image image;         // the month picture the texture was made from
  std::vector<WindSource> wind_sources;
  CanopySet canopy_pixel_set;
  std::vector<TreeRegion> tree_regions;
  int tree_peak_count = 0;
  int top_edge_wind_source_count = 0;
  int blossom_count = 0;
  // Also reported by the analysis log.
  int opaque_pixel_count = 0;
  int edge_point_count = 0;
  std::vector<Point> blossoms;  // in the order painted
};

}  // namespace sv::trees
