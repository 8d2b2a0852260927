/*
 * Builds the rows of the settings page and turns each change of a control into a signal; it reads
 * the save but leaves the storing to whoever listens. build comes first, and until then the
 * refresh methods return early. update_controls carries values the other way, from the save to the
 * controls, with setters that emit nothing, so a refresh cannot come back as a change. Both
 * refresh methods also keep the text lookup, which the language and mute buttons use to relabel
 * themselves when pressed.
 */
#include "game/menu/settings_page.h"

#include <algorithm>
#include <cmath>

#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/h_slider.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "game/language/language_selection.h"
#include "game/localization/ui_text_lookup.h"
#include "game/menu/menu_styles.h"
#include "game/persistence/save_service.h"

namespace sv {

namespace {

// A panel as tall as its one child (the credits list), with a small inset on every side.
class FittedPanel : public Panel {
 public:
  static constexpr int INSET = 1;
  using Panel::Panel;

 protected:
  // The child's minimum plus the inset on both sides: a child of 50 by 20 asks for 52 by 22, and a
  // panel without a child for 2 by 2.
  Vec2i _get_minimum_size() const override {
    Vec2i size{0, 0};
    if (const Control* c = child_control()) size = c->get_combined_minimum_size();
    return {size.x + 2 * INSET, size.y + 2 * INSET};
  }
  void _layout_children() override {
    // A panel 52 wide gives its child 50, starting at 1. The floor of 0 keeps a panel narrower
    // than its two insets from handing out a negative size.
    if (Control* c = child_control()) c->set_rect({INSET, INSET, std::max(0, get_size().x - 2 * INSET), std::max(0, get_size().y - 2 * INSET)});
  }

 private:
  Control* child_control() const {
    // Takes the first child that is a Control; further ones are neither measured nor placed, so
    // the content belongs in one container.
    for (int i = 0; i < get_child_count(); ++i)
      if (auto* c = dynamic_cast<Control*>(get_child(i))) return c;
    return nullptr;
  }
};

// A toggle that shows a check mark while it is on (an "X" reads as "close"). The mark is drawn
// at the frame's resolution in the text colour, as thick as a stroke of the text.
class CheckToggle : public Button {
 public:
  using Button::Button;

 protected:
  void _draw_control(DrawContext& context, const Rect2i& clip) override {
    // The button's own look goes first, so the mark lies on top of it.
    Button::_draw_control(context, clip);
    if (!is_pressed()) return;
    const int S = std::max(1, context.scale());
    // One canvas pixel stays free on each side: a toggle of 8 by 7 leaves a box of 6 by 5.
    const Rect2i box{1, 1, get_size().x - 2, get_size().y - 2};
    if (box.w <= 0 || box.h <= 0) return;
    // The mark is an image made for one scale and one box, so it is kept between frames and made
    // again when either changes. At scale 4 a box of 6 by 5 becomes 24 by 20 pixels with a stroke
    // of 4 * 2 / 3 = 2; at scale 1 the division gives 0 and the stroke is raised to 1.
    if (!mark_ || mark_scale_ != S || mark_box_ != box) {
      mark_ = draw_mark(box.w * S, box.h * S, std::max(1, S * 2 / 3),
                        get_theme_color("font_pressed_color", Color(0, 0, 0, 1)));
      mark_scale_ = S;
      mark_box_ = box;
    }
    // The draw call is given no clip, so the mark appears only while its whole box is inside the
    // clip. A toggle partly scrolled out of the page shows none, instead of a mark painted over
    // its surroundings.
    if (box.intersection(clip) == box) context.draw_texture_physical(mark_, box.position());
  }

 private:
  // A tick from the left middle down to the lower third and up to the top right.
  static TextureRef draw_mark(int w, int h, int stroke, const Color& colour) {
    Image image(w, h);
    // Corner points as fractions of the image's width and height, with y running downwards, so the
    // shape stretches with the box.
    const float pts[3][2] = {{0.18f, 0.52f}, {0.42f, 0.78f}, {0.84f, 0.2f}};
    for (int seg = 0; seg < 2; ++seg) {
      const float x0 = pts[seg][0] * w, y0 = pts[seg][1] * h, x1 = pts[seg + 1][0] * w, y1 = pts[seg + 1][1] * h;
      // About two steps per pixel of the longer side, so the squares overlap without gaps. In an
      // image of 24 by 20 the first stroke spans 5.76 across and 5.2 down, which gives 11 steps.
      // The minimum of 1 keeps the division below away from zero.
      const int steps = std::max(1, static_cast<int>(std::max(std::abs(x1 - x0), std::abs(y1 - y0)) * 2));
      for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const int cx = static_cast<int>(x0 + (x1 - x0) * t), cy = static_cast<int>(y0 + (y1 - y0) * t);
        image.fill_rect({cx - stroke / 2, cy - stroke / 2, stroke, stroke}, colour);
      }
    }
    return Texture::create_from_image(std::move(image));
  }
  TextureRef mark_;
  int mark_scale_ = 0;
  Rect2i mark_box_;
};

// The credit lines in the order they are shown; each key also names its label.
const char* const kMusicInfoKeys[] = {"AUDIO_MUSIC_INFO", "AUDIO_MUSIC_TITLE", "AUDIO_MUSIC_AUTHOR",
                                      "AUDIO_MUSIC_LICENSE", "AUDIO_MUSIC_PROMOTED_BY"};

}  // namespace

// Sets no text: the label and its key join the list given to build, through which the fixed texts
// are filled in. fixed_labels_ must therefore be set before the first call.
Label* SettingsPage::add_settings_label(Control& parent, const std::string& key) {
  auto* label = parent.create_child<Label>(key);
  label->add_theme_font_size_override(menu_styles::TEXT_FONT_SIZE);
  label->set_autowrap(true);
  // The label takes the width left over in its row, which pushes the control to the right end.
  label->set_h_size_flags(Control::SIZE_EXPAND_FILL);
  label->set_vertical_alignment(TextAlign::CENTER);
  fixed_labels_->emplace_back(label, key);
  return label;
}

// The control is first created in the page box or another parent and then moved, not copied, so
// pointers to it stay good. The order of these calls is the order of the rows. A control without a
// parent would not be put into the row.
void SettingsPage::add_settings_row(VBoxContainer& box, const std::string& key, Control& control) {
  auto* row = box.create_child<HBoxContainer>(key + "_Row");
  row->set_separation(2);
  row->set_h_size_flags(Control::SIZE_FILL);
  add_settings_label(*row, key);
  // Built elsewhere, moved in behind its label so it sits at the row's right end.
  if (Node* parent = control.get_parent()) row->add_child(parent->remove_child(&control));
  control.set_h_size_flags(Control::SIZE_SHRINK_END);
  control.set_v_size_flags(Control::SIZE_SHRINK_CENTER);
}

HSlider* SettingsPage::make_volume_slider(Control& parent, const std::string& setting_key) {
  auto* slider = parent.create_child<HSlider>(setting_key);
  slider->set_theme_type_variation("CompactSlider");
  slider->set_min(0.0);
  slider->set_max(1.0);
  slider->set_step(VOLUME_STEP);
  slider->set_custom_minimum_size({46, 7});
  slider->set_focus_mode(Control::FOCUS_ALL);
  // The key is captured by value because the handler runs long after this call's reference is
  // gone.
  slider->value_changed.connect([this, setting_key](double v) { setting_changed.emit(setting_key, Variant(v)); });
  return slider;
}

Button* SettingsPage::make_toggle(Control& parent, const std::string& name, const std::string& setting_key) {
  auto* toggle = parent.create_child<CheckToggle>(name);
  menu_styles::style_menu_button(*toggle, {8, 7});
  toggle->set_toggle_mode(true);
  toggle->set_focus_mode(Control::FOCUS_ALL);
  Button* self = toggle;
  // The check mark is painted from the pressed state, so each switch asks for a redraw before the
  // change is reported.
  toggle->toggled.connect([this, self, setting_key](bool on) {
    self->queue_redraw();
    setting_changed.emit(setting_key, Variant(on));
  });
  return toggle;
}

void SettingsPage::build(VBoxContainer& box, std::vector<std::pair<Label*, std::string>>& fixed_labels) {
  // Set before any row is made, since add_settings_label writes through this pointer.
  fixed_labels_ = &fixed_labels;

  language_button = box.create_child<Button>("LanguageCycleButton");
  menu_styles::style_menu_button(*language_button, {58, 8});
  add_settings_row(box, "SETTINGS_LANGUAGE", *language_button);
  language_button->pressed.connect([this] { on_language_pressed(); });

  show_clock_toggle = make_toggle(box, "ShowClockCheckBox", "show_clock");
  add_settings_row(box, "SETTINGS_SHOW_CLOCK", *show_clock_toggle);
  fullscreen_toggle = make_toggle(box, "FullScreenCheckBox", "fullscreen");
  add_settings_row(box, "SETTINGS_FULLSCREEN", *fullscreen_toggle);

  master_volume = make_volume_slider(box, "master_volume");
  add_settings_row(box, "SETTINGS_MASTER_VOLUME", *master_volume);

  auto* music_row = box.create_child<HBoxContainer>("MusicVolumeControls");
  music_row->set_separation(1);
  music_row->set_alignment(Control::ALIGN_END);
  // The info button goes before the slider, so the three sliders end (and start) in line.
  music_info_button = music_row->create_child<Button>("MusicInfoButton");
  menu_styles::style_menu_button(*music_info_button, {8, 8});
  music_info_button->set_text("i");
  music_volume = make_volume_slider(*music_row, "music_volume");
  // The flags that add_settings_row sets apply to music_row as a whole, so the slider, 7 high
  // beside a button of 8, needs its own centring.
  music_volume->set_v_size_flags(Control::SIZE_SHRINK_CENTER);
  add_settings_row(box, "SETTINGS_MUSIC_VOLUME", *music_row);

  sfx_volume = make_volume_slider(box, "sfx_volume");
  add_settings_row(box, "SETTINGS_SFX_VOLUME", *sfx_volume);

  music_info_panel = box.create_child<FittedPanel>("MusicInfoPanel");
  music_info_panel->set_theme_type_variation("InsetPanel");
  music_info_panel->set_h_size_flags(Control::SIZE_FILL);
  auto* content = music_info_panel->create_child<VBoxContainer>("MusicInfoContent");
  content->set_separation(1);
  // The credits go through the same helper as the row labels, so they are translated with the
  // other fixed texts.
  for (const char* key : kMusicInfoKeys) add_settings_label(*content, key);
  music_info_close_button = content->create_child<Button>("MusicInfoCloseButton");
  music_info_close_button->set_custom_minimum_size({42, 8});
  music_info_close_button->add_theme_font_size_override(menu_styles::TEXT_FONT_SIZE);
  music_info_close_button->set_h_size_flags(Control::SIZE_SHRINK_CENTER);
  // Starts closed. The "i" button switches the panel both ways, while the close button inside it
  // can only hide it.
  music_info_panel->hide();
  music_info_button->pressed.connect([this] { music_info_panel->set_visible(!music_info_panel->is_visible()); });
  music_info_close_button->pressed.connect([this] { music_info_panel->hide(); });

  mute_button = box.create_child<Button>("MuteButton");
  menu_styles::style_menu_button(*mute_button, {42, 8});
  add_settings_row(box, "SETTINGS_MUTE", *mute_button);
  mute_button->pressed.connect([this] {
    // This is a plain button, so the state lives in current_mute_value, which update_controls
    // reloads from the save. Starting from false, a press makes it true, shows the text for
    // SETTINGS_SOUND_OFF and emits "muted" with true: the text names the present state, not what a
    // press would do.
    current_mute_value = !current_mute_value;
    if (lookup_ != nullptr) mute_button->set_text(lookup_->tr(current_mute_value ? "SETTINGS_SOUND_OFF" : "SETTINGS_SOUND_ON"));
    setting_changed.emit("muted", Variant(current_mute_value));
  });
}

std::string SettingsPage::stored_language() const {
  // Without a save, the language counts as the automatic choice, which is also the default for a
  // save that holds none.
  if (save_ == nullptr) return LanguageSelection::AUTO;
  return LanguageSelection::read_choice(save_->get_setting("language", std::string(LanguageSelection::AUTO)).as_string());
}

void SettingsPage::on_language_pressed() {
  // The next step starts from the stored choice, not from the button's text, so the cycle moves on
  // only once the previous choice has been stored.
  const std::string next = LanguageSelection::next_in_cycle(stored_language());
  if (lookup_ != nullptr) language_button->set_text(LanguageSelection::button_text(next, lookup_->tr("SETTINGS_LANGUAGE_AUTO")));
  // Goes out before language_changed, so a listener that stores the setting at once has done so
  // before the language itself is switched.
  setting_changed.emit("language", Variant(next));
  language_changed.emit(next);
}

void SettingsPage::refresh_toggle(Button& toggle, const std::string& hint_key, UiTextLookup& t) {
  // Setting the pressed state without a signal skips the toggled handler and its redraw, so the
  // redraw is asked for here.
  toggle.queue_redraw();
  toggle.set_tooltip_text(t.tr(hint_key));
}

void SettingsPage::update_controls(bool is_fullscreen, UiTextLookup& t) {
  lookup_ = &t;
  // The lookup is kept even when this returns early. Without a save the controls stay as they are.
  if (save_ == nullptr || language_button == nullptr) return;
  // All values come from one reading of the settings. Keys not stored yet fall back to full
  // volume, sound on and a visible clock.
  const VariantDict s = save_->get_settings();
  language_button->set_text(LanguageSelection::button_text(stored_language(), t.tr("SETTINGS_LANGUAGE_AUTO")));
  // Shown at the nearest step, never written back.
  master_volume->set_value_no_signal(dict_float(s, "master_volume", 1.0));
  music_volume->set_value_no_signal(dict_float(s, "music_volume", 1.0));
  sfx_volume->set_value_no_signal(dict_float(s, "sfx_volume", 1.0));
  current_mute_value = dict_bool(s, "muted", false);
  show_clock_toggle->set_pressed_no_signal(dict_bool(s, "show_clock", true));
  refresh_toggle(*show_clock_toggle, "SETTINGS_SHOW_CLOCK", t);
  // Comes from the caller, who knows the window's mode; the other controls are filled from the
  // save.
  fullscreen_toggle->set_pressed_no_signal(is_fullscreen);
  refresh_toggle(*fullscreen_toggle, "SETTINGS_FULLSCREEN", t);
  mute_button->set_text(t.tr(current_mute_value ? "SETTINGS_SOUND_OFF" : "SETTINGS_SOUND_ON"));
}

void SettingsPage::refresh_texts(UiTextLookup& t) {
  lookup_ = &t;
  // Unlike update_controls this does not need a save, so the texts are translated without one too.
  // The address of t is kept, so it must stay alive as long as the buttons can be pressed.
  if (language_button == nullptr) return;
  language_button->set_text(LanguageSelection::button_text(stored_language(), t.tr("SETTINGS_LANGUAGE_AUTO")));
  mute_button->set_text(t.tr(current_mute_value ? "SETTINGS_SOUND_OFF" : "SETTINGS_SOUND_ON"));
  music_info_button->set_tooltip_text(t.tr("AUDIO_MUSIC_INFO"));
  music_info_close_button->set_text(t.tr("AUDIO_MUSIC_CLOSE"));
  show_clock_toggle->set_tooltip_text(t.tr("SETTINGS_SHOW_CLOCK"));
  fullscreen_toggle->set_tooltip_text(t.tr("SETTINGS_FULLSCREEN"));
}

}  // namespace sv
