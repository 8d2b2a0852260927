/*
 * Checks how dust gathers on a window and how it is drawn. The model tests load a record as of a
 * given day, let `process_until_date` add dust day by day or `wipe` clear it, and read back the
 * level, the dates and the map of days whose light was blocked. The controller tests set a seed, a
 * level and a lighting context, then inspect the generated marks, the recorded draw commands or a
 * composed canvas. The two halves share no state, but both clamp the level to 0..10 and start
 * blocking growth at 7.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/render/compositor.h"
#include "engine/render/draw_context.h"
#include "engine/render/image.h"
#include "engine/scene/scene_tree.h"
#include "game/calendar/date_service.h"
#include "game/window_view/window_dust_controller.h"
#include "game/window/window_dust_state.h"

using namespace sv;

namespace {

// Loading alone adds no dust, so a test that needs elapsed days must call `process_until_date`
// itself. `seed` is only a fallback for a record that has no usable seed of its own.
WindowDustState loaded(const VariantDict& record, const std::string& today, int64_t seed = 77) {
  WindowDustState s;
  s.load_data(record, today, seed);
  return s;
}

}  // namespace

// ---- model ----

TEST(WindowDustState, LoadDefaultsAndSeedFallback) {
  // With nothing stored, the last processed date becomes today. A new window therefore starts
  // clean, with no past days to catch up on.
  WindowDustState empty = loaded({}, "2026-07-14", 99);
  EXPECT_EQ(empty.dust_level, 0);
  EXPECT_EQ(empty.last_processed_date, "2026-07-14");
  EXPECT_EQ(empty.last_wiped_date, "");
  EXPECT_FALSE(empty.wiped_today);
  EXPECT_EQ(empty.visual_seed, 99);

  // A stored seed of 0 counts as no seed and gives way to the fallback 99, while a stored level of
  // 42 is cut to the maximum of 10.
  WindowDustState zero_seed = loaded({{"visual_seed", 0}, {"dust_level", 42}}, "2026-07-14", 99);
  EXPECT_EQ(zero_seed.visual_seed, 99);
  EXPECT_EQ(zero_seed.dust_level, 10);

  // Values after a JSON round trip through the page may be numbers; the stored flag is ignored.
  WindowDustState s = loaded({{"dust_level", 4.0},
                              {"visual_seed", 123456.0},
                              {"last_processed_date", ""},
                              {"last_wiped_date", "2026-07-14"},
                              {"wiped_today", false}},
                             "2026-07-14");
  EXPECT_EQ(s.dust_level, 4);
  EXPECT_EQ(s.visual_seed, 123456);
  EXPECT_EQ(s.last_processed_date, "2026-07-14");
  EXPECT_TRUE(s.wiped_today);

  // `wiped_today` is worked out from the last wipe date: the 10th is not the 14th, so the stored
  // true is dropped.
  WindowDustState stale = loaded({{"wiped_today", true}, {"last_wiped_date", "2026-07-10"}}, "2026-07-14");
  EXPECT_FALSE(stale.wiped_today);
  EXPECT_EQ(loaded({{"dust_level", -3}}, "2026-07-14").dust_level, 0);
}

// A state with no blocked days writes exactly these five keys. Comparing the whole dictionary
// after a second load also catches a value that changes its type or content on the way through.
TEST(WindowDustState, RecordHasTheFiveKeysAndRoundTrips) {
  WindowDustState s = loaded({{"dust_level", 6}, {"last_processed_date", "2026-07-13"},
                              {"last_wiped_date", "2026-07-01"}, {"visual_seed", 5}},
                             "2026-07-14");
  const VariantDict r = s.to_data();
  std::set<std::string> keys;
  for (const auto& [k, v] : r) keys.insert(k);
  EXPECT_EQ(keys, (std::set<std::string>{"dust_level", "last_processed_date", "last_wiped_date",
                                         "visual_seed", "wiped_today"}));
  // Loading on the same day matters here, because `wiped_today` depends on the date passed in.
  WindowDustState back = loaded(r, "2026-07-14");
  EXPECT_EQ(back.to_data(), r);
}

// The start day is reported along with the seven new ones, hence eight entries. Level 0 on the
// 14th rises by one a day: the 20th ends at 6 and still lets light in, the 21st reaches 7 and does
// not.
TEST(WindowDustState, NeverWipedWeekBlocksTheLightOnTheSeventhDay) {
  WindowDustState s = loaded({{"last_processed_date", "2026-07-14"}}, "2026-07-14");
  DustCatchUpResult r = s.process_until_date("2026-07-21");
  EXPECT_FALSE(r.date_warning);
  EXPECT_EQ(s.dust_level, 7);
  EXPECT_EQ(s.last_processed_date, "2026-07-21");
  ASSERT_EQ(r.light_blocked_by_date.size(), 8u);
  for (int i = 0; i < 7; ++i) {
    const std::string d = DateService::add_days("2026-07-14", i);
    EXPECT_FALSE(r.light_blocked_by_date.at(d)) << d;
  }
  EXPECT_TRUE(r.light_blocked_by_date.at("2026-07-21"));
}

// The day after a wipe adds no dust, which shifts the whole count by one. For example, the 21st is
// W + 7 and has level 6, and the 22nd has level 7 and blocks; 2026-08-30 is W + 47, where 46 is
// cut to 10.
TEST(WindowDustState, FirstDayAfterAWipeStaysClean) {
  struct Case {
    const char* today;
    int level;
    bool blocked;
  };
  // Wiped on 2026-07-14: level k - 1 on day W + k, blocked again from W + 8.
  const Case cases[] = {{"2026-07-14", 0, false}, {"2026-07-15", 0, false},
                        {"2026-07-16", 1, false}, {"2026-07-21", 6, false},
                        {"2026-07-22", 7, true},  {"2026-08-30", 10, true}};
  for (const Case& c : cases) {
    // Each case starts from a fresh state, since a catch-up moves the processed date on and would
    // affect the next case.
    WindowDustState s = loaded({{"dust_level", 9}, {"last_processed_date", "2026-07-10"}}, "2026-07-14");
    // Four days on top of level 9 reach the cap of 10, so the wipe has to clear a full layer
    // before the count restarts.
    s.process_until_date("2026-07-14");
    EXPECT_TRUE(s.wipe("2026-07-14"));
    DustCatchUpResult r = s.process_until_date(c.today);
    EXPECT_EQ(s.dust_level, c.level) << c.today;
    EXPECT_EQ(r.light_blocked_by_date.at(c.today), c.blocked) << c.today;
    // The wipe day itself must report light, because its entry is taken from the level left after
    // the wipe, not from the level 10 before it.
    EXPECT_FALSE(r.light_blocked_by_date.at("2026-07-14")) << c.today;
    EXPECT_EQ(s.wiped_today, std::string(c.today) == "2026-07-14") << c.today;
  }
}

// Splitting a span into daily calls must not change the outcome, including over the year's end and
// over the dust-free day after a wipe.
TEST(WindowDustState, DailyCatchUpsAgreeWithOneLongCatchUp) {
  // The wipe date lies after the processed date on purpose: it puts the dust-free 28th inside the
  // span that both copies walk through.
  WindowDustState daily = loaded({{"last_processed_date", "2026-12-25"}, {"last_wiped_date", "2026-12-27"}},
                                 "2026-12-25");
  WindowDustState once = daily;
  daily.dust_level = once.dust_level = 3;
  for (int i = 1; i <= 12; ++i) daily.process_until_date(DateService::add_days("2026-12-25", i));
  once.process_until_date("2027-01-06");
  EXPECT_EQ(daily.dust_level, once.dust_level);
  EXPECT_EQ(once.dust_level, 10);  // 3 + 11 days (12-28 stays), limited
}

// Processing the same day again must be harmless: no dust is added, yet today's entry is still
// reported from the current level. Levels 6 and 7 sit on either side of the blocking limit.
TEST(WindowDustState, SameDayCatchUpReportsOnlyToday) {
  for (int level : {0, 6, 7, 10}) {
    WindowDustState s = loaded({{"dust_level", level}, {"last_processed_date", "2026-07-14"}}, "2026-07-14");
    DustCatchUpResult r = s.process_until_date("2026-07-14");
    ASSERT_EQ(r.light_blocked_by_date.size(), 1u);
    EXPECT_EQ(r.light_blocked_by_date.at("2026-07-14"), level >= 7) << level;
    EXPECT_EQ(s.dust_level, level);
    EXPECT_EQ(s.is_growth_blocking(), level >= WindowDustState::GROWTH_BLOCK_DUST_DAYS);
  }
}

// When the requested day is before the last processed one, the single entry is keyed by the stored
// date, the 14th, not by the requested 10th. Its value comes from the unchanged level 8, so it is
// blocked.
TEST(WindowDustState, ClockGoingBackWarnsAndChangesNothing) {
  WindowDustState s = loaded({{"dust_level", 8}, {"last_processed_date", "2026-07-14"}}, "2026-07-14");
  DustCatchUpResult r = s.process_until_date("2026-07-10");
  EXPECT_TRUE(r.date_warning);
  EXPECT_EQ(s.dust_level, 8);
  EXPECT_EQ(s.last_processed_date, "2026-07-14");
  ASSERT_EQ(r.light_blocked_by_date.size(), 1u);
  EXPECT_TRUE(r.light_blocked_by_date.at("2026-07-14"));
}

// A wipe returns true if there was dust to remove or if it is the first one that day, so only a
// repeat on clean glass is refused.
TEST(WindowDustState, WipeCountsWhenDirtyOrNotYetWipedToday) {
  WindowDustState s = loaded({{"dust_level", 3}, {"last_processed_date", "2026-07-14"}}, "2026-07-14");
  EXPECT_TRUE(s.wipe("2026-07-14"));
  EXPECT_EQ(s.dust_level, 0);
  EXPECT_TRUE(s.wiped_today);
  EXPECT_EQ(s.last_wiped_date, "2026-07-14");
  EXPECT_FALSE(s.wipe("2026-07-14"));  // clean and already wiped today
  EXPECT_TRUE(s.wipe("2026-07-15"));   // clean, but a new day's wipe
  // Wiping on a later day also moves the processed date forward, so a following catch-up starts
  // from the wipe.
  EXPECT_EQ(s.last_processed_date, "2026-07-15");

  // The setter clamps at both ends, just as loading does.
  s.set_dust_level(14);
  EXPECT_EQ(s.get_dust_level(), 10);
  s.set_dust_level(-1);
  EXPECT_EQ(s.get_dust_level(), 0);
}

// ---- renderer ----

namespace {

// The full area covered by the haze. The specks and streaks are held to the smaller rectangles in
// `DUST_MARK_RECTS`.
constexpr Rect2i kGlass = WindowDustController::WINDOW_DUST_RECT;

// A scene with one dust node under the root. The tree owns the node, and `dust` is a borrowed
// pointer that is valid only as long as `tree` lives.
struct DustScene {
  SceneTree tree;
  WindowDustController* dust = nullptr;
  DustScene(int level, int64_t seed) {
    auto node = std::make_unique<WindowDustController>();
    node->set_visual_seed(seed);
    node->set_dust_level(level);
    dust = tree.root()->add_child(std::move(node));
  }
  Image compose() {
    Image canvas(160, 90);
    Compositor().compose_canvas(tree.root(), canvas);
    return canvas;
  }
};

// Alpha is ignored: a pixel counts as untouched when its three colour channels are all zero.
bool is_black(const Image& img, int x, int y) {
  const Color c = img.get_pixel(x, y);
  return c.r8() == 0 && c.g8() == 0 && c.b8() == 0;
}

}  // namespace

// Expected counts come from the level: seven specks each, and a streak for every three levels but
// at least one once there is dust. Level 2 gives 14 and 1, level 10 gives 70 and 3. The seeds
// include a negative one and one wider than 31 bits.
TEST(WindowDustController, MarksStayOnTheGlassAndLevelZeroDrawsNothing) {
  for (int level = 0; level <= 10; ++level) {
    for (int64_t seed : {int64_t{1}, int64_t{987654321}, int64_t{-5}, int64_t{4294967295LL}}) {
      DustScene scene(level, seed);
      EXPECT_EQ(scene.dust->get_dust_pixels().size(), static_cast<size_t>(level * 7));
      EXPECT_EQ(scene.dust->get_dust_streaks().size(), level == 0 ? 0u : size_t(std::max(1, level / 3)));
      for (const Vec2i& p : scene.dust->get_dust_pixels()) {
        bool on_a_pane = false;
        for (const Rect2i& pane : WindowDustController::DUST_MARK_RECTS) on_a_pane |= pane.has_point(p.x, p.y);
        EXPECT_TRUE(on_a_pane) << level << " " << p.x << "," << p.y;
      }
      for (const DustStreak& s : scene.dust->get_dust_streaks()) {
        EXPECT_GE(s.length, 2);
        EXPECT_LE(s.length, 5);
        // The end is the last pixel covered, hence the minus one: a horizontal streak of length 5
        // from x = 10 ends at x = 14.
        const Vec2i end = s.horizontal ? Vec2i{s.pos.x + s.length - 1, s.pos.y}
                                       : Vec2i{s.pos.x, s.pos.y + s.length - 1};
        bool inside = false;
        // Both ends must lie in the same pane. As a streak is straight and a pane is a rectangle,
        // that keeps everything between them inside too, so no streak crosses a bar.
        for (const Rect2i& pane : WindowDustController::DUST_MARK_RECTS) {
          inside |= pane.has_point(s.pos.x, s.pos.y) && pane.has_point(end.x, end.y);
        }
        EXPECT_TRUE(inside) << level;
      }

      const Image canvas = scene.compose();
      for (int y = 0; y < 90; ++y) {
        for (int x = 0; x < 160; ++x) {
          if (level == 0 || !kGlass.has_point(x, y)) {
            ASSERT_TRUE(is_black(canvas, x, y)) << "level " << level << " at " << x << "," << y;
          }
        }
      }
      // Opposite corners of the glass show that the haze spans the full rectangle, even at level
      // 1, where it is faintest. `end_x` and `end_y` are exclusive.
      if (level > 0) {
        EXPECT_FALSE(is_black(canvas, kGlass.x, kGlass.y));
        EXPECT_FALSE(is_black(canvas, kGlass.end_x() - 1, kGlass.end_y() - 1));
      }
    }
  }
}

// A new controller has level 0. Looking at the commands rather than pixels shows that nothing is
// issued at all, not even a transparent haze, and that the weather bonus adds none.
TEST(WindowDustController, LevelZeroDrawsNothingWhateverTheWeather) {
  WindowDustController dust;
  for (int weather : {0, 1, 2}) {
    dust.set_lighting_context(LightingMode::NIGHT, static_cast<WeatherMode>(weather));
    DrawContext ctx;
    dust._draw(ctx);
    EXPECT_TRUE(ctx.commands().empty()) << weather;
  }
}

TEST(WindowDustController, HazeAndMarkAlphasFollowLevelAndWeather) {
  WindowDustController dust;
  dust.set_visual_seed(42);
  dust.set_dust_level(1);
  dust.set_lighting_context(LightingMode::DAY, WeatherMode::CLEAR);
  EXPECT_NEAR(dust.haze_alpha(), 0.0268, 0.001);
  DrawContext one;
  dust._draw(one);
  // Drawing order is haze, specks, streaks, and the indices below rely on it: 0 is the haze, 1 to
  // 7 are the specks and 8 is the single streak.
  ASSERT_EQ(one.commands().size(), 1u + 7u + 1u);
  EXPECT_EQ(one.commands()[0].rect, kGlass);
  EXPECT_NEAR(one.commands()[0].color.a, 0.0268, 0.001);
  EXPECT_NEAR(one.commands()[1].color.a, 0.104, 1e-4);
  EXPECT_NEAR(one.commands()[8].color.a, 0.09, 1e-4);
  // Day light tint on the base colour #D7C6A3.
  EXPECT_NEAR(one.commands()[0].color.r, 215 / 255.0f * 1.0f, 1e-3);
  EXPECT_NEAR(one.commands()[0].color.b, 163 / 255.0f * 0.82f, 1e-3);

  dust.set_dust_level(10);
  dust.set_lighting_context(LightingMode::NIGHT, WeatherMode::STORMY);
  EXPECT_FLOAT_EQ(dust.haze_alpha(), 0.66f);
  EXPECT_NEAR(dust.speck_alpha(), 0.32, 1e-5);
  EXPECT_NEAR(dust.streak_alpha(), 0.27, 1e-5);
  DrawContext ten;
  dust._draw(ten);
  EXPECT_EQ(ten.commands().size(), 1u + 70u + 3u + 16u) << "haze, specks, streaks, grime on four edges of four panes";
  // Night tint, then a third of the way to the storm's grey-blue.
  const Color night(215 / 255.0f * 0.42f, 198 / 255.0f * 0.5f, 163 / 255.0f * 0.68f);
  // Worked for green: 198 / 255 * 0.5 is about 0.388, and 0.34 of the way to 0.5 gives about
  // 0.426.
  const Color expected = night.lerp(Color(0.42f, 0.5f, 0.58f), 0.34f);
  EXPECT_NEAR(ten.commands()[0].color.g, expected.g, 1e-4);
  EXPECT_NEAR(ten.commands()[0].color.b, expected.b, 1e-4);
}

TEST(WindowDustController, TintTables) {
  // Codes are plain integers so that a row can hold values outside the enums. Lighting and weather
  // are looked up separately: row {3, 7} keeps its own light while its weather falls back to white
  // with no bonus.
  struct Case {
    int lighting, weather;
    Color light, weather_tint;
    double bonus;
  };
  const Case cases[] = {
      {0, 0, {0.92f, 0.96f, 1.0f}, Color::white(), 0.0},
      {1, 1, {1.0f, 0.95f, 0.82f}, {0.62f, 0.64f, 0.66f}, 0.05},
      {2, 2, {1.0f, 0.55f, 0.32f}, {0.42f, 0.5f, 0.58f}, 0.1},
      {3, 7, {0.95f, 0.7f, 0.48f}, Color::white(), 0.0},
      {4, 0, {0.42f, 0.5f, 0.68f}, Color::white(), 0.0},
      {-1, -1, {1.0f, 0.95f, 0.82f}, Color::white(), 0.0},
  };
  WindowDustController dust;
  for (const Case& c : cases) {
    // Codes out of range take the day light and clear weather.
    dust.set_lighting_context(static_cast<LightingMode>(c.lighting), static_cast<WeatherMode>(c.weather));
    EXPECT_EQ(dust.get_lighting_tint(), c.light) << c.lighting;
    EXPECT_EQ(dust.get_weather_tint(), c.weather_tint) << c.weather;
    EXPECT_DOUBLE_EQ(dust.get_weather_visibility_bonus(), c.bonus) << c.weather;
  }
}

// The layout depends on the seed and level alone, not on the order of the setters, which is why
// `a` and `b` are set up in opposite order.
TEST(WindowDustController, LayoutRepeatsForSeedAndLevelAndChangesWithThem) {
  WindowDustController a, b;
  a.set_visual_seed(7);
  a.set_dust_level(5);
  b.set_dust_level(5);
  b.set_visual_seed(7);
  ASSERT_EQ(a.get_dust_pixels().size(), 35u);
  EXPECT_EQ(a.get_dust_pixels(), b.get_dust_pixels());

  // The seed is masked to 31 bits.
  b.set_visual_seed(7 + (int64_t{1} << 31));
  EXPECT_EQ(a.get_dust_pixels(), b.get_dust_pixels());

  // One step in the seed is enough to move the specks, at the same level and count.
  b.set_visual_seed(8);
  EXPECT_NE(a.get_dust_pixels(), b.get_dust_pixels());

  a.set_dust_level(12);
  EXPECT_EQ(a.get_dust_level(), 10);
  EXPECT_TRUE(a.is_growth_blocking());
  // Clearing also empties the generated marks at once, with no draw needed in between.
  a.clear_dust();
  EXPECT_EQ(a.get_dust_level(), 0);
  EXPECT_TRUE(a.get_dust_pixels().empty());
  EXPECT_TRUE(a.get_dust_streaks().empty());
  EXPECT_EQ(a.get_glass_pane_rects()[1], Rect2i(87, 8, 27, 25));
}

// ---- the blocked days kept for the Journal ----

TEST(WindowDustState, RemembersTheBlockedDaysOfEachCatchUp) {
  WindowDustState s = loaded({{"dust_level", 5}, {"last_processed_date", "2026-07-01"}}, "2026-07-01");
  s.process_until_date("2026-07-04");  // levels 6, 7, 8: the 3rd and 4th are blocked
  EXPECT_EQ(s.blocked_days, (std::set<std::string>{"2026-07-03", "2026-07-04"}));
  // A wipe during the 4th lets that day's light through: the next catch-up clears it.
  s.wipe("2026-07-04");
  s.process_until_date("2026-07-05");
  EXPECT_EQ(s.blocked_days, (std::set<std::string>{"2026-07-03"}));
  // Thirty days on, the old day has left the window.
  s.process_until_date("2026-08-02");
  // The 3rd is exactly 30 days before 2026-08-02, and that age is already too old. The 12th, 21
  // days back, stays.
  EXPECT_EQ(s.blocked_days.count("2026-07-03"), 0u);
  EXPECT_EQ(*s.blocked_days.begin(), "2026-07-12");  // level 7 again on the eighth dusty day
}

// Of the five stored entries only the 10th survives: 2026-05-01 is too old, the 20th is after
// today, "junk" is no date and 3 is no string.
TEST(WindowDustState, BlockedDaysRoundTripAndDropWhatDoesNotBelong) {
  WindowDustState s = loaded({{"blocked_days", VariantArray{Variant("2026-07-10"), Variant("2026-05-01"),
                                                            Variant("2026-07-20"), Variant("junk"), Variant(3)}}},
                             "2026-07-14");
  EXPECT_EQ(s.blocked_days, (std::set<std::string>{"2026-07-10"}));
  EXPECT_EQ(loaded(s.to_data(), "2026-07-14").blocked_days, s.blocked_days);
  s.blocked_days.clear();
  // An empty set is left out of the record instead of being written as an empty array.
  EXPECT_EQ(s.to_data().count(WindowDustState::BLOCKED_DAYS_KEY), 0u);
}

TEST(WindowDustController, GlassThatBlocksTheLightLooksShut) {
  // Level 7 is where the light is blocked: grime crusts along every pane's edges, which level 6
  // does not show, so the step is more than one more speck of dust.
  auto edge_pixels = [](int level) {
    WindowDustController dust;
    dust.set_visual_seed(5);
    dust.set_dust_level(level);
    DrawContext context;
    dust._draw(context);
    // A set of pixels, so marks that overlap count once and the share cannot exceed 1.
    std::set<std::pair<int, int>> covered;
    for (const DrawCommand& c : context.commands()) {
      // The haze is told apart by size: it is more than 2 pixels in both directions, while a mark
      // stays thin in at least one. A thicker mark would be skipped here and lower the share.
      if (c.rect.w > 2 && c.rect.h > 2) continue;  // the haze
      for (int y = c.rect.y; y < c.rect.end_y(); ++y)
        for (int x = c.rect.x; x < c.rect.end_x(); ++x) covered.insert({x, y});
    }
    int edge = 0, total = 0;
    for (const Rect2i& pane : WindowDustController::DUST_MARK_RECTS)
      for (int x = pane.x; x < pane.end_x(); ++x) {
        // Two pixels per column, the top and the bottom row of the pane. The left and right edges
        // are not measured.
        total += 2;
        edge += covered.count({x, pane.y}) + covered.count({x, pane.end_y() - 1});
      }
    return static_cast<double>(edge) / total;
  };
  EXPECT_LT(edge_pixels(6), 0.5);
  // Exactly 1 is a fair demand: when every edge pixel is covered, the two counts are equal and the
  // division is exact.
  EXPECT_DOUBLE_EQ(edge_pixels(7), 1.0);
  EXPECT_DOUBLE_EQ(edge_pixels(10), 1.0);
}
