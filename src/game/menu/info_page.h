// The menu's Info page: fixed texts about the game, its version and the credits.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/menu/menu_snapshot.h"

namespace sv {

class Label;
class UiTextLookup;
class VBoxContainer;

class InfoPage {
 public:
  // The six labels' names and the keys of their texts, in page order.
  static const std::vector<std::pair<std::string, std::string>>& LABELS();

  // The music credit joins `fixed_labels` with its key.
  void build(VBoxContainer& page_vbox, std::vector<std::pair<Label*, std::string>>& fixed_labels);
  void refresh(const MenuSnapshot& snapshot, UiTextLookup& lookup);

  std::vector<Label*> labels;
  // Shown only after a save that could not be used was kept aside: names the kept file.
  Label* kept_save_label = nullptr;
};

}  // namespace sv
