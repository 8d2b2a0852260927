/*
 * Drives the plant model through calendar days and checks its counters, dates, phases and saved
 * record. Most tests plant on a fixed date, water or skip days, then call the catch-up, which
 * settles the days before the date it is given and leaves that date open. A watering therefore
 * shows up as growth, and a missed one as dryness, on the next morning. The load tests feed
 * records straight into the model to check defaults, limits and older keys. Dates are passed in as
 * text, so results do not hang on the day the tests run.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/text_hash.h"
#include "game/calendar/date_service.h"
#include "game/plant/plant_state.h"
#include "support/test_values.h"

using namespace sv;

namespace {

// A plant planted on `date` with nothing resolved yet.
PlantState planted_on(const std::string& date) {
  // The catch-up that plants leaves last_processed_date on the day before `date`, so the planting
  // day itself is still open and is settled by the next morning's catch-up.
  PlantState p;
  p.planted_date = "";
  p.process_until_date(date);  // an empty planting date plants today
  return p;
}

// Waters every day from `from` for `days` days, bringing the plant up to date each morning.
void water_daily(PlantState& p, const std::string& from, int days) {
  // Each pass settles the day before `d` and then waters `d`, so the last watering is still open
  // when the loop ends. The catch-up after the loop settles it: 9 days from 2026-07-01 end with a
  // catch-up on 2026-07-10 and nine settled waterings. A failed ASSERT leaves this helper but not
  // the calling test.
  for (int i = 0; i < days; ++i) {
    const std::string d = DateService::add_days(from, i);
    p.process_until_date(d);
    ASSERT_TRUE(p.water_today(d)) << d;
  }
  p.process_until_date(DateService::add_days(from, days));
}

// Collects log lines for as long as it lives. The sink holds a pointer to this object, so the
// object must stay where it was built, and the destructor removes the sink before `lines` goes
// away. It sets no sink rather than the previous one, so two captures should not be nested.
struct LogCapture {
  std::vector<std::string> lines;
  LogCapture() {
    set_log_sink([this](LogLevel, const std::string& line) { lines.push_back(line); });
  }
  ~LogCapture() { set_log_sink(nullptr); }
};

}  // namespace

// An unplanted model already looks like a sprout by phase, but is_sprouting stays false until the
// first catch-up plants it.
TEST(PlantState, NewModelAndFirstCatchUpPlantsToday) {
  PlantState p;
  EXPECT_EQ(p.current_lifecycle_id, 1);
  EXPECT_EQ(p.visual_growth_phase, "SPROUT");
  EXPECT_FALSE(p.is_sprouting);
  EXPECT_EQ(p.christmas_topiary_used_winter_id, -1);

  CatchUpResult r = p.process_until_date("2026-07-14");
  EXPECT_EQ(r.processed_days, 0);
  EXPECT_EQ(r.missed_added, 0);
  EXPECT_FALSE(r.died_now);
  // Planting is a new lifecycle even for the first plant of a new model.
  EXPECT_EQ(p.current_lifecycle_id, 2);
  EXPECT_EQ(p.planted_date, "2026-07-14");
  // Yesterday counts as processed, so the planting day is the first one to be settled. The empty
  // last_replanted_date tells a first planting from a manual replant.
  EXPECT_EQ(p.last_processed_date, "2026-07-13");
  EXPECT_EQ(p.last_replanted_date, "");
  EXPECT_TRUE(p.is_sprouting);
}

// Each catch-up settles one dry day: the call on 08-02 settles 08-01, and the call on 08-06 brings
// the balance to 5. The call on 08-07 settles 08-06 as the sixth dry day, which kills the plant.
TEST(PlantState, NeverWateredPlantDiesOnTheSixthDryDayAndStaysDead) {
  PlantState p = planted_on("2026-08-01");
  for (const char* today : {"2026-08-02", "2026-08-03", "2026-08-04", "2026-08-05", "2026-08-06"}) {
    CatchUpResult r = p.process_until_date(today);
    EXPECT_FALSE(r.died_now) << today;
    EXPECT_EQ(r.missed_added, 1) << today;
  }
  CatchUpResult r = p.process_until_date("2026-08-07");
  EXPECT_TRUE(r.died_now);
  // The two dates differ by one: death belongs to the day that was settled, and is seen on the
  // morning after it.
  EXPECT_EQ(r.death_resolved_date, "2026-08-06");
  EXPECT_EQ(r.death_visible_date, "2026-08-07");
  EXPECT_EQ(p.dry_days, 6);
  EXPECT_TRUE(p.is_dead);
  EXPECT_EQ(p.plant_stage, 0);
  EXPECT_EQ(p.visual_growth_phase, "DEAD");

  // After death the processed date still follows the calendar, but no decision is recorded and the
  // dry balance stays at 6. The size is kept here to show that the map stops growing.
  const size_t decisions_at_death = p.decisions_by_date.size();
  r = p.process_until_date("2026-08-10");
  EXPECT_FALSE(r.died_now);
  EXPECT_EQ(r.processed_days, 0);
  EXPECT_EQ(r.missed_added, 0);
  EXPECT_EQ(p.dry_days, 6);
  EXPECT_EQ(p.last_processed_date, "2026-08-09");
  EXPECT_EQ(p.decisions_by_date.size(), decisions_at_death);
  EXPECT_FALSE(p.water_today("2026-08-10"));
}

TEST(PlantState, ManualReplantStartsANewLifecycle) {
  PlantState p = planted_on("2026-08-01");
  // One long catch-up is enough to kill it: the sixth dry day is 08-06, well before 08-12.
  p.process_until_date("2026-08-12");
  ASSERT_TRUE(p.is_dead);
  // These fields are moved off their defaults so that the checks below can tell a real reset from
  // a value that was never touched.
  p.death_counted = true;
  p.total_trims = 3;
  const int old_id = p.current_lifecycle_id;

  // The true argument marks a replant by hand and fills last_replanted_date. Without it, as in the
  // seed test below, that date stays empty.
  p.plant_new("2026-08-12", true);
  EXPECT_FALSE(p.is_dead);
  EXPECT_FALSE(p.death_counted);
  EXPECT_EQ(p.successful_growth_days, 0);
  EXPECT_EQ(p.dry_days, 0);
  EXPECT_EQ(p.visual_growth_phase, "SPROUT");
  EXPECT_EQ(p.current_lifecycle_id, old_id + 1);
  EXPECT_EQ(p.last_replanted_date, "2026-08-12");
  EXPECT_EQ(p.sprout_started_date, "2026-08-12");
  EXPECT_TRUE(p.decisions_by_date.empty());
  EXPECT_EQ(p.total_trims, 0);
  // Age counts the planting day as day 1, so it is 1 and not 0 here.
  EXPECT_EQ(p.get_age_days("2026-08-12"), 1);
  EXPECT_EQ(p.sprout_seed,
            static_cast<int64_t>(stable_text_hash(std::to_string(p.current_lifecycle_id) + ":2026-08-12")));

  // The new plant can be watered on the day it is planted, but growth stays 0 until the next day's
  // catch-up settles that watering.
  EXPECT_TRUE(p.water_today("2026-08-12"));
  EXPECT_EQ(p.successful_growth_days, 0);
  p.process_until_date("2026-08-13");
  EXPECT_EQ(p.successful_growth_days, 1);
}

TEST(PlantState, SproutSeedHashesLifecycleAndDate) {
  PlantState p;
  // The id is raised before the seed is made, so the hashed text begins with 2 and not with the 1
  // set here. Changing that order or the text format would give plants other seeds.
  p.current_lifecycle_id = 1;
  p.plant_new("2026-08-12");
  EXPECT_EQ(p.current_lifecycle_id, 2);
  EXPECT_EQ(p.sprout_seed, static_cast<int64_t>(stable_text_hash("2:2026-08-12")));
  EXPECT_EQ(p.last_replanted_date, "");
}

TEST(PlantState, TodayIsResolvedOnlyOnTheNextDay) {
  PlantState watered = planted_on("2026-07-14");
  ASSERT_TRUE(watered.water_today("2026-07-14"));
  // A second catch-up on the same date has no finished day to settle, so the watering is neither
  // counted nor lost and watered_today keeps its value.
  CatchUpResult same_day = watered.process_until_date("2026-07-14");
  EXPECT_EQ(same_day.processed_days, 0);
  EXPECT_EQ(watered.successful_growth_days, 0);
  EXPECT_TRUE(watered.watered_today);

  watered.process_until_date("2026-07-15");
  EXPECT_EQ(watered.successful_growth_days, 1);
  EXPECT_EQ(watered.get_age_days("2026-07-15"), 2);
  EXPECT_EQ(watered.last_processed_date, "2026-07-14");
  // The flag describes the current day, so it drops as soon as the catch-up moves to a new one.
  EXPECT_FALSE(watered.watered_today);

  // The same dates without a watering: the planting day gets no grace and counts as the first dry
  // day.
  PlantState dry = planted_on("2026-07-14");
  CatchUpResult r = dry.process_until_date("2026-07-15");
  EXPECT_EQ(dry.successful_growth_days, 0);
  EXPECT_EQ(dry.dry_days, 1);
  EXPECT_EQ(r.missed_added, 1);
  EXPECT_EQ(dry.get_decision_for_date("2026-07-14"), WaterDecision::DRY);
}

// Days 0 to 4 are SPROUT, 5 to 9 BRIDGE, and from 10 on ADULT. An adult stage takes two days: 16
// gives (16 - 10) / 2 + 1 = 4 with progress 0. Stage stops at 15 and the growth stage at 40, so 45
// days read as stage 15 and growth 40.
TEST(PlantState, GrowthTableFollowsSuccessfulDays) {
  struct Case {
    int s;
    const char* phase;
    int stage, progress;
    bool sprouting;
    int adult, growth;
  };
  const Case cases[] = {
      {0, "SPROUT", 1, 0, true, 0, 0},    {4, "SPROUT", 1, 4, true, 0, 4},
      {5, "BRIDGE", 1, 0, true, 0, 5},    {9, "BRIDGE", 1, 4, true, 0, 9},
      {10, "ADULT", 1, 0, false, 1, 10},  {11, "ADULT", 1, 1, false, 1, 11},
      {16, "ADULT", 4, 0, false, 4, 16},  {38, "ADULT", 15, 0, false, 15, 38},
      {39, "ADULT", 15, 1, false, 15, 39}, {45, "ADULT", 15, 1, false, 15, 40},
  };
  for (const Case& c : cases) {
    PlantState p = planted_on("2026-07-14");
    // The counter is written directly, which leaves the derived fields stale until
    // refresh_sprout_state works them out again.
    p.successful_growth_days = c.s;
    p.refresh_sprout_state();
    EXPECT_EQ(p.visual_growth_phase, c.phase) << c.s;
    EXPECT_EQ(p.plant_stage, c.stage) << c.s;
    EXPECT_EQ(p.growth_progress, c.progress) << c.s;
    EXPECT_EQ(p.is_sprouting, c.sprouting) << c.s;
    EXPECT_EQ(p.get_adult_stage(), c.adult) << c.s;
    EXPECT_EQ(p.get_growth_stage(), c.growth) << c.s;
  }
  // The way back from stage to days is 10 + 2 * (stage - 1), with the stage first limited to 1 to
  // 15: 4 gives 16, 0 is read as 1 and gives 10, and 99 is read as 15 and gives 38.
  EXPECT_EQ(PlantState::growth_days_for_adult_stage(1), 10);
  EXPECT_EQ(PlantState::growth_days_for_adult_stage(4), 16);
  EXPECT_EQ(PlantState::growth_days_for_adult_stage(15), 38);
  EXPECT_EQ(PlantState::growth_days_for_adult_stage(0), 10);
  EXPECT_EQ(PlantState::growth_days_for_adult_stage(99), 38);
}

TEST(PlantState, TenWateredDaysMakeAnAdultAndRefreshReportsLeavingTheSprout) {
  PlantState p = planted_on("2026-07-01");
  // Nine settled waterings stop one day short of the adult, so the next settled day is the one
  // that crosses the border.
  water_daily(p, "2026-07-01", 9);
  EXPECT_EQ(p.visual_growth_phase, "BRIDGE");
  EXPECT_FALSE(p.refresh_sprout_state());
  p.water_today("2026-07-10");
  // The flag has to be read before the catch-up, because the catch-up itself clears it on reaching
  // ten days.
  const bool was_sprouting = p.is_sprouting;
  p.process_until_date("2026-07-11");
  EXPECT_TRUE(was_sprouting);
  EXPECT_EQ(p.successful_growth_days, 10);
  EXPECT_EQ(p.visual_growth_phase, "ADULT");
  EXPECT_EQ(p.get_adult_stage(), 1);
  EXPECT_EQ(p.get_growth_stage(), 10);
  EXPECT_FALSE(p.is_sprouting);
  // The catch-up has already updated the flag; a later refresh finds nothing new.
  EXPECT_FALSE(p.refresh_sprout_state());
}

TEST(PlantState, RefreshSproutStateIsTrueOnlyWhenLeavingTheSprout) {
  PlantState p = planted_on("2026-07-01");
  p.successful_growth_days = 10;  // as after a load of a grown count with a stale flag
  // Planting set the flag, and writing the counter did not touch it. That mismatch is what the
  // first refresh reports, and the second finds it already cleared.
  ASSERT_TRUE(p.is_sprouting);
  EXPECT_TRUE(p.refresh_sprout_state());
  EXPECT_FALSE(p.refresh_sprout_state());
}

TEST(PlantState, DeathMidCatchUpStopsResolvingButStillSetsYesterday) {
  PlantState p = planted_on("2026-07-01");
  p.process_until_date("2026-07-05");  // four dry days: balance 4
  ASSERT_EQ(p.dry_days, 4);
  // The range runs from 07-05 to 07-09, but 07-05 brings the balance to 5 and 07-06 to 6, so
  // settling stops after two days. The days from 07-07 on get no decision, yet last_processed_date
  // still becomes 07-09, so they are not settled later.
  CatchUpResult r = p.process_until_date("2026-07-10");
  EXPECT_TRUE(r.died_now);
  EXPECT_EQ(r.processed_days, 2);
  EXPECT_EQ(r.missed_added, 2);
  EXPECT_EQ(r.death_resolved_date, "2026-07-06");
  EXPECT_EQ(r.death_visible_date, "2026-07-07");
  EXPECT_EQ(p.get_decision_for_date("2026-07-06"), WaterDecision::DRY);
  EXPECT_EQ(p.get_decision_for_date("2026-07-07"), WaterDecision::UNSET);
  EXPECT_EQ(p.last_processed_date, "2026-07-09");
}

TEST(PlantState, DryBalanceIsRunningNotConsecutive) {
  // Alternating dry and watered days never kill; a surplus of six dry days does.
  PlantState p = planted_on("2026-07-01");
  // Even steps are dry and odd ones watered, so the balance goes 0, 1, 0, 1 and never builds up.
  for (int i = 0; i < 20; ++i) {
    p.resolve_day(i % 2 == 1, false, DateService::add_days("2026-07-01", i));
  }
  EXPECT_FALSE(p.is_dead);
  EXPECT_EQ(p.dry_days, 0);
  // Five dry days give 5, and one watering takes off a single point instead of clearing the
  // balance. The next dry day brings it back to 5, which is survived, and one more reaches 6.
  for (int i = 0; i < 5; ++i) p.resolve_day(false);
  p.resolve_day(true);  // 5 -> 4
  EXPECT_EQ(p.dry_days, 4);
  p.resolve_day(false);
  EXPECT_FALSE(p.is_dead);
  p.resolve_day(false);
  EXPECT_TRUE(p.is_dead);
}

TEST(PlantState, BlockedLightTurnsAWateringIntoADryDayButCountsForTrimming) {
  PlantState p = planted_on("2026-07-01");
  // Sixteen days make an adult of stage 4, so the plant is past the sprout when the topiary is
  // started.
  p.successful_growth_days = 16;
  p.refresh_sprout_state();
  p.activate_topiary("heart", "2026-07-01");
  ASSERT_EQ(p.trim_waterings_since_last, 0);

  ASSERT_TRUE(p.water_today("2026-07-02", true));
  LightBlockedByDate blocked{{"2026-07-02", true}};
  // This marks the planting day as settled. Without it the catch-up would also take 07-01, and the
  // counts below would no longer describe 07-02 alone.
  p.last_processed_date = "2026-07-01";
  p.process_until_date("2026-07-03", blocked);
  // With the light blocked the watered day adds no growth and raises the dry balance, while the
  // trim counter and its date still record that water was given.
  EXPECT_EQ(p.successful_growth_days, 16);
  EXPECT_EQ(p.dry_days, 1);
  EXPECT_EQ(p.trim_waterings_since_last, 1);
  EXPECT_EQ(p.trim_last_watered_date, "2026-07-02");
}

TEST(PlantState, WateringIsRefusedTwiceAndOnADeadPlant) {
  PlantState p = planted_on("2026-07-01");
  EXPECT_TRUE(p.water_today("2026-07-01"));
  EXPECT_EQ(p.last_watered_date, "2026-07-01");
  EXPECT_FALSE(p.water_today("2026-07-01"));
  // Only the flag is set, so the refusal on the next line comes from is_dead and not from an
  // earlier watering that day. A refused watering leaves both the decision map and
  // last_watered_date alone.
  p.is_dead = true;
  EXPECT_FALSE(p.water_today("2026-07-02"));
  EXPECT_EQ(p.get_decision_for_date("2026-07-02"), WaterDecision::UNSET);
  EXPECT_EQ(p.last_watered_date, "2026-07-01");
}

TEST(PlantState, CatchUpSkipsDaysBeforePlanting) {
  PlantState p = planted_on("2026-07-14");
  // Moving the date back makes the catch-up span 07-11 to 07-15. The three days before planting
  // are passed over without a decision, which leaves 07-14 and 07-15 as the two dry days.
  p.last_processed_date = "2026-07-10";
  CatchUpResult r = p.process_until_date("2026-07-16");
  EXPECT_EQ(r.processed_days, 2);
  EXPECT_EQ(r.missed_added, 2);
  for (const char* d : {"2026-07-11", "2026-07-12", "2026-07-13"}) {
    EXPECT_EQ(p.decisions_by_date.count(d), 0u) << d;
  }
  EXPECT_EQ(p.dry_days, 2);
}

TEST(PlantState, ClockBeforeLastProcessedDayWarnsAndKeepsTheDate) {
  PlantState p = planted_on("2026-07-14");
  // This settles six dry days, 07-14 to 07-19, so the plant is already dead when the clock goes
  // back, and the date check has to work for a dead plant too.
  p.process_until_date("2026-07-20");
  // The capture starts after the normal catch-up, so the single expected line can only come from
  // the call with the earlier date.
  LogCapture log;
  CatchUpResult r = p.process_until_date("2026-07-12");
  EXPECT_TRUE(r.date_warning);
  EXPECT_EQ(r.processed_days, 0);
  // The stored date must not move back with the clock, or days that are already settled would be
  // settled a second time.
  EXPECT_EQ(p.last_processed_date, "2026-07-19");
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("PlantState: system date is earlier than last_processed_date."),
            std::string::npos);
}

TEST(PlantState, DateArithmeticAcrossYearEnd) {
  PlantState p = planted_on("2026-12-30");
  p.water_today("2026-12-30");
  p.process_until_date("2026-12-31");
  p.water_today("2026-12-31");
  // The waterings of 12-30 and 12-31 give growth 2, and 01-01 is the one dry day. Age counts both
  // ends, 12-30 to 01-02, which makes 4.
  CatchUpResult r = p.process_until_date("2027-01-02");
  EXPECT_EQ(r.processed_days, 2);  // 12-31 and 01-01
  EXPECT_EQ(p.successful_growth_days, 2);
  EXPECT_EQ(p.dry_days, 1);
  EXPECT_EQ(p.last_processed_date, "2027-01-01");
  EXPECT_EQ(p.get_age_days("2027-01-02"), 4);
}

TEST(PlantState, LifecycleRecordHasExactlyTheSavedKeys) {
  PlantState p = planted_on("2026-07-14");
  p.water_today("2026-07-14");
  const VariantDict r = p.to_lifecycle_data();
  // The lists are compared in order, so a newly saved field must be added here at its sorted place
  // as well as to the record.
  const std::vector<std::string> keys = {
      "active_topiary_id", "christmas_topiary_used_winter_id", "current_lifecycle_id",
      "death_counted", "decisions_by_date", "dry_days", "growth_progress", "is_dead",
      "is_sprouting", "last_processed_date", "last_replanted_date", "last_watered_date",
      "planted_date", "pre_trim_adult_stage", "regular_trim_count", "sprout_seed",
      "sprout_started_date", "stage", "successful_growth_days", "topiary_active",
      "topiary_expires_date", "topiary_started_date", "total_trims", "trim_last_watered_date",
      "trim_waterings_since_last", "visual_growth_phase"};
  std::vector<std::string> got;
  for (const auto& [k, v] : r) got.push_back(k);
  EXPECT_EQ(got, keys);
  EXPECT_TRUE(r.at("stage").is_int());
  // Decisions are saved under their date as plain integers, with 1 standing for a watered day.
  EXPECT_EQ(r.at("decisions_by_date").get("2026-07-14").as_int(-1), 1);
}

TEST(PlantState, RecordSurvivesJsonAndIntegersThatCameBackAsNumbers) {
  PlantState p = planted_on("2026-07-01");
  // Seventeen waterings are settled by 07-18, which makes an adult. The topiary, another settled
  // day and the counted death then move more fields off their defaults, so that losing one in the
  // round trip would show.
  water_daily(p, "2026-07-01", 17);
  p.activate_topiary("dog", "2026-07-18");
  p.resolve_day(true, false, "2026-07-18");
  p.death_counted = true;
  const VariantDict original = p.to_lifecycle_data();

  auto parsed = parse_json(to_json(test::as_page_numbers(Variant(original))));
  ASSERT_TRUE(parsed.has_value());
  // Guards the setup: if the stage came back as an integer, the load below would no longer show
  // that whole numbers stored as floats are accepted.
  ASSERT_TRUE(parsed->get("stage").is_float());

  PlantState q;
  q.load_lifecycle(*parsed->dictionary());
  // Comparing whole records covers every saved key at once, and because the second record is built
  // from loaded fields it also checks that floats became integers again.
  EXPECT_EQ(q.to_lifecycle_data(), original);
  EXPECT_EQ(q.successful_growth_days, p.successful_growth_days);
  EXPECT_EQ(q.get_decision_for_date("2026-07-05"), WaterDecision::WATERED);
}

TEST(PlantState, OlderRecordsDeriveGrowthFromTheStage) {
  struct Case {
    VariantDict record;
    int s;
    bool dead;
    const char* phase;
  };
  // Without a stored day count, the stage is turned back into days: 3 gives 10 + 2 * 2 = 14, and 0
  // means a dead plant. A stored count wins over the stage, so 2 days with stage 3 is a SPROUT,
  // and -4 becomes 0 instead of falling back to the stage.
  const Case cases[] = {
      {{{"stage", 3}, {"planted_date", "2026-07-01"}}, 14, false, "ADULT"},
      {{{"stage", 3.0}, {"planted_date", "2026-07-01"}}, 14, false, "ADULT"},
      {{{"stage", 0}, {"planted_date", "2026-07-01"}}, 0, true, "DEAD"},
      {{{"stage", 0}, {"death_counted", true}, {"successful_growth_days", 12}}, 12, true, "DEAD"},
      {{{"stage", 0}, {"is_dead", false}}, 0, false, "SPROUT"},  // the stored flag wins
      {{{"stage", 1}}, 10, false, "ADULT"},
      {{}, 10, false, "ADULT"},  // stage defaults to 1
      {{{"stage", 3}, {"successful_growth_days", 2}}, 2, false, "SPROUT"},
      {{{"stage", 3}, {"successful_growth_days", -4}}, 0, false, "SPROUT"},
  };
  for (const Case& c : cases) {
    PlantState p;
    p.load_lifecycle(c.record);
    EXPECT_EQ(p.successful_growth_days, c.s) << to_json(Variant(c.record));
    EXPECT_EQ(p.is_dead, c.dead) << to_json(Variant(c.record));
    EXPECT_EQ(p.visual_growth_phase, c.phase) << to_json(Variant(c.record));
  }
  PlantState p;
  // With no stored pre_trim_adult_stage the field takes the adult stage derived from the record,
  // here 3.
  p.load_lifecycle({{"stage", 3}});
  EXPECT_EQ(p.get_adult_stage(), 3);
  EXPECT_EQ(p.pre_trim_adult_stage, 3);
}

// Whatever a file or the cloud holds, the model loads values it can hold and raise: a negative
// dry balance would make a plant that cannot die, a counter at its limit would overflow.
TEST(PlantState, StoredNumbersAreLimitedAndCountersSaturate) {
  PlantState p;
  // Each number lies outside what the model accepts: counts are held between 0 and COUNTER_MAX,
  // while the winter id has -1 as its lowest value.
  p.load_lifecycle({{"planted_date", "2026-07-01"},
                    {"last_processed_date", "2026-07-13"},
                    {"current_lifecycle_id", int64_t{9223372036854775807}},
                    {"stage", 99},
                    {"dry_days", -1000000},
                    {"growth_progress", -7},
                    {"successful_growth_days", int64_t{9223372036854775807}},
                    {"pre_trim_adult_stage", -3},
                    {"total_trims", int64_t{-9223372036854775807}},
                    {"regular_trim_count", int64_t{9223372036854775807}},
                    {"christmas_topiary_used_winter_id", -50}});
  EXPECT_EQ(p.current_lifecycle_id, PlantState::COUNTER_MAX);
  EXPECT_EQ(p.dry_days, 0);
  EXPECT_EQ(p.successful_growth_days, PlantState::COUNTER_MAX);
  EXPECT_EQ(p.pre_trim_adult_stage, 0);
  EXPECT_EQ(p.total_trims, 0);
  EXPECT_EQ(p.regular_trim_count, PlantState::COUNTER_MAX);
  EXPECT_EQ(p.christmas_topiary_used_winter_id, -1);
  EXPECT_EQ(p.get_adult_stage(), PlantState::ADULT_TEXTURE_COUNT);

  // A watered day would normally add one. At the limit the count has to stay put, and the same
  // holds for the id when a new plant is started.
  p.resolve_day(true, false, "2026-07-14");
  EXPECT_EQ(p.successful_growth_days, PlantState::COUNTER_MAX) << "growth stops at the limit";
  p.plant_new("2026-07-15");
  EXPECT_EQ(p.current_lifecycle_id, PlantState::COUNTER_MAX) << "the lifecycle id stops at the limit";

  // A balance far below zero still kills the plant in six dry days.
  PlantState q;
  // The balance loads as 0. The catch-up to 07-08 then settles 07-02 to 07-07, exactly six dry
  // days, so the plant dies on the last of them.
  q.load_lifecycle({{"planted_date", "2026-07-01"}, {"last_processed_date", "2026-07-01"}, {"dry_days", -1000000},
                    {"successful_growth_days", 12}});
  EXPECT_TRUE(q.process_until_date("2026-07-08").died_now);
}

TEST(PlantState, LoadAppliesDefaultsAndOlderTrimKeys) {
  PlantState p;
  // Older keys fill newer fields when those are missing: the streak of 9 is cut to 5, the counted
  // date becomes the watered date, and total_trims supplies regular_trim_count. The seed falls
  // back to the lifecycle id, 4. Twenty days give stage (20 - 10) / 2 + 1 = 6, so the unreadable
  // stage does no harm. A decision that is not a number is dropped.
  p.load_lifecycle({{"current_lifecycle_id", 4},
                    {"successful_growth_days", 20},
                    {"trim_care_streak", 9},
                    {"trim_last_counted_date", "2026-07-03"},
                    {"total_trims", 3},
                    {"stage", "garbage"},
                    {"decisions_by_date", VariantDict{{"2026-07-01", 1}, {"2026-07-02", 2.0},
                                                      {"2026-07-03", "x"}}}});
  EXPECT_EQ(p.trim_waterings_since_last, 5);
  EXPECT_EQ(p.trim_last_watered_date, "2026-07-03");
  EXPECT_EQ(p.regular_trim_count, 3);
  EXPECT_EQ(p.sprout_seed, 4);
  EXPECT_EQ(p.christmas_topiary_used_winter_id, -1);
  EXPECT_EQ(p.pre_trim_adult_stage, 6);
  EXPECT_EQ(p.plant_stage, 6);  // recomputed from s for a living plant
  EXPECT_FALSE(p.is_sprouting);
  EXPECT_EQ(p.get_decision_for_date("2026-07-02"), WaterDecision::DRY);
  EXPECT_EQ(p.decisions_by_date.count("2026-07-03"), 0u);

  PlantState newer;
  // When a record holds both generations of keys, the newer ones win and the older ones are
  // ignored.
  newer.load_lifecycle({{"trim_care_streak", 4},
                        {"trim_waterings_since_last", 2},
                        {"trim_last_counted_date", "2026-07-03"},
                        {"trim_last_watered_date", "2026-07-09"}});
  EXPECT_EQ(newer.trim_waterings_since_last, 2);
  EXPECT_EQ(newer.trim_last_watered_date, "2026-07-09");
}

TEST(PlantState, LoadClearsAnUnknownActiveTopiary) {
  const VariantDict base{{"successful_growth_days", 20},
                         {"topiary_active", true},
                         {"topiary_started_date", "2026-07-01"},
                         {"topiary_expires_date", "2026-07-03"},
                         {"visual_growth_phase", "TOPIARY"}};
  // Both records share everything except the shape id, so the id alone decides whether the topiary
  // is kept. When it is cleared the phase must be worked out again, and twenty days make that
  // ADULT.
  VariantDict unknown = base;
  unknown["active_topiary_id"] = "teapot";
  PlantState p;
  p.load_lifecycle(unknown);
  EXPECT_FALSE(p.topiary_active);
  EXPECT_EQ(p.active_topiary_id, "");
  EXPECT_EQ(p.topiary_started_date, "");
  EXPECT_EQ(p.visual_growth_phase, "ADULT");

  VariantDict known = base;
  known["active_topiary_id"] = "ship";
  PlantState q;
  q.load_lifecycle(known);
  EXPECT_TRUE(q.topiary_active);
  EXPECT_EQ(q.visual_growth_phase, "TOPIARY");
}

TEST(PlantState, HugeStoredCountersStillCountUp) {
  // A hand-edited file may hold anything; the model's +1 steps must still count up.
  const int64_t huge = int64_t{1} << 40;
  // The value is two to the power of 40, whose low 32 bits are all zero. Cut to 32 bits it would
  // load as 0, and one step would give 1: a SPROUT here, a living plant below, and ids and trim
  // counts of 1. The checks are chosen to fail in just that case.
  PlantState grown;
  grown.load_lifecycle({{"successful_growth_days", huge}});
  grown.resolve_day(true);
  EXPECT_EQ(grown.visual_growth_phase, "ADULT");
  EXPECT_EQ(grown.get_adult_stage(), PlantState::ADULT_TEXTURE_COUNT);

  PlantState drying;
  drying.load_lifecycle({{"successful_growth_days", 12}, {"dry_days", huge}});
  drying.resolve_day(false);
  EXPECT_TRUE(drying.is_dead);

  PlantState replanted;
  replanted.load_lifecycle({{"current_lifecycle_id", huge}});
  replanted.plant_new("2026-07-14");
  EXPECT_GT(replanted.current_lifecycle_id, 1);

  PlantState trimmed;
  trimmed.load_lifecycle({{"successful_growth_days", 20}, {"total_trims", huge}, {"regular_trim_count", huge}});
  trimmed.activate_topiary("heart", "2026-07-14");
  EXPECT_GT(trimmed.total_trims, 1);
  EXPECT_GT(trimmed.regular_trim_count, 1);
}

TEST(PlantState, ResetKeepsIdentityDatesAndDecisions) {
  PlantState p = planted_on("2026-07-01");
  water_daily(p, "2026-07-01", 12);
  // Decisions by day index are held apart from those by date. This one is set so that the reset
  // can be seen to clear the first kind and keep the second.
  p.set_day_decision(5, WaterDecision::WATERED);
  const int id = p.current_lifecycle_id;
  const auto decisions = p.decisions_by_date;
  p.reset();
  EXPECT_EQ(p.current_lifecycle_id, id);
  EXPECT_EQ(p.planted_date, "2026-07-01");
  EXPECT_EQ(p.last_processed_date, "2026-07-12");
  EXPECT_EQ(p.last_watered_date, "2026-07-12");
  EXPECT_EQ(p.decisions_by_date, decisions);
  EXPECT_EQ(p.successful_growth_days, 0);
  EXPECT_EQ(p.visual_growth_phase, "SPROUT");
  // Unlike planting, a reset leaves the sprouting flag off and the seed at 0, although the phase
  // reads SPROUT.
  EXPECT_FALSE(p.is_sprouting);
  EXPECT_EQ(p.sprout_seed, 0);
  EXPECT_EQ(p.get_day_decision(5), WaterDecision::UNSET);
}

TEST(PlantState, DerivedReadingsAreLimited) {
  PlantState p = planted_on("2026-07-10");
  // The tint has levels 0 to 5, so a balance outside that range is limited on reading and the
  // field itself is not changed.
  p.dry_days = 9;
  EXPECT_EQ(p.get_dry_tint_level(), 5);
  p.dry_days = -2;
  EXPECT_EQ(p.get_dry_tint_level(), 0);
  EXPECT_EQ(p.get_age_days("2026-07-01"), 1);  // before planting: still day 1
  // Sprout age counts days gone by and starts at 0, so 07-10 to 07-13 is 3, where get_age_days
  // would count 4. Dates before planting stop at the lowest value of each, and a plant without a
  // planting date gives 0 for both.
  EXPECT_EQ(p.get_sprout_age_days("2026-07-13"), 3);
  EXPECT_EQ(p.get_sprout_age_days("2026-07-01"), 0);
  PlantState none;
  EXPECT_EQ(none.get_age_days("2026-07-01"), 0);
  EXPECT_EQ(none.get_sprout_age_days("2026-07-01"), 0);

  // Day indexes are limited to 0 to 359, so -3 lands on 0 and 500 on 359. watered_today follows
  // the decision set last.
  p.set_day_decision(-3, WaterDecision::DRY);
  EXPECT_EQ(p.get_day_decision(0), WaterDecision::DRY);
  EXPECT_FALSE(p.watered_today);
  p.set_day_decision(500, WaterDecision::WATERED);
  EXPECT_EQ(p.get_day_decision(359), WaterDecision::WATERED);
  EXPECT_TRUE(p.watered_today);
}

TEST(PlantState, CatchUpDoesNotDependOnTheTimeZone) {
  // Daylight-saving changes (US 2026-03-08 and 2026-11-01, EU 2026-03-29) and a year end.
  const auto run = [] {
    PlantState p;
    p.plant_new("2026-03-01");
    std::vector<int> s_by_day;
    for (int i = 0; i < 320; ++i) {
      const std::string d = DateService::add_days("2026-03-01", i);
      p.process_until_date(d);
      p.refresh_topiary(d);
      // One day in seven stays dry. The next watering takes that point off again, so the plant
      // lives through the whole run and keeps growing across the clock changes.
      if (i % 7 != 3) p.water_today(d);
      // Packs both counters into one number, which works because the balance stays far below 100.
      // On the fifth morning three waterings and one dry day give 301, and a day later it is 400.
      s_by_day.push_back(p.successful_growth_days * 100 + p.dry_days);
    }
    return std::make_pair(s_by_day, p.last_processed_date);
  };
  const char* saved = std::getenv("TZ");
  // The text is copied because setenv may invalidate the pointer from getenv. Afterwards `saved`
  // only tells whether the variable was set at all.
  const std::string original = saved ? saved : "";
  setenv("TZ", "UTC", 1);
  // The C library has to be told to read TZ again after each change, or the run could still use
  // the previous zone.
  tzset();
  const auto reference = run();
  EXPECT_EQ(reference.second, "2027-01-13");
  for (const char* tz : {"America/New_York", "Europe/Moscow", "Australia/Lord_Howe", "Pacific/Kiritimati"}) {
    setenv("TZ", tz, 1);
    tzset();
    // EXPECT instead of ASSERT lets the loop go on after a mismatch, so the code that restores the
    // zone is still reached.
    EXPECT_EQ(run(), reference) << tz;
  }
  // TZ belongs to the whole process, so later tests would inherit the last zone. An unset variable
  // is removed again, since an empty TZ is not the same as none.
  if (saved) {
    setenv("TZ", original.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}
