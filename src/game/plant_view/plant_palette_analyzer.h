// Recognises the green foliage of an adult plant picture and dries it: yellow and brown tints,
// drooping upper foliage from level 2, dropped rows and thinning from level 4. The same pass
// lists the pixels the leaf fall and the death animation work from.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "game/plant_view/plant_pixels.h"

namespace sv {

// Output positions written by foliage pixels, as a bitmap over the picture.
class LeafPixelSet {
 public:
  void reset(int width, int height);
  void insert(Vec2i p);
  bool contains(Vec2i p) const;
  int size() const { return count_; }
  bool empty() const { return count_ == 0; }

 private:
  int width_ = 0;
  int height_ = 0;
  int count_ = 0;
  std::vector<uint8_t> bits_;
};

struct TintAnalysis {
  // The tinted picture; the source itself when there was nothing to analyse.
  TextureRef texture;
  std::vector<LeafSource> leaf_sources;
  // Every foliage pixel written, in the order written.
  std::vector<LeafPixel> all_leaf_pixels;
  // Every visible output pixel, top to bottom, left to right.
  std::vector<PlantPixel> all_plant_pixels;
  LeafPixelSet leaf_pixel_set;
  int green_pixel_count = 0;
};

class PlantPaletteAnalyzer {
 public:
  static constexpr float GREEN_MIN_VALUE = 0.12f;
  static constexpr float GREEN_MIN_SATURATION = 0.2f;
  static constexpr float GREEN_HUE_MIN = 65.0f / 360.0f;
  static constexpr float GREEN_HUE_MAX = 170.0f / 360.0f;
  static constexpr int MAX_TINT_LEVEL = 5;
  static constexpr std::array<float, 6> TARGET_HUES{120.0f / 360.0f, 62.0f / 360.0f,
                                                    52.0f / 360.0f, 43.0f / 360.0f, 32.0f / 360.0f,
                                                    22.0f / 360.0f};
  static constexpr std::array<float, 6> TARGET_SATURATIONS{0.0f, 0.58f, 0.64f, 0.68f, 0.72f, 0.76f};
  static constexpr std::array<float, 6> TINT_STRENGTHS{0.0f, 0.22f, 0.42f, 0.58f, 0.74f, 0.88f};
  // The band of the foliage height, from its top row, that leaves fall from.
  static constexpr double LEAF_BAND_MIN = 0.45;
  static constexpr double LEAF_BAND_MAX = 0.85;

  static bool is_green_pixel(const Color& c);
  static bool is_blue_like(const Color& c);
  static Color tint_green(const Color& c, int level);
  // A null or empty picture gives it back untouched, with empty lists.
  static TintAnalysis build_tinted_texture(const TextureRef& picture, int level);
};

}  // namespace sv
