/*
 * Keeps the window's dust level across calendar days and records for each date whether growth was
 * blocked. load_data restores the state, process_until_date catches up on the days since the last
 * processed one, and wipe resets the level. The dates are string keys whose order the history
 * window depends on.
 */
#include "game/window/window_dust_state.h"

#include <algorithm>

#include "game/calendar/date_service.h"

namespace sv {

void WindowDustState::load_data(const VariantDict& record, const std::string& today,
                                int64_t fallback_seed) {
  // Clamped while still 64 bits wide, so a huge stored number cannot wrap when narrowed to int.
  dust_level = static_cast<int>(
      std::clamp<int64_t>(dict_int(record, "dust_level", 0), 0, MAX_DUST_DAYS));
  last_processed_date = dict_string(record, "last_processed_date", today);
  last_wiped_date = dict_string(record, "last_wiped_date", "");
  visual_seed = dict_int(record, "visual_seed", fallback_seed);
  if (visual_seed == 0) visual_seed = fallback_seed;
  if (last_processed_date.empty()) last_processed_date = today;
  // Worked out from the dates; the stored wiped_today value is not read back.
  wiped_today = last_wiped_date == today;
  blocked_days.clear();
  auto it = record.find(BLOCKED_DAYS_KEY);
  if (it != record.end() && it->second.is_array()) {
    // The window includes today, hence the 1 -: a history of 3 days on the 10th would start on the
    // 8th.
    const std::string oldest = DateService::add_days(today, 1 - BLOCKED_HISTORY_DAYS);
    for (const Variant& v : *it->second.array()) {
      // Only well-formed keys inside the window; anything else in the file is dropped.
      if (!v.is_string()) continue;
      const std::string& key = v.as_string();
      if (DateService::parse_date_key(key).valid && key.size() == 10 && key >= oldest && key <= today) blocked_days.insert(key);
    }
  }
}

VariantDict WindowDustState::to_data() const {
  VariantDict d{
      {"dust_level", dust_level},
      {"last_processed_date", last_processed_date},
      {"last_wiped_date", last_wiped_date},
      {"wiped_today", wiped_today},
      {"visual_seed", visual_seed},
  };
  if (!blocked_days.empty()) {
    VariantArray days;
    for (const std::string& key : blocked_days) days.emplace_back(key);
    d[BLOCKED_DAYS_KEY] = std::move(days);
  }
  return d;
}

void WindowDustState::_remember_blocked_days(const std::map<std::string, bool>& flags, const std::string& today) {
  for (const auto& [key, blocked] : flags) {
    if (blocked) {
      blocked_days.insert(key);
    } else {
      // An unblocked date removes an older entry, so processing the same day again can correct it.
      blocked_days.erase(key);
    }
  }
  const std::string oldest = DateService::add_days(today, 1 - BLOCKED_HISTORY_DAYS);
  // lower_bound keeps the oldest allowed day and upper_bound keeps today, so both ends of the
  // window stay in.
  blocked_days.erase(blocked_days.begin(), blocked_days.lower_bound(oldest));
  blocked_days.erase(blocked_days.upper_bound(today), blocked_days.end());
}

DustCatchUpResult WindowDustState::process_until_date(const std::string& today) {
  DustCatchUpResult result;
  if (last_processed_date.empty()) {
    last_processed_date = today;
    wiped_today = last_wiped_date == today;
    return result;
  }
  const int n = static_cast<int>(DateService::days_between(last_processed_date, today));
  // The starting day is recorded with its present state, before any new dust is added.
  result.light_blocked_by_date[last_processed_date] = is_growth_blocking();
  if (n < 0) {
    // The clock went back: the remembered days stay as they were.
    result.date_warning = true;
    wiped_today = last_wiped_date == today;
    // last_processed_date keeps the later date, so days already counted do not add dust a second
    // time.
    return result;
  }
  if (n == 0) {
    wiped_today = last_wiped_date == today;
    result.light_blocked_by_date[today] = is_growth_blocking();
    _remember_blocked_days(result.light_blocked_by_date, today);
    return result;
  }
  const std::string start = last_processed_date;
  // Wiped on the 1st and processed on the 4th: the 2nd stays at 0, the 3rd adds one and the 4th
  // another, up to the cap.
  for (int offset = 1; offset <= n; ++offset) {
    const std::string d = DateService::add_days(start, offset);
    // The first day after a wipe stays clean.
    if (last_wiped_date != DateService::add_days(d, -1)) {
      dust_level = std::min(dust_level + 1, MAX_DUST_DAYS);
    }
    wiped_today = last_wiped_date == d;
    result.light_blocked_by_date[d] = is_growth_blocking();
  }
  last_processed_date = today;
  wiped_today = last_wiped_date == today;
  _remember_blocked_days(result.light_blocked_by_date, today);
  return result;
}

bool WindowDustState::wipe(const std::string& today) {
  // Must be read before the fields change. Wiping a clean window again on the same day returns
  // false.
  const bool counted = dust_level > 0 || last_wiped_date != today;
  dust_level = 0;
  last_wiped_date = today;
  // Processing later the same day then finds no days to add.
  last_processed_date = today;
  wiped_today = true;
  return counted;
}

void WindowDustState::set_dust_level(int level) {
  dust_level = std::clamp(level, 0, MAX_DUST_DAYS);
}

}  // namespace sv
