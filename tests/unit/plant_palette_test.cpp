/*
 * Tests the colour rules and the picture analysis behind a drying plant. Two predicates sort
 * pixels into green and blue-like, tint_green shifts a green towards brown as the level rises, and
 * build_tinted_texture returns the changed picture together with its foliage pixels, plant pixels
 * and edge sources. The effects build up by level: 1 only tints, 2 and 3 also let the foliage
 * droop, and 4 drops some pixels. Most tests paint small rectangles on a canvas, so the expected
 * counts can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_loader.h"
#include "game/plant_view/plant_palette_analyzer.h"

using namespace sv;

namespace {

using PA = PlantPaletteAnalyzer;

// The leaf's hue is about 122 degrees, well inside the green range. The stem's is about 35, below
// the lower edge of 65, so it is drawn but never counts as foliage.
const Color kLeaf = Color::from_hex("#55A458");
const Color kStem = Color::from_hex("#8C6A3C");

// Only what the painter draws counts as plant; the untouched canvas adds nothing to the pixel
// lists.
TextureRef picture(const std::function<void(Image&)>& paint, int w = 160, int h = 90) {
  Image img(w, h);
  paint(img);
  return Texture::create_from_image(std::move(img));
}

// Hue as a fraction of a full turn, so 65 degrees is about 0.18.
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
  // About one degree of hue: close to the edge, yet far enough away that rounding in the colour
  // conversion cannot flip the result.
  const float e = 0.003f;
  // Blue-like needs blue strictly above 1.08 times both other channels. At 0.5 the edge is 0.54,
  // which still fails. The teal's 0.5 beats its red but not its green of 0.6, so it stays green.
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
  // Zero and negative levels return the colour untouched, and levels above 5 behave as 5.
  EXPECT_EQ(PA::tint_green(leaf, 0), leaf);
  EXPECT_EQ(PA::tint_green(leaf, -3), leaf);
  EXPECT_EQ(PA::tint_green(leaf, 9), PA::tint_green(leaf, 5));
  float prev_hue = hue_of(leaf);
  for (int level = 1; level <= 5; ++level) {
    const Color t = PA::tint_green(leaf, level);
    EXPECT_FLOAT_EQ(t.a, 0.6f) << level;
    // The hue falls from about 122 degrees towards 22, so a smaller number means closer to brown.
    EXPECT_LT(hue_of(t), prev_hue) << "each level is yellower than the one before: " << level;
    prev_hue = hue_of(t);
  }
  // Level 5 is 88 % of the way to hue 22 at the leaf's own value.
  float h, s, v;
  leaf.to_hsv(h, s, v);
  const Color target = Color::from_hsv(22.0f / 360, 0.76f, v);
  const Color t5 = PA::tint_green(leaf, 5);
  // With this leaf, red climbs from 0.33 to about 0.61 and green falls from 0.64 to about 0.37.
  EXPECT_NEAR(t5.r, leaf.r + (target.r - leaf.r) * 0.88f, 1e-5);
  EXPECT_NEAR(t5.g, leaf.g + (target.g - leaf.g) * 0.88f, 1e-5);
}

TEST(PlantPalette, AbsentOrEmptyPictureGivesNothingToAnalyse) {
  TintAnalysis none = PA::build_tinted_texture(nullptr, 3);
  EXPECT_EQ(none.texture, nullptr);
  EXPECT_TRUE(none.all_plant_pixels.empty());
  TextureRef empty = Texture::create_from_image(Image());
  TintAnalysis e = PA::build_tinted_texture(empty, 3);
  // A picture without pixels comes back as the same texture, while an absent one gives no texture
  // at all.
  EXPECT_EQ(e.texture, empty);
  EXPECT_TRUE(e.leaf_sources.empty());
  EXPECT_EQ(e.green_pixel_count, 0);
}

TEST(PlantPalette, LevelZeroKeepsThePictureAndFindsEdgeSourcesInTheBand) {
  // A 5-wide block of foliage from row 20 to 40 over a stem pixel that is not green.
  TextureRef src = picture([](Image& img) {
    // 21 rows, 20 to 40 inclusive, so the distance from top to bottom row is 20. The relative
    // heights below divide by that.
    img.fill_rect({30, 20, 5, 21}, kLeaf);
    img.set_pixel(32, 41, kStem);
  });
  TintAnalysis a = PA::build_tinted_texture(src, 0);
  EXPECT_TRUE(a.texture->image() == src->image());
  EXPECT_EQ(a.green_pixel_count, 5 * 21);
  EXPECT_EQ(a.all_leaf_pixels.size(), 5u * 21u);
  EXPECT_EQ(a.all_plant_pixels.size(), 5u * 21u + 1u);
  // The stem lies in the lowest painted row, and the pixels are listed from the top down, so it
  // comes last.
  EXPECT_FALSE(a.all_plant_pixels.back().is_leaf) << "the stem is a plant pixel but no leaf";
  ASSERT_FALSE(a.leaf_sources.empty());
  for (const LeafSource& s : a.leaf_sources) {
    // The band from 0.45 to 0.85 of that height starts 9 rows down, at row 29, and ends 17 rows
    // down, at row 37.
    const double rel = (s.position.y - 20) / 20.0;
    EXPECT_GE(rel, 0.45);
    EXPECT_LE(rel, 0.85);
    EXPECT_TRUE(s.position.x == 30 || s.position.x == 34) << "only the outline: " << s.position.x;
  }
  // Rows 29-37 qualify, two edge columns each.
  EXPECT_EQ(a.leaf_sources.size(), 9u * 2u);
}

TEST(PlantPalette, DroopHangsTheFoliageBoxsUpperOuterPartsAndKeepsItsLowerHalf) {
  // A crown 21 wide (rows 40-44) on a stem 5 wide (rows 45-59): the foliage's own box, rows
  // 40-59, is halved, not the canvas.
  TextureRef src = picture([](Image& img) {
    img.fill_rect({20, 40, 21, 5}, kLeaf);
    img.fill_rect({28, 45, 5, 15}, kLeaf);
  });
  struct Case {
    Vec2i at;
    int level;
    int dy;
  };
  // The foliage spans columns 20 to 40, so column 30 is its middle and hangs least. Moving
  // outwards at level 3, column 24 drops one row and column 20 two.
  const Case cases[] = {
      {{30, 40}, 2, 0},  // the middle column stays
      {{20, 40}, 2, 1},  // an outer column hangs one row lower
      {{40, 44}, 2, 1},
      {{20, 40}, 3, 2},  // and two at level 3 at the very edge
      {{24, 40}, 3, 1},
      {{30, 50}, 2, 0},  // the lower half stays
      {{20, 40}, 1, 0},  // level 1 tints only
  };
  for (const Case& c : cases) {
    TintAnalysis a = PA::build_tinted_texture(src, c.level);
    const Vec2i want = c.at + Vec2i{0, c.dy};
    EXPECT_TRUE(a.leaf_pixel_set.contains(want)) << c.at.x << "," << c.at.y << " level " << c.level;
    // The cases that move all lie in crown columns, whose top row is 40. That row must be empty
    // afterwards, or the pixel was copied rather than moved.
    if (c.dy > 0) EXPECT_FALSE(a.leaf_pixel_set.contains({c.at.x, 40})) << "the column's top is left empty";
  }
  // No pixel lands on another: every foliage pixel is still drawn.
  for (int level : {2, 3}) {
    TintAnalysis a = PA::build_tinted_texture(src, level);
    // 21 x 5 in the crown and 5 x 15 in the stem make 180. The set of positions below has the same
    // size, so no two pixels share a place.
    EXPECT_EQ(a.all_plant_pixels.size(), 180u) << level;
    EXPECT_EQ(a.leaf_pixel_set.size(), 180u) << level;
  }
}

TEST(PlantPalette, DryLevelsTwoAndThreeKeepTheAdultPlantsPixels) {
  // The game's own adult pictures: the droop keeps at least 95 % of the visible pixels of
  // level 0 (it used to leave a lattice of holes), and the picture still changes.
  const ResourceLoader loader(SILLVANE_SOURCE_DIR);
  for (int stage = 1; stage <= 15; ++stage) {
    char path[64];
    std::snprintf(path, sizeof path, "assets/room/sillvane/plant/flower_%02d.png", stage);
    const TextureRef flower = loader.load_texture(path);
    ASSERT_TRUE(flower) << path;
    const std::size_t level0 = PA::build_tinted_texture(flower, 0).all_plant_pixels.size();
    for (int level : {2, 3}) {
      const TintAnalysis a = PA::build_tinted_texture(flower, level);
      // Multiplied out to stay in whole numbers: a picture with 1000 pixels at level 0 must keep
      // at least 950.
      EXPECT_GE(a.all_plant_pixels.size() * 100, level0 * 95) << path << " level " << level;
      int moved = 0;
      // Counts foliage that now stands where the source picture had nothing or something not
      // green, which is what a shifted pixel leaves as evidence.
      for (const LeafPixel& p : a.all_leaf_pixels) moved += flower->image().get_pixel(p.position.x, p.position.y).a == 0.0f ||
                                                            !PA::is_green_pixel(flower->image().get_pixel(p.position.x, p.position.y));
      // The first four stages are only held to the pixel count above.
      if (stage >= 5) EXPECT_GT(moved, 0) << path << ": the droop must show";
    }
  }
}

TEST(PlantPalette, LevelFourThinsOneFoliagePixelInSeventeen) {
  TextureRef src = picture([](Image& img) { img.fill_rect({10, 50, 40, 20}, kLeaf); });
  TintAnalysis a = PA::build_tinted_texture(src, 4);
  int dropped = 0;
  // Repeats the thinning rule over the painted block to find which pixels must go. In row 62, for
  // example, x = 22 gives 154 + 186 = 340, which is 20 x 17, so that pixel is dropped.
  for (int y = 50; y < 70; ++y)
    for (int x = 10; x < 50; ++x)
      if ((7 * x + 3 * y) % 17 == 0) {
        ++dropped;
        // Below the droop nothing moves in, so the hole stays.
        if (y >= 62) {
          EXPECT_FALSE(a.leaf_pixel_set.contains({x, y}));
          EXPECT_EQ(a.texture->image().get_pixel(x, y).a, 0.0f);
        }
      }
  EXPECT_GT(dropped, 0);
  // The green count is that of the whole 40 x 20 block, dropped pixels included; only the leaf
  // list shrinks.
  EXPECT_EQ(a.green_pixel_count, 800);
  EXPECT_EQ(static_cast<int>(a.all_leaf_pixels.size()), 800 - dropped);
}

TEST(PlantPalette, FlatFoliageUsesASpanOfOneAndFallsBackToAllCandidates) {
  // With a single row the top and bottom coincide, and a span of zero would mean dividing by zero.
  // A span of one gives a relative height of 0, below the band, so all six outline pixels serve as
  // sources instead.
  TextureRef src = picture([](Image& img) { img.fill_rect({40, 60, 6, 1}, kLeaf); });
  TintAnalysis a = PA::build_tinted_texture(src, 1);
  EXPECT_EQ(a.leaf_sources.size(), 6u) << "rel is 0 for every candidate: none in the band";
}
