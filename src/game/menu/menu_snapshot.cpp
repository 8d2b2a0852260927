/*
 * Flattens the room context into the one record the menu pages read. The effective_ functions
 * first choose between the developer view's values and the live ones, and build_menu_snapshot
 * works from their results so that plant, statistics and date belong to the same day. It changes
 * nothing in the context; nearly everything is copied, except the plant, which is passed on as a
 * pointer.
 */
#include "game/menu/menu_snapshot.h"

#include "game/care/care_actions.h"
#include "game/persistence/save_service.h"
#include "game/room/room_host.h"

namespace sv {

// Under the developer timeline the menu shows the developer day's plant and statistics (those
// the day view holds); otherwise the live ones.
const PlantState& effective_plant_state(const RoomContext& ctx) {
  // Both tests are needed: a developer history without a plant of its own falls back to the live
  // plant. The result refers into the context and is no copy.
  return ctx.view.developer_history && ctx.view.plant ? *ctx.view.plant : ctx.plant;
}

const StatisticsRecord& effective_stats(const RoomContext& ctx) {
  return ctx.view.developer_history ? ctx.view.stats : ctx.stats;
}

MenuStats effective_menu_stats(const RoomContext& ctx) {
  MenuStats stats;
  stats.counters = effective_stats(ctx);
  stats.plant_dead = effective_plant_state(ctx).is_dead;
  stats.session_broken = stats.counters.total_missed_days > 0;
  return stats;
}

const std::string& effective_date_key(const RoomContext& ctx) {
  // An empty key in the view means that no date overrides the one in date_info.
  return ctx.view.date_key.empty() ? ctx.view.date_info.date_key : ctx.view.date_key;
}

MenuSnapshot build_menu_snapshot(const RoomContext& ctx, bool is_fullscreen) {
  MenuSnapshot s;
  const PlantState& plant = effective_plant_state(ctx);
  const std::string& date_key = effective_date_key(ctx);
  const bool developer_day = ctx.view.developer_day;

  s.is_fullscreen = is_fullscreen;
  s.date_info = ctx.view.date_info.valid ? ctx.view.date_info : DateService::get_today(ctx.clock);
  // Overwrites the key even when the date came from the clock, so the snapshot carries the same
  // key as the lookups by date below.
  s.date_info.date_key = date_key;
  // Points at the plant in the context, so the snapshot must not be read after that plant is gone.
  // The copied fields keep their values if the plant changes later; what is read through this
  // pointer does not.
  s.plant_state = &plant;
  s.stats = effective_menu_stats(ctx);
  s.can_replant = can_replant_now(ctx);
  s.death_animation_playing = ctx.death_animation.playing;
  // The empty test matters because a plant that was never replanted has no date, and "" would
  // otherwise equal an empty date key.
  s.replanted_today = !plant.last_replanted_date.empty() && plant.last_replanted_date == date_key;
  s.plant_is_dead = plant.is_dead;
  s.plant_is_sprouting = plant.is_sprouting;
  s.sprout_age_days = plant.get_growth_stage();
  s.adult_stage = plant.get_adult_stage();
  s.successful_growth_days = plant.successful_growth_days;

  s.topiary_eligibility = next_topiary_eligibility(ctx);
  s.next_topiary_id = s.topiary_eligibility.shape_id;
  // Kept as the room has always sent it: the count since the last trim, counting up.
  s.waterings_until_next_topiary = plant.trim_waterings_since_last;
  s.trim_waterings_since_last = plant.trim_waterings_since_last;

  // Three sources for the day's decision: a developer history asks the debug timeline by day
  // index, a developer day without history asks the plant by day index, and a normal day asks the
  // plant by date key.
  if (ctx.view.developer_history) {
    s.current_day_decision = ctx.overrides.debug_timeline.get_day_result(ctx.view.day_index).care_decision;
  } else {
    s.current_day_decision =
        developer_day ? plant.get_day_decision(ctx.view.day_index) : plant.get_decision_for_date(date_key);
  }
  s.current_day_light_blocked = ctx.view.window_dust_blocks_growth;
  // Watering counts only with light: WATERED behind a window whose dust blocks growth gives false
  // here, though the decision itself still reads WATERED.
  s.current_day_effective_care = s.current_day_decision == WaterDecision::WATERED && !s.current_day_light_blocked;

  s.visual_growth_phase = plant.visual_growth_phase;
  s.topiary_days_left = plant.get_topiary_days_left(date_key);
  s.topiary_active = plant.topiary_active;
  s.active_topiary_id = plant.active_topiary_id;
  // An id without a definition gives null, and the name key then stays empty.
  if (const TopiaryDefinition* def = PlantTopiaryController::get_definition(plant.active_topiary_id))
    s.active_topiary_name_key = std::string(def->name_key);
  s.topiary_display_day = plant.get_topiary_display_day(date_key);
  s.topiary_expires_date = plant.topiary_expires_date;

  s.window_dust_level = ctx.view.window_dust_level;
  s.window_dust_blocks_growth = ctx.view.window_dust_blocks_growth;
  // The conditional spans all three lines: a developer history uses the view's flag, otherwise the
  // last wipe must have a date and that date must be today's.
  s.window_wiped_today = ctx.view.developer_history ? ctx.view.window_wiped_today
                                                     : !ctx.window_dust.last_wiped_date.empty() &&
                                                           ctx.window_dust.last_wiped_date == ctx.view.date_info.date_key;
  s.window_last_wiped_date = ctx.window_dust.last_wiped_date;
  s.total_window_wipes = static_cast<int>(s.stats.counters.total_window_wipes);
  s.clean_window_streak = static_cast<int>(s.stats.counters.clean_window_streak);
  s.best_clean_window_streak = static_cast<int>(s.stats.counters.best_clean_window_streak);
  s.care_status_key = ctx.care_status_key;
  s.care_resume_date = ctx.care_resume_date;
  // Has to follow the two assignments above, because a settled day replaces both the room's care
  // status and its resume date. An empty result leaves them as they are.
  if (const std::string resume = settled_day_resume_date(ctx); !resume.empty()) {
    s.day_settled = true;
    s.care_status_key = CARE_SETTLED_DAY_KEY;
    s.care_resume_date = resume;
  }
  s.kept_save_file = ctx.save.kept_aside_path();
  s.recent_days = day_strip_cells(plant, ctx.window_dust.blocked_days, date_key);
  s.version = RoomHost::GAME_VERSION;
  return s;
}

}  // namespace sv
