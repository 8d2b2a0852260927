// The menu's Settings page: the language cycle, the clock and full-screen toggles, the three
// volume sliders, the mute button and the music credits panel. Every control reports its change
// as setting_changed (the language also as language_changed); the room stores and applies it
// and hands back a new snapshot, after which the controls are set again from the save.
//
// Setting a control from the save reports nothing, and a slider never writes back what it shows:
// a stored 0.33 is shown at the nearest step but stays 0.33 in the file until the player moves
// the slider.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/variant.h"
#include "engine/scene/signal.h"

namespace sv {

class Button;
class Control;
class HSlider;
class Label;
class Panel;
class SaveService;
class UiTextLookup;
class VBoxContainer;

class SettingsPage {
 public:
  static constexpr double VOLUME_STEP = 0.05;

  // `fixed_labels` receives every settings label with its key.
  void build(VBoxContainer& page_vbox, std::vector<std::pair<Label*, std::string>>& fixed_labels);
  // The save the stored settings are read from (may be null: the controls keep their values).
  void set_save_service(const SaveService* save) { save_ = save; }

  // From the stored settings (and the snapshot's full-screen flag), without reporting.
  void update_controls(bool is_fullscreen, UiTextLookup& lookup);
  // The texts that follow the language.
  void refresh_texts(UiTextLookup& lookup);

  // The stored language as the page reads it: "auto" without a save or for an unknown value.
  std::string stored_language() const;

  Signal<std::string, Variant> setting_changed;
  Signal<std::string> language_changed;

  Button* language_button = nullptr;
  Button* show_clock_toggle = nullptr;
  Button* fullscreen_toggle = nullptr;
  HSlider* master_volume = nullptr;
  HSlider* music_volume = nullptr;
  HSlider* sfx_volume = nullptr;
  Button* music_info_button = nullptr;
  Panel* music_info_panel = nullptr;
  Button* music_info_close_button = nullptr;
  Button* mute_button = nullptr;
  bool current_mute_value = false;

 private:
  Label* add_settings_label(Control& parent, const std::string& key);
  void add_settings_row(VBoxContainer& box, const std::string& key, Control& control);
  HSlider* make_volume_slider(Control& parent, const std::string& setting_key);
  Button* make_toggle(Control& parent, const std::string& name, const std::string& setting_key);
  void refresh_toggle(Button& toggle, const std::string& hint_key, UiTextLookup& lookup);
  void on_language_pressed();

  const SaveService* save_ = nullptr;
  UiTextLookup* lookup_ = nullptr;
  std::vector<std::pair<Label*, std::string>>* fixed_labels_ = nullptr;
};

}  // namespace sv
