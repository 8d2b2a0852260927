// The care actions and the catch-up to today over a room context, without a scene: real dates
// across year ends and leap days, the statistics they keep, what they refuse and what they mark.
#include "game/care/care_actions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/system_info.h"
#include "game/persistence/save_service.h"

namespace sv {
namespace {

// Turns a date key into the Unix time of its noon. With TZ forced to UTC, local time and UTC
// agree, so results don't depend on the machine's zone, and noon keeps the moment well away from
// both day edges. The environment change is process-wide and stays in force after the call.
int64_t unix_at_noon(const std::string& date_key) {
  setenv("TZ", "UTC", 1);
  // The C library may hold on to the old zone until tzset re-reads TZ, so this has to come before
  // the conversions below.
  tzset();
  const auto local = parse_local_date_time(date_key + "T12:00");
  // A mistyped date in a case table ends the test with the offending key instead of running on a
  // wrong day.
  if (!local) throw std::runtime_error("bad date " + date_key);
  return *local_to_unix(*local);
}

// A room context on a fake clock, with a first plant planted on the start date.
struct Room {
  explicit Room(const std::string& start_date) : clock(unix_at_noon(start_date)) {
    save.load_game_from_text("", "", false, start_date);
    ctx.game_values_read = true;
    // The year seed and the values-read flag are put into the context before the plant is loaded
    // from it.
    ctx.year_seed = save.get_year_seed();
    load_plant_for_today(ctx);
    // Setup may itself raise change flags. Clearing them means that a flag seen later comes from
    // what the test did.
    ctx.changes = {};
  }

  // Noon of a later day, and the frame's catch-up when a new day has begun.
  CatchUpOutcome go_to(const std::string& date_key) {
    clock.set_unix_time(unix_at_noon(date_key));
    // The day view is brought to the new clock time before the gate is asked, since both the gate
    // and the catch-up work from this context. If nothing is due, the caller gets a default
    // outcome. The date may also lie before the current one, which the settled-day tests use.
    update_day_view(ctx);
    return gate.is_due(ctx) ? catch_up_to_today(ctx, CatchUpMoment::NEW_DAY) : CatchUpOutcome{};
  }

  // Members are initialised in declaration order: save takes the clock, and ctx takes save, clock
  // and overrides, so ctx has to stay below all three. Tests alter clock and overrides after
  // construction and expect the context to notice.
  FakeClock clock;
  SaveService save{clock};
  DeveloperOverrides overrides;
  RoomContext ctx{save, clock, ResourceLoader(SILLVANE_SOURCE_DIR), overrides};
  CatchUpGate gate;
};

// One stretch without water. The planting day counts and the day of return does not: planted
// 2026-12-30 and seen again 2027-01-02 gives the 30th, the 31st and the 1st, so missed is 3.
struct CatchUpCase {
  const char* name;
  const char* planted;
  const char* later;
  int missed;  // every day from the planting up to yesterday, none watered
  bool died;
};

TEST(CatchUp, SettlesEveryRealDayUpToYesterday) {
  const CatchUpCase cases[] = {
      {"YearEnd", "2026-12-30", "2027-01-02", 3, false},
      {"LeapDay", "2028-02-27", "2028-03-01", 3, false},
      {"NoLeapDay", "2027-02-27", "2027-03-01", 2, false},
      {"SixDryDaysKill", "2026-12-28", "2027-01-03", 6, true},
  };
  for (const CatchUpCase& c : cases) {
    SCOPED_TRACE(c.name);
    Room room(c.planted);
    const CatchUpOutcome outcome = room.go_to(c.later);
    ASSERT_TRUE(outcome.ran);
    EXPECT_EQ(outcome.missed_days, c.missed);
    EXPECT_EQ(outcome.plant_died, c.died);
    const RoomContext& ctx = room.ctx;
    // The day of return stays open, because the player can still water on it. Settlement therefore
    // stops one day earlier.
    EXPECT_EQ(ctx.plant.last_processed_date, DateService::add_days(c.later, -1));
    EXPECT_EQ(ctx.stats.total_missed_days, c.missed);
    EXPECT_EQ(ctx.stats.plants_lost, c.died ? 1 : 0);
    EXPECT_EQ(ctx.plant.is_dead, c.died);
    // The dust settles one level for every real day as well.
    EXPECT_EQ(ctx.window_dust.dust_level, c.missed);
    EXPECT_TRUE(ctx.changes.save && ctx.changes.menu && ctx.changes.dust_view);

    // Nothing left to do later the same day; a death found again is not counted again.
    EXPECT_FALSE(room.gate.is_due(room.ctx));
    // Calls the catch-up directly, past the gate that has just said no, to show that the catch-up
    // itself can be repeated without counting days or deaths twice.
    catch_up_to_today(room.ctx, CatchUpMoment::RESUME);
    EXPECT_EQ(ctx.stats.total_missed_days, c.missed);
    EXPECT_EQ(ctx.stats.plants_lost, c.died ? 1 : 0);
  }
}

TEST(CatchUp, ANewDayClearsTheCareStatusAndAResumeKeepsIt) {
  Room room("2026-07-14");
  ASSERT_TRUE(care_water(room.ctx).done);
  // The steps of go_to are written out here because go_to passes NEW_DAY, while this part needs
  // RESUME.
  room.clock.set_unix_time(unix_at_noon("2026-07-15"));
  update_day_view(room.ctx);
  catch_up_to_today(room.ctx, CatchUpMoment::RESUME);
  EXPECT_EQ(room.ctx.care_status_key, "CARE_WATERED");
  // Watering on the 14th becomes a growth day only when the 14th is settled, which the resume on
  // the 15th does.
  EXPECT_EQ(room.ctx.plant.successful_growth_days, 1);

  room.go_to("2026-07-16");
  EXPECT_EQ(room.ctx.care_status_key, "");
}

// Each case waters on the listed days only. In AGapThenTwoDays the 29th gives 1, the dry 30th
// breaks the run, the 31st starts again at 1 and 1 January makes 2. With 28 February and 1 March
// the result depends on the year: neighbours in 2027, but a day apart in 2028.
TEST(CareWater, StreakCountsRealConsecutiveDays) {
  struct Case {
    const char* name;
    std::vector<std::string> days;
    int streak;
    int best;
  };
  const Case cases[] = {
      {"AcrossTheYearEnd", {"2026-12-31", "2027-01-01"}, 2, 2},
      {"ThroughALeapDay", {"2028-02-28", "2028-02-29", "2028-03-01"}, 3, 3},
      {"FebruaryEndWithoutLeapDay", {"2027-02-28", "2027-03-01"}, 2, 2},
      {"SkippingTheLeapDayBreaksIt", {"2028-02-28", "2028-03-01"}, 1, 1},
      {"AGapThenTwoDays", {"2026-12-29", "2026-12-31", "2027-01-01"}, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Room room(c.days.front());
    for (const std::string& day : c.days) {
      // The first listed day is also the planting day, so this first move leaves the clock where
      // it was.
      room.go_to(day);
      const CareOutcome outcome = care_water(room.ctx);
      EXPECT_TRUE(outcome.done) << day;
      EXPECT_EQ(outcome.sound, CareSound::WATER);
    }
    EXPECT_EQ(room.ctx.stats.current_streak, c.streak);
    EXPECT_EQ(room.ctx.stats.best_streak, c.best);
    EXPECT_EQ(room.ctx.stats.total_watered_days, static_cast<int64_t>(c.days.size()));
    EXPECT_EQ(room.ctx.care_status_key, "CARE_WATERED");
    EXPECT_TRUE(room.ctx.changes.save && room.ctx.changes.menu && room.ctx.changes.plant_view);
  }
}

// A wipe carries the streak on when the last one was one or two days ago. From 31 December to 2
// January is two days, so the streak is 2; from 30 December to 2 January is three, so it restarts
// at 1.
TEST(CareWipe, StreakAllowsTheCleanDayAfterAWipe) {
  struct Case {
    const char* name;
    const char* first;
    const char* second;
    int streak;
  };
  const Case cases[] = {
      {"NextDay", "2026-12-31", "2027-01-01", 2},
      {"TwoDaysLaterOverTheYearEnd", "2026-12-31", "2027-01-02", 2},
      {"TwoDaysLaterOverALeapDay", "2028-02-28", "2028-03-01", 2},
      {"ThreeDaysLater", "2026-12-30", "2027-01-02", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Room room(c.first);
    for (const char* day : {c.first, c.second}) {
      room.go_to(day);
      // Without this the first wipe would be refused as WINDOW_CLEAN, since a new room has no dust
      // yet.
      room.ctx.window_dust.dust_level = 3;  // some dust to wipe, whatever the days gave
      const CareOutcome outcome = care_wipe_window(room.ctx);
      ASSERT_TRUE(outcome.done) << day;
      EXPECT_EQ(outcome.sound, CareSound::WIPE_WINDOW);
      EXPECT_EQ(room.ctx.window_dust.dust_level, 0);
      EXPECT_FALSE(is_light_blocked_for_date(room.ctx, day));
    }
    // The total counts both wipes in every case, even where the streak had to restart.
    EXPECT_EQ(room.ctx.stats.total_window_wipes, 2);
    EXPECT_EQ(room.ctx.stats.clean_window_streak, c.streak);
    EXPECT_TRUE(room.ctx.changes.save && room.ctx.changes.dust_view);
  }
}

TEST(Care, RefusedRequestsChangeNothing) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture anything; whatever they
    // need has to come through the Room.
    void (*prepare)(Room&);
    CareAction action;
    CareRefusal refusal;
    // A refusal may still ask for a menu refresh, and in this table only the refused trim does
    // not. None of them may ask for a save.
    bool menu_refreshed;
  };
  auto dead = [](Room& r) {
    r.ctx.plant.is_dead = true;
    r.ctx.plant.plant_stage = 0;
  };
  const Case cases[] = {
      {"WaterTwice", [](Room& r) { care_water(r.ctx); }, CareAction::WATER, CareRefusal::ALREADY_WATERED, true},
      {"WaterADeadPlant", dead, CareAction::WATER, CareRefusal::PLANT_DEAD, true},
      {"WipeACleanWindow", [](Room&) {}, CareAction::WIPE_WINDOW, CareRefusal::WINDOW_CLEAN, true},
      {"WipeTwice",
       [](Room& r) {
         // Dust is put back after the wipe so that the second attempt meets ALREADY_WIPED and not
         // WINDOW_CLEAN.
         r.ctx.window_dust.dust_level = 4;
         care_wipe_window(r.ctx);
         r.ctx.window_dust.dust_level = 4;
       },
       CareAction::WIPE_WINDOW, CareRefusal::ALREADY_WIPED, true},
      {"ReplantALivingPlant", [](Room&) {}, CareAction::REPLANT, CareRefusal::PLANT_ALIVE, true},
      {"ReplantDuringTheDeath",
       [](Room& r) {
         // The plant has to be dead as well, otherwise the refusal would be PLANT_ALIVE and the
         // animation would not be what is tested.
         r.ctx.plant.is_dead = true;
         r.ctx.death_animation.playing = true;
       },
       CareAction::REPLANT, CareRefusal::DEATH_ANIMATION_PLAYING, true},
      {"TrimASprout", [](Room&) {}, CareAction::TRIM, CareRefusal::TRIM_NOT_ALLOWED, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Room room("2026-11-20");
    c.prepare(room);
    // Some preparations carry out a real action, which raises flags of its own. Flags are cleared
    // and the snapshots below taken only afterwards, so the comparison covers the refused request
    // alone.
    room.ctx.changes = {};
    const StatisticsRecord stats = room.ctx.stats;
    const VariantDict plant = room.ctx.plant.to_lifecycle_data();
    const std::string status = room.ctx.care_status_key;

    const CareOutcome outcome = run_care_action(room.ctx, c.action);
    EXPECT_FALSE(outcome.done);
    EXPECT_EQ(outcome.refusal, c.refusal);
    EXPECT_EQ(outcome.sound, CareSound::NONE);
    EXPECT_EQ(room.ctx.stats, stats);
    EXPECT_EQ(room.ctx.plant.to_lifecycle_data(), plant);
    EXPECT_EQ(room.ctx.care_status_key, status);
    EXPECT_FALSE(room.ctx.changes.save);
    EXPECT_EQ(room.ctx.changes.menu, c.menu_refreshed);
  }
}

TEST(Care, DeveloperDayOverrideKeepsTheLiveModelsUntouched) {
  if (!is_developer_build()) GTEST_SKIP() << "developer mode exists only in developer builds";
  Room room("2026-07-14");
  room.overrides.debug_mode = true;
  room.overrides.debug_day_override_enabled = true;
  for (CareAction action : {CareAction::WATER, CareAction::WIPE_WINDOW}) {
    // With dust on the window and a living, unwatered plant, both actions would otherwise be
    // possible, so the override is the only ground for refusal.
    room.ctx.window_dust.dust_level = 3;
    EXPECT_EQ(run_care_action(room.ctx, action).refusal, CareRefusal::DEVELOPER_DAY);
  }
  EXPECT_EQ(room.ctx.stats, StatisticsRecord{});
  EXPECT_EQ(room.ctx.window_dust.dust_level, 3);
}

TEST(CareReplant, ADeadPlantMakesWayForANewSprout) {
  Room room("2026-07-14");
  room.go_to("2026-07-21");  // a week without water
  ASSERT_TRUE(room.ctx.plant.is_dead);
  room.ctx.death_animation = {3, room.ctx.plant.current_lifecycle_id, "2026-07-20", true, false};
  // Kept before replanting, because the replant moves the plant on to the next lifecycle id.
  const int lifecycle = room.ctx.plant.current_lifecycle_id;

  ASSERT_TRUE(can_replant_now(room.ctx));
  const CareOutcome outcome = care_replant(room.ctx);
  EXPECT_TRUE(outcome.done);
  EXPECT_EQ(outcome.sound, CareSound::NONE);
  EXPECT_FALSE(room.ctx.plant.is_dead);
  EXPECT_EQ(room.ctx.plant.current_lifecycle_id, lifecycle + 1);
  EXPECT_EQ(room.ctx.plant.last_replanted_date, "2026-07-21");
  // The plant the room started with counts as the first, so one replant makes 2.
  EXPECT_EQ(room.ctx.stats.plants_planted, 2);
  EXPECT_EQ(room.ctx.death_animation.lifecycle_id, -1);
  EXPECT_FALSE(room.ctx.death_animation.completed);
  EXPECT_EQ(room.ctx.care_status_key, "CARE_REPLANTED");
  // The new sprout is alive, so a second replant in a row is not on offer.
  EXPECT_FALSE(can_replant_now(room.ctx));
}

TEST(CareTrim, TakesTheNextShapeAndCopiesTheTrimCount) {
  Room room("2026-11-20");
  // The growth days go in through the stored form and load_lifecycle, so the plant takes them up
  // as it would from saved data.
  VariantDict adult = room.ctx.plant.to_lifecycle_data();
  adult["successful_growth_days"] = 16;  // adult stage 4
  room.ctx.plant.load_lifecycle(adult);
  room.ctx.stats.total_trims = 7;  // left over from an earlier plant

  const CareOutcome outcome = care_trim(room.ctx);
  EXPECT_TRUE(outcome.done);
  EXPECT_EQ(room.ctx.plant.active_topiary_id, "heart");
  // The statistic is overwritten with the plant's own trim count. Adding to the old value would
  // have given 8.
  EXPECT_EQ(room.ctx.stats.total_trims, 1);
  EXPECT_EQ(room.ctx.care_status_key, "CARE_TRIMMED");

  // The shape just taken is still active, and that blocks another trim; trim_reason tells this
  // ground apart.
  const CareOutcome again = care_trim(room.ctx);
  EXPECT_EQ(again.refusal, CareRefusal::TRIM_NOT_ALLOWED);
  EXPECT_EQ(again.trim_reason, "active");
}

}  // namespace
}  // namespace sv

namespace sv {
namespace {

// The game's time never goes backward: once the clock ran ahead, the days it settled take no
// care when the clock is right again, every action is refused with the day care resumes, and
// no statistic moves. A clock set back before the planting behaves the same.
TEST(CareOnASettledDay, IsRefusedUntilTheDayAfterTheLastSettledOne) {
  struct Case {
    const char* name;
    const char* settled_through;  // the clock went to the day after this one
    const char* clock_back_to;
  };
  const Case cases[] = {
      {"AheadThenRight", "2026-07-12", "2026-07-11"},
      {"BackBeforeThePlanting", "2026-07-11", "2026-05-01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Room room("2026-07-10");
    // For AheadThenRight the clock goes to the 13th, which settles the 10th, 11th and 12th. Set
    // back to the 11th, care stays closed until the 13th. Three dry days are too few to kill the
    // plant, so it can still be watered then.
    room.go_to(DateService::add_days(c.settled_through, 1));
    ASSERT_EQ(room.ctx.plant.last_processed_date, c.settled_through);
    // Some dust to wipe.
    room.ctx.window_dust.set_dust_level(3);
    // Taken after the catch-up, because the days missed while the clock ran ahead are rightly in
    // the statistics already.
    const StatisticsRecord stats = room.ctx.stats;
    const std::string resume = DateService::add_days(c.settled_through, 1);

    room.go_to(c.clock_back_to);
    for (CareAction action : {CareAction::WATER, CareAction::WIPE_WINDOW}) {
      const CareOutcome outcome = run_care_action(room.ctx, action);
      EXPECT_FALSE(outcome.done);
      EXPECT_EQ(outcome.refusal, CareRefusal::DAY_SETTLED);
      EXPECT_EQ(outcome.sound, CareSound::NONE);
      // Unlike the refusals tested earlier, this one does replace the care status, so that the
      // player can be told the date in care_resume_date.
      EXPECT_EQ(room.ctx.care_status_key, CARE_SETTLED_DAY_KEY);
      EXPECT_EQ(room.ctx.care_resume_date, resume);
    }
    EXPECT_EQ(room.ctx.stats, stats) << "a refused action is counted in no statistic";
    EXPECT_NE(room.ctx.plant.get_decision_for_date(c.clock_back_to), WaterDecision::WATERED);
    EXPECT_EQ(room.ctx.plant.last_processed_date, c.settled_through);

    // The first day after the settled ones takes care again.
    room.go_to(resume);
    EXPECT_TRUE(care_water(room.ctx).done);
    EXPECT_EQ(room.ctx.care_status_key, "CARE_WATERED");
    EXPECT_EQ(room.ctx.care_resume_date, "");
  }
}

// A streak survives a clock that was wrong and is right again.
TEST(CareOnASettledDay, TheStreakSurvivesAClockSetBack) {
  Room room("2026-07-10");
  for (const char* day : {"2026-07-10", "2026-07-11", "2026-07-12"}) {
    room.go_to(day);
    ASSERT_TRUE(care_water(room.ctx).done);
  }
  // The refused watering must leave last_watered_date at the 12th. Were it to record 1 June, the
  // watering on the 13th would no longer follow the day before and the streak would fall back to
  // 1.
  room.go_to("2026-06-01");
  EXPECT_FALSE(care_water(room.ctx).done);
  room.go_to("2026-07-13");
  ASSERT_TRUE(care_water(room.ctx).done);
  EXPECT_EQ(room.ctx.stats.current_streak, 4);
  EXPECT_EQ(room.ctx.stats.total_watered_days, 4);
}

// Counters at the top of their range stay there; nothing wraps round.
TEST(CareStatistics, CountersSaturate) {
  Room room("2026-07-10");
  StatisticsRecord& stats = room.ctx.stats;
  stats.total_watered_days = stats.current_streak = stats.best_streak = StatisticsRecord::COUNTER_MAX;
  // Makes today's watering continue the streak, so that the full counter is really asked to grow.
  // Without a watering yesterday the streak would restart at 1.
  room.ctx.plant.last_watered_date = "2026-07-09";
  ASSERT_TRUE(care_water(room.ctx).done);
  EXPECT_EQ(stats.total_watered_days, StatisticsRecord::COUNTER_MAX);
  EXPECT_EQ(stats.current_streak, StatisticsRecord::COUNTER_MAX);
  EXPECT_EQ(stats.best_streak, StatisticsRecord::COUNTER_MAX);
  // Two below the top plus 5 would overshoot by 3 and is held at the top.
  EXPECT_EQ(StatisticsRecord::add_count(StatisticsRecord::COUNTER_MAX - 2, 5), StatisticsRecord::COUNTER_MAX);
  EXPECT_EQ(StatisticsRecord::add_count(3, 0), 3);
}

// What a file or the cloud says is limited to what a counter can be.
TEST(CareStatistics, StoredCountersAreLimitedWhenRead) {
  // Each entry tries another kind of bad or odd value: too large, negative, a double far outside
  // int64_t, zero where at least 1 is required, and a whole number stored as a double, which is
  // accepted. Casting 1.0e300 to int64_t is undefined in C++, so the range has to be checked
  // before any conversion.
  const VariantDict stored{{"current_streak", int64_t{9223372036854775807}},
                           {"best_streak", -4},
                           {"total_watered_days", 1.0e300},
                           {"total_missed_days", -1.0e300},
                           {"plants_planted", 0},
                           {"plants_lost", 12.0}};
  const StatisticsRecord r = StatisticsRecord::from_dict(stored);
  EXPECT_EQ(r.current_streak, StatisticsRecord::COUNTER_MAX);
  EXPECT_EQ(r.best_streak, 0);
  EXPECT_EQ(r.total_watered_days, 0) << "no whole number: the default";
  EXPECT_EQ(r.total_missed_days, 0);
  EXPECT_EQ(r.plants_planted, 1) << "the first plant always counts";
  EXPECT_EQ(r.plants_lost, 12);
}

}  // namespace
}  // namespace sv
