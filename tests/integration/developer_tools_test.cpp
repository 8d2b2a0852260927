// The developer tools in a running room: a release build ignores them, a developer run leaves
// the saved plant alone, and the keys and overrides act on the day view.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "app/ui_dump.h"
#include "engine/core/json.h"
#include "engine/render/canvas_item.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/panel.h"
#include "game/debug/developer_tools_module.h"
#include "game/menu/main_menu_controller.h"
#include "game/menu/menu_module.h"
#include "game/menu/menu_snapshot.h"
#include "game/plant_view/plant_death_controller.h"
#include "game/plant_view/plant_view_module.h"
#include "support/room_harness.h"

namespace sv {
namespace {

// Start-up data that asks for a developer run. The release test passes it too, to show that the
// flag alone is not enough.
const VariantDict kDeveloper{{"debug_mode", Variant(true)}};

// Reads in binary, so the comparison sees the exact bytes with no newline translation. A file that
// cannot be opened gives an empty string, so the caller has to check for that before comparing.
std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Hands the key straight to the director, not through the tree as click does, and steps one frame
// so that the day view is up to date when the test reads it. Only the key-down is sent.
void press(test::RoomHarness& room, Key key) {
  InputEvent event = InputEvent::key_event(key, true);
  room.director()._input(event);
  room.step_frames(1);
}

constexpr Key kDeveloperKeys[] = {Key::F10, Key::C, Key::R, Key::UP, Key::DOWN, Key::LEFT, Key::A, Key::RIGHT,
                                  Key::D, Key::HOME, Key::END, Key::TAB, Key::N, Key::G, Key::H};

// A missing node counts as hidden, so a build may either hide the developer controls or leave them
// out.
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
  // This has to be a copy: the reference taken after the keys reads the live view, and two
  // references would compare the view with itself.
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
  // 23:30 is minute 1410, and 1410 / 60 is 23. Dividing lets the clock run on within the hour,
  // while a working UP key would have moved it to minute 30.
  EXPECT_EQ(after.display_minutes / 60, 23);
  EXPECT_FALSE(is_visible(director, "UIOverlay/DebugPanel"));
  EXPECT_FALSE(is_visible(director, "UIOverlay/TopRightControls/DebugToggleButton"));
  EXPECT_FALSE(director.developer_overrides().debug_fresh_session);
}

// The first run is an ordinary one that waters the plant and closes, which leaves a save to
// compare with. The second run opens the same save as a developer, changes days, waters and wipes,
// and must leave the file as it was.
TEST(DeveloperTools, ADeveloperRunLeavesTheSavedPlantByteForByte) {
  test::RoomHarness room;
  room.set_now("2026-07-14T12:00");
  room.start();
  room.step_seconds(0.5);
  room.care(CareAction::WATER);
  room.close();
  const std::string saved = file_text(room.save_path());
  // Two unreadable files would both read as empty and compare equal, so an empty first read stops
  // the test here.
  ASSERT_FALSE(saved.empty());

  RoomDirector& director = room.start(kDeveloper);
  press(room, Key::F10);
  for (int i = 0; i < 8; ++i) press(room, Key::RIGHT);
  room.care(CareAction::WATER);
  room.care(CareAction::WIPE_WINDOW);
  room.step_seconds(1.0);
  EXPECT_TRUE(director.context().view.developer_history);
  // Resume and close both run before the comparison, so a write made by either would show up in
  // it.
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
  // RIGHT closes the day it leaves: with no decision made, day 0 is recorded as dry before the
  // index moves to 1.
  EXPECT_EQ(dev.debug_timeline.get_event(0).care_decision, WaterDecision::DRY);
  EXPECT_EQ(director.context().view.day_index, 1);
  for (int i = 0; i < 5; ++i) press(room, Key::RIGHT);  // days 1-5 dry: the plant dies closing day 5
  auto* plant_view = director.find_module<PlantViewModule>();
  ASSERT_NE(plant_view, nullptr);
  // Four of the five presses move from day 1 to day 5. The fifth closes day 5, which kills the
  // plant, so the index stays at 5 and day 6 waits in pending_debug_day_index until the death has
  // played.
  EXPECT_EQ(dev.debug_day_index, 5);
  EXPECT_TRUE(plant_view->is_death_playing());
  EXPECT_EQ(dev.pending_debug_day_index, 6);
  press(room, Key::RIGHT);  // refused while the crumble plays
  EXPECT_EQ(dev.debug_day_index, 5);
  // Long enough for the crumble to end; the waiting day is then taken without another key.
  room.step_seconds(25.0);
  EXPECT_FALSE(plant_view->is_death_playing());
  EXPECT_EQ(dev.debug_day_index, 6);
  EXPECT_TRUE(director.context().view.plant->is_dead);

  press(room, Key::LEFT);
  press(room, Key::RIGHT);  // the same transition again: no second crumble
  EXPECT_FALSE(plant_view->is_death_playing());
  EXPECT_EQ(dev.debug_day_index, 6);
  // Counted over the whole run, so a second start at either the refused press or the repeated
  // transition would make it 2.
  EXPECT_EQ(room.count_log_lines_containing("PlantView: death animation started"), 1);

  // Replanting brings day 6 to life in the view but does not rewrite how that day began: its state
  // at the start still holds the dead plant.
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
    // Each case gets a room of its own, so the expected index is counted from a fresh start and
    // not from where the key before it ended.
    test::RoomHarness room;
    room.set_now("2026-07-14T12:00");
    RoomDirector& director = room.start(kDeveloper);
    press(room, c.key);
    EXPECT_EQ(director.context().view.day_index, c.day_after) << c.name;
    // Checked along with the index, because a real day could happen to have the same number.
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
  // An hour on from 23:30 wraps past midnight: 1410 + 60 = 1470, less the 1440 minutes of a day,
  // is 30.
  EXPECT_EQ(view.display_minutes, 30);
  EXPECT_EQ(view.lighting_mode, LightingMode::NIGHT);
  // The forced light wins over the clock, which still stands at half past midnight, so DAY here
  // can only come from the override.
  tools->set_lighting_override(director.context(), static_cast<int>(LightingMode::DAY));
  EXPECT_EQ(director.context().view.lighting_mode, LightingMode::DAY);
  tools->use_real_time(director.context());
  EXPECT_EQ(director.context().view.display_minutes / 60, 23);
  // -1 stands for no forced light. The hour is back at 23 as well, so one call drops both the
  // moved clock and the override.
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
  // Gives the reset a dust lock to release; without it the checks on the lock and on level 0 would
  // prove less.
  tools->lock_dust(ctx, 8);

  ASSERT_TRUE(tools->run_action(ctx, "plant_test_reset"));
  EXPECT_FALSE(plant_view->is_death_playing());
  // -1 means that no day is waiting. If the 6 set by the death stayed here, the day could still
  // jump once the crumble's time had run out.
  EXPECT_EQ(dev.pending_debug_day_index, -1);
  EXPECT_TRUE(dev.debug_played_death_events.empty());
  EXPECT_EQ(dev.debug_day_index, 0);
  EXPECT_EQ(dev.debug_timeline.base_date_key(), "2026-07-14");
  // The first RIGHT had recorded day 0 as dry, so UNSET shows that the timeline's events were
  // emptied and not just the index moved back.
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
  // Level 3 is under the blocking level of 7, and 7 itself already blocks because the limit is
  // inclusive. 42 is cut to the highest level, 10.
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
  // Six presses reach the death on day 5 and the seventh is refused while it plays. The wait below
  // then lets the day move to 6, where the plant is dead.
  for (int i = 0; i < 7; ++i) press(room, Key::RIGHT);
  room.step_seconds(25.0);
  ASSERT_TRUE(ctx.view.plant->is_dead);
  // Compares pointers, not contents: with the panel open, the room draws the very plant object
  // that the view holds for the developer day.
  EXPECT_EQ(ctx.view.drawn_plant, ctx.view.plant);
  press(room, Key::F10);
  // Hiding the panel switches only the drawn plant to the live one; the developer day itself stays
  // on.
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
  // A snapshot is built from the context as it is at this moment, so the test builds a second one
  // after changing the day and the decision.
  const MenuSnapshot dead = build_menu_snapshot(ctx, false);
  EXPECT_TRUE(dead.plant_is_dead);
  EXPECT_TRUE(dead.stats.plant_dead);
  EXPECT_EQ(dead.stats.counters.plants_lost, 1);
  // Days 0 to 5 were closed dry, which makes six missed days and one lost plant in the developer
  // figures, while the live count of lost plants stays at 0.
  EXPECT_EQ(dead.stats.counters.total_missed_days, 6);
  EXPECT_TRUE(dead.can_replant);
  EXPECT_EQ(dead.plant_state, ctx.view.plant);
  EXPECT_FALSE(ctx.plant.is_dead);
  EXPECT_EQ(ctx.stats.plants_lost, 0);

  // The day's decision is the timeline's; the live plant records none.
  press(room, Key::LEFT);
  // Two steps back from day 6 land on day 4, before the death, so the plant there is alive and can
  // take a decision.
  press(room, Key::LEFT);
  director.find_module<DeveloperToolsModule>()->set_active_decision(ctx, WaterDecision::WATERED);
  const MenuSnapshot watered = build_menu_snapshot(ctx, false);
  EXPECT_EQ(watered.current_day_decision, WaterDecision::WATERED);
  EXPECT_FALSE(watered.plant_is_dead);
  // The live plant is asked for the developer day's own date, the key under which a leaked
  // decision would be found.
  EXPECT_EQ(ctx.plant.get_decision_for_date(ctx.view.date_info.date_key), WaterDecision::UNSET);
}

// Goes through the tree's input like a real mouse: first a motion to the control's centre, then
// press and release at the same point. No frame is stepped, so a caller that needs one steps it
// afterwards.
void click(test::RoomHarness& room, const Control& control) {
  const Rect2i r = control.get_global_rect();
  const Vec2 at(static_cast<float>(r.x) + static_cast<float>(r.w) / 2.0f,
                static_cast<float>(r.y) + static_cast<float>(r.h) / 2.0f);
  InputEvent move = InputEvent::mouse_motion_event(at);
  room.tree().dispatch_input(move);
  for (bool pressed : {true, false}) {
    InputEvent e = InputEvent::mouse_button_event(MouseButton::LEFT, pressed, at);
    room.tree().dispatch_input(e);
  }
}

// Walks the whole subtree, parents before children, and takes hidden and disabled buttons too; a
// caller that wants to click them has to filter.
void collect_buttons(Node& node, std::vector<Button*>& out) {
  if (auto* button = dynamic_cast<Button*>(&node)) out.push_back(button);
  for (int i = 0; i < node.get_child_count(); ++i) collect_buttons(*node.get_child(i), out);
}

// Every path the UI dump lists for the open panel names its node again, as click_node reads it,
// wherever the panel is scrolled.
TEST(DeveloperTools, EveryDumpedPathOfTheOpenPanelResolves) {
  test::RoomHarness room;
  room.set_now("2026-07-14T12:00");
  RoomDirector& director = room.start(kDeveloper);
  press(room, Key::F10);
  auto* scroll = director.get_node_as<Control>("UIOverlay/DebugPanel/Root/DebugScroll");
  ASSERT_NE(scroll, nullptr);
  // Both counters run on through all the scroll positions, so a node listed in several dumps is
  // counted each time.
  int checked = 0, buttons = 0;
  for (int wheel = 0; wheel < 40; ++wheel) {
    const std::optional<Variant> dump = parse_json(dump_ui_json(director));
    ASSERT_TRUE(dump.has_value());
    // New for each dump: the same path is expected again after scrolling, and only a repeat within
    // one dump means two siblings share a name.
    std::set<std::string> seen;
    for (const Variant& node : *dump->get("nodes").array()) {
      const std::string path = node.get("path").as_string();
      // rfind with position 0 can match only at the start, so this skips each path that does not
      // begin with the panel's.
      if (path.rfind(DeveloperToolsModule::PANEL_PATH, 0) != 0) continue;
      // Two siblings of one name would leave the second one out of reach.
      EXPECT_TRUE(seen.insert(path).second) << "two nodes at " << path;
      Node* found = director.get_node(path);
      ASSERT_NE(found, nullptr) << path;
      EXPECT_NE(dynamic_cast<CanvasItem*>(found), nullptr) << path;
      ++checked;
      if (dynamic_cast<Button*>(found)) ++buttons;
    }
    // The wheel event is aimed at the middle of the scroll area, and the frame after it lets the
    // new position settle before the next dump.
    const Rect2i r = scroll->get_global_rect();
    InputEvent e = InputEvent::mouse_button_event(MouseButton::WHEEL_DOWN, true,
                                                  Vec2(static_cast<float>(r.x + r.w / 2), static_cast<float>(r.y + r.h / 2)));
    room.tree().dispatch_input(e);
    room.step_frames(1);
  }
  EXPECT_GT(buttons, 60) << "the panel's buttons, the scrolled ones included";
  EXPECT_EQ(room.count_log_lines_containing("no module offers the action"), 0);
  // The panel must list other nodes besides its buttons, so the two counts may not be equal.
  EXPECT_GT(checked, buttons);
}

// The panel lies where the open menu keeps its right column: while the menu is open, a click there
// reaches the menu and no panel button; the panel is back when the menu has closed.
TEST(DeveloperTools, ThePanelStaysOutOfTheOpenMenusWay) {
  test::RoomHarness room;
  room.set_now("2026-07-14T12:00");
  RoomDirector& director = room.start(kDeveloper);
  press(room, Key::F10);
  auto* tools = director.find_module<DeveloperToolsModule>();
  auto* menu = director.get_node_as<MainMenuController>(MenuModule::MENU_PATH);
  auto* menu_button = director.get_node_as<Button>(MenuModule::MENU_BUTTON_PATH);
  ASSERT_TRUE(tools && tools->panel() && menu && menu_button);
  ASSERT_TRUE(tools->panel()->is_visible_in_tree());
  // Taken while the panel is still shown; once the menu hides it, this rectangle tells which menu
  // buttons lie over its place.
  const Rect2i panel_rect = tools->panel()->get_global_rect();
  std::vector<Button*> panel_buttons;
  collect_buttons(*tools->panel(), panel_buttons);
  int panel_presses = 0;
  // Connected before the menu opens, so the count covers the click on the menu button as well as
  // the clicks inside the menu.
  for (Button* b : panel_buttons) b->pressed.connect([&panel_presses] { ++panel_presses; });

  click(room, *menu_button);
  // The extra tenth of a second carries the slide past its end, so the state is OPEN and not still
  // moving.
  room.step_seconds(MainMenuController::OPEN_DURATION + 0.1);
  ASSERT_EQ(menu->slide_state(), MainMenuController::SlideState::OPEN);
  EXPECT_FALSE(tools->panel()->is_visible_in_tree());

  std::vector<Button*> menu_buttons;
  collect_buttons(*menu->menu_panel(), menu_buttons);
  int under_panel = 0;
  for (Button* b : menu_buttons) {
    const Rect2i r = b->get_global_rect();
    const int cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    // The click lands on the centre, so the centre is what must lie in the panel's area. Hidden
    // and disabled buttons are left out, as they could not answer a click.
    if (!b->is_visible_in_tree() || b->is_disabled() || !panel_rect.has_point(cx, cy)) continue;
    // A button clicked earlier may have closed the menu or started to; the buttons after it could
    // no longer be reached.
    if (menu->slide_state() != MainMenuController::SlideState::OPEN) break;
    int presses = 0;
    b->pressed.connect([&presses] { ++presses; });
    click(room, *b);
    room.step_frames(1);
    EXPECT_EQ(presses, 1) << b->get_name();
    ++under_panel;
  }
  // Without this, a layout with no button in the shared area would skip the whole loop and still
  // pass.
  EXPECT_GT(under_panel, 0) << "no menu button lies under the panel";
  EXPECT_EQ(panel_presses, 0);

  menu->close_menu();
  room.step_seconds(MainMenuController::CLOSE_DURATION + 0.2);
  EXPECT_FALSE(menu->is_menu_visible());
  EXPECT_TRUE(tools->panel()->is_visible_in_tree());
}

// A sprout or bridge plant that dies on a developer day shows itself dry for a moment and the day
// moves on; an adult plant still crumbles.
TEST(DeveloperTools, ASproutDiesInAShortFlashAnAdultCrumbles) {
  // watered_days is how long the plant is tended before it is left dry; crumbles says whether the
  // death controller is expected to play.
  struct Case {
    const char* name;
    int watered_days;
    bool crumbles;
  };
  for (const Case& c : {Case{"sprout", 0, false}, Case{"adult", 12, true}}) {
    test::RoomHarness room;
    room.set_now("2026-07-14T12:00");
    RoomDirector& director = room.start(kDeveloper);
    press(room, Key::F10);
    auto* tools = director.find_module<DeveloperToolsModule>();
    DeveloperOverrides& dev = director.developer_overrides();
    auto* death = director.get_node_as<PlantDeathController>("Layers/PlantDeathController");
    auto* sprout = director.get_node_as<CanvasItem>("Layers/PlantSproutController");
    auto* plant_view = director.find_module<PlantViewModule>();
    ASSERT_TRUE(tools && death && sprout && plant_view) << c.name;
    for (int i = 0; i < c.watered_days; ++i) {
      // The decision has to come before RIGHT, since leaving a day without one records it as dry.
      tools->set_active_decision(director.context(), WaterDecision::WATERED);
      room.care(CareAction::WIPE_WINDOW);  // a dusty window would stop the growth
      press(room, Key::RIGHT);
    }
    // At most ten dry presses; the loop ends as soon as a day is waiting on a death, and the
    // assertion after it reports a plant that never died.
    int presses = 0;
    while (dev.pending_debug_day_index < 0 && presses++ < 10) press(room, Key::RIGHT);
    ASSERT_GE(dev.pending_debug_day_index, 0) << c.name << ": no death";
    EXPECT_TRUE(plant_view->is_death_playing()) << c.name;
    // is_death_playing is true for both kinds of death. Only the controller's own state tells the
    // crumble from the sprout's short flash.
    EXPECT_EQ(death->is_playing(), c.crumbles) << c.name;
    // The adult's case ends here; the checks below are about the flash alone.
    if (c.crumbles) continue;
    EXPECT_TRUE(sprout->is_visible()) << "the dry sprout shows during the flash";
    // Kept now because the field only describes a day that is still waiting, and the flash's end
    // takes that day.
    const int pending = dev.pending_debug_day_index;
    room.step_seconds(PlantViewModule::SPROUT_DEATH_SECONDS + 0.1);
    EXPECT_FALSE(plant_view->is_death_playing());
    EXPECT_EQ(dev.debug_day_index, pending) << "the day moves on after the flash";
    EXPECT_TRUE(director.context().view.plant->is_dead);
    EXPECT_FALSE(sprout->is_visible());
    // The death controller was never used for the sprout, so it must still be idle once the day
    // has moved on.
    EXPECT_STREQ(death->get_state_name(), "IDLE");
    press(room, Key::RIGHT);
    EXPECT_EQ(dev.debug_day_index, pending + 1) << "Day > works again";
  }
}

}  // namespace
}  // namespace sv
