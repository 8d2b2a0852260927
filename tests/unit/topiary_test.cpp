/*
 * Checks the plant's topiary feature through two cooperating types: the controller decides which
 * shape comes next and whether a trim is allowed, while the plant state carries the trim counters,
 * the active shape and its expiry. A typical path sets up a plant with a chosen number of growth
 * days, activates a shape, resolves some days, then refreshes the topiary to end it. Dates are
 * passed in as strings, so nothing here depends on the clock. Activation itself does not ask the
 * controller, so tests can trim without passing the eligibility check.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/calendar/date_service.h"
#include "game/plant/plant_state.h"
#include "game/plant/plant_topiary_controller.h"

using namespace sv;

namespace {

using Topiary = PlantTopiaryController;

// A living plant planted a while ago with `s` successful days.
PlantState grown(int s, const std::string& planted = "2026-06-01") {
  PlantState p;
  p.plant_new(planted);
  // Writing the day count directly skips the daily resolution, so the refresh that follows is
  // needed to bring the derived stage in line. From day 8 on, the values used here fit stage = (s
  // - 8) / 2 rounded down: 14 gives 3, 16 and 17 give 4, 18 gives 5.
  p.successful_growth_days = s;
  p.refresh_sprout_state();
  return p;
}

// Resolves one watered day per date, starting at `from`.
void resolve_waterings(PlantState& p, const std::string& from, int days) {
  // Distinct dates matter because the trim counter accepts a date once. Day 0 is the start date
  // itself, so 4 days from 2026-07-01 end on 2026-07-04.
  for (int i = 0; i < days; ++i) p.resolve_day(true, false, DateService::add_days(from, i));
}

}  // namespace

TEST(TopiaryCatalogue, NineShapesWithTheirPicturesAndKeys) {
  std::set<std::string> ids;
  for (const TopiaryDefinition& d : Topiary::TOPIARY_DEFINITIONS) {
    // The set collapses duplicate ids, so a repeated id would lower the size checked after the
    // loop.
    ids.insert(std::string(d.id));
    EXPECT_EQ(d.texture_path,
              "assets/room/sillvane/plant/topiary/" + std::string(d.id) + ".png");
    EXPECT_EQ(d.seasonal, d.id == "christmas_tree") << d.id;
  }
  EXPECT_EQ(ids.size(), 9u);
  EXPECT_EQ(Topiary::get_definition("gnome")->name_key, "TOPIARY_GNOME");
  EXPECT_EQ(Topiary::get_definition("christmas_tree")->name_key, "TOPIARY_CHRISTMAS_TREE");
  EXPECT_EQ(Topiary::get_definition("teapot"), nullptr);
  EXPECT_FALSE(Topiary::has_shape(""));
  // Trim numbers wrap over the eight regular shapes in both directions: -1 lands on index 7, and
  // 17 mod 8 is index 1.
  EXPECT_EQ(Topiary::get_shape_for_trim_number(-1), "orange");
  EXPECT_EQ(Topiary::get_shape_for_trim_number(17), "dog");
}

TEST(TopiaryRules, WinterIdAndChristmasPeriod) {
  struct Case {
    const char* date;
    int winter;
  };
  // A winter is named after the year of its December, so January 2027 still belongs to 2026. Dates
  // outside December and January, and unreadable ones, give -1, which also means no Christmas
  // period.
  const Case cases[] = {{"2026-12-01", 2026}, {"2026-12-31", 2026}, {"2027-01-01", 2026},
                        {"2027-01-31", 2026}, {"2027-02-01", -1},   {"2026-11-30", -1},
                        {"2026-07-14", -1},   {"", -1},             {"not a date", -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(Topiary::get_winter_season_id(c.date), c.winter) << c.date;
    EXPECT_EQ(Topiary::is_christmas_topiary_period(c.date), c.winter >= 0) << c.date;
  }
}

TEST(TopiaryRules, RegularCycleOutsideWinter) {
  const char* expected[] = {"heart", "dog", "gnome", "ship", "ball", "grass", "hi", "orange", "heart"};
  PlantState p = grown(20);
  // Count 8 wraps back to the first shape. The date is the last day before the season, so the tree
  // cannot take over.
  for (int count = 0; count <= 8; ++count) {
    p.regular_trim_count = count;
    EXPECT_EQ(Topiary::get_next_topiary_id(p, "2026-11-30"), expected[count]) << count;
  }
}

TEST(TopiaryRules, ChristmasTreeComesFirstOncePerWinter) {
  PlantState p = grown(20);
  p.regular_trim_count = 1;
  for (const char* d : {"2026-12-01", "2027-01-15", "2027-01-31"}) {
    EXPECT_EQ(Topiary::get_next_topiary_id(p, d), "christmas_tree") << d;
  }
  EXPECT_EQ(Topiary::get_next_topiary_id(p, "2027-02-01"), "dog");

  p.total_trims = 1;
  // The seasonal trim raises the total but leaves the regular count at 1, so the cycle resumes at
  // the dog instead of skipping it. The stored winter id 2026 blocks a second tree in January
  // 2027, while December 2027 has id 2027 and offers it again.
  p.activate_topiary("christmas_tree", "2026-12-01");
  EXPECT_EQ(p.regular_trim_count, 1);
  EXPECT_EQ(p.total_trims, 2);
  EXPECT_EQ(p.christmas_topiary_used_winter_id, 2026);
  EXPECT_EQ(Topiary::get_next_topiary_id(p, "2027-01-20"), "dog");
  EXPECT_EQ(Topiary::get_next_topiary_id(p, "2027-12-01"), "christmas_tree");

  // A replanted plant starts its own history and gets the seasonal shape again.
  p.plant_new("2027-01-05", true);
  EXPECT_EQ(p.christmas_topiary_used_winter_id, -1);
  EXPECT_EQ(Topiary::get_next_topiary_id(p, "2027-01-20"), "christmas_tree");
}

TEST(TopiaryRules, ChristmasTrimOnAFreshPlantCountsOnlyTotal) {
  PlantState p = grown(16);
  p.activate_topiary("christmas_tree", "2026-12-01");
  EXPECT_EQ(p.total_trims, 1);
  // A regular count still at 0 means the first regular shape remains next in line.
  EXPECT_EQ(p.regular_trim_count, 0);
  EXPECT_EQ(p.christmas_topiary_used_winter_id, 2026);
}

TEST(TopiaryEligibility, ReasonsInOrder) {
  struct Case {
    const char* name;
    PlantState plant;
    const char* reason;
  };
  PlantState sprout = grown(4);
  PlantState bridge = grown(7);
  PlantState stage3 = grown(14);
  PlantState stage4 = grown(16);
  PlantState dead = grown(20);
  dead.is_dead = true;
  dead.plant_stage = 0;
  dead.visual_growth_phase = "DEAD";
  PlantState active = grown(20);
  active.activate_topiary("heart", "2026-07-14");
  // Both conditions hold here, which proves that death is reported ahead of an active shape. The
  // plain active plant also has no waterings since its trim, so its result shows that "active"
  // outranks the watering lock.
  PlantState dead_and_active = active;
  dead_and_active.is_dead = true;
  const Case cases[] = {
      {"sprout", sprout, "not_adult"},     {"bridge", bridge, "not_adult"},
      {"stage 3", stage3, "first_stage_locked"}, {"stage 4", stage4, ""},
      {"dead", dead, "dead"},               {"active", active, "active"},
      {"dead and active", dead_and_active, "dead"},
  };
  for (const Case& c : cases) {
    TopiaryEligibility e = Topiary::can_apply_next_topiary(c.plant, "2026-07-14");
    EXPECT_EQ(e.reason, c.reason) << c.name;
    EXPECT_EQ(e.allowed, std::string(c.reason).empty()) << c.name;
  }

  // A refusal still fills in the details, so a caller can show what is lacking. The watering
  // requirement is reported even for a first trim, which is held back by stage.
  TopiaryEligibility e = Topiary::can_apply_next_topiary(stage3, "2026-07-14");
  EXPECT_EQ(e.current_stage, 3);
  EXPECT_EQ(e.required_stage, 4);
  EXPECT_TRUE(e.first_trim);
  EXPECT_EQ(e.shape_id, "heart");
  EXPECT_EQ(e.shape_name_key, "TOPIARY_HEART");
  EXPECT_EQ(e.required_waterings, 5);
  EXPECT_EQ(sprout.get_adult_stage(), 0);
  EXPECT_EQ(Topiary::can_apply_next_topiary(sprout, "2026-07-14").current_stage, 0);
}

TEST(TopiaryEligibility, MissingPictureComesFirst) {
  PlantState dead = grown(20);
  dead.is_dead = true;
  std::string asked;
  // The picture check runs before the plant checks, so this dead plant reports the missing file.
  // The December date makes the requested path that of the tree.
  TopiaryEligibility e = Topiary::can_apply_next_topiary(
      dead, "2026-12-05", [&](const std::string& path) {
        asked = path;
        return false;
      });
  EXPECT_FALSE(e.allowed);
  EXPECT_EQ(e.reason, "missing_asset");
  EXPECT_EQ(e.shape_id, "christmas_tree");
  EXPECT_EQ(asked, "assets/room/sillvane/plant/topiary/christmas_tree.png");

  // The requested id does not choose the shape: an unknown one still yields the next shape in the
  // cycle.
  e = Topiary::can_apply_topiary("whatever", grown(16), "2026-07-14",
                                 [](const std::string&) { return true; });
  EXPECT_TRUE(e.allowed);
  EXPECT_EQ(e.shape_id, "heart");
}

TEST(TopiaryEligibility, LaterTrimsNeedFiveCountedWaterings) {
  PlantState p = grown(30);
  p.activate_topiary("heart", "2026-07-01");
  // The shape must be gone first, otherwise "active" would hide the watering lock tested below.
  ASSERT_TRUE(p.refresh_topiary("2026-07-03"));

  resolve_waterings(p, "2026-07-01", 4);
  TopiaryEligibility e = Topiary::can_apply_next_topiary(p, "2026-07-05");
  EXPECT_EQ(e.reason, "waterings_locked");
  EXPECT_EQ(e.current_waterings, 4);
  EXPECT_FALSE(e.first_trim);
  EXPECT_EQ(e.shape_id, "dog");

  resolve_waterings(p, "2026-07-05", 1);
  EXPECT_TRUE(Topiary::can_apply_next_topiary(p, "2026-07-06").allowed);
  // Eight dates have now been watered, yet the counter stops at the required 5.
  resolve_waterings(p, "2026-07-06", 3);
  EXPECT_EQ(p.trim_waterings_since_last, 5);
}

TEST(TopiaryWaterings, CountOncePerDateAndOnlyAfterATrimWhileAlive) {
  PlantState never = grown(20);
  resolve_waterings(never, "2026-07-01", 3);
  EXPECT_EQ(never.trim_waterings_since_last, 0);

  PlantState p = grown(20);
  p.activate_topiary("heart", "2026-07-01");
  // Two calls with the same date add one. The dry day that follows neither adds to the counter nor
  // resets it.
  p.resolve_day(true, false, "2026-07-02");
  p.resolve_day(true, false, "2026-07-02");
  EXPECT_EQ(p.trim_waterings_since_last, 1);
  p.resolve_day(false, false, "2026-07-03");
  EXPECT_EQ(p.trim_waterings_since_last, 1);
  p.resolve_day(true, true, "2026-07-04");  // blocked light still counts
  EXPECT_EQ(p.trim_waterings_since_last, 2);
  // Without a date every call counts.
  p.resolve_day(true);
  p.resolve_day(true);
  EXPECT_EQ(p.trim_waterings_since_last, 4);
  // Undated waterings raise the counter but leave the last counted date untouched.
  EXPECT_EQ(p.trim_last_watered_date, "2026-07-04");
}

TEST(TopiaryPeriod, DaysLeftDisplayDayAndExpiry) {
  PlantState p = grown(16);
  EXPECT_EQ(p.get_topiary_days_left("2026-07-14"), 0);
  EXPECT_EQ(p.get_topiary_display_day("2026-07-14"), 0);
  EXPECT_FALSE(p.refresh_topiary("2026-07-14"));

  p.activate_topiary("heart", "2026-07-14");
  EXPECT_EQ(p.visual_growth_phase, "TOPIARY");
  EXPECT_EQ(p.topiary_expires_date, "2026-07-16");
  EXPECT_EQ(p.pre_trim_adult_stage, 4);
  EXPECT_EQ(p.get_topiary_days_left("2026-07-14"), 2);
  EXPECT_EQ(p.get_topiary_display_day("2026-07-14"), 1);
  EXPECT_EQ(p.get_topiary_days_left("2026-07-15"), 1);
  EXPECT_EQ(p.get_topiary_display_day("2026-07-15"), 2);
  // Past the expiry date, but before a refresh, the shape is still active: days left stop at 0 and
  // the display day stays at 2. Without an active shape both are 0, as checked at the start.
  EXPECT_EQ(p.get_topiary_days_left("2026-07-20"), 0);
  EXPECT_EQ(p.get_topiary_display_day("2026-07-20"), 2);
  EXPECT_FALSE(p.refresh_topiary("2026-07-15"));
  EXPECT_TRUE(p.topiary_active);
  // The expiry date itself already ends the shape. The result is true for the call that ends it
  // and false afterwards, so it can serve as a one-time signal.
  EXPECT_TRUE(p.refresh_topiary("2026-07-16"));
  EXPECT_FALSE(p.topiary_active);
  EXPECT_EQ(p.active_topiary_id, "");
  EXPECT_EQ(p.visual_growth_phase, "ADULT");
  EXPECT_FALSE(p.refresh_topiary("2026-07-17"));
}

TEST(TopiaryPeriod, ExpiryCutsBackToTheTrimStageAtMostFive) {
  struct Case {
    int s_at_trim;
    int grown_meanwhile;
    int s_after;
    int stage_after;
  };
  // On expiry the stage at the trim is capped at 5 and the day count becomes the first day of that
  // stage, 8 + 2 * stage. With 19 days the trim stage is 5; one watering makes 20, and expiry
  // returns to 18. Growth made under the shape is therefore dropped.
  const Case cases[] = {
      {26, 0, 18, 5},   // stage 9 comes back at stage 5
      {16, 1, 16, 4},   // stage 4 keeps stage 4 from its first day
      {17, 0, 16, 4},
      {18, 0, 18, 5},
      {19, 1, 18, 5},
      {38, 3, 18, 5},
  };
  for (const Case& c : cases) {
    PlantState p = grown(c.s_at_trim);
    p.activate_topiary("ball", "2026-07-14");
    resolve_waterings(p, "2026-07-14", c.grown_meanwhile);
    EXPECT_EQ(p.visual_growth_phase, "TOPIARY") << c.s_at_trim;
    ASSERT_TRUE(p.refresh_topiary("2026-07-16")) << c.s_at_trim;
    EXPECT_EQ(p.successful_growth_days, c.s_after) << c.s_at_trim;
    EXPECT_EQ(p.get_adult_stage(), c.stage_after) << c.s_at_trim;
    EXPECT_EQ(p.plant_stage, c.stage_after) << c.s_at_trim;
  }
}

TEST(TopiaryPeriod, DeadPlantKeepsItsShapeUntilExpiryAndStaysDead) {
  PlantState p = grown(20);
  p.activate_topiary("hi", "2026-07-14");
  // Using the constant keeps the plant dying here if the limit changes. Death leaves the shape in
  // place, and expiry then restores the dead phase instead of the adult one.
  for (int i = 0; i < PlantState::DEATH_DRY_DAYS; ++i) p.resolve_day(false);
  ASSERT_TRUE(p.is_dead);
  EXPECT_TRUE(p.topiary_active);
  EXPECT_EQ(p.active_topiary_id, "hi");
  EXPECT_TRUE(p.refresh_topiary("2026-07-16"));
  EXPECT_FALSE(p.topiary_active);
  EXPECT_EQ(p.visual_growth_phase, "DEAD");
}

TEST(TopiaryPeriod, FullCycleThroughTheCatchUp) {
  // Trim on the day the plant reaches stage 4, water through the shape, watch it come back.
  PlantState p;
  p.plant_new("2026-07-01");
  for (int i = 0; i < 16; ++i) {
    const std::string d = DateService::add_days("2026-07-01", i);
    p.process_until_date(d);
    p.refresh_topiary(d);
    p.water_today(d);
  }
  // Settles the sixteenth watering, that of 2026-07-16, which brings the plant to stage 4.
  p.process_until_date("2026-07-17");
  ASSERT_EQ(p.get_adult_stage(), 4);
  TopiaryEligibility e = Topiary::can_apply_next_topiary(p, "2026-07-17");
  ASSERT_TRUE(e.allowed) << e.reason;
  p.activate_topiary(e.shape_id, "2026-07-17");
  EXPECT_EQ(Topiary::can_apply_next_topiary(p, "2026-07-17").reason, "active");

  p.water_today("2026-07-17");
  p.process_until_date("2026-07-18");
  EXPECT_FALSE(p.refresh_topiary("2026-07-18"));
  EXPECT_EQ(p.successful_growth_days, 17);
  EXPECT_EQ(p.trim_waterings_since_last, 1);
  p.water_today("2026-07-18");
  // Catching up before the refresh matters: the second watering lifts the count to 18, and expiry
  // then cuts it to 16. Refreshing first would let that day's growth land after the cut.
  p.process_until_date("2026-07-19");
  EXPECT_TRUE(p.refresh_topiary("2026-07-19"));
  EXPECT_EQ(p.successful_growth_days, 16);
  // Expiry cuts growth but keeps the watering counter, so 2 of the 5 needed waterings are already
  // done.
  EXPECT_EQ(p.trim_waterings_since_last, 2);
  EXPECT_EQ(Topiary::can_apply_next_topiary(p, "2026-07-19").reason, "waterings_locked");
  EXPECT_EQ(Topiary::get_next_topiary_id(p, "2026-07-19"), "dog");
}
