// The menu's Care page: a short summary read from the top (what the plant needs today, then the
// window, then shaping) and the four care buttons. It keeps no state: every refresh rewrites
// each line and button from the snapshot and the plant; a line with nothing to say is hidden.
#pragma once

#include <string>

#include "engine/scene/signal.h"
#include "game/menu/menu_snapshot.h"

namespace sv {

class Button;
class HBoxContainer;
class Label;
class UiTextLookup;
class VBoxContainer;

class CarePage {
 public:
  // Fills the page's list; the buttons emit the signals below.
  void build(VBoxContainer& page_vbox, UiTextLookup& lookup);
  void refresh(const MenuSnapshot& snapshot, UiTextLookup& lookup);

  Signal<> water_requested;
  Signal<> wipe_window_requested;
  Signal<> trim_requested;
  Signal<> replant_requested;

  // The page's title label, kept with its key by the menu's fixed texts.
  Label* title = nullptr;
  Label* window_title = nullptr;

  // Shown for a dead plant only (the growth line takes its place otherwise).
  Label* plant_state = nullptr;
  Label* plant_age = nullptr;
  Label* sprout_status = nullptr;
  Label* growth_progress = nullptr;
  Label* watered_today = nullptr;
  Label* dry_days = nullptr;
  HBoxContainer* care_actions_row = nullptr;
  Button* water_button = nullptr;
  Button* wipe_window_button = nullptr;
  Button* trim_button = nullptr;
  Label* trim_status_label = nullptr;
  Label* window_dust_level = nullptr;
  Label* window_status = nullptr;
  HBoxContainer* replant_slot = nullptr;
  Button* replant_button = nullptr;
  HBoxContainer* trim_actions_row = nullptr;

  // The light the dirty window starts to read as "dirty" rather than "light dust".
  static constexpr int DIRTY_DUST_LEVEL = 4;

 private:
  void refresh_window_block(const MenuSnapshot& s, UiTextLookup& t);
  void refresh_trim_row(const MenuSnapshot& s, const PlantState& plant, UiTextLookup& t);
  void refresh_replant_button(const MenuSnapshot& s, UiTextLookup& t);
  void refresh_replant_state(const MenuSnapshot& s, UiTextLookup& t);
  static std::string growth_text(const MenuSnapshot& s, const PlantState& plant, UiTextLookup& t);
  std::string care_status_text(const MenuSnapshot& s, UiTextLookup& t);
  static std::string localized_topiary_name(const std::string& name_key, UiTextLookup& t);
};

}  // namespace sv
