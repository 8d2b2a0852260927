/*
 * Tests the animation that crumbles a dead plant pixel by pixel. Starting it turns a snapshot into
 * a release queue; each _process call then moves pixels from the queue into the falling list at a
 * set rate, and one finished event marks the end. The tests step the controller by hand in fixed
 * frames, so the times they check are simulated and do not depend on the machine. Most feed it
 * plain blocks of pixels, and the last one runs the game's own adult pictures.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/resources/resource_loader.h"
#include "game/plant_view/plant_death_controller.h"
#include "game/plant_view/plant_palette_analyzer.h"

using namespace sv;

namespace {

using Death = PlantDeathController;
constexpr double kFrame = 1.0 / 60.0;

// A block of `w` x `h` pixels from (x0, y0); foliage where `leaf(x, y)`.
PlantVisualSnapshot block(int x0, int y0, int w, int h, const std::string& type = "ADULT",
                          bool (*leaf)(int, int) = [](int x, int) { return x % 2 == 0; }) {
  PlantVisualSnapshot s;
  s.visual_type = type;
  // Row by row from the top: the shuffle check below relies on this order. By default the even
  // columns are foliage.
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) s.pixels.push_back({{x, y}, Color(0.3f, 0.6f, 0.3f), leaf(x, y)});
  return s;
}

struct Crumble {
  int finished = 0;
  // Stays at -1 until the queue is first seen empty, so that only the first such frame is
  // recorded.
  double queue_empty_at = -1.0;
  double finished_at = -1.0;
};

// Steps 60 fps frames until the animation ends (or `limit` seconds pass).
Crumble run(Death& d, double limit = 60.0) {
  Crumble r;
  double t = 0.0;
  // The time limit keeps a controller that never finishes from hanging the test.
  while (t < limit && d.is_playing()) {
    d._process(kFrame);
    t += kFrame;
    if (r.queue_empty_at < 0 && d.get_remaining_source_pixel_count() == 0) r.queue_empty_at = t;
  }
  r.finished_at = t;
  return r;
}

}  // namespace

TEST(PlantDeath, EmptySnapshotFinishesAtOnceWithOneEvent) {
  Death d;
  int events = 0;
  // Connected before the start, because an empty snapshot reports its end from within the start
  // call.
  d.death_animation_finished.connect([&] { ++events; });
  d.start_death_from_snapshot({}, 5);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(d.get_state(), Death::DeathAnimationState::FINISHED);
  EXPECT_STREQ(d.get_state_name(), "DONE");
  // A frame after the end must not report it a second time.
  d._process(kFrame);
  EXPECT_EQ(events, 1);
}

TEST(PlantDeath, ReleaseRateAndDurationBySnapshot) {
  struct Case {
    const char* what;
    PlantVisualSnapshot snap;
    double rate;
    double empties_by;  // seconds
    int max_fallen;     // -1: all
  };
  // The rate is the pixel count over 7 s: 70 pixels give 10 per second. Five pixels would give
  // about 0.71, so the minimum of 1 applies and they take 5 s. The sprout's 14 pixels leave at 10
  // per second, which makes 1.4 s.
  const Case cases[] = {
      {"70 pixels over 7 s", block(20, 10, 10, 7), 10.0, 7.1, -1},
      {"5 pixels at the minimum rate", block(20, 10, 5, 1), 1.0, 5.1, -1},
      {"a sprout in 1.4 s, three of it fall", block(30, 8, 2, 7, "SPROUT"), 10.0, 1.5, 3},
      // Seven pixels a frame at 60 fps: a fixed cap of three a frame would take 17 s.
      {"3000 pixels still in 7 s", block(0, 0, 150, 20), 3000.0 / 7.0, 7.1, -1},
  };
  for (const Case& c : cases) {
    Death d;
    int events = 0;
    d.death_animation_finished.connect([&] { ++events; });
    d.start_death_from_snapshot(c.snap, 42);
    EXPECT_TRUE(d.is_playing()) << c.what;
    EXPECT_STREQ(d.get_state_name(), "ACTIVE");
    EXPECT_DOUBLE_EQ(d.get_pixels_per_second(), c.rate) << c.what;
    int max_falling = 0;
    double t = 0.0, empty_at = -1.0;
    while (d.is_playing() && t < 60.0) {
      d._process(kFrame);
      t += kFrame;
      // The highest number in the air at one time. For the sprout it stays at three although 14
      // pixels leave the queue.
      max_falling = std::max(max_falling, d.get_falling_pixel_count());
      if (empty_at < 0 && d.get_remaining_source_pixel_count() == 0) empty_at = t;
      // A pixel that reaches the removal line has to be gone by the end of the same frame.
      for (const Death::FallingPixel& f : d.get_falling_pixels()) ASSERT_LT(f.position.y, Death::FALL_REMOVE_Y);
    }
    EXPECT_LE(empty_at, c.empties_by) << c.what;
    // The lower bound rules out a queue that empties too early, and also one that never emptied,
    // since empty_at would still be -1 and pass the check above.
    EXPECT_GE(empty_at, c.empties_by - 0.3) << c.what;
    if (c.max_fallen >= 0) {
      EXPECT_EQ(max_falling, c.max_fallen) << c.what;
    }
    EXPECT_EQ(events, 1) << c.what;
    EXPECT_EQ(d.get_state(), Death::DeathAnimationState::FINISHED) << c.what;
    EXPECT_EQ(d.get_falling_pixel_count(), 0);
  }
}

TEST(PlantDeath, TopStripeEmptiesFirstAndFoliageGoesFirstWithinAStripe) {
  // The block starts at row 0, so y / 10 gives the stripe directly. Each stripe holds 200 pixels,
  // half of them foliage.
  const PlantVisualSnapshot snap = block(10, 0, 20, 70);  // 70 rows: seven stripes of ten rows
  Rng rng(99);
  const std::vector<PlantPixel> q = Death::build_release_queue(snap.pixels, rng);
  ASSERT_EQ(q.size(), snap.pixels.size());
  int prev_stripe = 0;
  bool prev_leaf = true;
  for (const PlantPixel& p : q) {
    const int stripe = p.position.y / 10;
    ASSERT_GE(stripe, prev_stripe) << "a lower stripe started before the one above emptied";
    if (stripe == prev_stripe && !prev_leaf) {
      EXPECT_FALSE(p.is_leaf) << "foliage after other pixels";
    }
    // Each stripe contains foliage, so its first pixel out must be a leaf.
    if (stripe != prev_stripe) {
      EXPECT_TRUE(p.is_leaf);
    }
    prev_stripe = stripe;
    prev_leaf = p.is_leaf;
  }
  // Shuffled within a stripe: not simply in snapshot order.
  int in_order = 0;
  // The first 100 entries are the foliage of the top stripe, compared by row and then column. An
  // unshuffled queue would score 99 of 99, a shuffled one about half, so the limit of 90 leaves
  // plenty of room.
  for (std::size_t i = 1; i < 100; ++i) in_order += q[i].position.y * 100 + q[i].position.x > q[i - 1].position.y * 100 + q[i - 1].position.x;
  EXPECT_LT(in_order, 90);
}

TEST(PlantDeath, SameSeedSameOrderOtherSeedOtherOrder) {
  const PlantVisualSnapshot snap = block(10, 5, 12, 12);
  auto order = [&](int64_t seed) {
    Death d;
    d.start_death_from_snapshot(snap, seed);
    std::vector<std::pair<int, int>> out;
    // Read before any frame has run, while the pending list is still the complete queue.
    for (const PlantPixel& p : d.get_pending_pixels()) out.push_back({p.position.x, p.position.y});
    return out;
  };
  EXPECT_EQ(order(7), order(7));
  // Adding 2 to the power of 31 changes no bit below the 32nd, so both calls end up with the same
  // seed.
  EXPECT_EQ(order(7), order(7 + (int64_t{1} << 31))) << "the seed is masked to 31 bits";
  EXPECT_NE(order(7), order(8));
}

TEST(PlantDeath, CancelClearsEverythingWithoutAnEvent) {
  Death d;
  int events = 0;
  d.death_animation_finished.connect([&] { ++events; });
  d.start_death_from_snapshot(block(20, 10, 10, 10), 1);
  // Two seconds at 100 / 7, about 14 pixels per second: some pixels are falling and most are still
  // queued, so the cancel has both to clear.
  for (int i = 0; i < 120; ++i) d._process(kFrame);
  ASSERT_GT(d.get_falling_pixel_count(), 0);
  d.cancel_and_clear();
  EXPECT_EQ(d.get_state(), Death::DeathAnimationState::IDLE);
  EXPECT_EQ(d.get_falling_pixel_count(), 0);
  EXPECT_EQ(d.get_remaining_source_pixel_count(), 0);
  DrawContext ctx;
  d._draw(ctx);
  EXPECT_TRUE(ctx.commands().empty());
  d._process(kFrame);
  EXPECT_EQ(events, 0);
  // A new start cancels a running one silently; only its own end is reported.
  d.start_death_from_snapshot(block(20, 10, 3, 3), 1);
  // The first run is still playing here. Had its cancel sent an event, the count below would be 2.
  d.start_death_from_snapshot(block(20, 10, 3, 3), 2);
  run(d);
  EXPECT_EQ(events, 1);
}

TEST(PlantDeath, EveryShippedAdultPictureEmptiesOnTimeAt60Fps) {
  for (int stage = 1; stage <= 15; ++stage) {
    char path[64];
    std::snprintf(path, sizeof path, "assets/room/sillvane/plant/flower_%02d.png", stage);
    TextureRef tex = ResourceLoader(SILLVANE_SOURCE_DIR).load_texture(path);
    ASSERT_TRUE(tex) << path;
    // The untinted picture and the driest tint level, as tinting can change how many pixels there
    // are to release.
    for (int level : {0, 5}) {
      PlantVisualSnapshot snap{PlantPaletteAnalyzer::build_tinted_texture(tex, level).all_plant_pixels, "ADULT"};
      Death d;
      d.start_death_from_snapshot(snap, 3);
      const Crumble r = run(d);
      // Pictures of any size must take close to the same 7 s, with a little slack for whole
      // frames.
      EXPECT_GT(r.queue_empty_at, 6.5) << path;
      EXPECT_LE(r.queue_empty_at, 7.2) << path << " level " << level << ": " << snap.pixels.size() << " pixels";
    }
  }
}
