/*
 * Reads the care counters from a saved dictionary, writes them back and adds to them without
 * leaving their range. Reading sends each value through one clamping helper, so a record read here
 * starts within the limits. Both directions spell out the same ten keys: a key changed on one side
 * alone would put that counter back to its default at the next load.
 */
#include "game/plant/statistics_record.h"

#include <algorithm>

namespace sv {

namespace {

// A count as stored, limited to what a counter can be: a file or the cloud may hold anything.
int64_t read_count(const VariantDict& section, const char* key, int64_t fallback, int64_t low = 0) {
  return std::clamp<int64_t>(dict_int(section, key, fallback), low, StatisticsRecord::COUNTER_MAX);
}

}  // namespace

int64_t StatisticsRecord::add_count(int64_t count, int64_t amount) {
  if (amount <= 0) return count;
  // Compared before adding, so the sum is formed only when it stays below the limit: for 999999998
  // + 5 the count is over 999999995, which gives 1000000000.
  return count >= COUNTER_MAX - amount ? COUNTER_MAX : count + amount;
}

StatisticsRecord StatisticsRecord::from_dict(const VariantDict& section) {
  StatisticsRecord r;
  r.current_streak = read_count(section, "current_streak", r.current_streak);
  r.best_streak = read_count(section, "best_streak", r.best_streak);
  r.total_watered_days = read_count(section, "total_watered_days", r.total_watered_days);
  r.total_missed_days = read_count(section, "total_missed_days", r.total_missed_days);
  // The lower limit of 1 keeps the first plant counted: a stored 0 reads as 1.
  r.plants_planted = read_count(section, "plants_planted", r.plants_planted, 1);
  r.plants_lost = read_count(section, "plants_lost", r.plants_lost);
  r.total_window_wipes = read_count(section, "total_window_wipes", r.total_window_wipes);
  r.clean_window_streak = read_count(section, "clean_window_streak", r.clean_window_streak);
  r.best_clean_window_streak = read_count(section, "best_clean_window_streak", r.best_clean_window_streak);
  r.total_trims = read_count(section, "total_trims", r.total_trims);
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
