// The developer tools in a running room: a release build ignores them, a developer run leaves
// the saved plant alone, and the keys and overrides act on the day view.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/render/canvas_item.h"
#include "game/debug/developer_tools_module.h"
#include "game/menu/menu_snapshot.h"
#include "game/plant_view/plant_view_module.h"
#include "support/room_harness.h"

namespace sv {
namespace {

const VariantDict kDeveloper{{"debug_mode", Variant(true)}};

std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void press(test::RoomHarness& room, Key key) {
  InputEvent event = InputEvent::key_event(key, true);
  room.director()._input(event);
  room.step_frames(1);
}

constexpr Key kDeveloperKeys[] = {Key::F10, Key::C, Key::R, Key::UP, Key::DOWN, Key::LEFT, Key::A, Key::RIGHT,
                                  Key::D, Key::HOME, Key::END, Key::TAB, Key::N, Key::G, Key::H};

bool is_visible(RoomDirector& director, const char* path) {
  auto* item = director.get_node_as<CanvasItem>(path);
  return item && item->is_visible();
}

TEST(DeveloperTools, AReleaseBuildIgnoresTheFlagAndEveryDeveloperKey) {
  test::RoomHarness room;
  room.set_now("2026-07-14T23:30");
  room.set_release_build(true);
  RoomDirector& director = room.start(kDeveloper);
  room.step_frames(2);
  const DayView before = director.context().view;
  for (Key key : kDeveloperKeys) press(room, key);
  room.step_frames(2);
  const DayView& after = director.context().view;
  EXPECT_FALSE(after.developer_day);
  EXPECT_FALSE(after.developer_history);
  EXPECT_EQ(after.day_index, before.day_index);
  EXPECT_EQ(after.day_index, after.real_day_index);
  EXPECT_EQ(after.lighting_mode, before.lighting_mode);
  EXPECT_FALSE(after.fast_clouds);
  EXPECT_EQ(after.display_minutes / 60, 23);
  EXPECT_FALSE(is_visible(director, "UIOverlay/DebugPanel"));
  EXPECT_FALSE(is_visible(director, "UIOverlay/TopRightControls/DebugToggleButton"));
  EXPECT_FALSE(director.developer_overrides().debug_fresh_session);
}

TEST(DeveloperTools, ADeveloperRunLeavesTheSavedPlantByteForByte) {
  test::RoomHarness room;
  room.set_now("2026-07-14T12:00");
  room.start();
  room.step_seconds(0.5);
  room.care(CareAction::WATER);
  room.close();
  const std::string saved = file_text(room.save_path());
  ASSERT_FALSE(saved.empty());

  RoomDirector& director = room.start(kDeveloper);
  press(room, Key::F10);
  for (int i = 0; i < 8; ++i) press(room, Key::RIGHT);
  room.care(CareAction::WATER);
  room.care(CareAction::WIPE_WINDOW);
  room.step_seconds(1.0);
  EXPECT_TRUE(director.context().view.developer_history);
  room.resume();
  room.close();
  EXPECT_EQ(file_text(room.save_path()), saved);
}

TEST(DeveloperTools, RightRecordsADryDayAndADeathPlaysOnceBeforeTheDayMoves) {
  test::RoomHarness room;
  room.set_now("2026-07-14T12:00");
  RoomDirector& director = room.start(kDeveloper);
  press(room, Key::F10);
  DeveloperOverrides& dev = director.developer_overrides();
  press(room, Key::RIGHT);
  EXPECT_EQ(dev.debug_timeline.get_event(0).care_decision, WaterDecision::DRY);
  EXPECT_EQ(director.context().view.day_index, 1);
  for (int i = 0; i < 5; ++i) press(room, Key::RIGHT);  // days 1-5 dry: the plant dies closing day 5
  auto* plant_view = director.find_module<PlantViewModule>();
  ASSERT_NE(plant_view, nullptr);
  EXPECT_EQ(dev.debug_day_index, 5);
  EXPECT_TRUE(plant_view->is_death_playing());
  EXPECT_EQ(dev.pending_debug_day_index, 6);
  press(room, Key::RIGHT);  // refused while the crumble plays
  EXPECT_EQ(dev.debug_day_index, 5);
  room.step_seconds(25.0);
  EXPECT_FALSE(plant_view->is_death_playing());
  EXPECT_EQ(dev.debug_day_index, 6);
  EXPECT_TRUE(director.context().view.plant->is_dead);

  press(room, Key::LEFT);
  press(room, Key::RIGHT);  // the same transition again: no second crumble
  EXPECT_FALSE(plant_view->is_death_playing());
  EXPECT_EQ(dev.debug_day_index, 6);
  EXPECT_EQ(room.count_log_lines_containing("PlantView: death animation started"), 1);

  room.care(CareAction::REPLANT);
  EXPECT_FALSE(director.context().view.plant->is_dead);
  EXPECT_TRUE(dev.debug_timeline.get_day_result(6).state_at_start.is_dead);
}

TEST(DeveloperTools, KeysMoveTheDeveloperDayAndTime) {
  struct Case {
    const char* name;
    Key key;
    int day_after;
  };
  const Case cases[] = {{"End", Key::END, 359}, {"Home", Key::HOME, 0}, {"N", Key::N, 1}, {"Right", Key::RIGHT, 1},
                        {"D", Key::D, 1}};
  for (const Case& c : cases) {
    test::RoomHarness room;
    room.set_now("2026-07-14T12:00");
    RoomDirector& director = room.start(kDeveloper);
    press(room, c.key);
    EXPECT_EQ(director.context().view.day_index, c.day_after) << c.name;
    EXPECT_TRUE(director.context().view.developer_day) << c.name;
  }
}

TEST(DeveloperTools, UpFromHalfPastElevenGivesNightAndRealTimeClearsTheForcedLight) {
  test::RoomHarness room;
  room.set_now("2026-07-14T23:30");
  RoomDirector& director = room.start(kDeveloper);
  auto* tools = director.find_module<DeveloperToolsModule>();
  ASSERT_NE(tools, nullptr);
  press(room, Key::UP);
  const DayView& view = director.context().view;
  EXPECT_EQ(view.display_minutes, 30);
  EXPECT_EQ(view.lighting_mode, LightingMode::NIGHT);
  tools->set_lighting_override(director.context(), static_cast<int>(LightingMode::DAY));
  EXPECT_EQ(director.context().view.lighting_mode, LightingMode::DAY);
  tools->use_real_time(director.context());
  EXPECT_EQ(director.context().view.display_minutes / 60, 23);
  EXPECT_EQ(director.developer_overrides().debug_lighting_override, -1);
}

// The plant test reset is start-up's fresh year again, even in the middle of a crumble: no day
// left waiting for the crumble's end, the dust free, day 0 on today's season.
TEST(DeveloperTools, PlantTestResetInACrumbleStartsTheYearAgain) {
  test::RoomHarness room;
  room.set_now("2026-07-14T12:00");
  RoomDirector& director = room.start(kDeveloper);
  auto* tools = director.find_module<DeveloperToolsModule>();
  auto* plant_view = director.find_module<PlantViewModule>();
  ASSERT_NE(plant_view, nullptr);
  RoomContext& ctx = director.context();
  DeveloperOverrides& dev = ctx.overrides;
  press(room, Key::F10);
  for (int i = 0; i < 6; ++i) press(room, Key::RIGHT);  // six dry days: the crumble plays on day 5
  ASSERT_TRUE(plant_view->is_death_playing());
  tools->lock_dust(ctx, 8);

  tools->plant_test_reset(ctx);
  EXPECT_FALSE(plant_view->is_death_playing());
  EXPECT_EQ(dev.pending_debug_day_index, -1);
  EXPECT_TRUE(dev.debug_played_death_events.empty());
  EXPECT_EQ(dev.debug_day_index, 0);
  EXPECT_EQ(dev.debug_timeline.base_date_key(), "2026-07-14");
  EXPECT_EQ(dev.debug_timeline.get_event(0).care_decision, WaterDecision::UNSET);
  EXPECT_FALSE(ctx.view.window_dust_locked);
  EXPECT_EQ(ctx.view.window_dust_level, 0);
  EXPECT_EQ(ctx.view.visual_day_index, ctx.view.real_day_index);
  EXPECT_FALSE(ctx.view.plant->is_dead);
  room.step_seconds(25.0);  // no late day change from the cancelled crumble
  EXPECT_EQ(dev.debug_day_index, 0);
  EXPECT_FALSE(ctx.view.plant->is_dead);
}

TEST(DeveloperTools, TheDustLockWinsOverTheTimelinesDust) {
  test::RoomHarness room;
  room.set_now("2026-07-14T12:00");
  RoomDirector& director = room.start(kDeveloper);
  auto* tools = director.find_module<DeveloperToolsModule>();
  RoomContext& ctx = director.context();
  press(room, Key::END);  // the timeline's dust is 10 here
  EXPECT_EQ(ctx.view.window_dust_level, 10);
  tools->lock_dust(ctx, 3);
  EXPECT_EQ(ctx.view.window_dust_level, 3);
  EXPECT_FALSE(ctx.view.window_dust_blocks_growth);
  tools->lock_dust(ctx, 7);
  EXPECT_TRUE(ctx.view.window_dust_blocks_growth);
  tools->lock_dust(ctx, 42);
  EXPECT_EQ(ctx.view.window_dust_level, 10);
  room.care(CareAction::WIPE_WINDOW);  // a developer wipe releases the lock
  EXPECT_FALSE(ctx.view.window_dust_locked);
  EXPECT_EQ(ctx.view.window_dust_level, 0);
}

TEST(DeveloperTools, HidingThePanelDrawsTheLivePlantOnTheDeveloperDay) {
  test::RoomHarness room;
  room.set_now("2026-07-14T12:00");
  RoomDirector& director = room.start(kDeveloper);
  RoomContext& ctx = director.context();
  press(room, Key::F10);
  for (int i = 0; i < 7; ++i) press(room, Key::RIGHT);
  room.step_seconds(25.0);
  ASSERT_TRUE(ctx.view.plant->is_dead);
  EXPECT_EQ(ctx.view.drawn_plant, ctx.view.plant);
  press(room, Key::F10);
  EXPECT_EQ(ctx.view.drawn_plant, &ctx.plant);
  EXPECT_TRUE(ctx.view.developer_day);
  EXPECT_FALSE(ctx.plant.is_dead);
}

TEST(DeveloperTools, TheMenuShowsTheDeveloperDaysPlantAndStatistics) {
  test::RoomHarness room;
  room.set_now("2026-07-14T12:00");
  RoomDirector& director = room.start(kDeveloper);
  RoomContext& ctx = director.context();
  press(room, Key::F10);
  // Six dry days and the death's crumble: the developer plant is dead, the live one is not.
  for (int i = 0; i < 7; ++i) press(room, Key::RIGHT);
  room.step_seconds(25.0);
  const MenuSnapshot dead = build_menu_snapshot(ctx, false);
  EXPECT_TRUE(dead.plant_is_dead);
  EXPECT_TRUE(dead.stats.plant_dead);
  EXPECT_EQ(dead.stats.counters.plants_lost, 1);
  EXPECT_EQ(dead.stats.counters.total_missed_days, 6);
  EXPECT_TRUE(dead.can_replant);
  EXPECT_EQ(dead.plant_state, ctx.view.plant);
  EXPECT_FALSE(ctx.plant.is_dead);
  EXPECT_EQ(ctx.stats.plants_lost, 0);

  // The day's decision is the timeline's; the live plant records none.
  press(room, Key::LEFT);
  press(room, Key::LEFT);
  director.find_module<DeveloperToolsModule>()->set_active_decision(ctx, WaterDecision::WATERED);
  const MenuSnapshot watered = build_menu_snapshot(ctx, false);
  EXPECT_EQ(watered.current_day_decision, WaterDecision::WATERED);
  EXPECT_FALSE(watered.plant_is_dead);
  EXPECT_EQ(ctx.plant.get_decision_for_date(ctx.view.date_info.date_key), WaterDecision::UNSET);
}

}  // namespace
}  // namespace sv
