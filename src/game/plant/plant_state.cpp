/*
 * Turns dated care decisions into the plant's growth, drying, death and trims. Watering only notes
 * a decision under its date; process_until_date later walks the finished days and hands them to
 * resolve_day, which moves successful_growth_days and dry_days. For a living plant, stage, phase,
 * progress and the sprouting flag are computed from successful_growth_days by
 * _update_derived_fields, so growth is changed there and the rest follows. A trim remembers the
 * stage before it, and its expiry cuts growth back from that. Loading limits stored numbers and
 * then runs the same derivation.
 */
#include "game/plant/plant_state.h"

#include <algorithm>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/core/text_hash.h"
#include "game/calendar/date_service.h"
#include "game/plant/plant_topiary_controller.h"

namespace sv {

namespace {

// Limits before narrowing, so that the range checks above it see a huge value as huge: 4294967297
// would wrap to 1 in a plain cast to a 32-bit int, but here becomes the largest int.
int clamp_to_int(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(),
                                              std::numeric_limits<int>::max()));
}

int read_int(const VariantDict& r, const std::string& key, int fallback) {
  return clamp_to_int(dict_int(r, key, fallback));
}

// Stored values limited to what the model can hold: a file or the cloud may say anything.
int read_in(const VariantDict& r, const std::string& key, int fallback, int low, int high) {
  // The fallback goes through the clamp too, so a computed default cannot leave low..high either.
  return std::clamp(read_int(r, key, fallback), low, high);
}

// The counters the model raises by one: never negative, limited far above any real value.
int read_count(const VariantDict& r, const std::string& key, int fallback) {
  return read_in(r, key, fallback, 0, PlantState::COUNTER_MAX);
}

// Stops at COUNTER_MAX instead of overflowing, which also keeps the value inside what read_count
// accepts on the next load.
int add_one(int count) { return count < PlantState::COUNTER_MAX ? count + 1 : count; }

// An integer, or a number that is one (3.0 after a JSON round trip).
bool holds_int(const Variant& v) { return v.as_int(0) == v.as_int(1); }

// Tells a missing or non-integer field from a stored 0, so load_lifecycle can turn to another
// source. holds_int asks with two different fallbacks: equal answers mean that neither fallback
// was used.
bool has_int(const VariantDict& r, const std::string& key) {
  auto it = r.find(key);
  return it != r.end() && holds_int(it->second);
}

}  // namespace

// ---- lifecycle ----

void PlantState::plant_new(const std::string& date_key, bool manual_replant) {
  plant_stage = 1;
  dry_days = 0;
  growth_progress = 0;
  successful_growth_days = 0;
  visual_growth_phase = PHASE_SPROUT;

  clear_topiary();
  _clear_trim_history();

  watered_today = false;

  // A default-constructed plant holds id 1, so its first planting gets 2. The max lifts a negative
  // id to at least 1.
  current_lifecycle_id = std::max(1, add_one(current_lifecycle_id));
  planted_date = date_key;
  // The day before planting counts as processed, which makes the planting day the first to be
  // resolved: planted on 03-10, this is 03-09, and on 03-11 the catch-up resolves 03-10.
  last_processed_date = DateService::add_days(date_key, -1);
  last_watered_date.clear();
  // Drops the old plant's decision for this date as well, so the new plant can be watered on the
  // day it is planted.
  decisions_by_date.clear();

  is_dead = false;
  death_counted = false;
  is_sprouting = true;
  sprout_started_date = date_key;
  // The id is part of the text, so replanting on the same date still hashes a different string.
  sprout_seed = stable_text_hash(format("%d:%s", current_lifecycle_id, date_key.c_str()));
  last_replanted_date = manual_replant ? date_key : std::string();
}

// Resolves the days after last_processed_date up to yesterday; today stays open because it can
// still be watered. With 03-10 processed and today 03-13, n is 2 and the 11th and 12th are
// resolved. Calling again on the same day gives n = 0 and resolves nothing twice.
CatchUpResult PlantState::process_until_date(const std::string& today,
                                             const LightBlockedByDate& light_blocked_by_date) {
  CatchUpResult result;
  if (planted_date.empty()) {
    plant_new(today, false);
    return result;
  }
  if (last_processed_date.empty()) {
    last_processed_date = DateService::add_days(planted_date, -1);
  }
  const std::string yesterday = DateService::add_days(today, -1);
  const int n = static_cast<int>(DateService::days_between(last_processed_date, yesterday));
  // The clock stands before days that are already resolved. last_processed_date stays where it is,
  // so those days are not resolved a second time when the clock moves forward again.
  if (n < 0) {
    log_warning("PlantState: system date is earlier than last_processed_date.");
    result.date_warning = true;
    watered_today = get_decision_for_date(today) == WaterDecision::WATERED;
    return result;
  }
  if (n == 0) {
    watered_today = get_decision_for_date(today) == WaterDecision::WATERED;
    return result;
  }
  if (is_dead) {
    // A dead plant's days are passed over, never resolved.
    last_processed_date = yesterday;
    watered_today = false;
    return result;
  }
  const std::string start = last_processed_date;
  for (int offset = 1; offset <= n; ++offset) {
    const std::string d = DateService::add_days(start, offset);
    // Date keys compare as text in calendar order. Days before the planting are neither resolved
    // nor counted in processed_days.
    if (d < planted_date) continue;
    // A day without a decision is written down as DRY, so the history shows it and missed_added
    // counts it.
    if (get_decision_for_date(d) == WaterDecision::UNSET) {
      decisions_by_date[d] = WaterDecision::DRY;
      result.missed_added += 1;
    }
    const bool was_dead = is_dead;
    auto blocked = light_blocked_by_date.find(d);
    // Anything but WATERED resolves as a dry day, and a date missing from the light map counts as
    // lit.
    resolve_day(get_decision_for_date(d) == WaterDecision::WATERED,
                blocked != light_blocked_by_date.end() && blocked->second, d);
    result.processed_days += 1;
    if (!was_dead && is_dead) {
      result.died_now = true;
      result.death_resolved_date = d;
      result.death_visible_date = DateService::add_days(d, 1);
      // Days after the death get no decision and no resolution, yet last_processed_date still
      // moves to yesterday below, so they are not picked up later.
      break;
    }
  }
  last_processed_date = yesterday;
  watered_today = get_decision_for_date(today) == WaterDecision::WATERED;
  return result;
}

// Applies one day. Water with light adds a growth day and takes one dry day off; any other day
// adds a dry day. With 5 dry days, a good day leaves 4 and a bad one makes 6, which is death.
void PlantState::resolve_day(bool watered, bool light_blocked, const std::string& date_key) {
  if (plant_stage <= 0) {
    is_dead = true;
    return;
  }
  const bool effective = watered && !light_blocked;
  // Trim waterings count the watering itself, light or not.
  if (total_trims > 0 && watered && !is_dead &&
      (date_key.empty() || date_key != trim_last_watered_date)) {
    // The date test above keeps one date from counting twice; with an empty date key each watered
    // call counts. Nothing is counted before the first trim, which depends on the stage instead.
    trim_waterings_since_last = std::min(trim_waterings_since_last + 1, WATERINGS_BETWEEN_TRIMS);
    if (!date_key.empty()) trim_last_watered_date = date_key;
  }
  if (effective) {
    successful_growth_days = add_one(successful_growth_days);
    if (dry_days > 0) dry_days -= 1;
    _update_derived_fields();
    return;
  }
  dry_days += 1;
  // successful_growth_days is left alone, so get_adult_stage still tells how large the plant was
  // when it died.
  if (dry_days >= DEATH_DRY_DAYS) {
    plant_stage = 0;
    is_dead = true;
    visual_growth_phase = PHASE_DEAD;
  }
}

// Only records the decision; growth and drying wait until process_until_date reaches this date.
// False means the plant is dead or the date is already watered, while a DRY decision can still be
// replaced.
bool PlantState::water_today(const std::string& date_key, bool /*light_blocked*/) {
  if (is_dead || get_decision_for_date(date_key) == WaterDecision::WATERED) return false;
  decisions_by_date[date_key] = WaterDecision::WATERED;
  last_watered_date = date_key;
  watered_today = true;
  return true;
}

// Looks up without inserting, so asking about a date does not add it to the saved decisions.
WaterDecision PlantState::get_decision_for_date(const std::string& date_key) const {
  auto it = decisions_by_date.find(date_key);
  return it == decisions_by_date.end() ? WaterDecision::UNSET : it->second;
}

// Compares the flag before and after the derivation, so a second call with unchanged growth
// returns false.
bool PlantState::refresh_sprout_state(const std::string& /*date_key*/) {
  const bool was_sprouting = is_sprouting;
  _update_derived_fields();
  return was_sprouting && !is_sprouting;
}

// The planting date is day 1: planted on 03-10, the plant is 3 days old on 03-12. Earlier dates
// also give 1, and 0 is left for a plant with no planting date.
int PlantState::get_age_days(const std::string& date_key) const {
  if (planted_date.empty()) return 0;
  return std::max(1, static_cast<int>(DateService::days_between(planted_date, date_key)) + 1);
}

// Counts from 0 on the starting date, unlike get_age_days.
int PlantState::get_sprout_age_days(const std::string& date_key) const {
  if (!is_sprouting || sprout_started_date.empty()) return 0;
  return std::max(0, static_cast<int>(DateService::days_between(sprout_started_date, date_key)));
}

int PlantState::get_growth_stage() const {
  return std::clamp(successful_growth_days, 0, MAX_GROWTH_STAGE);
}

// 0 until growth day 10, then a new stage every two days: 10 and 11 give 1, 12 gives 2, 38 and
// above give 15. Computed from growth alone, so it does not turn 0 at death as plant_stage does.
int PlantState::get_adult_stage() const {
  if (successful_growth_days < ADULT_GROWTH_START) return 0;
  return std::clamp(
      1 + (successful_growth_days - ADULT_GROWTH_START) / SUCCESSFUL_DAYS_PER_ADULT_STAGE, 1,
      ADULT_TEXTURE_COUNT);
}

// Ends at 5, so the sixth, fatal dry day has the same level as the fifth.
int PlantState::get_dry_tint_level() const {
  return std::clamp(dry_days, 0, DEATH_DRY_DAYS - 1);
}

// The reverse of get_adult_stage, giving a stage's first day: stage 4 gives 10 + 2 * 3 = 16. Stage
// 0 is treated as stage 1 and gives 10.
int PlantState::growth_days_for_adult_stage(int adult_stage) {
  const int stage = std::clamp(adult_stage, 1, ADULT_TEXTURE_COUNT);
  return ADULT_GROWTH_START + SUCCESSFUL_DAYS_PER_ADULT_STAGE * (stage - 1);
}

// ---- record ----

VariantDict PlantState::to_lifecycle_data() const {
  // Decisions are stored as their enum numbers, so renumbering WaterDecision would change the
  // meaning of existing records. watered_today is not stored; process_until_date sets it again
  // from the decisions.
  VariantDict decisions;
  for (const auto& [key, code] : decisions_by_date) decisions[key] = static_cast<int>(code);
  return VariantDict{
      {"current_lifecycle_id", current_lifecycle_id},
      {"planted_date", planted_date},
      {"last_processed_date", last_processed_date},
      {"last_watered_date", last_watered_date},
      {"decisions_by_date", std::move(decisions)},
      {"stage", plant_stage},
      {"dry_days", dry_days},
      {"growth_progress", growth_progress},
      {"successful_growth_days", successful_growth_days},
      {"visual_growth_phase", visual_growth_phase},
      {"active_topiary_id", active_topiary_id},
      {"topiary_started_date", topiary_started_date},
      {"topiary_expires_date", topiary_expires_date},
      {"topiary_active", topiary_active},
      {"pre_trim_adult_stage", pre_trim_adult_stage},
      {"trim_waterings_since_last", trim_waterings_since_last},
      {"trim_last_watered_date", trim_last_watered_date},
      {"total_trims", total_trims},
      {"regular_trim_count", regular_trim_count},
      {"christmas_topiary_used_winter_id", christmas_topiary_used_winter_id},
      {"is_dead", is_dead},
      {"death_counted", death_counted},
      {"is_sprouting", is_sprouting},
      {"sprout_started_date", sprout_started_date},
      {"sprout_seed", sprout_seed},
      {"last_replanted_date", last_replanted_date},
  };
}

// The reading order matters: growth days may fall back on plant_stage, the stage before the trim
// on those growth days, and regular_trim_count on total_trims.
void PlantState::load_lifecycle(const VariantDict& r) {
  current_lifecycle_id = read_in(r, "current_lifecycle_id", 1, 1, COUNTER_MAX);
  planted_date = dict_string(r, "planted_date", "");
  last_processed_date = dict_string(r, "last_processed_date", "");
  last_watered_date = dict_string(r, "last_watered_date", "");
  decisions_by_date.clear();
  auto decisions = r.find("decisions_by_date");
  if (decisions != r.end() && decisions->second.dictionary() != nullptr) {
    for (const auto& [key, value] : *decisions->second.dictionary()) {
      // A value that is not an integer is no decision at all.
      if (holds_int(value)) decisions_by_date[key] = static_cast<WaterDecision>(clamp_to_int(value.as_int()));
    }
  }
  plant_stage = read_in(r, "stage", 1, 0, ADULT_TEXTURE_COUNT);
  // A balance beyond death is death; a negative one would make a plant that cannot die.
  dry_days = read_in(r, "dry_days", 0, 0, DEATH_DRY_DAYS);
  growth_progress = read_in(r, "growth_progress", 0, 0, PROCEDURAL_SPROUT_STAGES - 1);

  if (has_int(r, "successful_growth_days")) {
    successful_growth_days = read_count(r, "successful_growth_days", 0);
  } else {
    // Records from before growth was counted in days: the first day of the stored stage.
    successful_growth_days = plant_stage <= 0 ? 0 : growth_days_for_adult_stage(plant_stage);
  }

  visual_growth_phase = dict_string(r, "visual_growth_phase", PHASE_SPROUT);
  active_topiary_id = dict_string(r, "active_topiary_id", "");
  topiary_started_date = dict_string(r, "topiary_started_date", "");
  topiary_expires_date = dict_string(r, "topiary_expires_date", "");
  topiary_active = dict_bool(r, "topiary_active", false);

  pre_trim_adult_stage = read_in(r, "pre_trim_adult_stage", get_adult_stage(), 0, ADULT_TEXTURE_COUNT);

  int waterings = 0;
  if (has_int(r, "trim_waterings_since_last")) {
    waterings = read_int(r, "trim_waterings_since_last", 0);
  } else if (has_int(r, "trim_care_streak")) {
    waterings = read_int(r, "trim_care_streak", 0);
  }
  trim_waterings_since_last = std::clamp(waterings, 0, WATERINGS_BETWEEN_TRIMS);
  // Tests for the key, not for an empty text: activate_topiary clears this date, so a stored empty
  // value is a real one and must not be replaced from the other key.
  if (r.count("trim_last_watered_date") != 0) {
    trim_last_watered_date = dict_string(r, "trim_last_watered_date", "");
  } else {
    trim_last_watered_date = dict_string(r, "trim_last_counted_date", "");
  }

  total_trims = read_count(r, "total_trims", 0);
  regular_trim_count = read_count(r, "regular_trim_count", total_trims);
  christmas_topiary_used_winter_id = read_in(r, "christmas_topiary_used_winter_id", -1, -1, COUNTER_MAX);

  // An active shape that the catalogue does not know is dropped without the cut-back of
  // refresh_topiary. Kept, it would refuse trims as "active" until it expired.
  if (topiary_active && !PlantTopiaryController::has_shape(active_topiary_id)) clear_topiary();

  is_dead = dict_bool(r, "is_dead", plant_stage <= 0);
  death_counted = dict_bool(r, "death_counted", false);
  is_sprouting = dict_bool(r, "is_sprouting", false);
  sprout_started_date = dict_string(r, "sprout_started_date", "");
  sprout_seed = dict_int(r, "sprout_seed", current_lifecycle_id);
  last_replanted_date = dict_string(r, "last_replanted_date", "");

  // For a living plant the stored stage, progress, phase and sprouting flag are overwritten from
  // the growth days: a record with stage 9 but 12 growth days loads as stage 2. A dead plant keeps
  // its stored stage.
  if (is_dead) {
    visual_growth_phase = PHASE_DEAD;
  } else {
    _update_derived_fields();
  }
}

// Back to a new plant's growth, health and trims under the same lifecycle id, dates and decisions.
// Keeping last_processed_date means that past days are not replayed into the cleared plant.
void PlantState::reset() {
  const int lifecycle_id = current_lifecycle_id;
  const std::string planted = planted_date;
  const std::string processed = last_processed_date;
  const std::string watered = last_watered_date;
  std::map<std::string, WaterDecision> decisions = std::move(decisions_by_date);
  *this = PlantState();
  current_lifecycle_id = lifecycle_id;
  planted_date = planted;
  last_processed_date = processed;
  last_watered_date = watered;
  decisions_by_date = std::move(decisions);
}

// This history is separate from decisions_by_date, and process_until_date does not read it.
// watered_today follows the last call, whichever day it was for.
void PlantState::set_day_decision(int day_index, WaterDecision code) {
  const int index = DateService::clamp_day_index(day_index);
  day_water_decisions[static_cast<size_t>(index)] = code;
  watered_today = code == WaterDecision::WATERED;
}

WaterDecision PlantState::get_day_decision(int day_index) const {
  return day_water_decisions[static_cast<size_t>(DateService::clamp_day_index(day_index))];
}

// ---- topiary ----

void PlantState::activate_topiary(const std::string& shape_id, const std::string& today) {
  // No trim rule is checked here, so eligibility must be settled before the call. The stage is
  // noted now because refresh_topiary cuts back from it, whatever growth the shaped days add.
  pre_trim_adult_stage = get_adult_stage();
  total_trims = add_one(total_trims);
  if (shape_id == PlantTopiaryController::CHRISTMAS_TREE_ID) {
    christmas_topiary_used_winter_id = PlantTopiaryController::get_winter_season_id(today);
  } else {
    regular_trim_count = add_one(regular_trim_count);
  }
  trim_waterings_since_last = 0;
  // With the date cleared, a watering on the trim day itself, resolved the day after, already
  // counts toward the next trim.
  trim_last_watered_date.clear();
  active_topiary_id = shape_id;
  topiary_started_date = today;
  topiary_expires_date = DateService::add_days(today, TOPIARY_DURATION_DAYS);
  topiary_active = true;
  visual_growth_phase = PHASE_TOPIARY;
}

bool PlantState::refresh_topiary(const std::string& today) {
  if (!topiary_active) return false;
  // Expiry is measured from the start date; topiary_expires_date only feeds the days-left count. A
  // shape cut on 03-10 stands on the 10th and 11th and expires on the 12th.
  if (DateService::days_between(topiary_started_date, today) < TOPIARY_DURATION_DAYS) return false;
  // Trimmed at stage 8, the plant returns to stage 5, which is 18 growth days. Trimmed at stage 4,
  // it returns to 16, losing growth gained under the shape. The min below means that expiry can
  // lower growth but not raise it.
  const int target = std::min(pre_trim_adult_stage, POST_TRIM_STAGE_CAP);
  successful_growth_days =
      std::min(successful_growth_days, growth_days_for_adult_stage(target));
  // Must come before the derivation, which would otherwise still see topiary_active and set the
  // TOPIARY phase again.
  clear_topiary();
  _update_derived_fields();
  return true;
}

int PlantState::get_topiary_days_left(const std::string& date_key) const {
  if (!topiary_active) return 0;
  return std::max(0, static_cast<int>(DateService::days_between(date_key, topiary_expires_date)));
}

int PlantState::get_topiary_display_day(const std::string& date_key) const {
  if (!topiary_active) return 0;
  return std::clamp(
      static_cast<int>(DateService::days_between(topiary_started_date, date_key)) + 1, 1,
      TOPIARY_DURATION_DAYS);
}

// Takes the shape off but keeps the trim counters. The phase is changed only if it was TOPIARY, so
// a dead plant stays DEAD.
void PlantState::clear_topiary() {
  active_topiary_id.clear();
  topiary_started_date.clear();
  topiary_expires_date.clear();
  topiary_active = false;
  if (visual_growth_phase == PHASE_TOPIARY) {
    visual_growth_phase = successful_growth_days >= ADULT_GROWTH_START ? PHASE_ADULT : PHASE_SPROUT;
  }
}

// ---- private ----

void PlantState::_update_derived_fields() {
  // Tested first so that a dead plant's stage is not computed back to a living one from its growth
  // days.
  if (is_dead) {
    visual_growth_phase = PHASE_DEAD;
    return;
  }
  const int s = successful_growth_days;
  if (s < PROCEDURAL_SPROUT_STAGES) {
    visual_growth_phase = PHASE_SPROUT;
    plant_stage = 1;
    growth_progress = s;
    is_sprouting = true;
  } else if (s < ADULT_GROWTH_START) {
    // Growth days 5 to 9, with progress again running 0 to 4. is_sprouting covers this phase too
    // and ends at day 10.
    visual_growth_phase = PHASE_BRIDGE;
    plant_stage = 1;
    growth_progress = s - PROCEDURAL_SPROUT_STAGES;
    is_sprouting = true;
  } else {
    visual_growth_phase = topiary_active ? PHASE_TOPIARY : PHASE_ADULT;
    // 17 growth days give stage 1 + 7 / 2 = 4 with progress 1. The stage stops at 15, while
    // progress keeps alternating between 0 and 1 as growth goes on.
    plant_stage = std::min(1 + (s - ADULT_GROWTH_START) / SUCCESSFUL_DAYS_PER_ADULT_STAGE,
                           ADULT_TEXTURE_COUNT);
    growth_progress = (s - ADULT_GROWTH_START) % SUCCESSFUL_DAYS_PER_ADULT_STAGE;
    is_sprouting = false;
  }
}

// With no trims, the next one is judged by stage instead of waterings. The winter id of -1 lets a
// new plant take the Christmas shape even if the last plant had it this winter.
void PlantState::_clear_trim_history() {
  pre_trim_adult_stage = 0;
  trim_waterings_since_last = 0;
  trim_last_watered_date.clear();
  total_trims = 0;
  regular_trim_count = 0;
  christmas_topiary_used_winter_id = -1;
}

}  // namespace sv
