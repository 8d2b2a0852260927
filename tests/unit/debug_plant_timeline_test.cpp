/*
 * Checks the plant timeline, which replays per-day events from a base date and works out the
 * plant's state, dust, deaths, trims and statistics. A test calls start, edits events, and then
 * reads day results or display results. Changes made through event() need a recompute() before
 * reading, while the set_ methods and clear_future are read straight after the call. The effect of
 * a day's care on growth or death appears at the start of the next day, so many checks look one
 * day ahead.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/plant/debug_plant_timeline.h"

using namespace sv;

namespace {

constexpr const char* kBase = "2026-07-14";

// Both ends of the range are included. The replay runs once, after all the edits, since event()
// only hands out the record to change.
void water_and_wipe(DebugPlantTimeline& t, int from, int to) {
  for (int i = from; i <= to; ++i) {
    t.event(i).care_decision = WaterDecision::WATERED;
    t.event(i).wipe_window = true;
  }
  t.recompute();
}

void dry(DebugPlantTimeline& t, int from, int to) {
  for (int i = from; i <= to; ++i) t.event(i).care_decision = WaterDecision::DRY;
  t.recompute();
}

TEST(DebugPlantTimeline, StartFallsBackToTodayThenToAFixedDate) {
  DebugPlantTimeline t;
  t.start("", "2026-03-02");
  EXPECT_EQ(t.base_date_key(), "2026-03-02");
  t.start("", "");
  EXPECT_EQ(t.base_date_key(), DebugPlantTimeline::FALLBACK_BASE_DATE);
  // Day 400 is cut to 359, and 359 days after the fallback date of 1 January is 26 December.
  EXPECT_EQ(t.get_date_key(400), "2026-12-26");  // limited to day 359
  EXPECT_TRUE(t.is_initialized());
}

TEST(DebugPlantTimeline, WateredDaysGrowOnTheNextDaysStart) {
  DebugPlantTimeline t;
  t.start(kBase);
  water_and_wipe(t, 0, 9);
  const DebugDisplayResult day9 = t.get_display_result(9);
  // Days 0 to 9 are watered, but day 9 has not closed yet, so growth is 9 while the watering
  // statistics already count 10. The tenth growth day appears on day 10.
  EXPECT_EQ(day9.state.successful_growth_days, 9);
  EXPECT_STREQ(day9.display_phase, "AFTER ACTION");
  EXPECT_EQ(day9.stats.total_watered_days, 10);
  EXPECT_EQ(day9.stats.best_streak, 10);
  EXPECT_EQ(t.get_display_result(10).state.successful_growth_days, 10);
  // The wipe on day 9 brought the dust to 0, and one night adds 1.
  EXPECT_EQ(t.get_display_result(10).dust_level, 1);
}

TEST(DebugPlantTimeline, SixDryDaysKillAndTheDeathIsSeenOnTheNextDayOnce) {
  DebugPlantTimeline t;
  t.start(kBase);
  dry(t, 0, 5);
  const DebugDayResult& day5 = t.get_day_result(5);
  // The sixth dry day kills the plant as day 5 closes. The snapshot is taken just before that, so
  // it shows a living plant with 5 dry days, and day 6 is the first to begin dead.
  EXPECT_TRUE(day5.died_on_close);
  ASSERT_TRUE(day5.death_snapshot.has_value());
  EXPECT_FALSE(day5.death_snapshot->state.is_dead);

  const DebugDisplayResult day6 = t.get_display_result(6);
  EXPECT_TRUE(day6.day.entered_dead_now);
  EXPECT_TRUE(day6.state.is_dead);
  EXPECT_EQ(day6.day.death_source_day_index, 5);
  ASSERT_TRUE(day6.day.entry_death_snapshot.has_value());
  EXPECT_EQ(day6.day.entry_death_snapshot->state.dry_days, 5);
  EXPECT_EQ(day6.stats.plants_lost, 1);
  EXPECT_EQ(day6.stats.total_missed_days, 6);
  for (int day = 7; day <= 9; ++day) {
    EXPECT_TRUE(t.get_display_result(day).state.is_dead) << day;
    // entered_dead_now marks only the day the death is first seen, so anything that reacts to it
    // does so once.
    EXPECT_FALSE(t.get_display_result(day).day.entered_dead_now) << day;
  }
}

TEST(DebugPlantTimeline, ReplantGoesIntoTheDayNotItsStart) {
  DebugPlantTimeline t;
  t.start(kBase);
  dry(t, 0, 5);
  // The replant is applied before the same day's watering, so that watering belongs to the new
  // plant and gives it its first growth day on day 10.
  t.event(9).replant = true;
  t.event(9).care_decision = WaterDecision::WATERED;
  t.event(9).wipe_window = true;
  t.recompute();
  const DebugDisplayResult day9 = t.get_display_result(9);
  EXPECT_EQ(day9.day.date_key, "2026-07-23");
  EXPECT_EQ(day9.day.lifecycle_index, 2);
  EXPECT_TRUE(day9.day.replanted_now);
  EXPECT_EQ(day9.day.lifecycle_day, 1);
  EXPECT_TRUE(day9.day.state_at_start.is_dead);  // the dead plant the day began with
  EXPECT_FALSE(day9.state.is_dead);
  EXPECT_EQ(day9.state.successful_growth_days, 0);
  EXPECT_EQ(day9.stats.plants_planted, 2);
  EXPECT_EQ(t.get_display_result(10).state.successful_growth_days, 1);
}

TEST(DebugPlantTimeline, ReplantOfALivingPlantIsNotDone) {
  DebugPlantTimeline t;
  t.start(kBase);
  // The plant is alive on day 3, so the request is kept as an event but starts no second
  // lifecycle.
  t.set_replant(3, true);
  EXPECT_FALSE(t.get_day_result(3).replanted_now);
  EXPECT_EQ(t.get_day_result(3).lifecycle_index, 1);
}

TEST(DebugPlantTimeline, DayWithoutEventsShowsItsStartAndIsNotResolved) {
  DebugPlantTimeline t;
  t.start(kBase);
  const DebugDisplayResult day = t.get_display_result(4);
  EXPECT_STREQ(day.display_phase, "START");
  EXPECT_FALSE(day.day.has_actions);
  // Days without any event count as undecided, not as missed: after four of them dry_days is still
  // 0. Dust gathers all the same, one level a day.
  EXPECT_EQ(day.state.dry_days, 0);
  EXPECT_EQ(day.state.successful_growth_days, 0);
  EXPECT_EQ(day.dust_level, 4);
}

TEST(DebugPlantTimeline, DustBlocksTheLightFromSevenAndAWipeClearsIt) {
  DebugPlantTimeline t;
  t.start(kBase);
  // Without wipes the dust level equals the day number, so day 7 is the first to reach the
  // blocking level of 7 and its watering has no effect.
  for (int i = 0; i <= 8; ++i) t.event(i).care_decision = WaterDecision::WATERED;
  t.recompute();
  // Days 0-6 count (dust 0-6), days 7 and 8 are blocked.
  EXPECT_TRUE(t.get_day_result(7).light_blocked);
  EXPECT_FALSE(t.get_day_result(7).effective_care);
  EXPECT_EQ(t.get_display_result(9).state.successful_growth_days, 7);
  EXPECT_EQ(t.get_display_result(8).stats.current_streak, 0);
  t.set_wipe_window(8, true);
  // The wipe takes effect on its own day: day 8 was blocked, and now its watering counts, which
  // raises the growth seen on day 9 from 7 to 8.
  EXPECT_TRUE(t.get_day_result(8).effective_care);
  EXPECT_TRUE(t.get_display_result(8).window_wiped_today);
  EXPECT_EQ(t.get_display_result(9).state.successful_growth_days, 8);
  // Counting from the wipe on day 8, day 20 would have 12 levels of dust, but the limit is 10.
  EXPECT_EQ(t.get_day_result(20).dust_level_at_start, 10);  // capped
}

// A plant at adult stage 4 on day `day` (growth days 16), window kept clean.
DebugPlantTimeline grown_to_stage_four(int& day) {
  DebugPlantTimeline t;
  t.start(kBase);
  water_and_wipe(t, 0, 15);
  day = 16;
  return t;
}

TEST(DebugPlantTimeline, TrimsFollowTheTimelinesRule) {
  struct Case {
    const char* name;
    int watered_days;        // days 0.. watered with a wipe before the trim day
    const char* shape;
    bool wipe_on_trim_day;
    const char* ignored;     // "" when the trim is done
  };
  const Case cases[] = {
      {"next shape at stage 4", 16, "heart", true, ""},
      {"not the next shape", 16, "dog", true, "trim:dog:next_shape"},
      {"unknown shape", 16, "teapot", true, "trim:teapot:missing_asset"},
      {"below adult stage 4", 14, "heart", true, "trim:heart:stage"},
      {"still a bridge plant", 6, "heart", true, "trim:heart:state"},
  };
  for (const Case& c : cases) {
    DebugPlantTimeline t;
    t.start(kBase);
    water_and_wipe(t, 0, c.watered_days - 1);
    // Days 0 to watered_days - 1 are watered, so the same number is also the index of the first
    // day after them. With 16 watered days the trim falls on day 16, with 16 growth days behind
    // it.
    const int day = c.watered_days;
    t.event(day).trim_shape_id = c.shape;
    t.event(day).wipe_window = c.wipe_on_trim_day;
    t.recompute();
    const DebugDayResult& r = t.get_day_result(day);
    if (std::string(c.ignored).empty()) {
      EXPECT_TRUE(r.trimmed_now) << c.name;
      EXPECT_TRUE(t.get_display_result(day).state.topiary_active) << c.name;
      EXPECT_EQ(t.get_display_result(day).stats.total_trims, 1) << c.name;
    } else {
      EXPECT_FALSE(r.trimmed_now) << c.name;
      // A refused trim is reported as action, shape and reason, such as "trim:dog:next_shape". The
      // size is asserted first because the next line reads element 0.
      ASSERT_EQ(r.ignored_actions.size(), 1u) << c.name;
      EXPECT_EQ(r.ignored_actions[0], c.ignored) << c.name;
    }
  }
}

TEST(DebugPlantTimeline, TrimIsRefusedOnABlockedWindowOrADryPlant) {
  int day = 0;
  DebugPlantTimeline t = grown_to_stage_four(day);
  // The plant itself is healthy here, so the blocked window alone causes the refusal. Below, the
  // window is clear and two dry days alone give the same reason.
  EXPECT_EQ(t.trim_refusal("heart", t.get_day_result(day).state_after_actions, true, t.get_date_key(day)), "care");
  PlantState drying = t.get_day_result(day).state_after_actions;
  drying.dry_days = 2;
  EXPECT_EQ(t.trim_refusal("heart", drying, false, t.get_date_key(day)), "care");
  int count = 0;
  // The timeline asks this callback whether a shape's asset exists. The drying plant would be
  // refused for care as well, so getting "missing_asset" shows that the asset is checked first,
  // with a single call.
  DebugPlantTimeline with_check([&](const std::string&) {
    ++count;
    return false;
  });
  with_check.start(kBase);
  EXPECT_EQ(with_check.trim_refusal("heart", drying, false, kBase), "missing_asset");
  EXPECT_EQ(count, 1);
}

TEST(DebugPlantTimeline, ATrimExpiresAfterTwoDays) {
  int day = 0;
  DebugPlantTimeline t = grown_to_stage_four(day);
  t.set_trim_shape(day, "heart");
  ASSERT_TRUE(t.get_day_result(day).trimmed_now);
  // The trim day and the day after it show the shape. It ends at day 18 for a trim on day 16.
  EXPECT_TRUE(t.get_display_result(day + 1).state.topiary_active);
  EXPECT_TRUE(t.get_day_result(day + 2).topiary_expired_now);
  EXPECT_FALSE(t.get_display_result(day + 2).state.topiary_active);
}

TEST(DebugPlantTimeline, ClearFutureKeepsTheDayAndDropsLaterEvents) {
  DebugPlantTimeline t;
  t.start(kBase);
  dry(t, 0, 5);
  // Day 2 itself is kept, so the dry days 0 to 2 remain and 3 to 5 are dropped. Three dry days are
  // too few to kill, and the plant is alive again on day 6.
  t.clear_future(2);
  EXPECT_EQ(t.get_event(2).care_decision, WaterDecision::DRY);
  EXPECT_EQ(t.get_event(3).care_decision, WaterDecision::UNSET);
  EXPECT_FALSE(t.get_display_result(6).state.is_dead);
}

}  // namespace
