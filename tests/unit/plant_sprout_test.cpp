/*
 * Tests how a sprout is drawn from its first two pixels up to the first adult picture. Growth
 * stages 0 to 4 use fixed masks above a base pixel; stages 5 to 9, the bridge, reveal flower_01
 * outwards from that base. Dryness and blocked light then change the pixels of the chosen stage.
 * Each test calls configure with a picture or nullptr and a seed, then set_visual_state, and reads
 * back the visible pixels; the last test only shows and hides the sprout.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/resources/resource_loader.h"
#include "game/plant_view/plant_palette_analyzer.h"
#include "game/plant_view/plant_sprout_controller.h"

using namespace sv;

namespace {

using Sprout = PlantSproutController;

TextureRef flower_01() { return ResourceLoader(SILLVANE_SOURCE_DIR).load_texture("assets/room/sillvane/plant/flower_01.png"); }

std::vector<Vec2i> positions(const std::vector<PlantPixel>& px) {
  std::vector<Vec2i> out;
  for (const PlantPixel& p : px) out.push_back(p.position);
  return out;
}

// Collects log lines while it is alive. The sink holds a pointer to this object, so the destructor
// has to remove it before the lines are gone.
struct LogCapture {
  std::vector<std::string> lines;
  LogCapture() {
    set_log_sink([this](LogLevel, const std::string& l) { lines.push_back(l); });
  }
  ~LogCapture() { set_log_sink(nullptr); }
};

}  // namespace

TEST(PlantSprout, MasksDrawTheirPixelsAboveTheBase) {
  struct Case {
    int stage;
    std::size_t count;
    Vec2i top;
  };
  const Case cases[] = {{0, 2, {32, 13}}, {1, 4, {32, 12}}, {2, 6, {32, 11}}, {3, 9, {33, 10}}, {4, 11, {32, 9}}};
  Sprout s;
  // Without a picture the masks stand at the fallback base and use the built-in colours checked at
  // the end.
  s.configure(nullptr, 0, 7);
  for (const Case& c : cases) {
    s.set_visual_state(c.stage, 0, false);
    const auto px = s.get_visible_pixels();
    ASSERT_EQ(px.size(), c.count) << c.stage;
    EXPECT_EQ(px[0].position, (Vec2i{32, 14})) << c.stage;
    Vec2i top = px[0].position;
    for (const PlantPixel& p : px) {
      // The strict comparison keeps the first pixel found on the highest row, so for a row with
      // several pixels the expected column depends on the drawing order.
      if (p.position.y < top.y) top = p.position;
      EXPECT_TRUE(p.is_leaf);
    }
    EXPECT_EQ(top, c.top) << c.stage;
  }
  // Stage 0 in the first two built-in foliage colours.
  s.set_visual_state(0, 0, false);
  EXPECT_EQ(s.get_visible_pixels()[0].color, Color::from_hex("#3E7F48"));
  EXPECT_EQ(s.get_visible_pixels()[1].color, Color::from_hex("#58A968"));
  // Both pixels of the smallest sprout also serve as leaf sources.
  EXPECT_EQ(s.get_leaf_sources().size(), 2u);
}

TEST(PlantSprout, DrynessBendsThinsAndBrowns) {
  Sprout s;
  // The lean checked below is the one for seed 0; another seed may send other pixels left and
  // right.
  s.configure(nullptr, 0, 0);
  s.set_visual_state(4, 0, false);
  const auto healthy = s.get_visible_pixels();

  // Dryness 2: rows above 12 lean one pixel sideways, by the seed; rows 12-14 stay.
  s.set_visual_state(4, 2, false);
  const auto dry2 = s.get_visible_pixels();
  ASSERT_EQ(dry2.size(), healthy.size());
  for (std::size_t i = 0; i < dry2.size(); ++i) {
    const Vec2i h = healthy[i].position;
    const int dx = dry2[i].position.x - h.x;
    // Indices divisible by three lean left and the others right: above row 12, index 6 would move
    // to x - 1 and index 7 to x + 1. The pixels near the base keep their place, so the stem stays
    // rooted.
    EXPECT_EQ(dx, h.y < 12 ? ((i % 3 == 0) ? -1 : 1) : 0) << i;
    EXPECT_EQ(dry2[i].position.y, h.y) << i;
    EXPECT_NE(dry2[i].color, healthy[i].color) << "darkened towards brown: " << i;
  }

  // Dryness 5: every pixel with index 1, 8, 15 ... is lost.
  s.set_visual_state(0, 5, false);
  // Of two pixels, index 1 goes and one is left. The eleven pixels of stage 4 lose indices 1 and
  // 8.
  EXPECT_EQ(s.get_visible_pixels().size(), 1u);
  s.set_visual_state(4, 5, false);
  EXPECT_EQ(s.get_visible_pixels().size(), 11u - 2u);

  // Dryness 4: every third pixel is one of the browns.
  s.set_visual_state(4, 4, false);
  const auto dry4 = s.get_visible_pixels();
  const Color b0 = Color::from_hex("#9A7A45"), b1 = Color::from_hex("#6E5634");
  // Which of the two browns appears is left open; only that indices 0 and 3 have one of them.
  EXPECT_TRUE(dry4[0].color == b0 || dry4[0].color == b1);
  EXPECT_TRUE(dry4[3].color == b0 || dry4[3].color == b1);
}

TEST(PlantSprout, BlockedLightDarkensAfterTheDryness) {
  Sprout s;
  s.configure(nullptr, 0, 3);
  // Healthy, leaning and thinned plants alike: the light must act on the colours that dryness has
  // already produced.
  for (int dry : {0, 3, 5}) {
    s.set_visual_state(3, dry, false);
    const auto lit = s.get_visible_pixels();
    s.set_visual_state(3, dry, true);
    const auto dark = s.get_visible_pixels();
    // Blocked light removes no pixel, which also lets the loop compare the two lists index by
    // index.
    ASSERT_EQ(lit.size(), dark.size());
    for (std::size_t i = 0; i < lit.size(); ++i) {
      EXPECT_NEAR(dark[i].color.g, lit[i].color.g * 0.88f, 1e-5) << dry << " " << i;
      EXPECT_FLOAT_EQ(dark[i].color.a, lit[i].color.a);
    }
  }
}

TEST(PlantSprout, BridgeGrowsFlowerOneOutwardFromTheBase) {
  TextureRef f1 = flower_01();
  ASSERT_TRUE(f1);
  Sprout s;
  s.configure(f1, 0, 11);
  const int n = s.get_bridge_pixel_count();
  // Enough pixels for the five bridge stages to differ clearly from each other.
  ASSERT_GT(n, 20);
  EXPECT_EQ(s.get_bridge_attachment(), (Vec2i{32, 14})) << "the stem rises from the base pixel";

  const auto& order = s.get_bridge_order();
  EXPECT_EQ(order.front().position, s.get_bridge_attachment());
  // Breadth-first: every pixel after the first touches one shown before it, and no pixel twice.
  std::set<std::pair<int, int>> seen;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const Vec2i p = order[i].position;
    // The insert fails on a position that was already there, so this one line checks for repeats.
    EXPECT_TRUE(seen.insert({p.x, p.y}).second);
    if (i == 0) continue;
    bool touches = false;
    // Only the four direct neighbours count; a pixel that touches the grown part at a corner alone
    // would look detached.
    for (Vec2i d : {Vec2i{0, 1}, Vec2i{-1, 0}, Vec2i{1, 0}, Vec2i{0, -1}})
      touches = touches || seen.count({p.x + d.x, p.y + d.y});
    EXPECT_TRUE(touches) << i;
  }
  // The whole of flower_01 is one plant: stage 9 draws every pixel that is not blue or faint.
  int drawable = 0;
  // Counts the drawable pixels independently of the controller. As the bridge only reaches
  // connected pixels, equal counts also show that no part of the picture is cut off from the base.
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 160; ++x) {
      const Color c = f1->image().get_pixel(x, y);
      if (c.a > 0.05f && !PlantPaletteAnalyzer::is_blue_like(c)) ++drawable;
    }
  EXPECT_EQ(n, drawable);

  const double shares[] = {0.15, 0.3, 0.5, 0.75, 1.0};
  for (int stage = 5; stage <= 9; ++stage) {
    s.set_visual_state(stage, 0, false);
    const auto px = s.get_visible_pixels();
    // Rounded up, so a stage never shows less than its share: 21 pixels at 0.15 make 3.15 and show
    // 4.
    const int grown = static_cast<int>(std::ceil(n * shares[stage - 5]));
    ASSERT_GE(static_cast<int>(px.size()), grown) << stage;
    // The grown part comes first in the visible list and in bridge order, so each stage extends
    // the one before it and never rearranges it.
    const std::vector<PlantPixel> bridge(px.begin(), px.begin() + grown);
    EXPECT_EQ(positions(bridge), positions({order.begin(), order.begin() + grown})) << stage;
    // Until the picture is whole, the last sprout stands where the bridge has not grown yet.
    for (auto it = px.begin() + grown; it != px.end(); ++it) {
      // Mask entries are offsets, so the base is added before they are compared with a pixel's
      // position.
      bool in_mask = false;
      for (Vec2i d : PlantSproutController::SPROUT_MASKS.back()) in_mask = in_mask || it->position == PlantSproutController::FALLBACK_BASE_POS + d;
      EXPECT_TRUE(in_mask) << stage;
    }
    // At the last stage no mask pixel may be left over beside the finished picture.
    if (stage == 9) EXPECT_EQ(static_cast<int>(px.size()), n);
  }
  // The masks now take flower_01's darkest, middle and lightest foliage.
  const auto colors = s.get_foliage_colors();
  float h, s0, v0, s2, v2;
  colors[0].to_hsv(h, s0, v0);
  colors[2].to_hsv(h, s2, v2);
  // Only brightness is compared: the first colour must be darker than the third. The hue is read
  // because the conversion returns it, and is not used.
  EXPECT_LT(v0, v2);
  EXPECT_TRUE(PlantPaletteAnalyzer::is_green_pixel(colors[1]));
}

TEST(PlantSprout, GrowthNeverMakesThePlantShorter) {
  // Top row drawn at each growth stage, then the first adult picture: never lower than before.
  const TextureRef f1 = ResourceLoader(SILLVANE_SOURCE_DIR).load_texture("assets/room/sillvane/plant/flower_01.png");
  ASSERT_TRUE(f1);
  PlantSproutController s;
  s.configure(f1, 0, 7);
  // Rows count downwards, so a smaller number is higher. 90 lies just below the canvas and lets
  // the first stage pass.
  int last_top = 90;
  for (int stage = 0; stage <= 9; ++stage) {
    s.set_visual_state(stage, 0, false);
    int top = 90;
    for (const PlantPixel& p : s.get_visible_pixels()) top = std::min(top, p.position.y);
    // Equal is allowed, since a stage may fill out sideways without getting taller.
    EXPECT_LE(top, last_top) << "stage " << stage;
    last_top = top;
  }
  int adult_top = 90;
  // Stops after the first row with a visible pixel, which is the top of the adult picture.
  for (int y = 0; y < 90 && adult_top == 90; ++y)
    for (int x = 0; x < 160; ++x)
      if (f1->image().get_pixel(x, y).a > 0.0f) adult_top = y;
  EXPECT_LE(adult_top, last_top) << "flower_01";
}

TEST(PlantSprout, WithoutFlowerOneTheBridgeKeepsTheLastMaskAndWarnsOnce) {
  // Has to exist before configure, or a warning given there would be missed.
  LogCapture log;
  Sprout s;
  s.configure(nullptr, 0, 0);
  s.set_visual_state(4, 0, false);
  // The last mask stage is the reference that the five bridge stages must repeat.
  const auto mask = positions(s.get_visible_pixels());
  for (int stage = 5; stage <= 9; ++stage) {
    s.set_visual_state(stage, 0, false);
    EXPECT_EQ(positions(s.get_visible_pixels()), mask) << stage;
  }
  int warnings = 0;
  // Each matching line adds one. The capture covers configure and all the stages, so the warning
  // must not come back with every state change.
  for (const std::string& l : log.lines) warnings += l.find("flower_01") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

TEST(PlantSprout, StartsHiddenAndShowsOnRequest) {
  Sprout s;
  EXPECT_FALSE(s.is_visible());
  // Works without a configure call before it. Stage 12 is above the range and is cut to 9, not
  // rejected.
  s.show_sprout(12, 9, false);
  EXPECT_TRUE(s.is_visible());
  EXPECT_EQ(s.get_growth_stage(), 9) << "stages are limited to 0-9";
  s.hide_sprout();
  EXPECT_FALSE(s.is_visible());
}
