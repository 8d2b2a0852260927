/*
 * Exercises the UI toolkit through the same calls a running program makes: controls are built in a
 * scene tree, a processed frame lays them out, input events are dispatched, and the tests read
 * back state, rectangles, signals or pixels. Most cases share a fixture that holds the tree and a
 * root control which lets the pointer through, so an event nobody takes stays unconsumed. The
 * order is build, frame, then input, because hit testing and focus movement work on laid-out
 * rectangles. Slider arithmetic, text wrapping, theme lookup and scene parsing are checked without
 * the fixture. Expected positions are canvas pixels worked out by hand from the sizes given in
 * each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/resources/resource_loader.h"
#include "engine/core/json.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/color_rect.h"
#include "engine/render/compositor.h"
#include "engine/resources/packed_scene.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/h_slider.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/ui_types.h"

namespace sv {
namespace {

// A tree with one CanvasLayer and a full-canvas root control on it.
struct Ui : ::testing::Test {
  // The theme is set on the root alone; the controls the tests add below it are given none of
  // their own. Ignoring the mouse matters as much: a full-canvas root that took the pointer would
  // consume every click and make hit_test return it instead of null.
  void SetUp() override {
    auto* layer = tree.root()->create_child<CanvasLayer>("Layer");
    root = layer->create_child<Control>("Root");
    root->set_theme(Theme::builtin(SILLVANE_SOURCE_DIR));
    root->set_anchors_full_rect();
    root->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
  }
  // Turns a position and size into the four edge offsets, relative to the parent. {10, 10, 30, 8}
  // becomes left 10, top 10, right 40, bottom 18, with the right and bottom edges exclusive. The
  // parent owns the new control; the returned pointer is only for the test to use.
  template <class T>
  T* add(Control* parent, Rect2i rect, const char* name = "C") {
    T* c = parent->create_child<T>(name);
    c->set_offset(Control::SIDE_LEFT, rect.x);
    c->set_offset(Control::SIDE_TOP, rect.y);
    c->set_offset(Control::SIDE_RIGHT, rect.end_x());
    c->set_offset(Control::SIDE_BOTTOM, rect.end_y());
    return c;
  }
  void frame() { tree.process_frame(1.0 / 60.0); }
  // Sends one half of a click, so a full click takes two calls, pressed then released. The event
  // is returned after dispatch so that the caller can read its consumed flag.
  InputEvent click(Vec2 at, bool pressed, MouseButton b = MouseButton::LEFT) {
    InputEvent e = InputEvent::mouse_button_event(b, pressed, at);
    tree.dispatch_input(e);
    return e;
  }
  InputEvent move(Vec2 at) {
    InputEvent e = InputEvent::mouse_motion_event(at);
    tree.dispatch_input(e);
    return e;
  }
  // With echo set the event stands for the auto-repeat of a key that is held down.
  InputEvent key(Key k, bool pressed = true, bool echo = false) {
    InputEvent e = InputEvent::key_event(k, pressed, echo);
    tree.dispatch_input(e);
    return e;
  }
  // Owns the whole scene; root and the pointers the tests keep all point into it, so none of them
  // may outlive the fixture.
  SceneTree tree;
  Control* root = nullptr;
};

// ---- buttons ---------------------------------------------------------------------------------

TEST_F(Ui, ButtonStatesFollowPointerToggleAndDisabled) {
  // Covers x 10 to 39 and y 10 to 17, so (12, 12) is on the button and (60, 60) is well off it.
  auto* b = add<Button>(root, {10, 10, 30, 8});
  frame();
  int presses = 0;
  b->pressed.connect([&] { ++presses; });
  EXPECT_EQ(b->get_draw_mode(), Button::DRAW_NORMAL);
  move({12, 12});
  EXPECT_EQ(b->get_draw_mode(), Button::DRAW_HOVER);
  click({12, 12}, true);
  EXPECT_EQ(b->get_draw_mode(), Button::DRAW_PRESSED);
  move({60, 60});  // dragged off while held: not pressed, no hover
  EXPECT_EQ(b->get_draw_mode(), Button::DRAW_NORMAL);
  move({13, 12});
  EXPECT_EQ(b->get_draw_mode(), Button::DRAW_PRESSED);
  // The press counts on release, and only with the pointer back on the button; the excursion to
  // (60, 60) while held did not cancel it.
  click({13, 12}, false);
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(b->get_draw_mode(), Button::DRAW_HOVER);

  // Released elsewhere: no press.
  click({12, 12}, true);
  click({60, 60}, false);
  EXPECT_EQ(presses, 1);

  b->set_toggle_mode(true);
  std::vector<bool> toggles;
  b->toggled.connect([&](bool on) { toggles.push_back(on); });
  // One full click on a toggle button reports twice: toggled with the new state, and pressed as
  // for a plain button, which takes presses from 1 to 2.
  click({12, 12}, true);
  click({12, 12}, false);
  EXPECT_EQ(toggles, std::vector<bool>{true});
  EXPECT_EQ(presses, 2);
  move({60, 60});
  EXPECT_EQ(b->get_draw_mode(), Button::DRAW_PRESSED);  // a toggle that is on looks pressed
  // Switches the button off silently, so the list of toggles still holds just the one entry from
  // the click.
  b->set_pressed_no_signal(false);
  EXPECT_EQ(toggles.size(), 1u);

  b->set_disabled(true);
  EXPECT_EQ(b->get_draw_mode(), Button::DRAW_DISABLED);
  InputEvent e = click({12, 12}, true);
  click({12, 12}, false);
  EXPECT_TRUE(e.consumed);  // the room beneath does not get it either
  EXPECT_EQ(presses, 2);
}

TEST_F(Ui, EnterAndSpacePressTheFocusedButtonButNotARepeat) {
  auto* a = add<Button>(root, {0, 0, 20, 8});
  auto* b = add<Button>(root, {30, 0, 20, 8});
  frame();
  int pa = 0, pb = 0;
  a->pressed.connect([&] { ++pa; });
  b->pressed.connect([&] { ++pb; });
  // With no focus owner there is no button to press, so the event must come back unconsumed.
  EXPECT_FALSE(key(Key::ENTER).consumed);  // nothing focused: keys go on to the room
  b->grab_focus();
  EXPECT_TRUE(key(Key::ENTER).consumed);
  // Of the five key events in this test only the focused ENTER and this SPACE press count, giving
  // 2. The echo that follows must not press again, nor must the release of ENTER.
  key(Key::SPACE);
  key(Key::SPACE, true, true);
  key(Key::ENTER, false);
  EXPECT_EQ(pa, 0);
  EXPECT_EQ(pb, 2);
  // A click moves the focus.
  click({5, 4}, true);
  click({5, 4}, false);
  EXPECT_TRUE(a->has_focus());
  EXPECT_FALSE(b->has_focus());
}

// ---- hit testing -----------------------------------------------------------------------------

TEST_F(Ui, HitTestFindsTheTopmostControlThatTakesThePointer) {
  // Child offsets count from the panel's corner at (10, 10). Under therefore covers x 10 to 39 on
  // the canvas and Over x 30 to 59, and the two share x 30 to 39.
  auto* panel = add<Panel>(root, {10, 10, 60, 40}, "Panel");
  auto* under = add<Button>(panel, {0, 0, 30, 10}, "Under");
  auto* over = add<Button>(panel, {20, 0, 30, 10}, "Over");
  auto* label = add<Label>(panel, {0, 20, 30, 10}, "Label");  // ignores the pointer
  // The view shows y 10 to 29. First fills y 10 to 24, so only the upper part of Second is
  // visible, and the rest of it must not be hit although its rectangle goes on below the view.
  auto* scroll = add<ScrollContainer>(root, {100, 10, 40, 20}, "Scroll");
  auto* list = scroll->create_child<VBoxContainer>("List");
  auto* first = list->create_child<Button>("First");
  first->set_custom_minimum_size({10, 15});
  auto* second = list->create_child<Button>("Second");
  second->set_custom_minimum_size({10, 15});
  frame();
  (void)label;
  struct Case {
    Vec2 at;
    Control* expected;
  } cases[] = {
      {{12.5f, 12.5f}, under},
      {{35.0f, 15.0f}, over},      // both overlap here: the later child is on top
      {{69.9f, 19.9f}, panel},
      {{15.0f, 35.0f}, panel},     // through the label to the panel
      {{9.9f, 10.0f}, nullptr},    // left of the panel; the root ignores the pointer
      {{105.0f, 12.0f}, first},
      {{105.0f, 27.0f}, second},   // shown part of the second button
      {{105.0f, 31.0f}, nullptr},  // below the scroll view: clipped away
  };
  // Points are fractional because the pointer can rest between canvas pixels: 69.9 is still inside
  // the panel, whose right edge is at 70, while 9.9 is already outside its left edge at 10.
  for (const Case& c : cases) {
    Control* got = root->hit_test(c.at);
    EXPECT_EQ(got, c.expected) << c.at.x << "," << c.at.y << " got " << (got ? got->get_name() : "none");
  }
  scroll->set_v_scroll(10);  // the view (at y 10) now starts 10 px into the list
  // After scrolling by 10, First ends at 10 + 15 - 10 = 15 on the canvas, so 14.5 is still on it
  // and 16.5 has passed to Second. No frame is run in between, so hit testing must see the new
  // scroll at once.
  EXPECT_EQ(root->hit_test({105.0f, 14.5f}), first);
  EXPECT_EQ(root->hit_test({105.0f, 16.5f}), second);

  // A click over the panel is kept from the room even though the panel does nothing with it;
  // a click over nothing passes on.
  EXPECT_TRUE(click({15.0f, 35.0f}, true).consumed);
  // The release lets go of the panel, so the next press is tested afresh at its own position.
  click({15.0f, 35.0f}, false);
  EXPECT_FALSE(click({5.0f, 80.0f}, true).consumed);
}

TEST_F(Ui, ThePressedControlCapturesThePointerUntilRelease) {
  // The slider ends at x 54 and the button covers x 80 to 99, so the drag to x 90 leaves the one
  // and lands on the other.
  auto* slider = add<HSlider>(root, {10, 10, 44, 6});
  slider->set_step(0.05);
  auto* other = add<Button>(root, {80, 10, 20, 8});
  frame();
  std::vector<double> values;
  slider->value_changed.connect([&](double v) { values.push_back(v); });
  click({10.5f, 12.0f}, true);
  move({90.0f, 12.0f});  // far past the end, over another button
  EXPECT_DOUBLE_EQ(slider->get_value(), 1.0);
  EXPECT_FALSE(other->is_hovered());
  click({90.0f, 12.0f}, false);
  // Once the button is released, a new motion at the same spot is what gives the other control its
  // hover.
  move({90.0f, 12.0f});
  EXPECT_TRUE(other->is_hovered());
  // Passes back over the left end of the slider with nothing held. A drag still active would pull
  // the value down to 0.
  move({10.0f, 12.0f});
  EXPECT_DOUBLE_EQ(slider->get_value(), 1.0);  // no longer dragging
  EXPECT_EQ(values.back(), 1.0);
}

// ---- focus -----------------------------------------------------------------------------------

TEST_F(Ui, TabAndArrowsMoveTheFocusOverVisibleEnabledControls) {
  // a b c
  // d   e      (a hidden f and a disabled g in between never get focus)
  auto* a = add<Button>(root, {0, 0, 10, 8}, "a");
  auto* b = add<Button>(root, {20, 0, 10, 8}, "b");
  auto* f = add<Button>(root, {30, 0, 5, 8}, "f");
  auto* c = add<Button>(root, {40, 0, 10, 8}, "c");
  auto* d = add<Button>(root, {0, 20, 10, 8}, "d");
  auto* g = add<Button>(root, {20, 20, 10, 8}, "g");
  auto* e = add<Button>(root, {40, 20, 10, 8}, "e");
  f->hide();
  g->set_disabled(true);
  frame();
  a->grab_focus();
  // Gives the focused control's name, or none, so that a failed step prints something readable.
  auto focus = [&] { return root->get_focus_owner() ? root->get_focus_owner()->get_name() : std::string("none"); };
  struct Step {
    Key key;
    bool shift;
    const char* expected;
  } steps[] = {
      {Key::TAB, false, "b"},  {Key::TAB, false, "c"},   {Key::TAB, false, "d"},  {Key::TAB, false, "e"},
      {Key::TAB, false, "a"},  {Key::TAB, true, "e"},    {Key::UP, false, "c"},   {Key::LEFT, false, "b"},
      {Key::DOWN, false, "d"}, {Key::RIGHT, false, "e"}, {Key::DOWN, false, "e"}, {Key::LEFT, false, "d"},
      {Key::UP, false, "a"},   {Key::LEFT, false, "a"},
  };
  // TAB goes in reading order and wraps from e to a; with shift it wraps back. Arrows go by
  // position and do not wrap: DOWN from e and LEFT from a stay put. DOWN from b skips the disabled
  // g and finds d and e equally far to either side, 20 px, and takes d.
  for (const Step& s : steps) {
    // Shift is sent as a key of its own around the step and let go afterwards, otherwise the later
    // TAB steps would run backwards.
    if (s.shift) key(Key::SHIFT, true);
    key(s.key);
    if (s.shift) key(Key::SHIFT, false);
    EXPECT_EQ(focus(), s.expected) << "after " << key_name(s.key) << (s.shift ? " with shift" : "");
  }
  // Disabling or hiding the focused control lets the focus go.
  d->grab_focus();
  d->set_disabled(true);
  EXPECT_EQ(focus(), "none");
  e->grab_focus();
  e->hide();
  // Hiding e left no focus owner, and TAB does not choose a first control by itself even though a,
  // b and c could take it.
  EXPECT_FALSE(key(Key::TAB).consumed);
}

TEST_F(Ui, FocusMovingIntoAScrolledListBringsTheControlIntoView) {
  auto* scroll = add<ScrollContainer>(root, {0, 0, 40, 20});
  auto* list = scroll->create_child<VBoxContainer>("List");
  std::vector<Button*> buttons;
  for (int i = 0; i < 6; ++i) {
    buttons.push_back(list->create_child<Button>("B" + std::to_string(i)));
    buttons.back()->set_custom_minimum_size({10, 8});
  }
  list->set_separation(2);
  frame();
  // Six buttons of 8 px and five gaps of 2 px make 58 px of content. The view shows 20, which
  // leaves 38 to scroll.
  EXPECT_EQ(scroll->get_max_v_scroll(), 6 * 8 + 5 * 2 - 20);
  buttons[0]->grab_focus();
  for (int i = 1; i < 6; ++i) {
    // The rectangle is read straight after the key, without a frame, so the scroll must already
    // have followed the focus.
    key(Key::DOWN);
    ASSERT_TRUE(buttons[static_cast<std::size_t>(i)]->has_focus());
    Rect2i r = buttons[static_cast<std::size_t>(i)]->get_global_rect();
    EXPECT_GE(r.y, 0) << i;
    EXPECT_LE(r.end_y(), 20) << i;
  }
  // The last button ends at the content's foot, 58, so showing it whole needs a scroll of 58 - 20
  // = 38, the maximum.
  EXPECT_EQ(scroll->get_v_scroll(), scroll->get_max_v_scroll());
  // Five steps up lead from the last button back to the first, whose top is the top of the list,
  // hence a scroll of 0.
  key(Key::UP);
  key(Key::UP);
  key(Key::UP);
  key(Key::UP);
  key(Key::UP);
  EXPECT_EQ(scroll->get_v_scroll(), 0);

  // A button in a taller line of the list (beside its text, say) brings the whole line into view.
  auto* row = list->create_child<HBoxContainer>("Row");
  auto* in_row = row->create_child<Button>("InRow");
  in_row->set_custom_minimum_size({10, 8});
  // Keeps the button 8 px high at the top of a 14 px row instead of stretching it. The row covers
  // 60 to 74 in the list: showing only the button would need a scroll of 48, showing the whole row
  // needs 54, so the two results can be told apart.
  in_row->set_v_size_flags(Control::SIZE_SHRINK_BEGIN);
  row->create_child<Control>("Text")->set_custom_minimum_size({10, 14});
  // Lays out the new row first; until then the button has no settled place to scroll to.
  frame();
  in_row->grab_focus();
  frame();
  EXPECT_LE(row->get_global_rect().end_y(), 20) << "the line's foot is in sight";
  EXPECT_EQ(scroll->get_v_scroll(), scroll->get_max_v_scroll());

  // A pointer press does not scroll: the button half below the fold stays under the pointer
  // until the release, which presses it.
  scroll->set_v_scroll(5);
  frame();
  // At scroll 5 the third button, 20 to 28 in the list, lies at 15 to 23 on the canvas and is cut
  // by the view's foot at 20. The pointer goes to y 16, on the part that shows.
  Button* cut = buttons[2];
  ASSERT_GT(cut->get_global_rect().end_y(), 20);
  ASSERT_LT(cut->get_global_rect().y, 20);
  int presses = 0;
  cut->pressed.connect([&presses] { ++presses; });
  const Vec2 at(5.0f, static_cast<float>(cut->get_global_rect().y) + 1.0f);
  click(at, true);
  // A frame between press and release gives a delayed scroll the chance to show itself; had the
  // list moved, the release could miss the button.
  frame();
  EXPECT_EQ(scroll->get_v_scroll(), 5);
  EXPECT_TRUE(cut->has_focus());
  click(at, false);
  EXPECT_EQ(presses, 1);
}

TEST_F(Ui, AHintAppearsBesideThePointerAfterARestAndGoesWithIt) {
  auto* with_hint = add<Button>(root, {10, 10, 20, 8}, "WithHint");
  with_hint->set_tooltip_text("Показывать часы");
  auto* plain = add<Button>(root, {40, 10, 20, 8}, "Plain");
  frame();
  // Time passes in steps of 0.05 s, as over several frames, so a wait may run over by up to one
  // step.
  auto wait = [&](double seconds) {
    for (double t = 0; t < seconds; t += 0.05) tree.process_frame(0.05);
  };
  move({12, 12});
  wait(Control::TOOLTIP_DELAY / 2);
  EXPECT_EQ(root->get_tooltip_panel(), nullptr);
  // Together with the first half this is well past the delay, so the hint must be up whatever the
  // rounding of the steps.
  wait(Control::TOOLTIP_DELAY);
  Control* hint = root->get_tooltip_panel();
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(hint->is_visible());
  EXPECT_EQ(dynamic_cast<Label*>(hint->get_child(0))->get_text(), "Показывать часы");
  Rect2i r = hint->get_global_rect();
  // The pointer rests at (12, 12), which puts the hint 2 px to its right and 5 px below.
  EXPECT_EQ(r.position(), Vec2i(14, 17));
  EXPECT_LE(r.end_x(), Control::CANVAS_W);
  // The point lies in the hint but just under the button, which ends at y 18, so only the root is
  // behind it and nothing may be found.
  EXPECT_EQ(root->hit_test({15, 18}), nullptr);  // the hint never takes the pointer
  with_hint->set_tooltip_text("Show clock");      // a hint on show follows its text
  EXPECT_EQ(dynamic_cast<Label*>(hint->get_child(0))->get_text(), "Show clock");
  move({45, 12});
  // Hidden as soon as the pointer moves, before another frame. The panel is hidden and not
  // destroyed, which is why the pointer taken above can still be asked.
  EXPECT_FALSE(hint->is_visible());
  wait(Control::TOOLTIP_DELAY * 2);
  EXPECT_FALSE(hint->is_visible());  // the plain button has no hint
  // Leaving before the delay, or pressing, shows nothing.
  move({12, 12});
  wait(Control::TOOLTIP_DELAY / 2);
  // Pressing drops the hint that was halfway due. The pointer then stays on the button for twice
  // the delay, and resting there must not start the wait again.
  click({12, 12}, true);
  click({12, 12}, false);
  wait(Control::TOOLTIP_DELAY * 2);
  EXPECT_FALSE(hint->is_visible());
  (void)plain;
}

// ---- slider ----------------------------------------------------------------------------------

TEST(HSlider, SnapsToStepsAndClampsToTheRange) {
  // Works without a tree: values, snapping and key handling need neither layout nor focus.
  HSlider s;
  s.set_step(0.05);
  struct Case {
    double in, out;
  } cases[] = {
      {0.0, 0.0}, {0.024, 0.0}, {0.026, 0.05}, {0.35, 0.35}, {0.374, 0.35}, {0.976, 1.0},
      {1.7, 1.0}, {-3.0, 0.0}, {NAN, 0.0},
  };
  // The input is rounded to the nearest step: 0.024 is 0.48 steps and goes to 0, 0.026 is 0.52
  // steps and goes to 0.05, 0.374 is 7.48 steps and goes to 0.35. NaN compares false with both
  // limits, so clamping alone is not enough to keep it out.
  for (const Case& c : cases) {
    s.set_value(c.in);
    EXPECT_DOUBLE_EQ(s.get_value(), c.out) << c.in;
  }
  // Keyboard steps land exactly on the twenty-first steps, and only changes report.
  std::vector<double> reported;
  s.value_changed.connect([&](double v) { reported.push_back(v); });
  // The value is 0 already after the last case, so this reports nothing and the count below starts
  // from the keys.
  s.set_value(0.0);
  // Twenty steps of 0.05 reach 1.0; the other five presses push against the end, change nothing
  // and must not report.
  for (int i = 0; i < 25; ++i) {
    InputEvent e = InputEvent::key_event(Key::RIGHT, true);
    s._gui_input(e);
  }
  ASSERT_EQ(reported.size(), 20u);
  // The expected value comes from whole numbers, for example 7 * 5 / 100 = 0.35, so it carries no
  // rounding error piled up by adding 0.05 again and again.
  for (std::size_t i = 0; i < reported.size(); ++i) EXPECT_DOUBLE_EQ(reported[i], (i + 1) * 5 / 100.0) << i;
  s.set_value_no_signal(0.5);
  EXPECT_EQ(reported.size(), 20u);
}

TEST(HSlider, PointerPositionMapsOntoTheTrackBetweenTheGrabberHalves) {
  HSlider s;
  s.set_step(0.05);
  s.set_size({44, 7});  // grabber 4 wide: 40 px of travel
  EXPECT_DOUBLE_EQ(s.value_at(2.0f), 0.0);
  EXPECT_DOUBLE_EQ(s.value_at(0.0f), 0.0);
  // The grabber's centre travels from x 2 to x 42, so the value is (x - 2) / 40: x 22 gives 0.5.
  // Positions beyond either end clamp to 0 or 1.
  EXPECT_DOUBLE_EQ(s.value_at(22.0f), 0.5);
  EXPECT_DOUBLE_EQ(s.value_at(42.0f), 1.0);
  EXPECT_DOUBLE_EQ(s.value_at(100.0f), 1.0);
}

// ---- containers ------------------------------------------------------------------------------

TEST_F(Ui, BoxesPlaceChildrenWithSeparationExpandAndAlignment) {
  auto* v = add<VBoxContainer>(root, {0, 0, 50, 40});
  v->set_separation(2);
  auto* top = v->create_child<Control>("Top");
  top->set_custom_minimum_size({10, 5});
  top->set_h_size_flags(Control::SIZE_SHRINK_CENTER);
  auto* grow = v->create_child<Control>("Grow");
  grow->set_custom_minimum_size({10, 5});
  grow->set_v_size_flags(Control::SIZE_EXPAND_FILL);
  auto* h = v->create_child<HBoxContainer>("Row");
  h->set_alignment(Control::ALIGN_END);
  auto* x = h->create_child<Control>("X");
  x->set_custom_minimum_size({8, 4});
  auto* y = h->create_child<Control>("Y");
  y->set_custom_minimum_size({6, 6});
  y->set_v_size_flags(Control::SIZE_SHRINK_END);
  h->set_separation(1);
  frame();
  // Centred across the 50 px width: (50 - 10) / 2 = 20.
  EXPECT_EQ(top->get_global_rect(), Rect2i(20, 0, 10, 5));
  EXPECT_EQ(h->get_global_rect(), Rect2i(0, 34, 50, 6));
  // Takes all the spare height: 40 less 5 for Top, 6 for the row and two gaps of 2 leaves 25,
  // starting at 5 + 2 = 7.
  EXPECT_EQ(grow->get_global_rect(), Rect2i(0, 7, 50, 25));
  // The row's content is 8 + 1 + 6 = 15 wide and aligned to the end, so X starts at 50 - 15 = 35.
  // It asked for 4 px of height but fills the row's 6.
  EXPECT_EQ(x->get_global_rect(), Rect2i(35, 34, 8, 6));
  EXPECT_EQ(y->get_global_rect(), Rect2i(44, 34, 6, 6));
  // The width is that of the widest child, the row's 15; the height is 5 + 5 + 6 plus two gaps of
  // 2, which is 20.
  EXPECT_EQ(v->get_combined_minimum_size(), Vec2i(15, 20));
  // A hidden child gives its place up.
  grow->hide();
  frame();
  // One gap goes together with the hidden child, so the row follows Top directly at 5 + 2 = 7.
  EXPECT_EQ(h->get_global_rect(), Rect2i(0, 7, 50, 6));
}

// ---- text ------------------------------------------------------------------------------------

// Canvas pixels of `frame` (at `scale`) that differ from the background, as a bounding box.
Rect2i ink_box(const Image& frame, int scale, uint32_t background) {
  // The box starts inside out, so the first differing pixel sets all four sides. If there is none,
  // x1 stays at -1 and the result is an empty rectangle.
  int x0 = frame.width(), y0 = frame.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x)
      if (frame.get_pixel_rgba8(x, y) != background) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  if (x1 < 0) return {};
  // Both ends are rounded down to canvas pixels, so one that is only partly inked counts whole. At
  // scale 4, ink from 5 to 11 covers canvas pixels 1 to 2, a width of 2.
  return {x0 / scale, y0 / scale, x1 / scale - x0 / scale + 1, y1 / scale - y0 / scale + 1};
}

TEST_F(Ui, WrappedTextFitsItsWidthAndNeverLeavesTheLabelAtAnyScale) {
  const std::string text = "Поливайте растение раз в день. Şekil İyi ğ ñ";
  for (int scale : {1, 2, 4, 6, 8, 12}) {
    SCOPED_TRACE(scale);
    // A tree of its own for each scale, so no layout or text from the previous scale is carried
    // over.
    SceneTree t;
    auto* layer = t.root()->create_child<CanvasLayer>("Layer");
    auto* box = layer->create_child<VBoxContainer>("Box");
    box->set_theme(Theme::builtin(SILLVANE_SOURCE_DIR));
    box->set_offset(Control::SIDE_LEFT, 20);
    box->set_offset(Control::SIDE_TOP, 10);
    box->set_offset(Control::SIDE_RIGHT, 60);
    box->set_offset(Control::SIDE_BOTTOM, 60);
    auto* wrapped = box->create_child<Label>("Wrapped");
    wrapped->set_autowrap(true);
    wrapped->set_text(text);
    // Must come before the frame, because the lines are measured in pixels of this scale when the
    // label is laid out.
    box->set_layout_scale(scale);
    t.process_frame(0.0);
    // Lines fit the width; the label is as tall as its lines.
    const BitmapFont* font = TextBlock::font_for(wrapped->get_theme(), 2, scale);
    ASSERT_NE(font, nullptr);
    std::vector<TextLine> lines = wrap_text(*font, text, 40 * scale);
    EXPECT_GT(lines.size(), 1u);
    for (const TextLine& l : lines) EXPECT_LE(l.width, 40 * scale) << l.text;
    // Converts the text height to canvas pixels, rounding up so that the last line is not cut: 36
    // px at scale 8 gives (36 + 7) / 8 = 5.
    const int needed = (static_cast<int>(lines.size()) * font->line_height() + scale - 1) / scale;
    EXPECT_EQ(wrapped->get_size(), Vec2i(40, needed));

    // A one-line label 2 px high: at small scales the strike is taller than that and is cut
    // at the label's edges.
    auto* small = layer->create_child<Label>("Small");
    // This label sits directly on the layer and not under the box, so it needs the theme set
    // again.
    small->set_theme(Theme::builtin(SILLVANE_SOURCE_DIR));
    small->set_offset(Control::SIDE_LEFT, 100);
    small->set_offset(Control::SIDE_TOP, 70);
    small->set_offset(Control::SIDE_RIGHT, 130);
    small->set_offset(Control::SIDE_BOTTOM, 72);
    small->set_text("Türkçe İstanbul ışık");
    small->set_custom_minimum_size({30, 2});
    small->add_theme_font_size_override(2);
    t.process_frame(0.0);
    small->set_rect({100, 70, 30, 2});  // held at 2 px whatever the text needs
    Compositor compositor;
    Image frame;
    compositor.compose_frame(t.root(), ViewportMapping::exact(scale), frame);
    // Neither label reaches the top left corner, so that pixel shows the plain background.
    const uint32_t black = frame.get_pixel_rgba8(0, 0);
    // The two regions do not overlap, so the ink of each label is measured without the other's.
    Rect2i top_ink = ink_box(frame.get_region({0, 0, 90 * scale, 65 * scale}), scale, black);
    Rect2i small_ink = ink_box(frame.get_region({90 * scale, 65 * scale, 70 * scale, 25 * scale}), scale, black);
    EXPECT_FALSE(top_ink.empty());
    // An intersection equal to the ink itself means that all of the ink lies within the label.
    EXPECT_EQ(top_ink.intersection(wrapped->get_global_rect()), top_ink);
    // At scale 1 the 12 px strike's top two rows are blank: nothing may show at all.
    if (scale >= 6) EXPECT_FALSE(small_ink.empty());
    // The region starts at (90, 65), which moves the label from (100, 70) to (10, 5).
    Rect2i small_rect{10, 5, 30, 2};  // the label inside the cut-out region
    EXPECT_EQ(small_ink.intersection(small_rect), small_ink);
  }
}

TEST(TextWrap, BreaksAtSpacesAndSplitsWordsLongerThanALine) {
  FontSet fonts;
  ASSERT_GT(fonts.load_directory(std::string(SILLVANE_SOURCE_DIR) + "/assets/fonts/terminus"), 0);
  const BitmapFont* f = fonts.pick(16, true);
  const int w = f->advance(U'a');  // monospaced
  struct Case {
    const char* text;
    int columns;
    std::vector<std::string> lines;
  } cases[] = {
      {"aa bb cc", 5, {"aa bb", "cc"}},
      {"aa  bb", 5, {"aa bb"}},  // a run of spaces counts as one
      {"aaaaaaa", 3, {"aaa", "aaa", "a"}},
      {"ab\n\ncd", 10, {"ab", "", "cd"}},
      {"", 4, {""}},
      {"ğşı İöç", 3, {"ğşı", "İöç"}},
  };
  for (const Case& c : cases) {
    // Widths are given in whole characters. In 5 columns aa bb fits exactly and the space at the
    // break is dropped. Letters count, not bytes: ğşı takes 3 columns though it is 6 bytes in
    // UTF-8. An empty text still gives one empty line.
    std::vector<TextLine> got = wrap_text(*f, c.text, c.columns * w);
    std::vector<std::string> texts;
    for (const TextLine& l : got) texts.push_back(l.text);
    EXPECT_EQ(texts, c.lines) << c.text;
  }
}

// ---- redraw only on change -------------------------------------------------------------------

struct CountingLabel : Label {
  using Label::Label;
  int draws = 0;
  // Counts the call and then draws as a Label does, so the count tells how often the compositor
  // really asked for the content again.
  void _draw_control(DrawContext& c, const Rect2i& clip) override {
    ++draws;
    Label::_draw_control(c, clip);
  }
};

TEST_F(Ui, ControlsRedrawOnlyAfterTheyChanged) {
  auto* label = add<CountingLabel>(root, {0, 0, 40, 4});
  label->set_text("a");
  auto* button = add<Button>(root, {50, 0, 20, 8});
  frame();
  Compositor compositor;
  Image frame_image;
  // The same compositor and image serve all the calls; a new compositor would have no earlier
  // drawing to keep and would have to draw everything.
  auto compose = [&] { compositor.compose_frame(tree.root(), ViewportMapping::exact(4), frame_image); };
  compose();
  compose();
  EXPECT_EQ(label->draws, 1);
  move({55, 4});  // hovering the button leaves the label alone
  frame();
  compose();
  EXPECT_EQ(label->draws, 1);
  EXPECT_TRUE(button->is_hovered());
  label->set_text("b");
  frame();
  compose();
  EXPECT_EQ(label->draws, 2);
  // A settled UI must not ask for another frame at once, or an idle program would never rest.
  EXPECT_FALSE(tree.time_to_next_event() == 0.0);
}

// ---- theme -----------------------------------------------------------------------------------

TEST(Theme, VariationsFallBackThroughTheirBaseAndCopiesTakeChanges) {
  Theme theme;
  std::optional<Variant> doc = parse_json(R"({
    "types": {
      "Button": {"styles": {"normal": {"bg": "#112233", "margin": [1, 2, 3, 4], "border_width": 1}},
                 "colors": {"font_color": "#010203"}},
      "Fancy": {"base": "Button", "font_size": 3,
                "styles": {"hover": {"copy": "Button/normal", "bg": "#445566"}},
                "constants": {"separation": "wide"}}
    }
  })");
  ASSERT_TRUE(doc);
  ASSERT_TRUE(theme.load_from_variant(*doc, "test"));
  const StyleBoxFlat* hover = theme.get_stylebox("hover", "Fancy");
  ASSERT_NE(hover, nullptr);
  // Only the # and six colour digits are compared, leaving out whatever follows them. The copy of
  // Button/normal is made first and the own bg laid over it, so the colour is new while the
  // margins stay those of Button.
  EXPECT_EQ(hover->bg_color.to_hex().substr(0, 7), "#445566");
  EXPECT_EQ(hover->margin_bottom, 4);
  // Fancy has no normal style of its own, so the lookup goes on to its base.
  EXPECT_EQ(theme.get_stylebox("normal", "Fancy")->bg_color.to_hex().substr(0, 7), "#112233");
  EXPECT_EQ(theme.get_color("font_color", "Fancy")->to_hex().substr(0, 7), "#010203");
  EXPECT_FALSE(theme.get_constant("separation", "Fancy"));  // not a number: skipped
  EXPECT_EQ(theme.get_font_size("Fancy"), 3);
  // Neither Button nor a base of it names a size here, so the default of 2 applies.
  EXPECT_EQ(theme.get_font_size("Button"), 2);
  EXPECT_FALSE(theme.load("themes/no_such_theme.json"));
  Theme shipped(SILLVANE_SOURCE_DIR);
  EXPECT_TRUE(shipped.load("themes/sillvane_ui_theme.json"));
  EXPECT_FALSE(shipped.fonts().empty());
  EXPECT_EQ(shipped.get_stylebox("normal", "MenuButton")->border_color.to_hex().substr(0, 7), "#263e5f");
}

// ---- scene descriptions ----------------------------------------------------------------------

TEST(UiTypes, SceneDescriptionsBuildControlsWithTheirProperties) {
  // Has to run before the scene is built, so that type names such as Panel and HSlider can be
  // turned into controls.
  register_ui_types();
  auto scene = PackedScene::parse(R"({
    "type": "Panel", "name": "MenuPanel", "anchors": [0, 0, 0, 1], "offsets": [2, 3, 90, -3],
    "theme_type_variation": "MenuPanel", "mouse_filter": "stop",
    "children": [
      {"type": "VBoxContainer", "name": "MainVBox", "separation": 2, "alignment": "center",
       "anchors": [0, 0, 1, 1], "children": [
        {"type": "Label", "name": "CurrentDateLabel", "text": "2026-07-14", "horizontal_alignment": "right",
         "autowrap": true, "font_size": 3},
        {"type": "Button", "name": "SettingsButton", "text": "S", "toggle_mode": true, "button_pressed": true,
         "custom_minimum_size": [27, 8]},
        {"type": "HSlider", "name": "music_volume", "step": 0.05, "value": 0.4},
        {"type": "ScrollContainer", "name": "Page", "visible": false}
      ]}
    ]})", "test.json");
  ASSERT_TRUE(scene);
  // The returned pointer owns the whole tree; the pointers taken from it below are only views into
  // it.
  std::unique_ptr<Node> root = scene->instantiate(ResourceLoader(SILLVANE_SOURCE_DIR));
  auto* panel = dynamic_cast<Panel*>(root.get());
  ASSERT_NE(panel, nullptr);
  // Offsets and anchors are listed as left, top, right, bottom. With the bottom anchor at 1, an
  // offset of -3 puts that edge 3 px above the parent's lower edge.
  EXPECT_EQ(panel->get_offset(Control::SIDE_BOTTOM), -3);
  EXPECT_EQ(panel->get_anchor(Control::SIDE_BOTTOM), 1.0f);
  EXPECT_EQ(panel->get_theme_type_variation(), "MenuPanel");
  auto* box = panel->get_node_as<VBoxContainer>("MainVBox");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->get_separation(), 2);
  EXPECT_EQ(box->get_alignment(), Control::ALIGN_CENTER);
  auto* label = panel->get_node_as<Label>("MainVBox/CurrentDateLabel");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->get_text(), "2026-07-14");
  EXPECT_TRUE(label->has_autowrap());
  EXPECT_EQ(label->get_horizontal_alignment(), TextAlign::END);
  EXPECT_EQ(label->get_theme_font_size(), 3);
  auto* button = panel->get_node_as<Button>("MainVBox/SettingsButton");
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->is_toggle_mode() && button->is_pressed());
  EXPECT_EQ(button->get_custom_minimum_size(), Vec2i(27, 8));
  auto* slider = panel->get_node_as<HSlider>("MainVBox/music_volume");
  ASSERT_NE(slider, nullptr);
  // 0.4 is eight steps of 0.05, so snapping leaves it as written.
  EXPECT_DOUBLE_EQ(slider->get_value(), 0.4);
  auto* page = panel->get_node_as<ScrollContainer>("MainVBox/Page");
  ASSERT_NE(page, nullptr);
  // A hidden control is still built and can be found by its path; it just starts out not visible.
  EXPECT_FALSE(page->is_visible());
}

}  // namespace
}  // namespace sv
