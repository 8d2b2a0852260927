// A simulated year of the plant for developers: one event record per day of the normalized year,
// replayed from a fresh plant whenever an event changes, so a year of care can be stepped through
// in seconds. It uses the real plant model and topiary rules, and a simple dust of its own: one
// level a day, back to 0 on a wiped day, blocking the light from level 7.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/plant/plant_state.h"
#include "game/plant/plant_topiary_controller.h"
#include "game/plant/statistics_record.h"

namespace sv {

struct DebugTimelineEvent {
  WaterDecision care_decision = WaterDecision::UNSET;
  bool replant = false;
  std::string trim_shape_id;  // "" for none
  bool wipe_window = false;

  bool has_actions() const {
    return care_decision != WaterDecision::UNSET || replant || !trim_shape_id.empty() || wipe_window;
  }
};

struct DebugDeathSnapshot {
  PlantState state;  // the plant before the fatal resolution
  bool light_blocked = false;
};

struct DebugDayResult {
  int day_index = 0;
  std::string date_key;
  int lifecycle_index = 1;
  int lifecycle_day = 0;
  PlantState state_at_start;
  PlantState state_after_actions;
  PlantState state_at_end;
  StatisticsRecord stats_at_start;
  StatisticsRecord stats_after_actions;
  WaterDecision care_decision = WaterDecision::UNSET;
  bool light_blocked = false;
  bool effective_care = false;
  int dust_level_at_start = 0;
  int dust_level_after_actions = 0;
  bool window_wiped_now = false;
  bool replanted_now = false;
  bool trimmed_now = false;
  bool topiary_expired_now = false;
  bool died_on_close = false;
  std::optional<DebugDeathSnapshot> death_snapshot;
  // The previous day's death, seen on this day.
  bool died_now = false;
  bool entered_dead_now = false;
  std::optional<DebugDeathSnapshot> entry_death_snapshot;
  int death_source_day_index = -1;
  std::vector<std::string> ignored_actions;  // "trim:<shape>:<reason>"
  bool has_actions = false;
};

// What a day shows: after the actions when the day has any, else its start.
struct DebugDisplayResult {
  DebugDayResult day;
  PlantState state;
  StatisticsRecord stats;
  const char* display_phase = "START";  // or "AFTER ACTION"
  int dust_level = 0;
  bool window_wiped_today = false;
};

class DebugPlantTimeline {
 public:
  static constexpr int MAX_DAYS = 360;
  static constexpr const char* FALLBACK_BASE_DATE = "2026-01-01";
  static constexpr int DUST_BLOCK_LEVEL = 7;
  static constexpr int DUST_MAX_LEVEL = 10;

  // Without a check every catalogued picture counts as present.
  explicit DebugPlantTimeline(PlantTopiaryController::AssetExists asset_exists = nullptr)
      : asset_exists_(std::move(asset_exists)) {}

  // A fresh year from a base date (empty: `today`, or the fallback date when that is empty too).
  void start(const std::string& base_date_key, const std::string& today = "");
  // Fills a missing base date and recomputes when the results are not there.
  void ensure_initialized(const std::string& base_date_key = "");
  bool is_initialized() const { return !base_date_key_.empty() && results_.size() == MAX_DAYS; }

  const std::string& base_date_key() const { return base_date_key_; }
  std::string get_date_key(int day_index) const;
  const DebugTimelineEvent& get_event(int day_index) const;
  // The caller recomputes (several changes, one replay).
  DebugTimelineEvent& event(int day_index);
  void set_care_decision(int day_index, WaterDecision decision);
  void set_replant(int day_index, bool replant);
  void set_trim_shape(int day_index, const std::string& shape_id);
  void set_wipe_window(int day_index, bool wipe);
  // Empties the events after a day, then recomputes.
  void clear_future(int day_index);

  void recompute();
  const DebugDayResult& get_day_result(int day_index) const;
  DebugDisplayResult get_display_result(int day_index) const;

  // The timeline's own trim rule: "" when allowed, else "missing_asset", "state", "next_shape",
  // "stage" or "care". Stricter than the live rule: it asks for the next shape, a dry balance of
  // at most 1 and an unblocked window.
  std::string trim_refusal(const std::string& shape_id, const PlantState& state, bool light_blocked,
                           const std::string& date_key) const;

 private:
  static int clamp_day(int day_index);

  PlantTopiaryController::AssetExists asset_exists_;
  std::string base_date_key_;
  std::array<DebugTimelineEvent, MAX_DAYS> events_{};
  std::vector<DebugDayResult> results_;
};

const char* water_decision_name(WaterDecision decision);  // "WATERED", "DRY", "UNSET"

}  // namespace sv
