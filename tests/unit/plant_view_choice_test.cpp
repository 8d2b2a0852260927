/*
 * Checks the choice of what the plant view shows from a plant state and the day's inputs. The
 * helpers build a state and a plain day, and a test then changes the one input it is about. The
 * chooser returns the view, the leaf fall and any start or cancel of the death animation. The
 * death record goes back in as an input, which is how a crumble is kept from starting twice.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "game/plant/plant_state.h"
#include "game/plant_view/plant_view_choice.h"

using namespace sv;

namespace {

using Chooser = PlantViewChooser;
const std::string kToday = "2026-07-14";

PlantState plant(int successful_days, int dry_days = 0) {
  PlantState p;
  p.plant_new("2026-05-01");
  // The count is written after planting, because planting sets it to 0. A sprout has adult stage
  // 0, so the stage is raised to at least 1; stage 0 would show as an empty pot.
  p.successful_growth_days = successful_days;
  p.plant_stage = std::max(1, p.get_adult_stage());
  p.dry_days = dry_days;
  p.refresh_sprout_state();
  return p;
}

PlantState dead(int successful_days) {
  // The dead fields are written last, since the refresh inside plant() works out phase and stage
  // as for a living plant.
  PlantState p = plant(successful_days, 6);
  p.plant_stage = 0;
  p.is_dead = true;
  p.visual_growth_phase = PlantState::PHASE_DEAD;
  return p;
}

PlantState topiary(int dry_days) {
  PlantState p = plant(20, dry_days);
  p.topiary_active = true;
  p.active_topiary_id = "gnome";
  return p;
}

PlantViewInputs today(int day_index = 100) {
  PlantViewInputs in;
  in.day_index = day_index;
  in.date_key = kToday;
  in.year_seed = 12345;
  return in;
}

}  // namespace

TEST(PlantViewChoice, OneViewPerPlantStateWithItsLeaves) {
  struct Case {
    const char* what;
    PlantState state;
    PlantView view;
    LeafFallMode leaves;
    int leaf_level;
  };
  // A living plant with stage 0, to show that the stage alone is enough for the empty pot.
  PlantState stage_zero = plant(3);
  stage_zero.plant_stage = 0;
  const Case cases[] = {
      {"growth 1", plant(1), PlantView::SPROUT, LeafFallMode::STOP_AND_CLEAR, 0},
      {"drying bridge", plant(7, 4), PlantView::SPROUT, LeafFallMode::STOP_AND_CLEAR, 0},
      {"growth 10", plant(10), PlantView::ADULT, LeafFallMode::STOP, 0},
      {"dry adult", plant(24, 3), PlantView::ADULT, LeafFallMode::SHED, 3},
      {"very dry adult", plant(40, 5), PlantView::ADULT, LeafFallMode::SHED, 5},
      {"topiary", topiary(0), PlantView::TOPIARY, LeafFallMode::STOP, 0},
      {"dry topiary", topiary(2), PlantView::TOPIARY, LeafFallMode::SHED, 2},
      {"dead", dead(20), PlantView::EMPTY_POT, LeafFallMode::STOP_AND_CLEAR, 0},
      {"stage 0", stage_zero, PlantView::EMPTY_POT, LeafFallMode::STOP_AND_CLEAR, 0},
  };
  for (const Case& c : cases) {
    const PlantViewChoice ch = Chooser::choose(c.state, today());
    EXPECT_EQ(ch.view, c.view) << c.what;
    EXPECT_EQ(ch.leaf_fall, c.leaves) << c.what;
    EXPECT_EQ(ch.leaf_level, c.leaf_level) << c.what;
    EXPECT_FALSE(ch.start_death_animation) << c.what;
    EXPECT_FALSE(ch.cancel_death_animation) << c.what;
  }
  const PlantViewChoice adult = Chooser::choose(plant(24, 3), today());
  // Twenty-four days give (24 - 10) / 2 + 1 = 8.
  EXPECT_EQ(adult.adult_stage, 8);
  EXPECT_EQ(adult.tint_level, 3);
  EXPECT_EQ(Chooser::choose(topiary(0), today()).topiary_id, "gnome");
}

TEST(PlantViewChoice, DeathFoundWhileRunningCrumblesOncePerPlantAndDay) {
  PlantViewInputs in = today(200);
  in.death_found_now = true;
  const PlantState d = dead(24);
  const PlantViewChoice start = Chooser::choose(d, in);
  EXPECT_EQ(start.view, PlantView::CRUMBLE);
  EXPECT_TRUE(start.start_death_animation);
  EXPECT_EQ(start.crumble_source, CrumbleSource::ADULT);
  EXPECT_EQ(start.crumble_visual_type, "ADULT");
  EXPECT_EQ(start.adult_stage, 8);
  // The balance at death is 6, but the tint stops at 5.
  EXPECT_EQ(start.tint_level, 5);
  EXPECT_EQ(start.death_seed, Chooser::death_seed(12345, 200));
  // The record names the day index, the lifecycle and the date, so a later choice can tell whether
  // this very death has been played.
  EXPECT_EQ(start.death_record, (DeathAnimationRecord{200, d.current_lifecycle_id, kToday, false}));
  EXPECT_TRUE(start.death_record_changed);
  EXPECT_EQ(start.leaf_fall, LeafFallMode::STOP_AND_CLEAR);

  // Played to its end: a resume later that day shows the empty pot.
  in.death_record = Chooser::finished_record(start.death_record, 200);
  const PlantViewChoice again = Chooser::choose(d, in);
  EXPECT_EQ(again.view, PlantView::EMPTY_POT);
  EXPECT_FALSE(again.start_death_animation);

  // The same record does not hold for the next plant, nor for another day.
  PlantState next = d;
  // A new id makes the finished record belong to another plant, so the crumble starts again.
  next.current_lifecycle_id += 1;
  EXPECT_TRUE(Chooser::choose(next, in).start_death_animation);
  // The day index stays at 200, so the changed date key alone is enough to make the record stale.
  in.date_key = "2026-07-15";
  EXPECT_TRUE(Chooser::choose(d, in).start_death_animation);
}

TEST(PlantViewChoice, CrumbleSourceFollowsWhatWasShown) {
  PlantViewInputs in = today();
  in.death_found_now = true;
  // The shape is still marked active when the plant dies, and that is what makes the topiary the
  // source of the crumble.
  PlantState t = topiary(5);
  t.is_dead = true;
  t.plant_stage = 0;
  t.visual_growth_phase = PlantState::PHASE_DEAD;
  EXPECT_EQ(Chooser::choose(t, in).crumble_source, CrumbleSource::TOPIARY);
  EXPECT_EQ(Chooser::choose(t, in).crumble_visual_type, "TOPIARY");
  // Six days is inside the bridge phase, so the source is the sprout, and its growth stage and dry
  // balance are passed on for drawing it.
  const PlantViewChoice sprout = Chooser::choose(dead(6), in);
  EXPECT_EQ(sprout.crumble_source, CrumbleSource::SPROUT);
  EXPECT_EQ(sprout.crumble_visual_type, "DEAD") << "a sprout dying in play crumbles like an adult";
  EXPECT_EQ(sprout.growth_stage, 6);
  EXPECT_EQ(sprout.dry_days, 6);
  // A living plant is never crumbled.
  EXPECT_FALSE(Chooser::choose(plant(20), in).start_death_animation);
}

TEST(PlantViewChoice, DayApplicationLetsTheOwnMidnightCrumbleFinish) {
  const PlantState d = dead(24);
  PlantViewInputs in = today(201);
  in.death_animation_playing = true;
  // The record matches the day index, the lifecycle and the date, so the running crumble is the
  // one for this death and goes on.
  in.death_record = {201, d.current_lifecycle_id, kToday, false};
  const PlantViewChoice keep = Chooser::choose(d, in);
  EXPECT_EQ(keep.view, PlantView::CRUMBLE);
  EXPECT_FALSE(keep.cancel_death_animation);
  EXPECT_FALSE(keep.start_death_animation);

  struct Case {
    const char* what;
    DeathAnimationRecord record;
    std::string date;
    bool alive;
  };
  // Each row breaks one condition for keeping the crumble. In the last one the record still
  // matches, because both helper plants get the same lifecycle id, so it is the living plant that
  // cancels it.
  const Case cancels[] = {
      {"yesterday's crumble", {200, d.current_lifecycle_id, "2026-07-13", false}, kToday, false},
      {"another plant's crumble", {201, d.current_lifecycle_id + 1, kToday, false}, kToday, false},
      {"no record (developer preview)", {}, kToday, false},
      {"replanted meanwhile", {201, d.current_lifecycle_id, kToday, false}, kToday, true},
  };
  for (const Case& c : cancels) {
    PlantViewInputs x = in;
    x.death_record = c.record;
    x.date_key = c.date;
    const PlantViewChoice ch = Chooser::choose(c.alive ? plant(0) : d, x);
    EXPECT_TRUE(ch.cancel_death_animation) << c.what;
    EXPECT_NE(ch.view, PlantView::CRUMBLE) << c.what;
  }
}

TEST(PlantViewChoice, DeathSeedInSixtyFourBits) {
  struct Case {
    int64_t year_seed;
    int day;
    int64_t seed;
  };
  // The seed is the low 31 bits of the year seed plus (day + 1) * 65537. So -1 becomes 2147483647,
  // and the part above bit 31 in the last row drops out, leaving 9.
  const Case cases[] = {
      {1, 0, 1 + 65537},
      {0, 1, 2 * 65537},
      {-1, 0, 2147483647LL + 65537},
      {2147483647LL, 359, 2147483647LL + 360LL * 65537},
      {(int64_t{5} << 40) + 9, 2, 9 + 3 * 65537},
  };
  for (const Case& c : cases) EXPECT_EQ(Chooser::death_seed(c.year_seed, c.day), c.seed) << c.year_seed;
  // The largest case is 2147483647 + 23593320 = 2171076967, which a signed 32-bit integer cannot
  // hold.
  EXPECT_GT(Chooser::death_seed(2147483647LL, 359), INT32_MAX);
}
