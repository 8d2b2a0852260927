/*
 * Runs the falling-leaf controller through simulated time and checks when leaves start, how long
 * they live and when their picture changes. Sources, dry level and visibility go in through
 * configure, which arms a random countdown; _process then runs it down, sheds bursts and moves the
 * leaves, and _draw shows them. The random generator is seeded before configure, because the first
 * delay is drawn there. Time passes only through _process, so seconds of falling cost no real
 * waiting.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/plant_view/leaf_fall_controller.h"

using namespace sv;

namespace {

using Leaves = LeafFallController;
constexpr double kFrame = 1.0 / 60.0;

// The sources stand side by side from column 20 on one row. Their red of 0.6 is the base for the
// darkening check further down.
std::vector<LeafSource> sources_at_row(float y, int n = 4) {
  std::vector<LeafSource> out;
  for (int i = 0; i < n; ++i) out.push_back({Vec2(20.0f + i, y), Color(0.6f, 0.5f, 0.2f)});
  return out;
}

// Whole frames are run until the sum reaches the given time, so the last one may overshoot by up
// to a frame.
void step(Leaves& l, double seconds) {
  for (double t = 0; t < seconds; t += kFrame) l._process(kFrame);
}

}  // namespace

TEST(LeafFall, BurstDelayByDryLevel) {
  struct Case {
    int level;
    double lo, hi;
  };
  const Case cases[] = {{1, 8, 13}, {2, 5, 9}, {3, 3, 6}, {4, 2, 4}, {5, 1, 3}, {9, 1, 3}};
  for (const Case& c : cases) {
    // Twenty seeds per level sample the random delay, since a single draw could land inside the
    // range by luck.
    for (uint64_t seed = 1; seed <= 20; ++seed) {
      Leaves l;
      l.seed_rng(seed);
      l.configure(sources_at_row(30), c.level, true);
      // Level 9 is limited to 5.
      EXPECT_GE(l.get_spawn_timer(), c.lo) << c.level;
      EXPECT_LE(l.get_spawn_timer(), c.hi) << c.level;
    }
  }
  // Level 5 sheds a burst of one or two every 1-3 seconds.
  Leaves l;
  l.seed_rng(3);
  l.configure(sources_at_row(30), 5, true);
  // The longest delay at level 5 is 3 s, so 3.05 s must hold a burst. With delays of at least 1 s
  // there is room for three, of two leaves at most, hence the upper bound of 6.
  step(l, 3.05);
  EXPECT_GE(l.get_falling_count(), 1);
  EXPECT_LE(l.get_falling_count(), 2 * 3);
}

TEST(LeafFall, ReconfiguringKeepsARunningTimer) {
  Leaves l;
  l.seed_rng(5);
  l.configure(sources_at_row(30), 1, true);
  // Level 1 waits at least 8 s, so after one second the countdown is still running. Configuring
  // level 2 must not draw a new delay, or frequent updates could put off a burst again and again.
  step(l, 1.0);
  const double left = l.get_spawn_timer();
  l.configure(sources_at_row(31), 2, true);
  EXPECT_DOUBLE_EQ(l.get_spawn_timer(), left);
}

TEST(LeafFall, NothingNewWhenOffButFallingLeavesFinish) {
  struct Case {
    const char* what;
    std::vector<LeafSource> sources;
    int level;
    bool visible;
  };
  const Case cases[] = {{"no sources", {}, 3, true}, {"level 0", sources_at_row(30), 0, true},
                        {"not visible", sources_at_row(30), 3, false}};
  for (const Case& c : cases) {
    Leaves l;
    l.seed_rng(1);
    l.configure(sources_at_row(30), 5, true);
    step(l, 3.1);
    const int falling = l.get_falling_count();
    ASSERT_GT(falling, 0);
    l.configure(c.sources, c.level, c.visible);
    EXPECT_FALSE(l.is_active()) << c.what;
    // One frame with shedding off separates the two rules: the count must not drop at once, as it
    // would after stop_and_clear, nor grow.
    l._process(kFrame);
    EXPECT_EQ(l.get_falling_count(), falling) << c.what << ": leaves in the air keep falling";
    step(l, 13.0);
    EXPECT_EQ(l.get_falling_count(), 0) << c.what << ": and no new ones came";
  }
}

TEST(LeafFall, StopAndClearEmptiesTheScreenAtOnce) {
  Leaves l;
  l.seed_rng(2);
  l.configure(sources_at_row(30), 5, true);
  step(l, 3.1);
  ASSERT_GT(l.get_falling_count(), 0);
  l.stop_and_clear();
  EXPECT_EQ(l.get_falling_count(), 0);
  EXPECT_EQ(l.get_source_count(), 0);
  EXPECT_FALSE(l.is_active());
  DrawContext ctx;
  l._draw(ctx);
  EXPECT_TRUE(ctx.commands().empty());
}

TEST(LeafFall, LeafLifeTravelAndFloor) {
  // A leaf from row 80 travels at least 12 rows: at least 6 s, and it leaves past row 92.
  for (uint64_t seed = 1; seed <= 10; ++seed) {
    Leaves l;
    l.seed_rng(seed);
    l.configure(sources_at_row(80, 1), 5, true);
    step(l, 3.05);
    ASSERT_GE(l.get_falling_count(), 1);
    // The leaf is copied because the frames run below change the list it comes from.
    const Leaves::FallingLeaf leaf = l.get_leaves().front();
    EXPECT_GE(leaf.max_life, 6.0);
    EXPECT_LE(leaf.max_life, 12.0);
    // A source red of 0.6 may end between 0.378 and 0.474 after the random darkening.
    EXPECT_LT(leaf.color.r, 0.6f * 0.79f) << "darkened by at least 0.22";
    EXPECT_GT(leaf.color.r, 0.6f * 0.63f);
    // Shedding is switched off so that the loop below waits only for leaves already in the air.
    l.configure({}, 0, false);
    double t = 0;
    while (l.get_falling_count() > 0 && t < 20) {
      l._process(kFrame);
      t += kFrame;
      // A leaf that passes the removal row must be gone in the same frame, so none may be seen
      // beyond it after _process.
      for (const Leaves::FallingLeaf& f : l.get_leaves()) ASSERT_LE(f.position.y, Leaves::REMOVE_Y);
    }
    EXPECT_LT(t, 12.0) << "a leaf from row 80 at 1.8-3.2 rows/s is past row 92 within 7 s";
  }
}

TEST(LeafFall, FadeOverTheLastTenthOfLife) {
  struct Case {
    double life, max_life, factor;
  };
  // The fade runs over the last tenth: at 9.5 of 10 s, half of the final second is left, which
  // gives 0.5. Past the end it stays at 0, and a life span of 0 gives 0 as well.
  const Case cases[] = {{0, 10, 1.0}, {9, 10, 1.0}, {9.5, 10, 0.5}, {10, 10, 0.0}, {12, 10, 0.0}, {1, 0, 0.0}};
  for (const Case& c : cases) EXPECT_NEAR(Leaves::fade_factor(c.life, c.max_life), c.factor, 1e-9) << c.life;
}

// A window sleeps until the leaves' next change: the look of no leaf changes before the time
// its bound gives, and the wait is never shorter than a leaf step unless the burst is due.
TEST(LeafFall, NothingTheLeavesDrawChangesBeforeTheirNextStep) {
  // Turns what is drawn into text, position and alpha per command, so that two moments can be
  // compared as plain lists.
  auto look = [](Leaves& l) {
    DrawContext ctx;
    l._draw(ctx);
    std::vector<std::string> out;
    for (const auto& c : ctx.commands())
      out.push_back(std::to_string(c.rect.x) + "," + std::to_string(c.rect.y) + "," + std::to_string(c.color.a));
    return out;
  };
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    Leaves l;
    l.seed_rng(seed);
    l.configure(sources_at_row(40, 6), 5, true);
    double t = 0.0, due = 0.0;
    int waits_over_a_frame = 0;
    std::vector<std::string> before = look(l);
    while (t < 20.0) {
      if (t >= due - 1e-9) {
        // The expected wait is the nearest of the next burst and the next change of any leaf.
        // Without shedding the burst is put out of reach at 1e9.
        double wait = l.is_active() ? l.get_spawn_timer() : 1e9;
        for (const Leaves::FallingLeaf& leaf : l.get_leaves()) wait = std::min(wait, Leaves::seconds_to_next_look(leaf));
        due = t + wait;
        if (wait > kFrame) ++waits_over_a_frame;
        const double slept = l._time_to_next_process();
        if (!l.get_leaves().empty())
          EXPECT_GE(slept, std::min(l.get_spawn_timer(), Leaves::LEAF_STEP_SECONDS) - 1e-9) << "seed " << seed;
        EXPECT_LE(slept, std::max(wait, Leaves::LEAF_STEP_SECONDS) + 1e-9) << "seed " << seed;
      }
      // Quarter frames place a change in time more finely than a frame would.
      l._process(kFrame / 4);
      t += kFrame / 4;
      const std::vector<std::string> now = look(l);
      // (the positions are floats: a change may come a hair, far less than a frame, early)
      if (now != before) ASSERT_GE(t, due - 1e-4) << "seed " << seed << ": a leaf changed before its step at " << t;
      before = now;
    }
    // A bound that was always zero would pass the checks above, so real waits must turn up as
    // well.
    EXPECT_GT(waits_over_a_frame, 10) << "seed " << seed;
  }
}
