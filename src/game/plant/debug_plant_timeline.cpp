/*
 * Simulates a plant's life day by day from a base date, so any day of a scripted run can be looked
 * up. Each day has one editable event, and every edit replays the whole run, because each day
 * starts from the plant, statistics and dust the day before left behind. Readers only look up the
 * stored results, so a run has to be started or initialized before they return real days.
 */
#include "game/plant/debug_plant_timeline.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/calendar/date_service.h"

namespace sv {

const char* water_decision_name(WaterDecision decision) {
  switch (decision) {
    case WaterDecision::WATERED: return "WATERED";
    case WaterDecision::DRY: return "DRY";
    case WaterDecision::UNSET: break;
  }
  return "UNSET";
}

// Out-of-range days land on the nearest end, so an edit for day -3 changes day 0.
int DebugPlantTimeline::clamp_day(int day_index) { return std::clamp(day_index, 0, MAX_DAYS - 1); }

void DebugPlantTimeline::start(const std::string& base_date_key, const std::string& today) {
  base_date_key_ = !base_date_key.empty() ? base_date_key : (!today.empty() ? today : FALLBACK_BASE_DATE);
  events_.fill(DebugTimelineEvent{});
  recompute();
}

// An existing base date wins over the argument, and a full set of results is kept, so repeated
// calls cost nothing and preserve the events.
void DebugPlantTimeline::ensure_initialized(const std::string& base_date_key) {
  if (base_date_key_.empty()) base_date_key_ = base_date_key.empty() ? FALLBACK_BASE_DATE : base_date_key;
  if (results_.size() != MAX_DAYS) recompute();
}

std::string DebugPlantTimeline::get_date_key(int day_index) const {
  // The conditional yields a temporary string in both cases; binding it to a const reference keeps
  // it alive until the return.
  const std::string& base = base_date_key_.empty() ? std::string(FALLBACK_BASE_DATE) : base_date_key_;
  return DateService::add_days(base, clamp_day(day_index));
}

const DebugTimelineEvent& DebugPlantTimeline::get_event(int day_index) const { return events_[clamp_day(day_index)]; }
DebugTimelineEvent& DebugPlantTimeline::event(int day_index) { return events_[clamp_day(day_index)]; }

void DebugPlantTimeline::set_care_decision(int day_index, WaterDecision decision) {
  event(day_index).care_decision = decision;
  recompute();
}
void DebugPlantTimeline::set_replant(int day_index, bool replant) {
  event(day_index).replant = replant;
  recompute();
}
void DebugPlantTimeline::set_trim_shape(int day_index, const std::string& shape_id) {
  event(day_index).trim_shape_id = shape_id;
  recompute();
}
void DebugPlantTimeline::set_wipe_window(int day_index, bool wipe) {
  event(day_index).wipe_window = wipe;
  recompute();
}

// The given day keeps its own event. For the last day the loop does not run.
void DebugPlantTimeline::clear_future(int day_index) {
  for (int i = clamp_day(day_index) + 1; i < MAX_DAYS; ++i) events_[i] = DebugTimelineEvent{};
  recompute();
}

// Returns the first failing check as a short code, or an empty string when the trim is allowed. An
// unknown shape also counts as "missing_asset", and without an asset_exists_ callback the texture
// is not checked.
std::string DebugPlantTimeline::trim_refusal(const std::string& shape_id, const PlantState& state,
                                             bool light_blocked, const std::string& date_key) const {
  const TopiaryDefinition* definition = PlantTopiaryController::get_definition(shape_id);
  if (!definition || (asset_exists_ && !asset_exists_(std::string(definition->texture_path)))) return "missing_asset";
  if (state.is_dead || state.topiary_active || state.visual_growth_phase != PlantState::PHASE_ADULT) return "state";
  if (shape_id != PlantTopiaryController::get_next_topiary_id(state, date_key)) return "next_shape";
  const bool first_trim = state.total_trims <= 0;
  if (first_trim && state.get_adult_stage() < PlantState::FIRST_TRIM_REQUIRED_ADULT_STAGE) return "stage";
  if (!first_trim && state.trim_waterings_since_last < PlantState::WATERINGS_BETWEEN_TRIMS) return "care";
  // One dry day is tolerated; the second refuses the trim.
  if (state.dry_days > 1 || light_blocked) return "care";
  return "";
}

void DebugPlantTimeline::recompute() {
  if (base_date_key_.empty()) base_date_key_ = FALLBACK_BASE_DATE;
  results_.clear();
  results_.reserve(MAX_DAYS);

  PlantState previous;
  previous.plant_new(base_date_key_);
  StatisticsRecord stats;
  int lifecycle_index = 1;
  int dust = 0;
  std::optional<DebugDeathSnapshot> pending_death;
  int pending_death_day = -1;

  for (int i = 0; i < MAX_DAYS; ++i) {
    const std::string d = DateService::add_days(base_date_key_, i);
    const DebugTimelineEvent& e = events_[i];
    DebugDayResult r;
    r.day_index = i;
    r.date_key = d;
    r.care_decision = e.care_decision;
    r.has_actions = e.has_actions();

    PlantState start = previous;
    // A death at the close of day 4 is announced here on day 5, with 4 as its source day.
    if (pending_death) {
      r.died_now = r.entered_dead_now = true;
      r.entry_death_snapshot = std::move(pending_death);
      r.death_source_day_index = pending_death_day;
      // Moving from an optional leaves it engaged, so without this reset the following day would
      // report the same death again.
      pending_death.reset();
      pending_death_day = -1;
    }
    r.stats_at_start = stats;
    r.topiary_expired_now = start.refresh_topiary(d);

    r.dust_level_at_start = dust;
    // The wipe comes before the light check, so a blocked window lets light in on the very day it
    // is wiped.
    if (e.wipe_window) dust = 0;
    r.window_wiped_now = e.wipe_window;
    r.dust_level_after_actions = dust;
    const bool blocked = dust >= DUST_BLOCK_LEVEL;
    r.light_blocked = blocked;

    // The new plant goes into the day's copy: the start of the day keeps the dead plant it was.
    PlantState after = start;
    // Replanting needs a plant that was already dead when the day began; on a living plant the
    // request has no effect. The new plant can be watered the same day.
    if (start.is_dead && e.replant) {
      after.plant_new(d, true);
      lifecycle_index += 1;
      stats.plants_planted += 1;
      r.replanted_now = true;
    }
    const bool watered = e.care_decision == WaterDecision::WATERED;
    after.watered_today = watered;
    r.effective_care = watered && !blocked && !after.is_dead;

    PlantState end = after;
    // An UNSET day is not resolved: the plant carries over and the care counts stay put, though
    // dust still gathers.
    if (!end.is_dead && e.care_decision != WaterDecision::UNSET) {
      const PlantState before_resolution = end;
      end.resolve_day(watered, blocked, d);
      if (watered) {
        stats.total_watered_days += 1;
        if (r.effective_care) {
          stats.current_streak += 1;
          stats.best_streak = std::max(stats.best_streak, stats.current_streak);
        } else {
          // Watering behind a blocked window counts as a watered day but breaks the streak.
          stats.current_streak = 0;
        }
      } else {
        stats.total_missed_days += 1;
        stats.current_streak = 0;
      }
      if (end.is_dead) {
        stats.plants_lost += 1;
        r.died_on_close = true;
        r.death_snapshot = DebugDeathSnapshot{before_resolution, blocked};
        pending_death = r.death_snapshot;
        pending_death_day = i;
      }
    }

    if (!e.trim_shape_id.empty()) {
      // The trim is judged on the plant before the day's resolution, then applied to both copies
      // so that the next day inherits it.
      const std::string reason = trim_refusal(e.trim_shape_id, after, blocked, d);
      if (reason.empty()) {
        after.activate_topiary(e.trim_shape_id, d);
        end.activate_topiary(e.trim_shape_id, d);
        stats.total_trims += 1;
        r.trimmed_now = true;
      } else {
        r.ignored_actions.push_back("trim:" + e.trim_shape_id + ":" + reason);
      }
    }

    r.lifecycle_index = lifecycle_index;
    // On a replant day the start state still holds the dead plant, so the age must come from the
    // new one.
    r.lifecycle_day = (r.replanted_now ? after : start).get_age_days(d);
    r.stats_after_actions = stats;
    r.state_at_start = std::move(start);
    r.state_after_actions = std::move(after);
    // Copied, not moved, because the end state becomes the next day's starting plant below.
    r.state_at_end = end;
    results_.push_back(std::move(r));
    previous = std::move(end);
    dust = std::min(dust + 1, DUST_MAX_LEVEL);
  }
}

// The returned reference lasts only until the next recompute, which clears the results. Before the
// first one, a default result is returned.
const DebugDayResult& DebugPlantTimeline::get_day_result(int day_index) const {
  if (results_.empty()) {
    static const DebugDayResult empty;
    return empty;
  }
  return results_[static_cast<std::size_t>(std::clamp(day_index, 0, static_cast<int>(results_.size()) - 1))];
}

// Shows the state after actions on a day that has them, otherwise the state at the start; the
// end-of-day state is only reachable through the copied day result.
DebugDisplayResult DebugPlantTimeline::get_display_result(int day_index) const {
  DebugDisplayResult out;
  out.day = get_day_result(day_index);
  const bool after = out.day.has_actions;
  out.state = after ? out.day.state_after_actions : out.day.state_at_start;
  out.stats = after ? out.day.stats_after_actions : out.day.stats_at_start;
  out.display_phase = after ? "AFTER ACTION" : "START";
  out.dust_level = after ? out.day.dust_level_after_actions : out.day.dust_level_at_start;
  out.window_wiped_today = after && out.day.window_wiped_now;
  return out;
}

}  // namespace sv
