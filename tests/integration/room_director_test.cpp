// The room director driven headless: start-up, day and phase changes, the real-date catch-up,
// the care actions with their statistics, and what reaches the save file.
#include <gtest/gtest.h>

#include "engine/core/system_info.h"
#include "engine/platform/platform.h"
#include "game/calendar/year_state_schedule.h"
#include "game/window/window_dust_controller.h"
#include "game/window/window_dust_state.h"
#include "support/room_harness.h"

namespace sv {
namespace {

using test::RoomHarness;

StatisticsRecord saved_stats(const RoomHarness& h) { return StatisticsRecord::from_dict(h.read_save().get_stats()); }

// ---- start-up --------------------------------------------------------------------------------

TEST(RoomStartup, FirstDayIsAppliedOnceAndTheFileHoldsEverySection) {
  RoomHarness h;
  h.set_now("2026-07-14T12:00");
  RoomDirector& room = h.start();

  EXPECT_EQ(room.current_day_index, 193);
  EXPECT_EQ(room.current_day_number, 194);
  EXPECT_EQ(room.current_phase, DayPhase::DAY);
  EXPECT_EQ(room.get_day_application_count(), 1);
  EXPECT_EQ(room.active_real_date_key, "2026-07-14");
  EXPECT_EQ(h.count_log_lines_containing("Day 194/360 started: calendar=calendar_14.png, phase=DAY, cloudy="), 1);
  EXPECT_EQ(h.count_log_lines_containing("Sillvane: year_seed="), 1);
  EXPECT_EQ(h.count_log_lines_containing("Sillvane: game_start_unix_time="), 1);

  SaveService save = h.read_save();
  for (const char* section : {"save", "game", "plant", "stats", "settings", "platform", "window_dust"}) {
    EXPECT_TRUE(save.config().has_section(section)) << section;
  }
  EXPECT_EQ(dict_string(save.get_plant_data(), "planted_date", ""), "2026-07-14");
  EXPECT_EQ(save.get_year_seed(), room.year_seed);
  EXPECT_EQ(room.current_year_schedule_seed, save.get_year_schedule_seed(2026));
  EXPECT_EQ(saved_stats(h), StatisticsRecord{});

  // The day's state comes from the schedule of the save's seed for this year.
  YearStateSchedule expected;
  expected.generate(save.get_year_schedule_seed(2026));
  EXPECT_EQ(room.current_day_state, expected.get_day_state(193));
}

TEST(RoomStartup, LayerSizeCheckNamesMissingAndWronglySizedPictures) {
  RoomHarness h;
  h.write_picture("assets/room/sillvane/sky_blue.png");
  h.write_picture("assets/room/sillvane/wall.png", 120, 90);
  h.start();

  EXPECT_EQ(h.count_log_lines_containing("sky_blue.png"), 0);
  EXPECT_EQ(h.count_log_lines_containing("WARNING: wall.png size is not 160x90. Check Pixelorama export settings."), 1);
  EXPECT_EQ(h.count_log_lines_containing("WARNING: bildings.png texture is missing."), 1);
  EXPECT_EQ(h.count_log_lines_containing("WARNING: smoke_0001.png texture is missing."), 1);
}

TEST(RoomStartup, DustRendererGetsTheModelsLevelSeedAndLighting) {
  RoomHarness h;
  h.set_now("2026-07-14T20:00");
  h.start();
  h.close();
  h.set_now("2026-07-19T20:00");  // five days of dust
  RoomDirector& room = h.start();

  WindowDustController* dust = room.get_window_dust_controller();
  ASSERT_NE(dust, nullptr);
  EXPECT_EQ(dust->get_dust_level(), 5);
  EXPECT_EQ(dust->get_visual_seed(), room.get_window_dust_state()->visual_seed);
  // Evening light tints the dust.
  EXPECT_FLOAT_EQ(dust->get_lighting_tint().r, 0.95f);
  EXPECT_FLOAT_EQ(dust->get_lighting_tint().g, 0.7f);
}

TEST(RoomStartup, SplashMarkDefersTheRevealUntilTheSplashIsDone) {
  RoomHarness h;
  EXPECT_FALSE(h.start().startup_reveal_pending);
  RoomDirector& room = h.start({}, true);
  EXPECT_TRUE(room.startup_reveal_pending);
  room.complete_startup_reveal();
  EXPECT_FALSE(room.startup_reveal_pending);
  room.complete_startup_reveal();  // a second call does nothing
  EXPECT_FALSE(room.startup_reveal_pending);
}

TEST(RoomStartup, DeveloperOverridesAreOffOutsideDeveloperMode) {
  RoomHarness h;
  h.set_now("2026-07-14T12:00");
  RoomDirector& room = h.start({{"debug_day_override_enabled", true}, {"debug_day_index", 40}});
  EXPECT_FALSE(room.debug_day_override_enabled);
  EXPECT_EQ(room.current_day_index, 193);
  EXPECT_FALSE(room._is_debug_fresh_start());
}

TEST(RoomStartup, DeveloperFreshStartLeavesTheSavedPlantAndStatisticsAlone) {
  if (!is_developer_build()) GTEST_SKIP() << "developer flags exist only in developer builds";
  RoomHarness h;
  h.set_now("2026-07-14T12:00");
  h.start()._water_plant_for_real_today();
  h.close();
  const VariantDict plant_before = h.read_save().get_plant_data();
  const StatisticsRecord stats_before = saved_stats(h);

  h.set_now("2026-07-20T12:00");
  RoomDirector& room = h.start({{"debug_mode", true}});
  EXPECT_TRUE(room._is_debug_fresh_start());
  EXPECT_TRUE(room._is_debug_day_override_active());
  EXPECT_EQ(room.current_day_index, 0);
  // Developer day 0 is drawn on today's real day of the year.
  EXPECT_EQ(room._get_visual_day_index(0), 198);
  EXPECT_EQ(room._get_visual_day_index(170), 8);
  h.step_seconds(2.0);
  h.close();

  EXPECT_EQ(h.read_save().get_plant_data(), plant_before);
  EXPECT_EQ(saved_stats(h), stats_before);
}

// ---- real date and day index -----------------------------------------------------------------

struct RolloverCase {
  const char* name;
  const char* before;  // two seconds before local midnight
  int index_before;
  int index_after;
  const char* new_date;
  int new_year;  // the schedule's year after midnight
};

void PrintTo(const RolloverCase& c, std::ostream* os) { *os << c.name; }

class RoomRollover : public ::testing::TestWithParam<RolloverCase> {};

TEST_P(RoomRollover, MidnightBringsTheRoomAndThePlantToTheNewDate) {
  const RolloverCase& c = GetParam();
  RoomHarness h;
  h.set_now(c.before);
  RoomDirector& room = h.start();
  ASSERT_EQ(room.current_day_index, c.index_before);
  const int applications = room.get_day_application_count();

  h.step_seconds(3.5);

  EXPECT_EQ(room.current_day_index, c.index_after);
  EXPECT_EQ(room.active_real_date_key, c.new_date);
  EXPECT_EQ(h.count_log_lines_containing("Sillvane: real date changed"), 1);
  // A full day application even when the index stays the same (the 16th and 17th share one).
  EXPECT_GE(room.get_day_application_count(), applications + 1);
  // The day before midnight has been settled: the new plant missed its first day.
  EXPECT_EQ(room.plant_state.last_processed_date, DateService::add_days(c.new_date, -1));
  EXPECT_EQ(room.stats.total_missed_days, 1);
  EXPECT_EQ(room.stats.current_streak, 0);
  EXPECT_EQ(saved_stats(h).total_missed_days, 1);
  EXPECT_EQ(room.get_window_dust_state()->dust_level, 1);

  SaveService save = h.read_save();
  EXPECT_EQ(room.current_year_schedule_seed, save.get_year_schedule_seed(c.new_year));
  YearStateSchedule expected;
  expected.generate(save.get_year_schedule_seed(c.new_year));
  EXPECT_EQ(room.current_day_state, expected.get_day_state(c.index_after));
}

INSTANTIATE_TEST_SUITE_P(
    Dates, RoomRollover,
    ::testing::Values(RolloverCase{"SameIndexIn31DayMonth", "2026-03-16T23:59:58", 75, 75, "2026-03-17", 2026},
                      RolloverCase{"FebruaryJumpsTwo", "2026-02-07T23:59:58", 36, 38, "2026-02-08", 2026},
                      RolloverCase{"NewYearRegeneratesSchedule", "2026-12-31T23:59:58", 359, 0, "2027-01-01", 2027}),
    [](const ::testing::TestParamInfo<RolloverCase>& info) { return std::string(info.param.name); });

TEST(RoomRollover, PlantSettledEarlierTheSameDayIsCaughtUpOnTheNextFrame) {
  RoomHarness h;
  h.set_now("2026-07-14T12:00");
  RoomDirector& room = h.start();
  h.step_frames(2);  // today has already been found settled
  ASSERT_EQ(room.plant_state.last_processed_date, "2026-07-13");

  // The plant's record now ends two days earlier, with today unchanged.
  VariantDict record = room.plant_state.to_lifecycle_data();
  record["planted_date"] = "2026-07-10";
  record["last_processed_date"] = "2026-07-11";
  room.plant_state.load_lifecycle(record);
  h.step_frames(1);

  EXPECT_EQ(room.plant_state.last_processed_date, "2026-07-13");
  EXPECT_EQ(room.plant_state.dry_days, 2);
  EXPECT_EQ(room.stats.total_missed_days, 2);
}

TEST(RoomRollover, NewYearScheduleDiffersFromTheOldOne) {
  RoomHarness h;
  h.set_now("2026-12-31T23:59:58");
  RoomDirector& room = h.start();
  const int64_t old_seed = room.current_year_schedule_seed;
  h.step_seconds(3.0);
  EXPECT_NE(room.current_year_schedule_seed, old_seed);
  EXPECT_EQ(h.count_log_lines_containing("Sillvane: year schedule generated for 2027"), 1);
}

struct PhaseCase {
  const char* before;
  DayPhase from;
  DayPhase to;
  const char* to_text;
};

void PrintTo(const PhaseCase& c, std::ostream* os) { *os << c.before; }

class RoomPhase : public ::testing::TestWithParam<PhaseCase> {};

TEST_P(RoomPhase, CrossingAnHourBandReappliesOnlyTheLighting) {
  const PhaseCase& c = GetParam();
  RoomHarness h;
  h.set_now(c.before);
  RoomDirector& room = h.start();
  ASSERT_EQ(room.current_phase, c.from);
  const int applications = room.get_day_application_count();
  const DayState day = room.current_day_state;
  h.clear_log();

  h.step_seconds(3.0);

  EXPECT_EQ(room.current_phase, c.to);
  EXPECT_EQ(room.get_day_application_count(), applications);
  EXPECT_EQ(room.current_day_state, day);
  EXPECT_EQ(h.count_log_lines_containing(std::string("phase=") + c.to_text), 1);
  EXPECT_EQ(h.count_log_lines_containing("real date changed"), 0);
}

INSTANTIATE_TEST_SUITE_P(Hours, RoomPhase,
                         ::testing::Values(PhaseCase{"2026-08-06T04:59:58", DayPhase::NIGHT, DayPhase::MORNING, "MORNING"},
                                           PhaseCase{"2026-08-06T08:59:58", DayPhase::MORNING, DayPhase::DAY, "DAY"},
                                           PhaseCase{"2026-08-06T16:59:58", DayPhase::DAY, DayPhase::SUNSET, "SUNSET"},
                                           PhaseCase{"2026-08-06T18:59:58", DayPhase::SUNSET, DayPhase::EVENING, "EVENING"},
                                           PhaseCase{"2026-08-06T21:59:58", DayPhase::EVENING, DayPhase::NIGHT, "NIGHT"}));

TEST(RoomDayIndex, HelpersClampAndSplitTheIndex) {
  struct Case {
    int index, month, day_in_month, number;
  };
  for (const Case& c : {Case{-5, 0, 0, 1}, Case{0, 0, 0, 1}, Case{29, 0, 29, 30}, Case{30, 1, 0, 31},
                        Case{193, 6, 13, 194}, Case{359, 11, 29, 360}, Case{400, 11, 29, 360}}) {
    EXPECT_EQ(RoomDirector::get_month_index(c.index), c.month) << c.index;
    EXPECT_EQ(RoomDirector::get_day_in_month_index(c.index), c.day_in_month) << c.index;
    EXPECT_EQ(RoomDirector::get_day_of_year_number(c.index), c.number) << c.index;
  }
}

TEST(RoomWeather, CloudyDaysAreStormyByTheSeedRoll) {
  RoomHarness h;
  RoomDirector& room = h.start();
  struct Case {
    int64_t year_seed;
    int visual_day;
    bool cloudy;
    int weather;
  };
  const Case cases[] = {
      {0, 0, true, RoomDirector::WEATHER_CLOUDY},   // roll 37
      {0, 4, true, RoomDirector::WEATHER_CLOUDY},   // roll 85
      {63, 0, true, RoomDirector::WEATHER_STORMY},  // roll 0
      {63, 0, false, RoomDirector::WEATHER_CLEAR},
      {-1, 0, true, RoomDirector::WEATHER_CLOUDY},  // roll 36
      {-1, 2, true, RoomDirector::WEATHER_STORMY},  // roll 10
      // A hand-edited seed at the ends of the integer range still rolls by its remainder.
      {INT64_MAX, 5, true, RoomDirector::WEATHER_CLOUDY},  // 7 + 222: roll 29
      {INT64_MAX, 2, true, RoomDirector::WEATHER_STORMY},  // 7 + 111: roll 18
      {INT64_MIN, 0, true, RoomDirector::WEATHER_CLOUDY},  // -8 + 37: roll 29
  };
  for (const Case& c : cases) {
    room.year_seed = c.year_seed;
    room.current_day_index = c.visual_day;
    room.is_cloudy_today = c.cloudy;
    EXPECT_EQ(room._get_effective_weather_mode(), c.weather) << c.year_seed << " day " << c.visual_day;
  }
}

// ---- care actions ----------------------------------------------------------------------------

// Moves the fake clock to noon of a later day and lets the room notice it.
void go_to_noon(RoomHarness& h, const std::string& date_key) {
  h.set_now(date_key + "T12:00");
  h.step_seconds(1.5);
}

TEST(RoomCare, WateringStreakGrowsOnConsecutiveDaysAndBreaksOnAMissedOne) {
  RoomHarness h;
  h.set_now("2026-07-14T12:00");
  RoomDirector& room = h.start();

  const char* days[] = {"2026-07-14", "2026-07-15", "2026-07-16"};
  for (int i = 0; i < 3; ++i) {
    if (i > 0) go_to_noon(h, days[i]);
    room._water_plant_for_real_today();
    EXPECT_EQ(room.stats.current_streak, i + 1);
    EXPECT_EQ(room.last_care_status_key, "CARE_WATERED");
    EXPECT_EQ(saved_stats(h), room.stats);
  }
  EXPECT_EQ(room.stats.best_streak, 3);
  EXPECT_EQ(room.stats.total_watered_days, 3);
  EXPECT_EQ(room.plant_state.successful_growth_days, 2);  // today's watering counts tomorrow

  go_to_noon(h, "2026-07-18");  // the 17th passed without water
  EXPECT_EQ(room.stats.total_missed_days, 1);
  EXPECT_EQ(room.stats.current_streak, 0);
  EXPECT_EQ(room.last_care_status_key, "");  // a new day clears the care status
  room._water_plant_for_real_today();
  EXPECT_EQ(room.stats.current_streak, 1);
  EXPECT_EQ(room.stats.best_streak, 3);
  EXPECT_EQ(saved_stats(h), room.stats);
}

TEST(RoomCare, RefusedWateringChangesNothing) {
  RoomHarness h;
  RoomDirector& room = h.start();
  room._water_plant_for_real_today();
  const StatisticsRecord after_first = room.stats;

  room._water_plant_for_real_today();  // twice on one day
  EXPECT_EQ(room.stats, after_first);
  EXPECT_EQ(room.last_care_status_key, "CARE_WATERED");

  room.plant_state.is_dead = true;  // a dead plant takes no water
  room.plant_state.plant_stage = 0;
  go_to_noon(h, "2026-07-15");
  const StatisticsRecord before_dead = room.stats;
  room._water_plant_for_real_today();
  EXPECT_EQ(room.stats.total_watered_days, before_dead.total_watered_days);
  EXPECT_EQ(room.plant_state.get_decision_for_date("2026-07-15"), PlantState::DECISION_UNSET);
}

TEST(RoomCare, WipingCleansTheWindowAndKeepsItsStreak) {
  RoomHarness h;
  h.set_now("2026-07-14T12:00");
  RoomDirector& room = h.start();
  WindowDustState& dust = *room.get_window_dust_state();

  room._wipe_window_for_real_today();  // a clean window is refused
  EXPECT_EQ(room.stats.total_window_wipes, 0);
  EXPECT_EQ(room.last_care_status_key, "");

  go_to_noon(h, "2026-07-17");
  ASSERT_EQ(dust.dust_level, 3);
  room._wipe_window_for_real_today();
  EXPECT_EQ(dust.dust_level, 0);
  EXPECT_EQ(room.stats.total_window_wipes, 1);
  EXPECT_EQ(room.stats.clean_window_streak, 1);
  EXPECT_EQ(room.last_care_status_key, "CARE_WINDOW_WIPED");
  EXPECT_FALSE(room._is_light_blocked_for_date("2026-07-17"));
  EXPECT_EQ(room.get_window_dust_controller()->get_dust_level(), 0);
  EXPECT_EQ(dict_int(h.read_save().get_window_dust_data(), "dust_level", -1), 0);
  EXPECT_EQ(saved_stats(h), room.stats);

  room._wipe_window_for_real_today();  // already wiped today
  EXPECT_EQ(room.stats.total_window_wipes, 1);

  // The day after a wipe adds no dust, so a second wipe then needs dust from elsewhere.
  go_to_noon(h, "2026-07-18");
  EXPECT_EQ(dust.dust_level, 0);
  dust.dust_level = 2;
  room._wipe_window_for_real_today();
  EXPECT_EQ(room.stats.clean_window_streak, 2);
  EXPECT_EQ(room.stats.best_clean_window_streak, 2);

  // Dust only returns two days after a wipe; wiping at the first chance keeps the streak.
  go_to_noon(h, "2026-07-19");
  EXPECT_EQ(dust.dust_level, 0);
  go_to_noon(h, "2026-07-20");
  ASSERT_EQ(dust.dust_level, 1);
  room._wipe_window_for_real_today();
  EXPECT_EQ(room.stats.clean_window_streak, 3);
  EXPECT_EQ(room.stats.best_clean_window_streak, 3);

  go_to_noon(h, "2026-07-24");  // a gap
  room._wipe_window_for_real_today();
  EXPECT_EQ(room.stats.total_window_wipes, 4);
  EXPECT_EQ(room.stats.clean_window_streak, 1);
  EXPECT_EQ(room.stats.best_clean_window_streak, 3);
}

TEST(RoomCare, DirtyWindowTurnsWateringIntoADryDay) {
  RoomHarness h;
  h.set_now("2026-07-14T12:00");
  RoomDirector& room = h.start();
  // Today's dust decides today's light when the day is settled tomorrow.
  room.get_window_dust_state()->dust_level = WindowDustState::GROWTH_BLOCK_DUST_DAYS;
  ASSERT_TRUE(room._window_dust_blocks_growth());
  room._water_plant_for_real_today();
  EXPECT_EQ(room.stats.total_watered_days, 1);
  go_to_noon(h, "2026-07-15");
  EXPECT_EQ(room.plant_state.successful_growth_days, 0);
  EXPECT_EQ(room.plant_state.dry_days, 1);
  EXPECT_EQ(room.stats.total_missed_days, 0);
}

TEST(RoomCare, PlantDeadWhileClosedIsCountedOnceAndReplantStartsANewOne) {
  RoomHarness h;
  h.set_now("2026-07-14T12:00");
  h.start();
  h.close();

  h.set_now("2026-07-21T12:00");
  RoomDirector* room = &h.start();
  EXPECT_TRUE(room->plant_state.is_dead);
  EXPECT_EQ(room->stats.plants_lost, 1);
  // Found at start-up: counted, not animated.
  EXPECT_EQ(room->plant_death_animation_lifecycle_id, -1);
  EXPECT_TRUE(dict_bool(h.read_save().get_plant_data(), "death_counted", false));
  room->_count_plant_loss_once();  // found again: still one loss
  EXPECT_EQ(room->stats.plants_lost, 1);
  for (const char* later : {"2026-07-21T18:00", "2026-07-23T09:00"}) {
    h.close();
    h.set_now(later);
    room = &h.start();
    EXPECT_EQ(room->stats.plants_lost, 1) << later;
    EXPECT_EQ(saved_stats(h).plants_lost, 1) << later;
  }

  const int lifecycle = room->plant_state.current_lifecycle_id;
  room->_replant_real_plant();
  EXPECT_FALSE(room->plant_state.is_dead);
  EXPECT_EQ(room->plant_state.current_lifecycle_id, lifecycle + 1);
  EXPECT_EQ(room->plant_state.last_replanted_date, "2026-07-23");
  EXPECT_EQ(room->plant_state.visual_growth_phase, "SPROUT");
  EXPECT_EQ(room->stats.plants_planted, 2);
  EXPECT_EQ(room->last_care_status_key, "CARE_REPLANTED");
  EXPECT_EQ(room->plant_death_animation_day_index, -1);
  SaveService save = h.read_save();
  EXPECT_EQ(dict_int(save.get_plant_data(), "current_lifecycle_id", 0), lifecycle + 1);
  EXPECT_EQ(StatisticsRecord::from_dict(save.get_stats()).plants_planted, 2);

  room->_replant_real_plant();  // a living plant is not replanted
  EXPECT_EQ(room->stats.plants_planted, 2);
  EXPECT_EQ(room->plant_state.current_lifecycle_id, lifecycle + 1);
}

TEST(RoomCare, DeathAtMidnightStartsItsAnimationAfterTheDayApplication) {
  RoomHarness h;
  h.set_now("2026-07-14T12:00");
  h.start();
  h.close();
  h.set_now("2026-07-19T23:59:58");  // five dry days settled: one more kills the plant
  RoomDirector& room = h.start();
  ASSERT_FALSE(room.plant_state.is_dead);
  ASSERT_EQ(room.plant_state.dry_days, 5);

  h.step_seconds(3.0);

  EXPECT_TRUE(room.plant_state.is_dead);
  EXPECT_EQ(room.stats.plants_lost, 1);
  // The deferred start ran after the new day was applied, and was recorded for this plant.
  EXPECT_EQ(room.plant_death_animation_lifecycle_id, room.plant_state.current_lifecycle_id);
  EXPECT_EQ(room.plant_death_animation_date_key, "2026-07-20");
  EXPECT_TRUE(room.plant_death_animation_completed);
  EXPECT_EQ(room.plant_death_animation_day_index, room.current_day_index);
  VariantDict plant = h.read_save().get_plant_data();
  EXPECT_EQ(dict_string(plant, "death_animation_date_key", ""), "2026-07-20");
  EXPECT_TRUE(dict_bool(plant, "death_animation_completed", false));
  EXPECT_TRUE(room._can_replant_now());
}

TEST(RoomCare, TrimNeedsTheFourthAdultStageAndCopiesTheTrimCount) {
  RoomHarness h;
  h.write_topiary_pictures();
  h.set_now("2026-11-20T12:00");
  RoomDirector& room = h.start();

  // A sprout may not be trimmed: nothing changes, not even the care status.
  room._on_menu_trim_requested();
  EXPECT_EQ(room.can_apply_next_topiary().reason, "not_adult");
  EXPECT_EQ(room.plant_state.total_trims, 0);
  EXPECT_EQ(room.last_care_status_key, "");

  VariantDict adult = room.plant_state.to_lifecycle_data();
  adult["successful_growth_days"] = 16;  // adult stage 4
  room.plant_state.load_lifecycle(adult);
  room.stats.total_trims = 7;  // left over from an earlier plant
  const TopiaryEligibility eligibility = room.can_apply_topiary("dog");
  EXPECT_TRUE(eligibility.allowed) << eligibility.reason;
  EXPECT_EQ(eligibility.shape_id, "heart");

  room._on_menu_trim_requested();
  EXPECT_TRUE(room.plant_state.topiary_active);
  EXPECT_EQ(room.plant_state.active_topiary_id, "heart");
  EXPECT_EQ(room.stats.total_trims, 1);
  EXPECT_EQ(room.last_care_status_key, "CARE_TRIMMED");
  EXPECT_EQ(dict_string(h.read_save().get_plant_data(), "active_topiary_id", ""), "heart");
  EXPECT_EQ(saved_stats(h).total_trims, 1);

  EXPECT_EQ(room.can_apply_next_topiary().reason, "active");
  room._on_menu_trim_requested();
  EXPECT_EQ(room.plant_state.total_trims, 1);
}

TEST(RoomCare, TrimIsRefusedWithoutItsPicture) {
  RoomHarness h;
  h.use_private_resource_root();  // no topiary pictures at all
  RoomDirector& room = h.start();
  VariantDict adult = room.plant_state.to_lifecycle_data();
  adult["successful_growth_days"] = 20;
  room.plant_state.load_lifecycle(adult);
  EXPECT_EQ(room.can_apply_next_topiary().reason, "missing_asset");
  room._on_menu_trim_requested();
  EXPECT_FALSE(room.plant_state.topiary_active);
}

TEST(RoomCare, ResumeRefreshRunsAtMostOnceInTwoSeconds) {
  RoomHarness h;
  h.set_now("2026-07-14T12:00");
  RoomDirector& room = h.start();
  const int applications = room.get_day_application_count();

  room._refresh_after_resume();
  room._refresh_after_resume();
  EXPECT_EQ(room.get_day_application_count(), applications + 1);

  h.set_now("2026-07-15T12:00:05");  // a day later: the plant is brought forward as well
  room._refresh_after_resume();
  EXPECT_EQ(room.get_day_application_count(), applications + 2);
  EXPECT_EQ(room.plant_state.last_processed_date, "2026-07-14");
  EXPECT_EQ(room.stats.total_missed_days, 1);
  EXPECT_EQ(saved_stats(h).total_missed_days, 1);

  h.set_now("2026-07-15T11:00");  // the clock was set back an hour
  room._refresh_after_resume();
  EXPECT_EQ(room.get_day_application_count(), applications + 3);
}

// ---- input -----------------------------------------------------------------------------------

TEST(RoomInput, F11TogglesFullScreenAndEscapeWithoutMenuIsLeftAlone) {
  RoomHarness h;
  h.start();
  // The window the room asks for its mode is the one the tree's services hand out.
  WindowControl& window = h.tree().services().window();
  ASSERT_EQ(window.get_window_mode(), WindowMode::WINDOWED);

  InputEvent f11 = InputEvent::key_event(Key::F11, true);
  h.tree().dispatch_input(f11);
  EXPECT_TRUE(f11.consumed);
  EXPECT_EQ(window.get_window_mode(), WindowMode::FULLSCREEN);
  InputEvent again = InputEvent::key_event(Key::F11, true);
  h.tree().dispatch_input(again);
  EXPECT_EQ(window.get_window_mode(), WindowMode::WINDOWED);

  InputEvent repeat = InputEvent::key_event(Key::F11, true, true);
  h.tree().dispatch_input(repeat);
  EXPECT_EQ(window.get_window_mode(), WindowMode::WINDOWED);

  InputEvent escape = InputEvent::key_event(Key::ESCAPE, true);
  h.tree().dispatch_input(escape);
  EXPECT_FALSE(escape.consumed);
}

}  // namespace
}  // namespace sv
