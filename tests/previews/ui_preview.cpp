// Pictures of a sample panel of the interface's controls over the room, in the four languages
// at three scales, with one button hovered and another focused.
#include <gtest/gtest.h>

#include <string>

#include "engine/i18n/translation_server.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/compositor.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/h_slider.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_container.h"
#include "game/localization/ui_text_lookup.h"
#include "previews/preview.h"
#include "support/room_harness.h"

namespace sv {
namespace {

// Borrowed pointers to the sample's controls. The controls live in the room's tree, so a Sample
// must not be used once that tree is closed or restarted.
struct Sample {
  Panel* panel = nullptr;
  Label* title = nullptr;
  Button* normal = nullptr;
  Button* hover = nullptr;
  Button* pressed = nullptr;
  Button* disabled = nullptr;
  Button* focused = nullptr;
  Label* slider_label = nullptr;
  HSlider* slider = nullptr;
  ScrollContainer* scroll = nullptr;
  Label* lines[6] = {};
  Label* footer = nullptr;
};

// Builds the controls once, without texts or a layout. apply_texts must fill them in and
// update_layout must place them before any rectangle is read.
Sample build_sample(Node* parent, std::shared_ptr<const Theme> theme) {
  Sample s;
  auto* layer = parent->create_child<CanvasLayer>("PreviewLayer");
  s.panel = layer->create_child<Panel>("SamplePanel");
  s.panel->set_theme(std::move(theme));
  s.panel->set_theme_type_variation("MenuPanel");
  // The edges ask for 94 - 4 = 90 by 68 - 4 = 64 units, which is 360 × 256 pixels at scale 4.
  s.panel->set_offset(Control::SIDE_LEFT, 4);
  s.panel->set_offset(Control::SIDE_TOP, 4);
  s.panel->set_offset(Control::SIDE_RIGHT, 94);
  s.panel->set_offset(Control::SIDE_BOTTOM, 68);
  auto* box = s.panel->create_child<VBoxContainer>("Box");
  box->set_anchors_full_rect();
  // With full-rect anchors each offset counts from the panel's matching edge, so the negative ones
  // pull inwards. That leaves 90 - 3 - 3 = 84 units of width for the rows.
  box->set_offset(Control::SIDE_LEFT, 3);
  box->set_offset(Control::SIDE_TOP, 2);
  box->set_offset(Control::SIDE_RIGHT, -3);
  box->set_offset(Control::SIDE_BOTTOM, -3);
  s.title = box->create_child<Label>("Title");
  s.title->set_theme_type_variation("PageTitle");
  s.title->set_horizontal_alignment(TextAlign::CENTER);

  auto row = [&](const char* name) {
    auto* r = box->create_child<HBoxContainer>(name);
    r->set_alignment(Control::ALIGN_CENTER);
    return r;
  };
  auto button = [&](HBoxContainer* r, const char* name, Vec2i min) {
    auto* b = r->create_child<Button>(name);
    b->set_theme_type_variation("MenuButton");
    b->set_custom_minimum_size(min);
    return b;
  };
  HBoxContainer* r1 = row("Row1");
  // Three buttons of 26 take 78 of the 84 units, and the two of 40 in the next row take 80. The
  // little that remains is for the gaps, so wider minimum sizes would overflow the row.
  s.normal = button(r1, "Normal", {26, 9});
  s.hover = button(r1, "Hover", {26, 9});
  s.pressed = button(r1, "Pressed", {26, 9});
  s.pressed->set_toggle_mode(true);
  s.pressed->set_pressed_no_signal(true);
  HBoxContainer* r2 = row("Row2");
  s.disabled = button(r2, "Disabled", {40, 9});
  s.disabled->set_disabled(true);
  s.focused = button(r2, "Focused", {40, 9});

  auto* r3 = box->create_child<HBoxContainer>("SliderRow");
  s.slider_label = r3->create_child<Label>("SliderLabel");
  s.slider_label->set_autowrap(true);
  // The label takes what the slider's 46 units leave and wraps inside it, so a long translation
  // grows downwards instead of pushing the slider out.
  s.slider_label->set_h_size_flags(Control::SIZE_EXPAND_FILL);
  s.slider_label->set_vertical_alignment(TextAlign::CENTER);
  s.slider = r3->create_child<HSlider>("Slider");
  s.slider->set_theme_type_variation("CompactSlider");
  s.slider->set_custom_minimum_size({46, 7});
  s.slider->set_v_size_flags(Control::SIZE_SHRINK_CENTER);
  s.slider->set_step(0.05);
  // The slider test at the end counts on this value and step: two steps of 0.05 from 0.65 must
  // give 0.75.
  s.slider->set_value(0.65);

  s.scroll = box->create_child<ScrollContainer>("Scroll");
  s.scroll->set_theme_type_variation("CompactScroll");
  // The list gets the height the other rows leave over, and longer text scrolls inside it.
  s.scroll->set_v_size_flags(Control::SIZE_EXPAND_FILL);
  auto* list = s.scroll->create_child<VBoxContainer>("List");
  // The loop variable is a reference to the pointer, so each label is stored in s.lines. A plain
  // copy would leave the array null for apply_texts to dereference.
  for (auto*& l : s.lines) {
    l = list->create_child<Label>("Line");
    l->set_autowrap(true);
  }
  s.footer = box->create_child<Label>("Footer");
  s.footer->set_horizontal_alignment(TextAlign::END);
  return s;
}

// Replaces the texts for the lookup's current locale, so set_locale comes first and a new layout
// must follow. Control states such as pressed and disabled are left as build_sample set them.
void apply_texts(Sample& s, UiTextLookup& t) {
  s.title->set_text(t.tr("PAGE_INFO"));
  s.normal->set_text(t.tr("CARE_WATER"));
  s.hover->set_text(t.tr("CARE_WIPE_WINDOW"));
  s.hover->set_tooltip_text(t.tr("CARE_WINDOW_NEEDS_CLEANING"));
  s.pressed->set_text(t.tr("PAGE_CARE"));
  s.disabled->set_text(t.tr("CARE_REPLANTED_BUTTON"));
  s.focused->set_text(t.tr("UI_CLOSE"));
  s.slider_label->set_text(t.tr("SETTINGS_MUSIC_VOLUME"));
  s.lines[0]->set_text(t.tr("INFO_DESCRIPTION"));
  s.lines[1]->set_text(t.tr("INFO_HOW_TO_PLAY"));
  s.lines[2]->set_text("Русский · English · Español · Türkçe");
  s.lines[3]->set_text(t.tr("INFO_REAL_TIME"));
  s.lines[4]->set_text(t.tr("INFO_MUSIC_CREDIT"));
  s.lines[5]->set_text(t.tr("INFO_GAME_AUTHOR"));
  s.footer->set_text(UiTextLookup::fill_placeholders(t.tr("INFO_VERSION"), {{"version", "0.1.0"}}));
}

// One room and one panel serve all 4 × 3 = 12 pictures and the slider picture after them, so
// hover, focus and scroll carry over from one pass to the next and are set again each time.
TEST(UiPreview, SamplePanelOverTheRoomInFourLanguagesAndThreeScales) {
  const std::string dir = preview::folder("ui");

  test::RoomHarness room;
  room.start();
  room.step_seconds(0.5);
  auto theme = std::make_shared<Theme>(SILLVANE_SOURCE_DIR);
  ASSERT_TRUE(theme->load("themes/sillvane_ui_theme.json"));
  Sample s = build_sample(room.tree().root(), theme);

  TranslationServer translations;
  // The count must match the four locales pictured below, or some pictures would lack their
  // translations.
  ASSERT_EQ(load_ui_catalogues(translations, SILLVANE_SOURCE_DIR), 4);
  UiTextLookup lookup(translations);

  for (const char* locale : {"ru", "en", "es", "tr"}) {
    translations.set_locale(locale);
    apply_texts(s, lookup);
    for (int scale : {4, 8, 12}) {
      // The layout is redone before the hover button's rectangle is read, because new texts or a
      // new scale can move the button and an old rectangle could send the pointer past it.
      s.panel->set_layout_scale(scale);
      s.panel->update_layout();
      // Hover one button with the pointer, focus another, scroll the list a little.
      Rect2i hr = s.hover->get_global_rect();
      // This point lies outside the panel, whose edges are set at 94 and 68. Leaving first makes
      // the next motion a fresh entry, even when the button has not moved since the last picture.
      InputEvent away = InputEvent::mouse_motion_event(Vec2(150.0f, 80.0f));
      room.tree().dispatch_input(away);
      InputEvent motion = InputEvent::mouse_motion_event(Vec2(hr.x + 2.5f, hr.y + 2.5f));
      room.tree().dispatch_input(motion);
      s.focused->grab_focus();
      s.scroll->set_v_scroll(3);
      // The extra 0.1 s is six frames, so rounding to whole frames cannot stop just short of the
      // delay.
      room.step_seconds(Control::TOOLTIP_DELAY + 0.1);  // the hover hint shows up
      Compositor compositor;
      Image frame;
      compositor.compose_frame(room.tree().root(), ViewportMapping::exact(scale), frame);
      std::string path = dir + "/ui_" + locale + "_x" + std::to_string(scale) + ".png";
      ASSERT_TRUE(frame.save_png(path)) << path;
      // Checked after saving, so a picture that failed to show the hover state is still there to
      // look at.
      EXPECT_TRUE(s.hover->is_hovered());
      EXPECT_EQ(s.hover->get_draw_mode(), Button::DRAW_HOVER);
    }
  }
  // The slider with the keyboard focus, after two steps to the right.
  s.slider->grab_focus();
  // Nothing in the loop above touches the slider, so it still stands at 0.65 here. The locale is
  // also still the last one, tr, as the picture's name says.
  for (int i = 0; i < 2; ++i) {
    InputEvent right = InputEvent::key_event(Key::RIGHT, true);
    room.tree().dispatch_input(right);
  }
  room.step_frames(1);
  EXPECT_DOUBLE_EQ(s.slider->get_value(), 0.75);
  Compositor compositor;
  Image frame;
  compositor.compose_frame(room.tree().root(), ViewportMapping::exact(8), frame);
  ASSERT_TRUE(frame.save_png(dir + "/ui_tr_x8_slider_focus.png"));
}

}  // namespace
}  // namespace sv
