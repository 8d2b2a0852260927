// The record the room hands its menu: everything the pages show, built from the room context.
// The menu never reads the models itself; after every change the room builds a new snapshot.
#pragma once

#include <string>
#include <vector>

#include "game/calendar/date_service.h"
#include "game/menu/day_strip.h"
#include "game/plant/plant_state.h"
#include "game/plant/plant_topiary_controller.h"
#include "game/room/room_context.h"
#include "game/plant/statistics_record.h"

namespace sv {

// The statistics as the menu shows them: the ten counters and two flags.
struct MenuStats {
  StatisticsRecord counters;
  bool plant_dead = false;
  bool session_broken = false;  // a day has been missed since the save began
};

struct MenuSnapshot {
  static constexpr const char* DEFAULT_VERSION = SILLVANE_VERSION;
  static constexpr const char* AUTHOR = "Sillvane — a small room, a plant and a calendar";

  bool is_fullscreen = false;
  DateInfo date_info;  // date_key is the effective date key
  // The effective plant itself (the menu only reads it); null: the pages are not refreshed.
  const PlantState* plant_state = nullptr;
  MenuStats stats;
  bool can_replant = false;
  bool death_animation_playing = false;
  bool replanted_today = false;
  bool plant_is_dead = false;
  bool plant_is_sprouting = false;
  int sprout_age_days = 0;
  int sprout_max_days = PlantState::ADULT_GROWTH_START;
  int adult_stage = 0;
  int successful_growth_days = 0;
  int growth_total_before_adult = PlantState::ADULT_GROWTH_START;
  int adult_stage_max = PlantState::ADULT_TEXTURE_COUNT;
  std::string next_topiary_id;
  int next_topiary_required_stage = PlantState::FIRST_TRIM_REQUIRED_ADULT_STAGE;
  // Counts up: the waterings since the last trim (at most WATERINGS_BETWEEN_TRIMS), not the
  // waterings still missing. The name stays because the pages and tools know it by it.
  int waterings_until_next_topiary = 0;
  WaterDecision current_day_decision = WaterDecision::UNSET;
  bool current_day_light_blocked = false;
  bool current_day_effective_care = false;
  std::string visual_growth_phase = PlantState::PHASE_SPROUT;
  int topiary_days_left = 0;
  bool topiary_active = false;
  std::string active_topiary_id;
  std::string active_topiary_name_key;
  int topiary_display_day = 0;
  int topiary_total_days = PlantState::TOPIARY_DURATION_DAYS;
  std::string topiary_expires_date;
  int trim_waterings_since_last = 0;
  TopiaryEligibility topiary_eligibility;
  int window_dust_level = 0;
  int window_dust_max = WindowDustState::MAX_DUST_DAYS;
  bool window_dust_blocks_growth = false;
  bool window_wiped_today = false;
  std::string window_last_wiped_date;
  int total_window_wipes = 0;
  int clean_window_streak = 0;
  int best_clean_window_streak = 0;
  std::string care_status_key;
  // The date named by the status "CARE_SETTLED_DAY" (care resumes then).
  std::string care_resume_date;
  // Today was settled already (the clock ran ahead, or was set back): no care until
  // care_resume_date, and the page says so before anything is tried.
  bool day_settled = false;
  // A save the game could not use and kept aside at start-up ("" for none); the Info page names it.
  std::string kept_save_file;
  // The plant's last days for the Journal's strip, oldest first (empty: nothing to show).
  std::vector<DayCell> recent_days;
  std::string version = DEFAULT_VERSION;
  std::string author = AUTHOR;
};

// ---- the effective values: the developer day's where the room shows one, else the live ones ----
const PlantState& effective_plant_state(const RoomContext& ctx);
const StatisticsRecord& effective_stats(const RoomContext& ctx);
MenuStats effective_menu_stats(const RoomContext& ctx);
const std::string& effective_date_key(const RoomContext& ctx);

// The snapshot of the room as it is now.
MenuSnapshot build_menu_snapshot(const RoomContext& ctx, bool is_fullscreen);

}  // namespace sv
