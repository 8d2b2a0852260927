/*
 * Derives what the room shows from the clock, the year schedule, the models and the developer
 * overrides, and writes the models back to the save. update_day_view fills ctx.view in layers: the
 * date and schedule first, then the overrides, and last the developer timeline, which replaces
 * values set before it. Later steps read fields that earlier ones wrote, so their order matters.
 * save_room_state gathers the models into the save service, with the death record folded into the
 * plant's section.
 */
#include "game/room/room_context.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/ui/theme.h"
#include "game/persistence/save_service.h"

namespace sv {

namespace {

constexpr int kMinutesPerDay = 24 * 60;

// Seconds are left out, so 10:15:02 and 10:15:58 count as the same reading and the date work is
// skipped between them.
bool same_minute(const LocalDateTime& a, const LocalDateTime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute;
}

}  // namespace

std::shared_ptr<const Theme> load_room_theme(EngineServices& services) {
  constexpr const char* kThemePath = "themes/sillvane_ui_theme.json";
  // A copy, so loading the room's file over it leaves the shared built-in theme unchanged.
  auto theme = std::make_shared<Theme>(*Theme::builtin(services));
  if (!theme->load(kThemePath)) log_warning(format("Sillvane: %s not loaded; the interface uses the built-in look.", kThemePath));
  return theme;
}

// Missing keys yield the values of a new record: -1, -1, an empty date and not completed. A plant
// section without them therefore reads as no death played.
DeathAnimationRecord DeathAnimationRecord::from_plant_section(const VariantDict& plant) {
  DeathAnimationRecord record;
  record.day_index = static_cast<int>(dict_int(plant, "death_animation_day_index", -1));
  record.lifecycle_id = static_cast<int>(dict_int(plant, "death_animation_lifecycle_id", -1));
  record.date_key = dict_string(plant, "death_animation_date_key", "");
  record.completed = dict_bool(plant, "death_animation_completed", false);
  return record;
}

void DeathAnimationRecord::write_to_plant_section(VariantDict& plant) const {
  plant["death_animation_day_index"] = day_index;
  plant["death_animation_lifecycle_id"] = lifecycle_id;
  plant["death_animation_date_key"] = date_key;
  plant["death_animation_completed"] = completed;
}

void regenerate_year_schedule_if_needed(RoomContext& ctx) {
  const int real_year = ctx.view.date_info.valid ? ctx.view.date_info.year : ctx.clock.local_now().year;
  const int64_t seed = ctx.save.get_year_schedule_seed(real_year);
  // is_generated() is tested too, because a seed of 0 would equal the initial year_schedule_seed
  // and no schedule would be made.
  if (ctx.schedule.is_generated() && seed == ctx.year_schedule_seed) return;
  ctx.year_schedule_seed = seed;
  ctx.schedule.generate(seed);
  ctx.view.day_state = DayState{};  // read again below from the new schedule
  log_info(format("Sillvane: year schedule generated for %d, seed=%lld", real_year, static_cast<long long>(seed)));
}

void update_day_view(RoomContext& ctx, bool force) {
  DayView& view = ctx.view;
  // Formatting the date and hashing the year seed are the expensive part; the answer changes
  // only with the minute.
  const LocalDateTime now = ctx.clock.local_now();
  if (force || !ctx.view_clock_read || !same_minute(now, ctx.view_clock_reading)) {
    ctx.view_clock_reading = now;
    ctx.view_clock_read = true;
    view.date_info = DateService::get_today(ctx.clock);
    view.real_day_index = DateService::clamp_day_index(view.date_info.normalized_year_day);
    // Needs the date_info set just above, since the seed is chosen by its year.
    regenerate_year_schedule_if_needed(ctx);
  }

  DeveloperOverrides& dev = ctx.overrides;
  const bool developer = dev.is_mode_active();
  view.developer_day = dev.is_day_override_active();
  view.date_key = view.date_info.date_key;
  view.day_index = view.developer_day ? DateService::clamp_day_index(dev.debug_day_index) : view.real_day_index;

  int visual = view.day_index;
  if (view.developer_day) {
    // Developer day 0 sits on today's real day of the year, so the season around it is real.
    if (dev.debug_season_start_day_index < 0) dev.debug_season_start_day_index = view.real_day_index;
    // Wraps at the year's end: with the season start on the last day index, developer day 1 gives
    // 0.
    visual = (dev.debug_season_start_day_index + view.day_index) % DateService::NORMALIZED_YEAR_DAYS;
  }
  // A regenerated schedule clears day_state, so the same index is looked up again even though it
  // has not moved.
  if (visual != view.visual_day_index || !view.day_state.valid) {
    view.visual_day_index = visual;
    view.day_state = ctx.schedule.get_day_state(visual);
  }

  if (developer && dev.debug_time_override_enabled) {
    // The second remainder handles negative minutes: -30 becomes 1410, shown as 23:30, and 1500
    // becomes 60, shown as 01:00.
    view.display_minutes = ((dev.debug_time_override_minutes % kMinutesPerDay) + kMinutesPerDay) % kMinutesPerDay;
  } else {
    const LocalDateTime& t = ctx.view_clock_reading;
    view.display_minutes = std::clamp(t.hour, 0, 23) * 60 + std::clamp(t.minute, 0, 59);
  }
  view.phase = lighting::day_phase_for_hour(view.display_minutes / 60);

  view.lighting_mode = developer && dev.debug_lighting_override >= 0
                           ? lighting::clamp_mode(dev.debug_lighting_override)
                           : lighting::lighting_mode_for_phase(view.phase);
  view.weather = developer && dev.debug_weather_override >= 0
                     ? lighting::clamp_weather(dev.debug_weather_override)
                     : lighting::weather_for_day(view.day_state.cloudy, ctx.year_seed, view.visual_day_index);
  view.tree_wind_strength = developer && dev.debug_tree_wind_override >= 0
                                ? dev.debug_tree_wind_override
                                : (view.day_state.valid ? view.day_state.tree_wind_strength : 0);
  view.fast_clouds = developer && dev.debug_fast_cloud;
  view.tree_wind_direction = view.day_state.valid ? view.day_state.wind_direction : 0;

  view.window_dust_locked = developer && dev.debug_window_dust_locked;
  view.window_dust_level = view.window_dust_locked
                               ? std::clamp(dev.debug_window_dust_level, 0, WindowDustState::MAX_DUST_DAYS)
                               : ctx.window_dust.get_dust_level();
  view.window_dust_blocks_growth = view.window_dust_level >= WindowDustState::GROWTH_BLOCK_DUST_DAYS;
  // An empty key never counts as wiped, even if last_wiped_date is empty as well.
  view.window_wiped_today = !view.date_key.empty() && ctx.window_dust.last_wiped_date == view.date_key;
  view.plant = &ctx.plant;
  view.drawn_plant = &ctx.plant;
  view.stats = ctx.stats;

  view.developer_history = dev.is_history_active();
  // Without developer history the view keeps the real plant, statistics and date key; the rest
  // replaces them with the timeline's day.
  if (!view.developer_history) return;
  const DebugPlantTimeline& timeline = dev.debug_timeline;
  const DebugDayResult& day = timeline.get_day_result(view.day_index);
  view.date_key = day.date_key;
  // A panel preview wins over the timeline. The result is copied into the overrides because
  // view.plant keeps a pointer to it after this call returns.
  dev.debug_shown_state = dev.debug_preview_plant_state
                              ? *dev.debug_preview_plant_state
                              : (day.has_actions ? day.state_after_actions : day.state_at_start);
  view.plant = &dev.debug_shown_state;
  // The real plant stays drawn until the developer panel is shown; view.plant carries the
  // timeline's plant either way.
  view.drawn_plant = dev.debug_panel_shown ? view.plant : &ctx.plant;
  view.stats = day.has_actions ? day.stats_after_actions : day.stats_at_start;
  // A locked dust level wins over the timeline's.
  if (!view.window_dust_locked) {
    view.window_dust_level = day.has_actions ? day.dust_level_after_actions : day.dust_level_at_start;
    view.window_dust_blocks_growth = view.window_dust_level >= WindowDustState::GROWTH_BLOCK_DUST_DAYS;
  }
  view.window_wiped_today = day.has_actions && day.window_wiped_now;
}

bool is_light_blocked_for_date(const RoomContext& ctx, const std::string& date_key) {
  // A date found in the map keeps its own flag; the fallback is only as fresh as the last
  // update_day_view.
  const auto it = ctx.light_blocked_by_date.find(date_key);
  if (it != ctx.light_blocked_by_date.end()) return it->second;
  return ctx.view.window_dust_blocks_growth;
}

bool save_room_state(RoomContext& ctx) {
  // Before the game values are read, the start time and year seed are still 0 and would overwrite
  // the stored ones.
  if (ctx.overrides.debug_fresh_session || !ctx.game_values_read) return false;
  SaveService& save = ctx.save;
  save.set_game_start_unix_time(ctx.game_start_unix_time);
  save.set_year_seed(ctx.year_seed);
  VariantDict plant = ctx.plant.to_lifecycle_data();
  // Must come before set_plant_data, or the death record would be missing from the stored section.
  ctx.death_animation.write_to_plant_section(plant);
  save.set_plant_data(plant);
  save.set_window_dust_data(ctx.window_dust.to_data());
  save.set_stats(ctx.stats.to_dict());
  return save.save();
}

}  // namespace sv
