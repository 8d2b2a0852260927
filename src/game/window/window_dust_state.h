// The window's dust: one level a day up to ten unless wiped; from level seven the glass blocks
// the light. A plain object saved in the "window_dust" section.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "engine/core/variant.h"

namespace sv {

struct DustCatchUpResult {
  // Date key -> the dust blocked the light on that date.
  std::map<std::string, bool> light_blocked_by_date;
  bool date_warning = false;
};

class WindowDustState {
 public:
  static constexpr int MAX_DUST_DAYS = 10;
  static constexpr int GROWTH_BLOCK_DUST_DAYS = 7;
  // How many days back (today included) the blocked days are remembered: the Journal's strip.
  static constexpr int BLOCKED_HISTORY_DAYS = 30;
  static constexpr const char* BLOCKED_DAYS_KEY = "blocked_days";

  int dust_level = 0;
  std::string last_processed_date;
  std::string last_wiped_date;
  bool wiped_today = false;  // recomputed, never trusted from the file
  int64_t visual_seed = 1;
  // The dates of the last BLOCKED_HISTORY_DAYS on which the dust blocked the light, as each
  // catch-up settled them (a wipe during a day clears that day at the next catch-up). Saved
  // only when not empty.
  std::set<std::string> blocked_days;

  void load_data(const VariantDict& record, const std::string& today, int64_t fallback_seed);
  VariantDict to_data() const;
  DustCatchUpResult process_until_date(const std::string& today);
  // True when the window was dirty (or not yet wiped today).
  bool wipe(const std::string& today);
  void set_dust_level(int level);
  int get_dust_level() const { return dust_level; }
  bool is_growth_blocking() const { return dust_level >= GROWTH_BLOCK_DUST_DAYS; }

 private:
  void _remember_blocked_days(const std::map<std::string, bool>& flags, const std::string& today);
};

}  // namespace sv
