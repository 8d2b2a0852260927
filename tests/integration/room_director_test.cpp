// The room director driven headless: start-up, day and phase changes, the real-date catch-up,
// the care actions with their statistics, and what reaches the save file.
#include <gtest/gtest.h>

#include "engine/core/system_info.h"
#include "engine/platform/platform.h"
#include "game/calendar/year_state_schedule.h"
#include "engine/render/canvas_item.h"
#include "game/plant_view/plant_death_controller.h"
#include "game/window/window_dust_state.h"
#include "game/window_view/window_dust_controller.h"
#include "engine/ui/button.h"
#include "game/menu/main_menu_controller.h"
#include "game/menu/menu_module.h"
#include "support/room_harness.h"

namespace sv {
namespace {

using test::RoomHarness;

// Reads the save file anew on each call, so comparing it with the context's statistics shows what
// was really written, not what is in memory.
StatisticsRecord saved_stats(const RoomHarness& h) { return StatisticsRecord::from_dict(h.read_save().get_stats()); }

// ---- start-up --------------------------------------------------------------------------------

TEST(RoomStartup, FirstDayIsAppliedOnceAndTheFileHoldsEverySection) {
  RoomHarness h;
  h.set_now("2026-07-14T12:00");
  RoomDirector& room = h.start();

  // The year is counted as twelve months of 30 indices from 0, so 14 July is 6 * 30 + 13 = 193.
  // The log counts from 1 and says 194.
  EXPECT_EQ(room.context().view.day_index, 193);
  EXPECT_EQ(room.context().view.phase, DayPhase::DAY);
  EXPECT_EQ(room.get_day_application_count(), 1);
  EXPECT_EQ(room.active_real_date_key(), "2026-07-14");
  EXPECT_EQ(h.count_log_lines_containing("Day 194/360 started: calendar=calendar_14.png, phase=DAY, cloudy="), 1);
  EXPECT_EQ(h.count_log_lines_containing("Sillvane: year_seed="), 1);
  EXPECT_EQ(h.count_log_lines_containing("Sillvane: game_start_unix_time="), 1);

  SaveService save = h.read_save();
  for (const char* section : {"save", "game", "plant", "stats", "settings", "platform", "window_dust"}) {
    EXPECT_TRUE(save.config().has_section(section)) << section;
  }
  EXPECT_EQ(dict_string(save.get_plant_data(), "planted_date", ""), "2026-07-14");
  EXPECT_EQ(save.get_year_seed(), room.context().year_seed);
  EXPECT_EQ(room.context().year_schedule_seed, save.get_year_schedule_seed(2026));
  // A first start settles no day and counts no care, so the saved record still equals a default
  // one.
  EXPECT_EQ(saved_stats(h), StatisticsRecord{});

  // The day's state comes from the schedule of the save's seed for this year.
  YearStateSchedule expected;
  // The schedule is built again from the saved seed alone. It must give the same day state as the
  // room's, or a restart would change the weather of a day already seen.
  expected.generate(save.get_year_schedule_seed(2026));
  EXPECT_EQ(room.context().view.day_state, expected.get_day_state(193));
}

// Covers three outcomes: a picture of the right size logs nothing, one of 120x90 logs a size
// warning, and pictures that were not written are named as missing.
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
  // The first start plants and saves; the second, five days later, catches up one dust level a
  // day, from 0 to 5. 20:00 lies in the evening band, which gives the tint checked below.
  RoomHarness h;
  h.set_now("2026-07-14T20:00");
  h.start();
  h.close();
  h.set_now("2026-07-19T20:00");  // five days of dust
  RoomDirector& room = h.start();

  WindowDustController* dust = room.get_node_as<WindowDustController>("Layers/WindowDust");
  ASSERT_NE(dust, nullptr);
  EXPECT_EQ(dust->get_dust_level(), 5);
  EXPECT_EQ(dust->get_visual_seed(), room.context().window_dust.visual_seed);
  // Evening light tints the dust.
  EXPECT_FLOAT_EQ(dust->get_lighting_tint().r, 0.95f);
  EXPECT_FLOAT_EQ(dust->get_lighting_tint().g, 0.7f);
}

TEST(RoomStartup, SplashMarkDefersTheRevealUntilTheSplashIsDone) {
  RoomHarness h;
  // Without the splash mark there is nothing to wait for; the second argument of the next start
  // sets it.
  EXPECT_FALSE(h.start().is_startup_reveal_pending());
  RoomDirector& room = h.start({}, true);
  EXPECT_TRUE(room.is_startup_reveal_pending());
  room.complete_startup_reveal();
  EXPECT_FALSE(room.is_startup_reveal_pending());
  room.complete_startup_reveal();  // a second call does nothing
  EXPECT_FALSE(room.is_startup_reveal_pending());
}

TEST(RoomStartup, DeveloperOverridesAreOffOutsideDeveloperMode) {
  RoomHarness h;
  h.set_now("2026-07-14T12:00");
  // The flags ask for day 40, but without developer mode they are dropped and the room stays on
  // the real day, 193.
  RoomDirector& room = h.start({{"debug_day_override_enabled", true}, {"debug_day_index", 40}});
  EXPECT_FALSE(room.context().overrides.debug_day_override_enabled);
  EXPECT_EQ(room.context().view.day_index, 193);
  EXPECT_FALSE(room.context().overrides.debug_fresh_session);
}

TEST(RoomStartup, DeveloperFreshStartLeavesTheSavedPlantAndStatisticsAlone) {
  if (!is_developer_build()) GTEST_SKIP() << "developer flags exist only in developer builds";
  RoomHarness h;
  h.set_now("2026-07-14T12:00");
  h.start();
  h.care(CareAction::WATER);
  h.close();
  // Taken from the file after the close, so they include the watering and are the state the
  // developer session must leave untouched.
  const VariantDict plant_before = h.read_save().get_plant_data();
  const StatisticsRecord stats_before = saved_stats(h);

  h.set_now("2026-07-20T12:00");
  RoomDirector& room = h.start({{"debug_mode", true}});
  EXPECT_TRUE(room.context().overrides.debug_fresh_session);
  EXPECT_TRUE(room.context().view.developer_day);
  // A developer session begins at index 0 whatever the date. The real day of the year goes into
  // the visual index instead: 20 July is 6 * 30 + 18 = 198, as the 16th and 17th share an index.
  EXPECT_EQ(room.context().view.day_index, 0);
  // Developer day 0 is drawn on today's real day of the year.
  EXPECT_EQ(room.context().view.visual_day_index, 198);
  // The developer index is added to the real one and wrapped at 360: 198 + 170 = 368, which gives
  // 8.
  room.context().overrides.debug_day_index = 170;
  update_day_view(room.context());
  EXPECT_EQ(room.context().view.visual_day_index, 8);  // round the end of the year
  // Two seconds of frames and then a close give the date check, the deferred save and the closing
  // save their chance to write, so the comparison below would catch any of them.
  h.step_seconds(2.0);
  h.close();

  EXPECT_EQ(h.read_save().get_plant_data(), plant_before);
  EXPECT_EQ(saved_stats(h), stats_before);
}

// ---- real date and day index -----------------------------------------------------------------

struct RolloverCase {
  // Used by the parameterised suite as the readable part of each test's name, so it must be unique
  // and made of letters and digits.
  const char* name;
  const char* before;  // two seconds before local midnight
  int index_before;
  int index_after;
  const char* new_date;
  int new_year;  // the schedule's year after midnight
};

// GoogleTest finds this by argument lookup and prints the name; without it a failing case would be
// shown as raw bytes. It has to stay in the namespace of the struct.
void PrintTo(const RolloverCase& c, std::ostream* os) { *os << c.name; }

class RoomRollover : public ::testing::TestWithParam<RolloverCase> {};

TEST_P(RoomRollover, MidnightBringsTheRoomAndThePlantToTheNewDate) {
  const RolloverCase& c = GetParam();
  RoomHarness h;
  h.set_now(c.before);
  RoomDirector& room = h.start();
  ASSERT_EQ(room.context().view.day_index, c.index_before);
  const int applications = room.get_day_application_count();

  // Midnight comes after two seconds; the other 1.5 s leave room for at least one once-a-second
  // date check on the new date.
  h.step_seconds(3.5);

  EXPECT_EQ(room.context().view.day_index, c.index_after);
  EXPECT_EQ(room.active_real_date_key(), c.new_date);
  EXPECT_EQ(h.count_log_lines_containing("Sillvane: real date changed"), 1);
  // A full day application even when the index stays the same (the 16th and 17th share one).
  EXPECT_GE(room.get_day_application_count(), applications + 1);
  // The day before midnight has been settled: the new plant missed its first day.
  EXPECT_EQ(room.context().plant.last_processed_date, DateService::add_days(c.new_date, -1));
  // The plant was planted before midnight and never watered, so settling that single day gives one
  // missed day and one level of dust, and the file must agree with memory.
  EXPECT_EQ(room.context().stats.total_missed_days, 1);
  EXPECT_EQ(room.context().stats.current_streak, 0);
  EXPECT_EQ(saved_stats(h).total_missed_days, 1);
  EXPECT_EQ(room.context().window_dust.dust_level, 1);

  SaveService save = h.read_save();
  // Each calendar year has its own schedule seed. In the New Year case the context must already
  // hold the one for 2027, with index 0 looked up in that new schedule.
  EXPECT_EQ(room.context().year_schedule_seed, save.get_year_schedule_seed(c.new_year));
  YearStateSchedule expected;
  expected.generate(save.get_year_schedule_seed(c.new_year));
  EXPECT_EQ(room.context().view.day_state, expected.get_day_state(c.index_after));
}

// The indices follow from 30 per month. 16 and 17 March both give 2 * 30 + 15 = 75. 7 February
// gives 30 + 6 = 36, and the 8th gives 38 because the short month is stretched. 31 December is the
// last index, 359, and the next day is 0.
INSTANTIATE_TEST_SUITE_P(
    Dates, RoomRollover,
    ::testing::Values(RolloverCase{"SameIndexIn31DayMonth", "2026-03-16T23:59:58", 75, 75, "2026-03-17", 2026},
                      RolloverCase{"FebruaryJumpsTwo", "2026-02-07T23:59:58", 36, 38, "2026-02-08", 2026},
                      RolloverCase{"NewYearRegeneratesSchedule", "2026-12-31T23:59:58", 359, 0, "2027-01-01", 2027}),
    [](const ::testing::TestParamInfo<RolloverCase>& info) { return std::string(info.param.name); });

// The day index can change a moment before the once-a-second date check sees the new date; the
// new date is still applied once.
TEST(RoomRollover, MidnightBetweenTwoDateChecksAppliesTheNewDayOnce) {
  RoomHarness h;
  h.set_now("2026-07-14T23:59:58");
  RoomDirector& room = h.start();
  h.step_seconds(0.5);
  // Moves the clock without running frames, so the check timer does not advance with it. The clock
  // stands at 23:59:59 with half a second on the timer: the next checks fall at 23:59:59.5 and
  // 00:00:00.5, with midnight between them.
  h.tree().services().clock().advance(0.5);  // midnight now falls half-way between two checks
  const int applications = room.get_day_application_count();
  h.step_seconds(2.5);
  EXPECT_EQ(room.active_real_date_key(), "2026-07-15");
  // The changed index and the changed date are noticed at different moments, yet together they may
  // add only one application.
  EXPECT_EQ(room.get_day_application_count(), applications + 1);
  EXPECT_EQ(h.count_log_lines_containing("Day 195/360 started"), 1);
  EXPECT_EQ(h.count_log_lines_containing("Sillvane: real date changed"), 1);
}

// Settling must not depend on the date having changed. The frames before have already found today
// settled, so this also shows that the room does not hold on to that answer once the plant's
// record changes.
TEST(RoomRollover, PlantSettledEarlierTheSameDayIsCaughtUpOnTheNextFrame) {
  RoomHarness h;
  h.set_now("2026-07-14T12:00");
  RoomDirector& room = h.start();
  h.step_frames(2);  // today has already been found settled
  ASSERT_EQ(room.context().plant.last_processed_date, "2026-07-13");

  // The plant's record now ends two days earlier, with today unchanged.
  VariantDict record = room.context().plant.to_lifecycle_data();
  // With the record settled through the 11th and today the 14th, the 12th and 13th are left.
  // Neither was watered, which gives the two dry and two missed days below.
  record["planted_date"] = "2026-07-10";
  record["last_processed_date"] = "2026-07-11";
  room.context().plant.load_lifecycle(record);
  // A single frame is far shorter than the one-second date check, so the catch-up has to come from
  // the frame itself.
  h.step_frames(1);

  EXPECT_EQ(room.context().plant.last_processed_date, "2026-07-13");
  EXPECT_EQ(room.context().plant.dry_days, 2);
  EXPECT_EQ(room.context().stats.total_missed_days, 2);
}

TEST(RoomRollover, NewYearScheduleDiffersFromTheOldOne) {
  RoomHarness h;
  h.set_now("2026-12-31T23:59:58");
  RoomDirector& room = h.start();
  // Copied as a number before midnight, since the context's own field is overwritten when the new
  // year's schedule is made.
  const int64_t old_seed = room.context().year_schedule_seed;
  h.step_seconds(3.0);
  EXPECT_NE(room.context().year_schedule_seed, old_seed);
  EXPECT_EQ(h.count_log_lines_containing("Sillvane: year schedule generated for 2027"), 1);
}

// One crossing of an hour band: the clock just before it, the phase on each side, and the phase
// name expected in the log.
struct PhaseCase {
  const char* before;
  DayPhase from;
  DayPhase to;
  const char* to_text;
};

void PrintTo(const PhaseCase& c, std::ostream* os) { *os << c.before; }

class RoomPhase : public ::testing::TestWithParam<PhaseCase> {};

// A new phase within the same date changes the lighting only. The day application count and the
// day's state must stay as they were, otherwise the day would visibly start over several times a
// day.
TEST_P(RoomPhase, CrossingAnHourBandReappliesOnlyTheLighting) {
  const PhaseCase& c = GetParam();
  RoomHarness h;
  h.set_now(c.before);
  RoomDirector& room = h.start();
  ASSERT_EQ(room.context().view.phase, c.from);
  const int applications = room.get_day_application_count();
  const DayState day = room.context().view.day_state;
  // Start-up logs a phase line too; clearing it lets the count below see only the line of the
  // crossing.
  h.clear_log();

  h.step_seconds(3.0);

  EXPECT_EQ(room.context().view.phase, c.to);
  EXPECT_EQ(room.get_day_application_count(), applications);
  EXPECT_EQ(room.context().view.day_state, day);
  EXPECT_EQ(h.count_log_lines_containing(std::string("phase=") + c.to_text), 1);
  EXPECT_EQ(h.count_log_lines_containing("real date changed"), 0);
}

// Each case starts two seconds before a border. The bands begin at 5:00 for morning, 9:00 for day,
// 17:00 for sunset, 19:00 for evening and 22:00 for night.
INSTANTIATE_TEST_SUITE_P(Hours, RoomPhase,
                         ::testing::Values(PhaseCase{"2026-08-06T04:59:58", DayPhase::NIGHT, DayPhase::MORNING, "MORNING"},
                                           PhaseCase{"2026-08-06T08:59:58", DayPhase::MORNING, DayPhase::DAY, "DAY"},
                                           PhaseCase{"2026-08-06T16:59:58", DayPhase::DAY, DayPhase::SUNSET, "SUNSET"},
                                           PhaseCase{"2026-08-06T18:59:58", DayPhase::SUNSET, DayPhase::EVENING, "EVENING"},
                                           PhaseCase{"2026-08-06T21:59:58", DayPhase::EVENING, DayPhase::NIGHT, "NIGHT"}));

// ---- care actions ----------------------------------------------------------------------------

// Moves the fake clock to noon of a later day and lets the room notice it.
void go_to_noon(RoomHarness& h, const std::string& date_key) {
  h.set_now(date_key + "T12:00");
  // Longer than the one-second interval of the date check, so a check is sure to fall inside it.
  // The jump may pass several days; they are then settled together.
  h.step_seconds(1.5);
}

TEST(RoomCare, WateringStreakGrowsOnConsecutiveDaysAndBreaksOnAMissedOne) {
  RoomHarness h;
  h.set_now("2026-07-14T12:00");
  RoomDirector& room = h.start();

  const char* days[] = {"2026-07-14", "2026-07-15", "2026-07-16"};
  for (int i = 0; i < 3; ++i) {
    // The room already stands at noon of the first day, so only the later days need a jump.
    if (i > 0) go_to_noon(h, days[i]);
    h.care(CareAction::WATER);
    EXPECT_EQ(room.context().stats.current_streak, i + 1);
    EXPECT_EQ(room.context().care_status_key, "CARE_WATERED");
    // Checked after every watering, so the file must keep up with each action and not just hold
    // the final totals.
    EXPECT_EQ(saved_stats(h), room.context().stats);
  }
  EXPECT_EQ(room.context().stats.best_streak, 3);
  EXPECT_EQ(room.context().stats.total_watered_days, 3);
  EXPECT_EQ(room.context().plant.successful_growth_days, 2);  // today's watering counts tomorrow

  // Going from the 16th to the 18th settles two days: the 16th, which was watered, and the 17th,
  // which was not. Hence one missed day and a streak of 0, while the best streak keeps its 3.
  go_to_noon(h, "2026-07-18");  // the 17th passed without water
  EXPECT_EQ(room.context().stats.total_missed_days, 1);
  EXPECT_EQ(room.context().stats.current_streak, 0);
  EXPECT_EQ(room.context().care_status_key, "");  // a new day clears the care status
  h.care(CareAction::WATER);
  EXPECT_EQ(room.context().stats.current_streak, 1);
  EXPECT_EQ(room.context().stats.best_streak, 3);
  EXPECT_EQ(saved_stats(h), room.context().stats);
}

TEST(RoomCare, RefusedWateringChangesNothing) {
  RoomHarness h;
  RoomDirector& room = h.start();
  h.care(CareAction::WATER);
  const StatisticsRecord after_first = room.context().stats;

  h.care(CareAction::WATER);  // twice on one day
  EXPECT_EQ(room.context().stats, after_first);
  EXPECT_EQ(room.context().care_status_key, "CARE_WATERED");

  room.context().plant.is_dead = true;  // a dead plant takes no water
  room.context().plant.plant_stage = 0;
  // Moves to a day without a decision, so the refusal below comes from the plant being dead and
  // not from an earlier watering.
  go_to_noon(h, "2026-07-15");
  // Taken after the jump, because settling a day may change the statistics by itself.
  const StatisticsRecord before_dead = room.context().stats;
  h.care(CareAction::WATER);
  EXPECT_EQ(room.context().stats.total_watered_days, before_dead.total_watered_days);
  EXPECT_EQ(room.context().plant.get_decision_for_date("2026-07-15"), WaterDecision::UNSET);
}

TEST(RoomCare, WipingCleansTheWindowAndKeepsItsStreak) {
  RoomHarness h;
  h.set_now("2026-07-14T12:00");
  RoomDirector& room = h.start();
  // A reference to the live state, so the checks after each jump read the current level, and
  // writing through it changes the room's dust.
  WindowDustState& dust = room.context().window_dust;

  h.care(CareAction::WIPE_WINDOW);  // a clean window is refused
  EXPECT_EQ(room.context().stats.total_window_wipes, 0);
  EXPECT_EQ(room.context().care_status_key, "");

  go_to_noon(h, "2026-07-17");
  // Three days have passed since the start on the 14th, at one level a day.
  ASSERT_EQ(dust.dust_level, 3);
  h.care(CareAction::WIPE_WINDOW);
  EXPECT_EQ(dust.dust_level, 0);
  EXPECT_EQ(room.context().stats.total_window_wipes, 1);
  EXPECT_EQ(room.context().stats.clean_window_streak, 1);
  EXPECT_EQ(room.context().care_status_key, "CARE_WINDOW_WIPED");
  // The wipe counts for the day it is made on: once it is done, the light is no longer blocked for
  // that date.
  EXPECT_FALSE(is_light_blocked_for_date(room.context(), "2026-07-17"));
  EXPECT_EQ(room.get_node_as<WindowDustController>("Layers/WindowDust")->get_dust_level(), 0);
  EXPECT_EQ(dict_int(h.read_save().get_window_dust_data(), "dust_level", -1), 0);
  EXPECT_EQ(saved_stats(h), room.context().stats);

  h.care(CareAction::WIPE_WINDOW);  // already wiped today
  EXPECT_EQ(room.context().stats.total_window_wipes, 1);

  // The day after a wipe adds no dust, so a second wipe then needs dust from elsewhere.
  go_to_noon(h, "2026-07-18");
  EXPECT_EQ(dust.dust_level, 0);
  // Put in by hand so that a wipe is accepted on the 18th, right after the one on the 17th, which
  // takes the streak to 2.
  dust.dust_level = 2;
  h.care(CareAction::WIPE_WINDOW);
  EXPECT_EQ(room.context().stats.clean_window_streak, 2);
  EXPECT_EQ(room.context().stats.best_clean_window_streak, 2);

  // Dust only returns two days after a wipe; wiping at the first chance keeps the streak.
  go_to_noon(h, "2026-07-19");
  EXPECT_EQ(dust.dust_level, 0);
  go_to_noon(h, "2026-07-20");
  ASSERT_EQ(dust.dust_level, 1);
  // The last wipe was on the 18th, so the 19th stays clean and the 20th is the first day with
  // dust. Two days lie between the wipes, yet the streak goes on to 3, since no earlier wipe was
  // possible.
  h.care(CareAction::WIPE_WINDOW);
  EXPECT_EQ(room.context().stats.clean_window_streak, 3);
  EXPECT_EQ(room.context().stats.best_clean_window_streak, 3);

  // After the wipe on the 20th dust is back on the 22nd. Waiting until the 24th misses that first
  // chance, so the streak starts again at 1; the total still rises to 4.
  go_to_noon(h, "2026-07-24");  // a gap
  h.care(CareAction::WIPE_WINDOW);
  EXPECT_EQ(room.context().stats.total_window_wipes, 4);
  EXPECT_EQ(room.context().stats.clean_window_streak, 1);
  EXPECT_EQ(room.context().stats.best_clean_window_streak, 3);
}

TEST(RoomCare, DirtyWindowTurnsWateringIntoADryDay) {
  RoomHarness h;
  h.set_now("2026-07-14T12:00");
  RoomDirector& room = h.start();
  // Today's dust decides today's light when the day is settled tomorrow.
  room.context().window_dust.dust_level = WindowDustState::GROWTH_BLOCK_DUST_DAYS;
  // The level was written directly, so the view has to be refreshed before it reports that growth
  // is blocked.
  update_day_view(room.context());
  ASSERT_TRUE(room.context().view.window_dust_blocks_growth);
  h.care(CareAction::WATER);
  EXPECT_EQ(room.context().stats.total_watered_days, 1);
  go_to_noon(h, "2026-07-15");
  // The two records part here: the statistics count a watered day and no missed one, while the
  // plant, lacking light, gains no growth and takes a dry day.
  EXPECT_EQ(room.context().plant.successful_growth_days, 0);
  EXPECT_EQ(room.context().plant.dry_days, 1);
  EXPECT_EQ(room.context().stats.total_missed_days, 0);
}

TEST(RoomCare, PlantDeadWhileClosedIsCountedOnceAndReplantStartsANewOne) {
  RoomHarness h;
  h.set_now("2026-07-14T12:00");
  h.start();
  h.close();

  h.set_now("2026-07-21T12:00");
  // Held as a pointer because each later start returns a new room; a reference could not be moved
  // to it.
  RoomDirector* room = &h.start();
  // The 14th to the 20th were settled as seven dry days, and the sixth is already enough to kill
  // the plant.
  EXPECT_TRUE(room->context().plant.is_dead);
  EXPECT_EQ(room->context().stats.plants_lost, 1);
  // Found at start-up: counted, not animated.
  EXPECT_EQ(room->context().death_animation.lifecycle_id, -1);
  // The mark is saved with the plant, so the death stays known as counted across the restarts
  // below, on the same day and on a later one.
  EXPECT_TRUE(dict_bool(h.read_save().get_plant_data(), "death_counted", false));
  catch_up_to_today(room->context(), CatchUpMoment::RESUME);  // found again: still one loss
  EXPECT_EQ(room->context().stats.plants_lost, 1);
  for (const char* later : {"2026-07-21T18:00", "2026-07-23T09:00"}) {
    h.close();
    h.set_now(later);
    room = &h.start();
    EXPECT_EQ(room->context().stats.plants_lost, 1) << later;
    EXPECT_EQ(saved_stats(h).plants_lost, 1) << later;
  }

  const int lifecycle = room->context().plant.current_lifecycle_id;
  h.care(CareAction::REPLANT);
  EXPECT_FALSE(room->context().plant.is_dead);
  // Every replanting gets the next lifecycle id. The death animation record carries such an id
  // too, which ties it to one plant.
  EXPECT_EQ(room->context().plant.current_lifecycle_id, lifecycle + 1);
  EXPECT_EQ(room->context().plant.last_replanted_date, "2026-07-23");
  EXPECT_EQ(room->context().plant.visual_growth_phase, "SPROUT");
  EXPECT_EQ(room->context().stats.plants_planted, 2);
  EXPECT_EQ(room->context().care_status_key, "CARE_REPLANTED");
  // The record of the old plant's crumble is cleared, so the new plant does not begin with a
  // finished death animation.
  EXPECT_EQ(room->context().death_animation.day_index, -1);
  SaveService save = h.read_save();
  EXPECT_EQ(dict_int(save.get_plant_data(), "current_lifecycle_id", 0), lifecycle + 1);
  EXPECT_EQ(StatisticsRecord::from_dict(save.get_stats()).plants_planted, 2);

  h.care(CareAction::REPLANT);  // a living plant is not replanted
  EXPECT_EQ(room->context().stats.plants_planted, 2);
  EXPECT_EQ(room->context().plant.current_lifecycle_id, lifecycle + 1);
}

TEST(RoomCare, DeathAtMidnightCrumblesOnceToItsEnd) {
  RoomHarness h;
  h.set_now("2026-07-14T12:00");
  h.start();
  h.close();
  h.set_now("2026-07-19T23:59:58");  // five dry days settled: one more kills the plant
  RoomDirector* room = &h.start();
  ASSERT_FALSE(room->context().plant.is_dead);
  // At this start the 14th to the 18th are settled, five dry days. Midnight settles the 19th as
  // the sixth, so the plant dies while the room is running and the crumble is played.
  ASSERT_EQ(room->context().plant.dry_days, 5);
  auto* death = room->get_node_as<PlantDeathController>("Layers/PlantDeathController");
  ASSERT_NE(death, nullptr);

  // Past midnight and past the once-a-second date check, which applies the new day again.
  h.step_seconds(3.0);
  // Kept so the resume further down can be shown to apply the day again while the crumble is still
  // playing.
  const int applications = room->get_day_application_count();
  EXPECT_TRUE(room->context().plant.is_dead);
  EXPECT_EQ(room->context().stats.plants_lost, 1);
  EXPECT_EQ(room->active_real_date_key(), "2026-07-20");
  EXPECT_TRUE(death->is_playing()) << "the day application must not cut the plant's own crumble";
  // The deferred start ran after the new day was applied, and was recorded for this plant.
  const DeathAnimationRecord& record = room->context().death_animation;
  EXPECT_EQ(record.lifecycle_id, room->context().plant.current_lifecycle_id);
  EXPECT_EQ(record.date_key, "2026-07-20");
  // While the crumble runs the record stays uncompleted, and that is what holds back replanting
  // until the end.
  EXPECT_FALSE(record.completed);
  EXPECT_FALSE(can_replant_now(room->context()));
  // Written when the crumble starts, not when it ends, so the file already knows its date if the
  // game is closed half-way.
  EXPECT_EQ(dict_string(h.read_save().get_plant_data(), "death_animation_date_key", ""), "2026-07-20");

  // A resume mid-crumble applies the day once more; the crumble still plays on (the sprout's two
  // pixels land in the pot at once and fade there within a few seconds).
  h.step_seconds(0.5);
  h.resume();
  EXPECT_GT(room->get_day_application_count(), applications);
  EXPECT_TRUE(death->is_playing());
  // Pixels still on the plant plus those in the air: a sum above zero shows that the resume
  // neither finished nor emptied the crumble.
  const int pixels_left = death->get_remaining_source_pixel_count() + death->get_falling_pixel_count();
  EXPECT_GT(pixels_left, 0);

  h.step_seconds(40.0);
  EXPECT_FALSE(death->is_playing());
  // The record is a reference into the context, so it now shows the finished state without being
  // fetched again.
  EXPECT_TRUE(record.completed);
  EXPECT_EQ(record.day_index, room->context().view.day_index);
  VariantDict plant = h.read_save().get_plant_data();
  EXPECT_EQ(dict_string(plant, "death_animation_date_key", ""), "2026-07-20");
  EXPECT_TRUE(dict_bool(plant, "death_animation_completed", false));
  EXPECT_TRUE(can_replant_now(room->context()));
  auto* plant_layer = room->get_node_as<CanvasItem>("Layers/Plant");
  EXPECT_FALSE(plant_layer->is_visible());

  // The same day again: the empty pot, without a second crumble.
  h.close();
  // From here on the old death controller and record belong to the closed room, so the nodes are
  // looked up afresh. The completed mark read from the file is what keeps the crumble from playing
  // again.
  h.set_now("2026-07-20T15:00");
  room = &h.start();
  h.step_seconds(2.0);
  h.resume();
  EXPECT_FALSE(room->get_node_as<PlantDeathController>("Layers/PlantDeathController")->is_playing());
  EXPECT_FALSE(room->get_node_as<CanvasItem>("Layers/Plant")->is_visible());
  EXPECT_TRUE(room->get_node_as<CanvasItem>("Layers/ClayPot")->is_visible());
  EXPECT_EQ(room->context().stats.plants_lost, 1);
}

TEST(RoomCare, TrimNeedsTheFourthAdultStageAndCopiesTheTrimCount) {
  RoomHarness h;
  h.write_topiary_pictures();
  h.set_now("2026-11-20T12:00");
  RoomDirector& room = h.start();

  // A sprout may not be trimmed: nothing changes, not even the care status.
  h.care(CareAction::TRIM);
  EXPECT_EQ(next_topiary_eligibility(room.context()).reason, "not_adult");
  EXPECT_EQ(room.context().plant.total_trims, 0);
  EXPECT_EQ(room.context().care_status_key, "");

  // The plant is grown by editing its saved form and loading it back. Only the day count changes;
  // the adult stage that the trim rule needs is worked out from it.
  VariantDict adult = room.context().plant.to_lifecycle_data();
  adult["successful_growth_days"] = 16;  // adult stage 4
  room.context().plant.load_lifecycle(adult);
  room.context().stats.total_trims = 7;  // left over from an earlier plant
  const TopiaryEligibility eligibility = next_topiary_eligibility(room.context());
  EXPECT_TRUE(eligibility.allowed) << eligibility.reason;
  EXPECT_EQ(eligibility.shape_id, "heart");

  h.care(CareAction::TRIM);
  EXPECT_TRUE(room.context().plant.topiary_active);
  EXPECT_EQ(room.context().plant.active_topiary_id, "heart");
  // The count is copied from the plant, not added to: adding to the 7 left over would give 8.
  EXPECT_EQ(room.context().stats.total_trims, 1);
  EXPECT_EQ(room.context().care_status_key, "CARE_TRIMMED");
  EXPECT_EQ(dict_string(h.read_save().get_plant_data(), "active_topiary_id", ""), "heart");
  EXPECT_EQ(saved_stats(h).total_trims, 1);

  EXPECT_EQ(next_topiary_eligibility(room.context()).reason, "active");
  // Refused while a shape is being worn, so the plant's count stays at 1.
  h.care(CareAction::TRIM);
  EXPECT_EQ(room.context().plant.total_trims, 1);
}

TEST(RoomCare, TrimIsRefusedWithoutItsPicture) {
  RoomHarness h;
  h.use_private_resource_root();  // no topiary pictures at all
  RoomDirector& room = h.start();
  VariantDict adult = room.context().plant.to_lifecycle_data();
  // More days than the 16 that suffice for a trim, so the missing picture is the only thing left
  // to refuse it.
  adult["successful_growth_days"] = 20;
  room.context().plant.load_lifecycle(adult);
  EXPECT_EQ(next_topiary_eligibility(room.context()).reason, "missing_asset");
  h.care(CareAction::TRIM);
  EXPECT_FALSE(room.context().plant.topiary_active);
}

TEST(RoomCare, ResumeRefreshRunsAtMostOnceInTwoSeconds) {
  RoomHarness h;
  h.set_now("2026-07-14T12:00");
  RoomDirector& room = h.start();
  const int applications = room.get_day_application_count();

  // The clock does not move between the two calls, so the second falls inside the two-second limit
  // and is dropped. The first runs although the room has only just started.
  h.resume();
  h.resume();
  EXPECT_EQ(room.get_day_application_count(), applications + 1);

  h.set_now("2026-07-15T12:00:05");  // a day later: the plant is brought forward as well
  h.resume();
  EXPECT_EQ(room.get_day_application_count(), applications + 2);
  EXPECT_EQ(room.context().plant.last_processed_date, "2026-07-14");
  EXPECT_EQ(room.context().stats.total_missed_days, 1);
  EXPECT_EQ(saved_stats(h).total_missed_days, 1);

  // The clock now reads 3605 seconds before the last refresh. A negative gap must not pass for a
  // short one, or resumes would be ignored until the clock had caught up.
  h.set_now("2026-07-15T11:00");  // the clock was set back an hour
  h.resume();
  EXPECT_EQ(room.get_day_application_count(), applications + 3);
}

TEST(RoomSave, ACareActionIsSavedOnceAtTheEndOfItsFrameOrAtOnceOnCloseAndPause) {
  struct Case {
    const char* name;
    // A plain function pointer; the lambdas in the table convert to it because they capture
    // nothing.
    void (*after_action)(RoomHarness&);
  };
  const Case cases[] = {
      {"EndOfFrame", [](RoomHarness& h) { h.tree().flush_deferred(); }},
      {"FocusLost", [](RoomHarness& h) { h.tree().notify_all(Node::NOTIFICATION_WM_FOCUS_OUT); }},
      {"CloseRequest", [](RoomHarness& h) { h.tree().notify_all(Node::NOTIFICATION_WM_CLOSE_REQUEST); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new room for each case, since a second watering on the same day would be refused and leave
    // nothing to save.
    RoomHarness h;
    RoomDirector& room = h.start();
    // Called on the room directly and without running a frame, so the time between the action and
    // its write can be observed.
    room.request_care(CareAction::WATER);
    // Marked, not yet written: the file still holds the start-up state.
    EXPECT_EQ(saved_stats(h).total_watered_days, 0);
    // The first case runs the deferred save by hand. The other two do not, so losing focus and a
    // close request must write at once by themselves.
    c.after_action(h);
    EXPECT_EQ(saved_stats(h).total_watered_days, 1);
    EXPECT_EQ(dict_string(h.read_save().get_plant_data(), "last_watered_date", ""), "2026-07-14");
  }
}

// ---- input -----------------------------------------------------------------------------------

TEST(RoomInput, F11TogglesFullScreenAndEscapeOrMOpensTheClosedMenu) {
  // Keys are sent as bare presses without releases: the room acts on the press.
  RoomHarness h;
  h.start();
  // The window the room asks for its mode is the one the tree's services hand out.
  WindowControl& window = h.tree().services().window();
  ASSERT_EQ(window.get_window_mode(), WindowMode::WINDOWED);

  InputEvent f11 = InputEvent::key_event(Key::F11, true);
  h.tree().dispatch_input(f11);
  EXPECT_TRUE(f11.consumed);
  EXPECT_EQ(window.get_window_mode(), WindowMode::FULLSCREEN);
  // A new event is needed, as the first one already carries the consumed mark.
  InputEvent again = InputEvent::key_event(Key::F11, true);
  h.tree().dispatch_input(again);
  EXPECT_EQ(window.get_window_mode(), WindowMode::WINDOWED);

  // The third argument marks a key repeat. Holding F11 must not flip the window back and forth, so
  // the mode stays WINDOWED.
  InputEvent repeat = InputEvent::key_event(Key::F11, true, true);
  h.tree().dispatch_input(repeat);
  EXPECT_EQ(window.get_window_mode(), WindowMode::WINDOWED);

  // A player without a pointer opens the menu from the keyboard (the menu button takes no focus).
  auto* menu = h.director().get_node_as<MainMenuController>(MenuModule::MENU_PATH);
  ASSERT_NE(menu, nullptr);
  for (Key open : {Key::ESCAPE, Key::M}) {
    SCOPED_TRACE(static_cast<int>(open));
    InputEvent press = InputEvent::key_event(open, true);
    h.tree().dispatch_input(press);
    EXPECT_TRUE(press.consumed);
    EXPECT_TRUE(menu->is_menu_visible());
    h.step_seconds(MainMenuController::OPEN_DURATION + 0.1);
    EXPECT_TRUE(menu->tab_button("care")->has_focus()) << "Tab and Enter go on from here";
    // The key that opened the menu closes it as well, so each round of the loop ends hidden and
    // the next key starts from a closed menu.
    InputEvent close = InputEvent::key_event(open, true);
    h.tree().dispatch_input(close);
    h.step_seconds(MainMenuController::CLOSE_DURATION + 0.1);
    EXPECT_FALSE(menu->is_menu_visible());
  }
}

}  // namespace
}  // namespace sv
