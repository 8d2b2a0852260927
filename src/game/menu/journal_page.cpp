/*
 * Writes the Journal page: a block of statistic lines, then a caption, the strip of recent days
 * and its legend. build creates the labels in key order and refresh fills them by index from the
 * texts that lines makes, so the key list, the values and the labels have to keep one order. Fixed
 * words go to the menu's shared label list, while refresh handles what depends on the snapshot.
 */
#include "game/menu/journal_page.h"

#include "engine/core/strings.h"
#include "engine/ui/box_container.h"
#include "engine/ui/label.h"
#include "game/localization/ui_text_lookup.h"
#include "game/menu/day_strip.h"
#include "game/menu/menu_styles.h"

namespace sv {

const std::vector<std::string>& JournalPage::LINE_KEYS() {
  static const std::vector<std::string> keys = {
      "JOURNAL_TODAY",        "JOURNAL_PLANT_STATUS", "JOURNAL_SPROUT_STATUS", "STATS_WATERED_DAYS",
      "STATS_MISSED_DAYS",    "STATS_CURRENT_STREAK", "STATS_BEST_STREAK",     "STATS_PLANTS_LOST",
      "STATS_PLANTS_PLANTED", "STATS_SESSION_BROKEN", "STAT_CURRENT_AGE",      "STAT_PLANTED_AT",
  };
  return keys;
}

const std::vector<std::pair<DayCell, std::string>>& JournalPage::LEGEND_KEYS() {
  static const std::vector<std::pair<DayCell, std::string>> keys = {
      {DayCell::WATERED, "JOURNAL_DAY_WATERED"},
      {DayCell::BLOCKED, "JOURNAL_DAY_BLOCKED"},
      {DayCell::DRY, "JOURNAL_DAY_DRY"},
      {DayCell::TODAY, "JOURNAL_DAY_TODAY"},
  };
  return keys;
}

// Values are pushed in the order of LINE_KEYS and joined to the keys by index, so a new key needs
// its push at the same place. The sprout line counts the day in progress: 2 successful days show
// as day 3.
std::vector<std::string> JournalPage::lines(const MenuSnapshot& s, UiTextLookup& t) {
  std::vector<std::string> values;
  const std::string& today = s.date_info.date_key;
  const PlantState* plant = s.plant_state;
  // A missing plant, a dead one and a stage of 0 or less all read as an empty pot.
  const bool empty_pot = plant == nullptr || plant->is_dead || plant->plant_stage <= 0;
  values.push_back(today);
  values.push_back(t.tr(empty_pot ? "CARE_EMPTY_POT" : "CARE_PLANT_ALIVE"));
  // A sprout's day count only while a living sprout is in the pot; otherwise no line at all.
  values.push_back(s.plant_is_sprouting && !empty_pot
                       ? UiTextLookup::fill_placeholders(t.tr_or_fallback("CARE_SPROUT_PROGRESS_VALUE", "день {current}/{max}"),
                                                         {{"current", std::to_string(s.successful_growth_days + 1)},
                                                          {"max", std::to_string(s.growth_total_before_adult)}})
                       : "");
  const StatisticsRecord& c = s.stats.counters;
  for (int64_t n : {c.total_watered_days, c.total_missed_days, c.current_streak, c.best_streak, c.plants_lost,
                    c.plants_planted})
    values.push_back(std::to_string(n));
  values.push_back(t.tr(s.stats.session_broken ? "YES" : "NO"));
  values.push_back(plant == nullptr ? "0" : std::to_string(plant->get_age_days(today)));
  values.push_back(plant == nullptr ? "" : plant->planted_date);

  std::vector<std::string> out;
  const auto& keys = LINE_KEYS();
  // An empty sprout value drops the whole line, label included. Other lines keep their label even
  // with an empty value, such as the planting date when there is no plant.
  for (size_t i = 0; i < keys.size(); ++i)
    out.push_back(keys[i] == "JOURNAL_SPROUT_STATUS" && values[i].empty()
                      ? std::string()
                      : format("%s: %s", t.tr(keys[i]).c_str(), values[i].c_str()));
  return out;
}

void JournalPage::build(VBoxContainer& box, std::vector<std::pair<Label*, std::string>>& fixed_labels) {
  for (const std::string& key : LINE_KEYS()) line_labels.push_back(menu_styles::add_value_label(box, key));

  last_days_caption = menu_styles::add_value_label(box, LAST_DAYS_KEY);
  // The menu writes this text from its key, so refresh only shows or hides the caption.
  fixed_labels.emplace_back(last_days_caption, LAST_DAYS_KEY);
  strip = box.create_child<DayStripView>("DayStrip");
  strip->set_h_size_flags(Control::SIZE_SHRINK_BEGIN);

  // Two entries a line (one line of four is wider than the page at a small scale): a swatch
  // before each word.
  legend = box.create_child<VBoxContainer>("DayLegend");
  legend->set_separation(1);
  HBoxContainer* row = nullptr;
  for (const auto& [cell, key] : LEGEND_KEYS()) {
    // An entry adds two children, a swatch and a label, so a row with 4 children is full: the four
    // entries make two rows.
    if (row == nullptr || row->get_child_count() >= 4) {
      row = legend->create_child<HBoxContainer>("DayLegendRow" + std::to_string(legend->get_child_count() + 1));
      row->set_separation(1);
    }
    row->create_child<DaySwatch>(key + "_Swatch", cell);
    auto* label = row->create_child<Label>(key);
    label->add_theme_font_size_override(menu_styles::TEXT_FONT_SIZE);
    label->set_vertical_alignment(TextAlign::CENTER);
    fixed_labels.emplace_back(label, key);
  }
}

void JournalPage::refresh(const MenuSnapshot& s, UiTextLookup& t) {
  // Without built labels or a plant the page keeps what it last showed; the strip and legend
  // pointers below are set by the same build call as the labels.
  if (line_labels.empty() || s.plant_state == nullptr) return;
  const std::vector<std::string> texts = lines(s, t);
  for (size_t i = 0; i < texts.size() && i < line_labels.size(); ++i) {
    line_labels[i]->set_text(texts[i]);
    line_labels[i]->set_visible(!texts[i].empty());
  }
  // Caption, strip and legend appear together. The cells are passed on even when empty, so the
  // hidden strip does not keep old days.
  const bool shown = !s.recent_days.empty();
  last_days_caption->set_visible(shown);
  strip->set_visible(shown);
  legend->set_visible(shown);
  strip->set_cells(s.recent_days);
}

}  // namespace sv
