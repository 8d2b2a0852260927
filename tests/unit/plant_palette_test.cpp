#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "game/plant_view/plant_palette_analyzer.h"

using namespace sv;

namespace {

using PA = PlantPaletteAnalyzer;

const Color kLeaf = Color::from_hex("#55A458");
const Color kStem = Color::from_hex("#8C6A3C");

TextureRef picture(const std::function<void(Image&)>& paint, int w = 160, int h = 90) {
  Image img(w, h);
  paint(img);
  return Texture::create_from_image(std::move(img));
}

float hue_of(const Color& c) {
  float h, s, v;
  c.to_hsv(h, s, v);
  return h;
}

}  // namespace

TEST(PlantPalette, ColourClassesAtTheirEdges) {
  struct Case {
    const char* what;
    Color color;
    bool green;
    bool blue_like;
  };
  const float e = 0.003f;
  const Case cases[] = {
      {"hue just above 65", Color::from_hsv(65.0f / 360 + e, 0.5f, 0.5f), true, false},
      {"hue just below 65", Color::from_hsv(65.0f / 360 - e, 0.5f, 0.5f), false, false},
      {"hue just below 170", Color::from_hsv(170.0f / 360 - e, 0.5f, 0.5f), true, false},
      {"hue just above 170", Color::from_hsv(170.0f / 360 + e, 0.5f, 0.5f), false, false},
      {"saturation 0.21", Color::from_hsv(0.33f, 0.21f, 0.5f), true, false},
      {"saturation 0.19", Color::from_hsv(0.33f, 0.19f, 0.5f), false, false},
      {"value 0.13", Color::from_hsv(0.33f, 0.5f, 0.13f), true, false},
      {"value 0.11", Color::from_hsv(0.33f, 0.5f, 0.11f), false, false},
      {"transparent green", Color(0.2f, 0.8f, 0.2f, 0.0f), false, false},
      {"blue at 1.08 x green and red", Color(0.5f, 0.5f, 0.54f), false, false},
      {"blue above 1.08 x", Color(0.5f, 0.5f, 0.55f), false, true},
      {"teal green: blue above red only", Color(0.2f, 0.6f, 0.5f), true, false},
      {"transparent blue", Color(0.1f, 0.1f, 0.9f, 0.0f), false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PA::is_green_pixel(c.color), c.green) << c.what;
    EXPECT_EQ(PA::is_blue_like(c.color), c.blue_like) << c.what;
  }
}

TEST(PlantPalette, TintLevelsTurnGreenTowardsBrownAndKeepAlpha) {
  const Color leaf(kLeaf.r, kLeaf.g, kLeaf.b, 0.6f);
  EXPECT_EQ(PA::tint_green(leaf, 0), leaf);
  EXPECT_EQ(PA::tint_green(leaf, -3), leaf);
  EXPECT_EQ(PA::tint_green(leaf, 9), PA::tint_green(leaf, 5));
  float prev_hue = hue_of(leaf);
  for (int level = 1; level <= 5; ++level) {
    const Color t = PA::tint_green(leaf, level);
    EXPECT_FLOAT_EQ(t.a, 0.6f) << level;
    EXPECT_LT(hue_of(t), prev_hue) << "each level is yellower than the one before: " << level;
    prev_hue = hue_of(t);
  }
  // Level 5 is 88 % of the way to hue 22 at the leaf's own value.
  float h, s, v;
  leaf.to_hsv(h, s, v);
  const Color target = Color::from_hsv(22.0f / 360, 0.76f, v);
  const Color t5 = PA::tint_green(leaf, 5);
  EXPECT_NEAR(t5.r, leaf.r + (target.r - leaf.r) * 0.88f, 1e-5);
  EXPECT_NEAR(t5.g, leaf.g + (target.g - leaf.g) * 0.88f, 1e-5);
}

TEST(PlantPalette, AbsentOrEmptyPictureGivesNothingToAnalyse) {
  TintAnalysis none = PA::build_tinted_texture(nullptr, 3);
  EXPECT_EQ(none.texture, nullptr);
  EXPECT_TRUE(none.all_plant_pixels.empty());
  TextureRef empty = Texture::create_from_image(Image());
  TintAnalysis e = PA::build_tinted_texture(empty, 3);
  EXPECT_EQ(e.texture, empty);
  EXPECT_TRUE(e.leaf_sources.empty());
  EXPECT_EQ(e.green_pixel_count, 0);
}

TEST(PlantPalette, LevelZeroKeepsThePictureAndFindsEdgeSourcesInTheBand) {
  // A 5-wide block of foliage from row 20 to 40 over a stem pixel that is not green.
  TextureRef src = picture([](Image& img) {
    img.fill_rect({30, 20, 5, 21}, kLeaf);
    img.set_pixel(32, 41, kStem);
  });
  TintAnalysis a = PA::build_tinted_texture(src, 0);
  EXPECT_TRUE(a.texture->image() == src->image());
  EXPECT_EQ(a.green_pixel_count, 5 * 21);
  EXPECT_EQ(a.all_leaf_pixels.size(), 5u * 21u);
  EXPECT_EQ(a.all_plant_pixels.size(), 5u * 21u + 1u);
  EXPECT_FALSE(a.all_plant_pixels.back().is_leaf) << "the stem is a plant pixel but no leaf";
  ASSERT_FALSE(a.leaf_sources.empty());
  for (const LeafSource& s : a.leaf_sources) {
    const double rel = (s.position.y - 20) / 20.0;
    EXPECT_GE(rel, 0.45);
    EXPECT_LE(rel, 0.85);
    EXPECT_TRUE(s.position.x == 30 || s.position.x == 34) << "only the outline: " << s.position.x;
  }
  // Rows 29-37 qualify, two edge columns each.
  EXPECT_EQ(a.leaf_sources.size(), 9u * 2u);
}

TEST(PlantPalette, DroopMovesOnlyTheUpperHalfSideways) {
  // One green pixel per case, alone in the picture.
  struct Case {
    Vec2i at;
    int level;
    Vec2i expected;
  };
  const Case cases[] = {
      {{30, 0}, 2, {29, 0}},   // (30 + 0) mod 3 = 0: left
      {{31, 0}, 2, {32, 0}},   // right
      {{32, 44}, 2, {33, 44}}, // last row of the upper half
      {{31, 45}, 2, {31, 45}}, // lower half stays
      {{0, 3}, 2, {0, 3}},     // (0 + 3) mod 3 = 0 would leave the picture: kept inside
      {{159, 1}, 2, {159, 1}}, // right border
      {{31, 0}, 1, {31, 0}},   // level 1 tints only
      {{30, 0}, 4, {29, 0}},   // and (3x + y) mod 5 = 0: one row down as well
  };
  for (const Case& c : cases) {
    TextureRef src = picture([&](Image& img) { img.set_pixel(c.at.x, c.at.y, kLeaf); });
    TintAnalysis a = PA::build_tinted_texture(src, c.level);
    ASSERT_EQ(a.all_leaf_pixels.size(), 1u) << c.at.x << "," << c.at.y;
    const Vec2i want = (c.level >= 4 && (3 * c.at.x + c.at.y) % 5 == 0) ? c.expected + Vec2i{0, 1} : c.expected;
    EXPECT_EQ(a.all_leaf_pixels[0].position, want) << c.at.x << "," << c.at.y << " level " << c.level;
    ASSERT_EQ(a.all_plant_pixels.size(), 1u) << "the old place is left empty";
    EXPECT_EQ(a.all_plant_pixels[0].position, want);
    EXPECT_TRUE(a.all_plant_pixels[0].is_leaf);
    EXPECT_TRUE(a.leaf_pixel_set.contains(want));
  }
}

TEST(PlantPalette, LevelFourThinsOneFoliagePixelInSeventeen) {
  TextureRef src = picture([](Image& img) { img.fill_rect({10, 50, 40, 20}, kLeaf); });
  TintAnalysis a = PA::build_tinted_texture(src, 4);
  int dropped = 0;
  for (int y = 50; y < 70; ++y)
    for (int x = 10; x < 50; ++x)
      if ((7 * x + 3 * y) % 17 == 0) {
        ++dropped;
        EXPECT_FALSE(a.leaf_pixel_set.contains({x, y}));
        EXPECT_EQ(a.texture->image().get_pixel(x, y).a, 0.0f);
        for (const LeafSource& s : a.leaf_sources) EXPECT_FALSE(s.position == Vec2(float(x), float(y)));
      }
  EXPECT_GT(dropped, 0);
  EXPECT_EQ(a.green_pixel_count, 800);
  EXPECT_EQ(static_cast<int>(a.all_leaf_pixels.size()), 800 - dropped);
  EXPECT_EQ(a.leaf_pixel_set.size(), 800 - dropped) << "lower-half pixels do not move at all";
}

TEST(PlantPalette, FlatFoliageUsesASpanOfOneAndFallsBackToAllCandidates) {
  TextureRef src = picture([](Image& img) { img.fill_rect({40, 60, 6, 1}, kLeaf); });
  TintAnalysis a = PA::build_tinted_texture(src, 1);
  EXPECT_EQ(a.leaf_sources.size(), 6u) << "rel is 0 for every candidate: none in the band";
}
