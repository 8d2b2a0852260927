// The menu's Journal page: the statistics and the plant's dates as twelve "label: value" lines,
// then the plant's last days as a strip of cells with a one-line legend. It keeps no state:
// every refresh rewrites it from the snapshot.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/menu/menu_snapshot.h"

namespace sv {

class DayStripView;
class HBoxContainer;
class Label;
class UiTextLookup;
class VBoxContainer;

class JournalPage {
 public:
  // The twelve line keys, in page order (each line's label is named after its key).
  static const std::vector<std::string>& LINE_KEYS();
  // The legend's keys, one per kind of cell, and the strip's caption.
  static constexpr const char* LAST_DAYS_KEY = "JOURNAL_LAST_DAYS";
  static const std::vector<std::pair<DayCell, std::string>>& LEGEND_KEYS();

  // The lines' texts ("%s: %s") for a snapshot, in page order; "" for a line the page hides (the
  // sprout's day count when no living sprout is in the pot).
  static std::vector<std::string> lines(const MenuSnapshot& snapshot, UiTextLookup& lookup);

  // Fills the page's list (after its title). The caption and legend labels are added to
  // `fixed_labels` with their keys: the menu rewrites them on a language change.
  void build(VBoxContainer& page_vbox, std::vector<std::pair<Label*, std::string>>& fixed_labels);
  void refresh(const MenuSnapshot& snapshot, UiTextLookup& lookup);

  std::vector<Label*> line_labels;
  Label* last_days_caption = nullptr;
  DayStripView* strip = nullptr;
  VBoxContainer* legend = nullptr;
};

}  // namespace sv
