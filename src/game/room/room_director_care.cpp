// Bringing the plant and the window dust up to the real date, the four care actions, the
// statistics and the save after every change.
#include <algorithm>

#include "engine/core/clock.h"
#include "engine/resources/resource_loader.h"
#include "engine/scene/scene_tree.h"
#include "game/persistence/save_service.h"
#include "game/room/room_director.h"
#include "game/window/window_dust_state.h"

namespace sv {

namespace {

// Either date being empty gives false, so a plant with no earlier watering starts its streak at 1.
// The same day also gives false: only a gap of exactly one day counts.
bool is_yesterday_of(const std::string& date_key, const std::string& today) {
  return !date_key.empty() && !today.empty() && date_key == DateService::add_days(today, -1);
}

// The window stays clean the day after a wipe and a clean window cannot be wiped, so the earliest
// next wipe is two days later: that still continues the streak.
bool continues_wipe_streak(const std::string& last_wiped, const std::string& today) {
  // With no earlier wipe there is nothing to continue, and the caller then sets the streak to 1.
  if (last_wiped.empty() || today.empty()) return false;
  const int64_t gap = DateService::days_between(last_wiped, today);
  // Last wiped on the 1st: a wipe on the 2nd (gap 1) or the 3rd (gap 2) continues the streak, one
  // on the 4th (gap 3) starts again at 1. A gap of 0 or a negative gap, as after the clock was set
  // back, does not continue it either.
  return gap == 1 || gap == 2;
}

}  // namespace

// ---- catch-ups --------------------------------------------------------------------------------

void RoomDirector::_load_plant_from_save_for_today() {
  current_date_info = DateService::get_today(clock());
  const std::string today = current_date_info.date_key;
  active_real_date_key = today;

  // The dust goes first because it fills current_light_blocked_by_date, which the plant's catch-up
  // below reads. In the other order the plant would be judged by an outdated map.
  _process_window_dust_until_today(today);

  const VariantDict plant_data = save_service_ ? save_service_->get_plant_data() : VariantDict{};
  // An empty planted date stands for no stored plant, so a new one is planted today and saved at
  // once.
  if (dict_string(plant_data, "planted_date", "").empty()) {
    plant_state.plant_new(today);
    _save_game_state();
  } else {
    plant_state.load_lifecycle(plant_data);
  }

  // Taken after loading and before the catch-up, so that a plant already dead in the save is told
  // apart from one that died while the days were processed.
  const bool was_dead = plant_state.is_dead;
  const CatchUpResult result = plant_state.process_until_date(today, current_light_blocked_by_date);
  plant_state.refresh_topiary(today);
  plant_state.refresh_sprout_state(today);
  _apply_missed_days_to_stats(result.missed_added);
  // A plant that died while the game was closed is counted here, but its death is not played.
  if (result.died_now || (!was_dead && plant_state.is_dead)) _count_plant_loss_once();

  // The death record has to be read before the save below, which writes these four fields back.
  // Otherwise their defaults would replace the stored record.
  plant_death_animation_day_index = static_cast<int>(dict_int(plant_data, "death_animation_day_index", -1));
  plant_death_animation_lifecycle_id =
      static_cast<int>(dict_int(plant_data, "death_animation_lifecycle_id", -1));
  plant_death_animation_date_key = dict_string(plant_data, "death_animation_date_key", "");
  plant_death_animation_completed = dict_bool(plant_data, "death_animation_completed", false);

  _save_game_state();
  _apply_window_dust_visuals();
  _refresh_main_menu_snapshot();
}

// Catches the running room up when the date moves on. It works from current_date_info and does not
// read the clock itself, so that field must be current before the call.
void RoomDirector::_process_real_date_if_needed() {
  if (_is_debug_day_override_active() || plant_state.planted_date.empty()) return;
  const std::string today = current_date_info.date_key;
  if (today.empty()) return;
  // This runs every frame; the answer depends only on these two dates, so the date arithmetic
  // runs again only when one of them has changed.
  if (today == settled_check_today_ && plant_state.last_processed_date == settled_check_processed_) return;
  const std::string yesterday = DateService::add_days(today, -1);
  // A plant processed up to yesterday counts as up to date, since today is still open for care.
  // With today the 12th, a last processed date of the 11th gives 0 and nothing happens; the 10th
  // gives 1 and the catch-up runs.
  if (DateService::days_between(plant_state.last_processed_date, yesterday) <= 0) {
    // Only the "nothing to do" answer is remembered. After a catch-up the next call does the date
    // arithmetic again and settles then if the plant is up to date.
    settled_check_today_ = today;
    settled_check_processed_ = plant_state.last_processed_date;
    return;
  }

  last_care_status_key.clear();
  _process_window_dust_until_today(today);
  const CatchUpResult result = plant_state.process_until_date(today, current_light_blocked_by_date);
  plant_state.refresh_topiary(today);
  plant_state.refresh_sprout_state(today);
  _apply_missed_days_to_stats(result.missed_added);

  if (result.died_now) {
    _count_plant_loss_once();
    // The day application that follows in this update cancels any running death animation,
    // so the animation starts at the end of the frame.
    if (SceneTree* t = tree()) {
      const int day_index = current_day_index;
      // The deferred call can run after the room is gone, so it holds a weak handle and checks it
      // before touching the room. The day index is copied now, so later changes do not affect it.
      std::weak_ptr<void> alive = lifetime();
      t->call_deferred([this, alive, day_index] {
        if (!alive.expired()) _start_plant_death_animation(day_index);
      });
    }
  }

  _save_game_state();
  _apply_window_dust_visuals();
  _refresh_main_menu_snapshot();
}

void RoomDirector::_refresh_after_resume() {
  // Focus and platform resumes can arrive in bursts. A clock set backwards is not a burst: the
  // room must follow it rather than wait until the old time comes round again.
  const int64_t now = clock().unix_time();
  const int64_t since_last = now - last_resume_refresh_unix_;
  // After a refresh at second 1000, a resume at 1001 is skipped, one at 1002 runs, and one at 990
  // gives -10 and runs too. The flag lets the first resume through whatever the clock says.
  if (has_resume_refresh_ && since_last >= 0 && since_last < 2) return;
  has_resume_refresh_ = true;
  last_resume_refresh_unix_ = now;

  current_date_info = DateService::get_today(clock());
  const std::string today = current_date_info.date_key;
  bool died_now = false;
  if (!today.empty() && !plant_state.planted_date.empty()) {
    _process_window_dust_until_today(today);
    const CatchUpResult result = plant_state.process_until_date(today, current_light_blocked_by_date);
    plant_state.refresh_topiary(today);
    plant_state.refresh_sprout_state(today);
    _apply_missed_days_to_stats(result.missed_added);
    if (result.died_now) _count_plant_loss_once();
    died_now = result.died_now;
  }

  // The schedule is renewed before the day is applied, because applying a day reads its state from
  // year_schedule. The year comes from the date info refreshed above.
  _regenerate_year_schedule_if_needed();
  _update_clock(0.0, true);
  _update_game_day(true);
  _apply_lighting_for_current_phase();
  _apply_window_dust_visuals();
  _refresh_bird_visibility();

  // The day has already been applied, so the death can start now.
  if (died_now) {
    _start_plant_death_animation(current_day_index);
  } else {
    apply_plant_visuals();
  }

  _refresh_main_menu_snapshot();
  update_plant_debug_ui();
  _save_game_state();
}

void RoomDirector::_apply_missed_days_to_stats(int missed_added) {
  // Zero missed days must leave the streak alone. With a streak of 5 and 2 missed days in total, 3
  // new ones give a total of 5 and a streak of 0; best_streak keeps its value.
  if (missed_added <= 0) return;
  stats.total_missed_days += missed_added;
  stats.current_streak = 0;
}

void RoomDirector::_count_plant_loss_once() {
  // The flag travels with the plant in the file, so a death found again is not counted again.
  if (plant_state.death_counted) return;
  // This changes memory only. Each caller saves later in the same pass, which stores the flag and
  // the raised count together.
  plant_state.death_counted = true;
  stats.plants_lost += 1;
}

// ---- window dust ------------------------------------------------------------------------------

void RoomDirector::_process_window_dust_until_today(const std::string& date_key) {
  // Cleared before any return, so old answers cannot survive. Without a dust state the map stays
  // empty and _is_light_blocked_for_date falls back to the current dust level.
  current_light_blocked_by_date.clear();
  if (!window_dust_state_) return;
  if (_is_debug_mode_active() && debug_window_dust_locked) {
    window_dust_state_->set_dust_level(debug_window_dust_level);
    // With the level locked only this one date gets an entry; no days are caught up.
    current_light_blocked_by_date[date_key] = _window_dust_blocks_growth();
    return;
  }
  DustCatchUpResult result = window_dust_state_->process_until_date(date_key);
  current_light_blocked_by_date = std::move(result.light_blocked_by_date);
}

bool RoomDirector::_is_light_blocked_for_date(const std::string& date_key) const {
  const auto it = current_light_blocked_by_date.find(date_key);
  // An entry for the date wins over the current level. This is why wiping the window must also
  // change today's entry.
  if (it != current_light_blocked_by_date.end()) return it->second;
  return _window_dust_blocks_growth();
}

int RoomDirector::_get_effective_window_dust_level() const {
  if (_is_debug_mode_active() && debug_window_dust_locked) {
    // The locked level comes from a plain developer field, so it is brought into the valid range
    // here before the renderer or the growth check uses it.
    return std::clamp(debug_window_dust_level, 0, WindowDustState::MAX_DUST_DAYS);
  }
  return window_dust_state_ ? window_dust_state_->get_dust_level() : 0;
}

bool RoomDirector::_get_effective_window_wiped_today() const {
  return window_dust_state_ ? window_dust_state_->wiped_today : false;
}

bool RoomDirector::_window_dust_blocks_growth() const {
  return _get_effective_window_dust_level() >= WindowDustState::GROWTH_BLOCK_DUST_DAYS;
}

// ---- care actions -----------------------------------------------------------------------------

void RoomDirector::_water_plant_for_real_today() {
  if (_is_debug_day_override_active()) {
    _debug_care_action("water");
    return;
  }
  // The date is read from the clock at the moment of the action, so watering just after midnight
  // counts for the new day even if current_date_info still holds the old one.
  const std::string today = DateService::get_today(clock()).date_key;
  // Kept from before water_today, because the streak below compares today with the previous
  // watering.
  const std::string previous_watered_date = plant_state.last_watered_date;

  // A refused watering changes no statistics, plays no sound and saves nothing; only the menu is
  // refreshed.
  if (!plant_state.water_today(today, _is_light_blocked_for_date(today))) {
    _refresh_main_menu_snapshot();
    return;
  }
  last_care_status_key = "CARE_WATERED";
  _play_water_sfx();

  stats.total_watered_days += 1;
  // With a streak of 3 and the last watering on the 4th, watering on the 5th gives 4, while
  // watering on the 6th gives 1.
  stats.current_streak = is_yesterday_of(previous_watered_date, today) ? stats.current_streak + 1 : 1;
  stats.best_streak = std::max(stats.best_streak, stats.current_streak);

  _save_game_state();
  apply_plant_visuals();
  update_plant_debug_ui();
  _refresh_main_menu_snapshot();
}

void RoomDirector::_wipe_window_for_real_today() {
  if (!window_dust_state_) return;
  if (_is_debug_day_override_active()) {
    _debug_care_action("wipe_window");
    return;
  }
  const std::string today = DateService::get_today(clock()).date_key;
  const int previous_level = window_dust_state_->get_dust_level();
  const std::string previous_wiped_date = window_dust_state_->last_wiped_date;

  // A second wipe on the same day or a wipe of a clean window ends here, so neither can raise the
  // counts.
  if (previous_wiped_date == today || previous_level == 0) {
    _refresh_main_menu_snapshot();
    return;
  }
  if (window_dust_state_->wipe(today)) {
    stats.total_window_wipes += 1;
    stats.clean_window_streak =
        continues_wipe_streak(previous_wiped_date, today) ? stats.clean_window_streak + 1 : 1;
    stats.best_clean_window_streak = std::max(stats.best_clean_window_streak, stats.clean_window_streak);
  }
  last_care_status_key = "CARE_WINDOW_WIPED";
  _play_wipe_window_sfx();
  // The catch-up may have marked today as blocked, and that entry would win over the new dust
  // level. Clearing it lets a watering later today count with light.
  current_light_blocked_by_date[today] = false;

  _save_game_state();
  _apply_window_dust_visuals();
  update_plant_debug_ui();
  _refresh_main_menu_snapshot();
}

bool RoomDirector::_can_replant_now() {
  // A dead plant can be replaced only once its death animation has ended.
  return _get_effective_plant_state().is_dead && !_is_death_animation_playing();
}

void RoomDirector::_replant_real_plant() {
  if (!_can_replant_now()) {
    _refresh_main_menu_snapshot();
    return;
  }
  if (_is_debug_day_override_active()) {
    _debug_care_action("replant");
    return;
  }
  const std::string today = DateService::get_today(clock()).date_key;
  plant_state.plant_new(today, true);
  last_care_status_key = "CARE_REPLANTED";
  stats.plants_planted += 1;

  // The death record belongs to the old plant. It is reset before the save below, which would
  // otherwise store it with the new one.
  plant_death_animation_day_index = -1;
  plant_death_animation_lifecycle_id = -1;
  plant_death_animation_date_key.clear();
  plant_death_animation_completed = false;
  _cancel_and_clear_death_animation();
  _stop_and_clear_leaf_fall();

  apply_plant_visuals();
  _save_game_state();
  update_plant_debug_ui();
  _refresh_main_menu_snapshot();
}

void RoomDirector::_on_menu_trim_requested() {
  // The eligibility names the next shape of the cycle for the effective plant and date.
  const TopiaryEligibility eligibility = can_apply_next_topiary();
  if (!eligibility.allowed) return;
  if (_is_debug_day_override_active()) {
    _debug_care_action("trim");
    return;
  }
  plant_state.activate_topiary(eligibility.shape_id, _get_effective_date_key());
  // The count is copied from the plant, not raised here, so this line must stay after the
  // activation and before the save.
  stats.total_trims = plant_state.total_trims;
  last_care_status_key = "CARE_TRIMMED";

  apply_plant_visuals();
  _save_game_state();
  _refresh_main_menu_snapshot();
}

// ---- topiary eligibility ----------------------------------------------------------------------

TopiaryEligibility RoomDirector::can_apply_next_topiary() {
  return PlantTopiaryController::can_apply_next_topiary(
      _get_effective_plant_state(), _get_effective_date_key(),
      [loader = resources()](const std::string& path) { return loader.exists(path); });
}

TopiaryEligibility RoomDirector::can_apply_topiary(const std::string& shape_id) {
  (void)shape_id;  // trims always follow the cycle
  // The answer is about the next shape in the cycle, which may differ from the one asked for; its
  // shape_id tells which it is.
  return can_apply_next_topiary();
}

// ---- saving -----------------------------------------------------------------------------------

void RoomDirector::_save_game_state() {
  // Before start-up has read the stored values, the start time and year seed are still 0, and
  // saving then would overwrite the real ones.
  if (!save_service_ || debug_fresh_session || !game_values_read_) return;
  save_service_->set_game_start_unix_time(game_start_unix_time);
  save_service_->set_year_seed(year_seed);

  VariantDict plant = plant_state.to_lifecycle_data();
  // These keys are added to the plant's own data and read back under the same names by
  // _load_plant_from_save_for_today, so both places must change together.
  plant["death_animation_day_index"] = plant_death_animation_day_index;
  plant["death_animation_lifecycle_id"] = plant_death_animation_lifecycle_id;
  plant["death_animation_date_key"] = plant_death_animation_date_key;
  plant["death_animation_completed"] = plant_death_animation_completed;
  save_service_->set_plant_data(plant);

  if (window_dust_state_) save_service_->set_window_dust_data(window_dust_state_->to_data());
  save_service_->set_stats(stats.to_dict());
  // All sections are handed over before this single save, so the plant, dust and statistics are
  // stored from the same moment.
  save_service_->save();
  _save_cloud_now();
}

}  // namespace sv
