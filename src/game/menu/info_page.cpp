/*
 * Creates one label per table entry for the menu's Info page and rewrites their texts from a
 * snapshot. Labels and table entries are matched by index alone, so build has to add the labels in
 * table order, and once, before refresh can fill them.
 */
#include "game/menu/info_page.h"

#include "engine/ui/box_container.h"
#include "engine/ui/label.h"
#include "game/localization/ui_text_lookup.h"
#include "game/menu/menu_styles.h"

namespace sv {

const std::vector<std::pair<std::string, std::string>>& InfoPage::LABELS() {
  static const std::vector<std::pair<std::string, std::string>> labels = {
      {"INFO_DESCRIPTION", "INFO_DESCRIPTION"}, {"INFO_HOW_TO_PLAY", "INFO_HOW_TO_PLAY"},
      {"INFO_REAL_TIME", "INFO_REAL_TIME"},     {"INFO_KEYS", "INFO_KEYS"},
      {"INFO_VERSION", "INFO_VERSION"},
      {"INFO_AUTHOR", "INFO_GAME_AUTHOR"},      {"INFO_MUSIC_CREDIT", "INFO_MUSIC_CREDIT"},
  };
  return labels;
}

void InfoPage::build(VBoxContainer& box, std::vector<std::pair<Label*, std::string>>& fixed_labels) {
  for (const auto& [name, key] : LABELS()) labels.push_back(menu_styles::add_value_label(box, name));
  // The music credit is found by being the table's last entry; a new entry placed after it would
  // be registered in its stead.
  fixed_labels.emplace_back(labels.back(), LABELS().back().second);
  kept_save_label = menu_styles::add_value_label(box, "InfoKeptSaveLabel");
  kept_save_label->set_visible(false);
}

void InfoPage::refresh(const MenuSnapshot& s, UiTextLookup& t) {
  const auto& table = LABELS();
  // Before build the list is empty, so the loop does nothing.
  for (size_t i = 0; i < labels.size(); ++i) {
    const std::string& key = table[i].second;
    std::string text = t.tr(key);
    // The version is the one table text with a placeholder to fill; an empty version shows the
    // default.
    if (key == "INFO_VERSION")
      text = UiTextLookup::fill_placeholders(text, {{"version", s.version.empty() ? MenuSnapshot::DEFAULT_VERSION : s.version}});
    labels[i]->set_text(text);
  }
  if (kept_save_label != nullptr) {
    kept_save_label->set_visible(!s.kept_save_file.empty());
    kept_save_label->set_text(s.kept_save_file.empty() ? ""
                                                        : UiTextLookup::fill_placeholders(t.tr_or_fallback("INFO_SAVE_KEPT_AS"),
                                                                                          {{"file", s.kept_save_file}}));
  }
}

}  // namespace sv
