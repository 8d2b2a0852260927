// The potted plant's model: lifecycle on the real calendar, growth, drying and death, and the
// trim (topiary) fields. A plain object; the care actions (src/game/care) bring it up to date.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/variant.h"
#include "game/calendar/date_service.h"

namespace sv {

// Date key -> true where the window's dust blocked the light on that date.
using LightBlockedByDate = std::map<std::string, bool>;

// The care decision of one day. The save file and the cloud copy keep the numbers.
enum class WaterDecision : int { UNSET = 0, WATERED = 1, DRY = 2 };

// What one catch-up did; every field is always meaningful (zeros and empty dates by default).
struct CatchUpResult {
  int missed_added = 0;
  bool died_now = false;
  std::string death_resolved_date;
  std::string death_visible_date;
  bool date_warning = false;
  int processed_days = 0;
};

class PlantState {
 public:
  static constexpr int PROCEDURAL_SPROUT_STAGES = 5;
  static constexpr int BRIDGE_GROWTH_STAGES = 5;
  static constexpr int ADULT_GROWTH_START = PROCEDURAL_SPROUT_STAGES + BRIDGE_GROWTH_STAGES;
  static constexpr int ADULT_TEXTURE_COUNT = 15;
  static constexpr int SUCCESSFUL_DAYS_PER_ADULT_STAGE = 2;
  static constexpr int DEATH_DRY_DAYS = 6;
  static constexpr int POST_TRIM_STAGE_CAP = 5;
  static constexpr int FIRST_TRIM_REQUIRED_ADULT_STAGE = 4;
  static constexpr int WATERINGS_BETWEEN_TRIMS = 5;
  static constexpr int TOPIARY_DURATION_DAYS = 2;
  // Every counter (lifecycle id, growth days, trims) stops here: far above any real value.
  static constexpr int COUNTER_MAX = 1000000000;
  // The highest growth stage: the first day of the last adult stage plus its two days.
  static constexpr int MAX_GROWTH_STAGE =
      ADULT_GROWTH_START + ADULT_TEXTURE_COUNT * SUCCESSFUL_DAYS_PER_ADULT_STAGE;

  static constexpr const char* PHASE_SPROUT = "SPROUT";
  static constexpr const char* PHASE_BRIDGE = "BRIDGE";
  static constexpr const char* PHASE_ADULT = "ADULT";
  static constexpr const char* PHASE_TOPIARY = "TOPIARY";
  static constexpr const char* PHASE_DEAD = "DEAD";

  PlantState() = default;

  // ---- lifecycle record (the 26 saved fields) ----
  int current_lifecycle_id = 1;
  std::string planted_date;
  std::string last_processed_date;
  std::string last_watered_date;
  std::map<std::string, WaterDecision> decisions_by_date;
  int plant_stage = 1;  // saved as "stage"; 0 = dead
  int dry_days = 0;
  int growth_progress = 0;
  int successful_growth_days = 0;
  std::string visual_growth_phase = PHASE_SPROUT;
  std::string active_topiary_id;
  std::string topiary_started_date;
  std::string topiary_expires_date;
  bool topiary_active = false;
  int pre_trim_adult_stage = 0;
  int trim_waterings_since_last = 0;
  std::string trim_last_watered_date;
  int total_trims = 0;
  int regular_trim_count = 0;
  int christmas_topiary_used_winter_id = -1;
  bool is_dead = false;
  bool death_counted = false;
  bool is_sprouting = false;
  std::string sprout_started_date;
  int64_t sprout_seed = 0;
  std::string last_replanted_date;

  // ---- outside the record ----
  bool watered_today = false;
  // Developer day-index history; the real game never writes it.
  std::array<WaterDecision, DateService::NORMALIZED_YEAR_DAYS> day_water_decisions{};
  int current_day_index = 0;

  // ---- lifecycle ----
  void plant_new(const std::string& date_key, bool manual_replant = false);
  CatchUpResult process_until_date(const std::string& today,
                                   const LightBlockedByDate& light_blocked_by_date = {});
  void resolve_day(bool watered, bool light_blocked = false, const std::string& date_key = "");
  // The light is applied when the day is resolved, not here.
  bool water_today(const std::string& date_key, bool light_blocked = false);
  WaterDecision get_decision_for_date(const std::string& date_key) const;
  // True exactly when the plant has just left the sprout and bridge phases.
  bool refresh_sprout_state(const std::string& date_key = "");
  int get_age_days(const std::string& date_key) const;
  int get_sprout_age_days(const std::string& date_key) const;
  int get_growth_stage() const;
  int get_adult_stage() const;
  int get_dry_tint_level() const;
  static int growth_days_for_adult_stage(int adult_stage);

  VariantDict to_lifecycle_data() const;
  void load_lifecycle(const VariantDict& record);
  void reset();

  void set_day_decision(int day_index, WaterDecision code);
  WaterDecision get_day_decision(int day_index) const;

  // ---- topiary ----
  void activate_topiary(const std::string& shape_id, const std::string& today);
  // True when the shape expired now (the plant is cut back).
  bool refresh_topiary(const std::string& today);
  int get_topiary_days_left(const std::string& date_key) const;
  int get_topiary_display_day(const std::string& date_key) const;
  void clear_topiary();

 private:
  void _update_derived_fields();
  void _clear_trim_history();
};

}  // namespace sv
