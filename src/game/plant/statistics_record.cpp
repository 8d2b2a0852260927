#include "game/plant/statistics_record.h"

namespace sv {

StatisticsRecord StatisticsRecord::from_dict(const VariantDict& section) {
  StatisticsRecord r;
  r.current_streak = dict_int(section, "current_streak", r.current_streak);
  r.best_streak = dict_int(section, "best_streak", r.best_streak);
  r.total_watered_days = dict_int(section, "total_watered_days", r.total_watered_days);
  r.total_missed_days = dict_int(section, "total_missed_days", r.total_missed_days);
  r.plants_planted = dict_int(section, "plants_planted", r.plants_planted);
  r.plants_lost = dict_int(section, "plants_lost", r.plants_lost);
  r.total_window_wipes = dict_int(section, "total_window_wipes", r.total_window_wipes);
  r.clean_window_streak = dict_int(section, "clean_window_streak", r.clean_window_streak);
  r.best_clean_window_streak =
      dict_int(section, "best_clean_window_streak", r.best_clean_window_streak);
  r.total_trims = dict_int(section, "total_trims", r.total_trims);
  return r;
}

VariantDict StatisticsRecord::to_dict() const {
  return VariantDict{
      {"current_streak", current_streak},
      {"best_streak", best_streak},
      {"total_watered_days", total_watered_days},
      {"total_missed_days", total_missed_days},
      {"plants_planted", plants_planted},
      {"plants_lost", plants_lost},
      {"total_window_wipes", total_window_wipes},
      {"clean_window_streak", clean_window_streak},
      {"best_clean_window_streak", best_clean_window_streak},
      {"total_trims", total_trims},
  };
}

}  // namespace sv
