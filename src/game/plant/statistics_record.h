// The player's care statistics: ten counters kept by the room director and saved in the "stats"
// section of the save file.
#pragma once

#include <cstdint>

#include "engine/core/variant.h"

namespace sv {

struct StatisticsRecord {
  // Every counter lies in 0..COUNTER_MAX (plants_planted from 1), far above any real value.
  static constexpr int64_t COUNTER_MAX = 1000000000;
  // `count` + `amount`, stopping at COUNTER_MAX.
  static int64_t add_count(int64_t count, int64_t amount = 1);

  int64_t current_streak = 0;
  int64_t best_streak = 0;
  int64_t total_watered_days = 0;
  int64_t total_missed_days = 0;
  // The first plant counts.
  int64_t plants_planted = 1;
  int64_t plants_lost = 0;
  int64_t total_window_wipes = 0;
  int64_t clean_window_streak = 0;
  int64_t best_clean_window_streak = 0;
  int64_t total_trims = 0;

  // Missing keys and values that are not whole numbers take the defaults above (a cloud round
  // trip may turn 3 into 3.0, which still reads as 3); the rest is limited to the counters' range.
  static StatisticsRecord from_dict(const VariantDict& section);
  VariantDict to_dict() const;

  bool operator==(const StatisticsRecord&) const = default;
};

}  // namespace sv
