// The sliding menu in the room: its slides and their states, what it tells the room on opening
// and closing, Escape, the dimmer taking the pointer, keyboard focus, and the snapshot.
#include <gtest/gtest.h>

#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "game/localization/ui_text_lookup.h"
#include "game/menu/care_page.h"
#include "game/menu/main_menu_controller.h"
#include "game/menu/menu_module.h"
#include "game/menu/menu_snapshot.h"
#include "support/room_harness.h"

namespace sv {
namespace {

using State = MainMenuController::SlideState;

// Fixture shared by the menu tests. Each test gets a new room at noon on 14 July 2026 and drives
// the menu through input events or direct calls. The menu and button pointers are looked up in the
// running tree, so they hold only while that room lives.
class MainMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.set_now("2026-07-14T12:00");
    h.start();
    h.step_frames(3);
    menu = h.director().get_node_as<MainMenuController>(MenuModule::MENU_PATH);
    button = h.director().get_node_as<Button>(MenuModule::MENU_BUTTON_PATH);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(button, nullptr);
    // Counting the signal tells one close from two, which the slide state alone cannot show.
    menu->menu_closed.connect([this] { ++closed; });
  }
  // Sends motion, press and release through the tree, so whatever lies topmost at the point gets
  // them, as with a real pointer. No frame is stepped, so callers see the state right after the
  // input.
  void click(Vec2 at) {
    InputEvent move = InputEvent::mouse_motion_event(at);
    h.tree().dispatch_input(move);
    for (bool pressed : {true, false}) {
      InputEvent e = InputEvent::mouse_button_event(MouseButton::LEFT, pressed, at);
      h.tree().dispatch_input(e);
    }
  }
  void click(Control* c) {
    const Rect2i r = c->get_global_rect();
    // The halves are taken in float: a width of 37 gives an offset of 18.5, where integer division
    // would give 18.
    click(Vec2(static_cast<float>(r.x) + static_cast<float>(r.w) / 2.0f, static_cast<float>(r.y) + static_cast<float>(r.h) / 2.0f));
  }
  void key(Key k) {
    for (bool pressed : {true, false}) {
      InputEvent e = InputEvent::key_event(k, pressed);
      h.tree().dispatch_input(e);
    }
  }
  // The extra 0.1 s covers the frames the menu waits before its slide starts. A failed ASSERT here
  // leaves this helper only; the calling test goes on.
  void open_fully() {
    click(button);
    h.step_seconds(MainMenuController::OPEN_DURATION + 0.1);
    ASSERT_EQ(menu->slide_state(), State::OPEN);
  }
  RoomContext& ctx() { return h.director().context(); }

  test::RoomHarness h;
  MainMenuController* menu = nullptr;
  Button* button = nullptr;
  int closed = 0;
};

TEST_F(MainMenuTest, OpensOnCareSlidesInAndOutAndReportsTheCloseOnce) {
  ASSERT_EQ(menu->slide_state(), State::HIDDEN);
  // Read while the menu is still hidden. The same value must hold after the slide in and after the
  // close, so a closed panel is put back at its open place rather than left off to the side.
  const Vec2 open_at = menu->menu_open_position();
  click(button);
  EXPECT_TRUE(menu->is_menu_visible());
  EXPECT_TRUE(menu->is_transitioning()) << "transitioning from the call on";
  EXPECT_TRUE(ctx().gameplay_stopped_by_menu);
  // Runs past the waiting frames, so the panel is caught in the middle of its slide.
  h.step_frames(MainMenuController::OPEN_WAIT_FRAMES + 2);
  EXPECT_EQ(menu->slide_state(), State::OPENING);
  EXPECT_LT(menu->menu_panel()->get_position().x, open_at.x) << "still sliding in from the left";
  menu->open_menu();  // ignored during the slide
  // The plain duration is enough here because part of the slide has already run in the frames
  // above.
  h.step_seconds(MainMenuController::OPEN_DURATION);
  EXPECT_EQ(menu->slide_state(), State::OPEN);
  EXPECT_FALSE(menu->is_transitioning());
  EXPECT_EQ(menu->menu_panel()->get_position(), open_at);
  EXPECT_TRUE(menu->tab_button("care")->has_focus());

  menu->show_page("journal");
  EXPECT_EQ(menu->active_page(), "journal");
  EXPECT_TRUE(menu->tab_button("journal")->is_pressed());
  EXPECT_FALSE(menu->tab_button("care")->is_pressed());
  // An unknown page id is ignored and leaves the current page and its tab as they were.
  menu->show_page("nowhere");
  EXPECT_EQ(menu->active_page(), "journal");

  menu->close_menu();
  menu->close_menu();  // a second close in the wait changes nothing
  EXPECT_EQ(menu->slide_state(), State::CLOSING);
  h.step_seconds(MainMenuController::CLOSE_DURATION + 0.1);
  EXPECT_EQ(menu->slide_state(), State::HIDDEN);
  EXPECT_FALSE(menu->is_menu_visible());
  // Two close calls and one whole slide give one signal, so whoever listens is told once.
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(menu->menu_panel()->get_position(), open_at);
  EXPECT_FALSE(ctx().gameplay_stopped_by_menu);
  menu->close_menu();  // closing a hidden menu changes nothing
  h.step_frames(3);
  EXPECT_EQ(closed, 1);

  // The menu was last on the journal, so finding Care here shows that opening resets the page.
  open_fully();
  EXPECT_EQ(menu->active_page(), "care") << "the menu always opens on Care";
}

// The click makes the menu visible but the slide has not begun. A close in that gap is remembered:
// the menu stays visible until the wait ends, then goes straight to HIDDEN, still sending its one
// signal and letting gameplay run again.
TEST_F(MainMenuTest, ACloseDuringTheOpeningWaitIsNotLost) {
  click(button);
  menu->close_menu();
  EXPECT_TRUE(menu->is_menu_visible());
  h.step_frames(MainMenuController::OPEN_WAIT_FRAMES + 1);
  EXPECT_FALSE(menu->is_menu_visible());
  EXPECT_EQ(menu->slide_state(), State::HIDDEN);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(ctx().gameplay_stopped_by_menu);
  open_fully();  // and the menu opens again afterwards
}

TEST_F(MainMenuTest, EscapeClosesAndTheDimmerSwallowsClicks) {
  open_fully();
  click(Vec2(150.0f, 80.0f));  // on the dimmer, beside the panel
  h.step_frames(5);
  EXPECT_EQ(menu->slide_state(), State::OPEN);
  // The helper aims at the button's centre, but the tree hands the click to the dimmer above it,
  // so the state stays OPEN.
  click(button);  // under the dimmer: the button does not get it
  h.step_frames(5);
  EXPECT_EQ(menu->slide_state(), State::OPEN);
  key(Key::ESCAPE);
  h.step_seconds(MainMenuController::CLOSE_DURATION + 0.1);
  EXPECT_FALSE(menu->is_menu_visible());
  EXPECT_EQ(closed, 1);
}

// Pausing the tree must not freeze the slide, the page fade or the closing signal, so all three
// are timed here with the pause on.
TEST_F(MainMenuTest, TheMenuRunsWhileTheSceneIsPaused) {
  h.tree().set_paused(true);
  menu->open_menu();
  h.step_seconds(MainMenuController::OPEN_DURATION + 0.1);
  EXPECT_EQ(menu->slide_state(), State::OPEN);
  menu->show_page("info");
  h.step_seconds(MainMenuController::PAGE_FADE_DURATION + 0.05);
  // A fade that stopped with the pause would leave the page's alpha below 1.
  EXPECT_FLOAT_EQ(menu->get_node_as<Control>("MenuPanel/MainVBox/Body/PageHost/InfoPage")->get_modulate().a, 1.0f);
  menu->close_menu();
  h.step_seconds(MainMenuController::CLOSE_DURATION + 0.1);
  EXPECT_EQ(closed, 1);
  h.tree().set_paused(false);
}

// Opening puts the focus on the Care tab, so the first Tab press lands on the journal tab, the
// second on the info tab and the third enters the page at Water.
TEST_F(MainMenuTest, TabWalksTheRailThenThePageAndEnterWaters) {
  open_fully();
  std::vector<std::string> focused;
  for (int i = 0; i < 3; ++i) {
    key(Key::TAB);
    // A lost focus is recorded as an empty name, so it shows up in the comparison below instead of
    // crashing the test.
    focused.push_back(menu->get_focus_owner() ? menu->get_focus_owner()->get_name() : "");
  }
  EXPECT_EQ(focused, (std::vector<std::string>{"PAGE_JOURNAL_Tab", "PAGE_INFO_Tab", "WaterButton"}));
  key(Key::ENTER);
  // The page learns of the watering from a snapshot sent by a deferred flush, so frames must pass
  // before the button is checked.
  h.step_frames(2);
  EXPECT_EQ(ctx().plant.get_decision_for_date("2026-07-14"), WaterDecision::WATERED);
  EXPECT_TRUE(menu->care_page().water_button->is_disabled()) << "the page follows the new snapshot";
}

// Builds snapshots straight from the room's context; the second argument is passed on as the
// full-screen flag. A snapshot's values are those of the moment it was built, so it is rebuilt
// after each change.
TEST_F(MainMenuTest, SnapshotFollowsTheDecisionTheDustAndTheStatistics) {
  MenuSnapshot s = build_menu_snapshot(ctx(), false);
  EXPECT_EQ(s.current_day_decision, WaterDecision::UNSET);
  EXPECT_EQ(s.plant_state, &ctx().plant) << "the plant itself, not a copy";
  EXPECT_EQ(s.date_info.date_key, "2026-07-14");
  EXPECT_FALSE(s.stats.session_broken);
  EXPECT_FALSE(s.stats.plant_dead);
  EXPECT_EQ(s.sprout_max_days, 10);
  EXPECT_EQ(s.growth_total_before_adult, 10);
  EXPECT_EQ(s.adult_stage_max, 15);
  EXPECT_EQ(s.next_topiary_required_stage, 4);
  EXPECT_EQ(s.topiary_total_days, 2);
  EXPECT_EQ(s.window_dust_max, 10);
  EXPECT_EQ(s.version, "0.1.0");
  EXPECT_EQ(s.next_topiary_id, "heart");

  // Dust that blocks the light: watering counts as a decision but not as effective care.
  ctx().window_dust.set_dust_level(8);
  // The dust was written straight into the model, so the day view is brought up to date before the
  // watering is judged by its light.
  update_day_view(ctx(), true);
  h.care(CareAction::WATER);
  s = build_menu_snapshot(ctx(), true);
  EXPECT_TRUE(s.is_fullscreen);
  EXPECT_EQ(s.current_day_decision, WaterDecision::WATERED);
  EXPECT_TRUE(s.current_day_light_blocked);
  EXPECT_FALSE(s.current_day_effective_care);
  EXPECT_EQ(s.care_status_key, "CARE_WATERED");
  EXPECT_EQ(s.stats.counters.total_watered_days, 1);
  EXPECT_EQ(menu->snapshot().current_day_decision, WaterDecision::WATERED) << "the care action's flush sent it";

  h.care(CareAction::WIPE_WINDOW);
  s = build_menu_snapshot(ctx(), false);
  EXPECT_TRUE(s.window_wiped_today);
  EXPECT_EQ(s.window_last_wiped_date, "2026-07-14");
  EXPECT_EQ(s.total_window_wipes, 1);
  EXPECT_EQ(s.clean_window_streak, 1);

  // These two are set by hand, as no day passes in this test: one missed day marks the session
  // broken, and the dead plant makes replanting possible.
  ctx().stats.total_missed_days = 1;
  ctx().plant.is_dead = true;
  s = build_menu_snapshot(ctx(), false);
  EXPECT_TRUE(s.stats.session_broken);
  EXPECT_TRUE(s.stats.plant_dead);
  EXPECT_TRUE(s.can_replant);
}

}  // namespace
}  // namespace sv

namespace sv {
namespace {

TEST_F(MainMenuTest, ALanguageChangeRewritesTheFixedTextsAndTheMenuButton) {
  ctx().translations.set_locale("tr");
  h.tree().notify_all(Node::NOTIFICATION_TRANSLATION_CHANGED);
  // Comparing with the translation table keeps the test free of the actual wording.
  EXPECT_EQ(button->get_text(), ctx().translations.translate("UI_MENU"));
  EXPECT_EQ(menu->get_node_as<Button>("MenuPanel/MainVBox/Footer/CloseButton")->get_text(),
            ctx().translations.translate("UI_CLOSE"));
  EXPECT_EQ(menu->care_page().title->get_text(), ctx().translations.translate("PAGE_CARE"));
  // If the table had no entry and gave back the key, the equality above could still pass; this
  // rules that out.
  EXPECT_NE(button->get_text(), "UI_MENU");
}

}  // namespace
}  // namespace sv

namespace sv {
namespace {

// After a start with the clock ahead, the right day again is one the plant has settled: the Care
// page says when care resumes as soon as it opens, asks for no care and offers none, and takes
// care again on that day.
TEST(MainMenuSettledDay, TheCarePageSaysWhenCareResumesAndOffersNone) {
  test::RoomHarness h;
  h.set_now("2026-07-14T10:00");
  h.start();
  h.close();
  // This start settles the days up to the 16th, so the 15th used next lies in the settled stretch
  // and the 17th is the first day open to care.
  h.set_now("2026-07-17T10:00");
  h.start();
  h.close();
  h.set_now("2026-07-15T10:00");
  h.start();
  h.step_frames(3);
  auto* menu = h.director().get_node_as<MainMenuController>(MenuModule::MENU_PATH);
  ASSERT_NE(menu, nullptr);
  menu->open_menu();
  h.step_seconds(MainMenuController::OPEN_DURATION + 0.1);
  UiTextLookup t(h.director().context().translations);
  const CarePage& page = menu->care_page();
  ASSERT_FALSE(h.director().context().plant.is_dead);
  // With a living plant and some dust, neither death nor a clean window can explain the disabled
  // buttons below.
  ASSERT_GT(h.director().context().window_dust.get_dust_level(), 0) << "dust a wipe could take";
  EXPECT_EQ(page.sprout_status->get_text(),
            UiTextLookup::fill_placeholders(t.tr("CARE_SETTLED_DAY"), {{"date", "2026-07-17"}}));
  EXPECT_TRUE(page.sprout_status->is_visible());
  EXPECT_FALSE(page.watered_today->is_visible()) << "no line asks for water on a settled day";
  EXPECT_TRUE(page.water_button->is_disabled());
  EXPECT_TRUE(page.wipe_window_button->is_disabled());
  EXPECT_TRUE(page.trim_button->is_disabled());
  menu->close_menu();
  h.close();

  h.set_now("2026-07-17T11:00");
  h.start();
  h.step_frames(3);
  // The earlier room was closed, so the menu must be looked up again; the old pointer belongs to a
  // tree that has been replaced.
  menu = h.director().get_node_as<MainMenuController>(MenuModule::MENU_PATH);
  menu->open_menu();
  h.step_seconds(MainMenuController::OPEN_DURATION + 0.1);
  EXPECT_FALSE(menu->care_page().water_button->is_disabled());
  EXPECT_FALSE(menu->care_page().sprout_status->is_visible());
}

}  // namespace
}  // namespace sv
