/*
 * Brings dust and plant up to the current date and carries out the player's care actions, all on
 * one shared RoomContext. Catch-up runs the dust first, because the dates on which it blocked the
 * light feed the plant's growth, and then updates the statistics. An action refreshes the day
 * view, goes through its refusals, and only then changes the plant or the window, the statistics
 * and the status text. The change flags it raises tell the caller what to save and redraw.
 * CatchUpGate tells when a catch-up is due again.
 */
#include "game/care/care_actions.h"

#include <algorithm>

#include "game/persistence/save_service.h"

namespace sv {

namespace {

bool is_yesterday_of(const std::string& date_key, const std::string& today) {
  // Keys can be compared as text because add_days writes its result in the same padded form.
  // Without the empty tests an empty key would be read as a date in 1970.
  return !date_key.empty() && !today.empty() && date_key == DateService::add_days(today, -1);
}

// The window stays clean the day after a wipe and a clean window cannot be wiped, so the earliest
// next wipe is two days later: that still continues the streak.
bool continues_wipe_streak(const std::string& last_wiped, const std::string& today) {
  if (last_wiped.empty() || today.empty()) return false;
  const int64_t gap = DateService::days_between(last_wiped, today);
  // A wipe on the 1st followed by one on the 3rd has a gap of 2 and continues; on the 4th the gap
  // is 3 and the streak starts over.
  return gap == 1 || gap == 2;
}

// The game's time never goes backward: once a day is settled (a clock that ran ahead settles
// days early), care on it would be shown and counted yet never reach the plant. It is refused
// until the first day after the last settled one, and the Care page says when that is.
bool refuse_settled_day(RoomContext& ctx) {
  // On true the status and resume date are already set and the caller must stop. Only the menu is
  // flagged, since nothing that is saved has changed.
  const std::string resume = settled_day_resume_date(ctx);
  if (resume.empty()) return false;
  ctx.care_status_key = CARE_SETTLED_DAY_KEY;
  ctx.care_resume_date = resume;
  ctx.changes.menu = true;
  return true;
}

CareOutcome refused(CareAction action, CareRefusal refusal) {
  CareOutcome outcome;
  outcome.action = action;
  outcome.refusal = refusal;
  return outcome;
}

CareOutcome done(CareAction action, CareSound sound = CareSound::NONE) {
  CareOutcome outcome;
  outcome.action = action;
  outcome.done = true;
  outcome.sound = sound;
  return outcome;
}

void mark_model_change(RoomContext& ctx) {
  ctx.changes.save = true;
  ctx.changes.menu = true;
}

// The flag travels with the plant in the file, so a death found again is not counted again.
void count_plant_loss_once(RoomContext& ctx) {
  if (ctx.plant.death_counted) return;
  ctx.plant.death_counted = true;
  ctx.stats.plants_lost = StatisticsRecord::add_count(ctx.stats.plants_lost);
}

void bring_dust_up_to(RoomContext& ctx, const std::string& date_key) {
  // Emptied first so that no entry from an earlier run reaches the plant.
  ctx.light_blocked_by_date.clear();
  // A locked window takes its level and its blocking from the view. The dust's own processing is
  // skipped, and only this one date gets an entry.
  if (ctx.view.window_dust_locked) {
    ctx.window_dust.set_dust_level(ctx.view.window_dust_level);
    ctx.light_blocked_by_date[date_key] = ctx.view.window_dust_blocks_growth;
    return;
  }
  ctx.light_blocked_by_date = std::move(ctx.window_dust.process_until_date(date_key).light_blocked_by_date);
}

}  // namespace

// ---- catch-up -----------------------------------------------------------------------------------

CatchUpOutcome catch_up_to_today(RoomContext& ctx, CatchUpMoment moment) {
  CatchUpOutcome outcome;
  outcome.moment = moment;
  const std::string today = ctx.view.date_info.date_key;
  // Without a current date or a plant there is nothing to process, and ran stays false.
  if (today.empty() || ctx.plant.planted_date.empty()) return outcome;
  outcome.ran = true;
  // Yesterday's care message no longer applies on a new day; on a resume it is kept.
  if (moment == CatchUpMoment::NEW_DAY) {
    ctx.care_status_key.clear();
    ctx.care_resume_date.clear();
  }

  bring_dust_up_to(ctx, today);
  // Kept from before the processing, so that a death can be told from a plant that was already
  // dead.
  const bool was_dead = ctx.plant.is_dead;
  const CatchUpResult result = ctx.plant.process_until_date(today, ctx.light_blocked_by_date);
  ctx.plant.refresh_topiary(today);
  ctx.plant.refresh_sprout_state(today);

  // Missed days break the watering streak.
  if (result.missed_added > 0) {
    // The total grows by the number of days missed, while the current streak drops to 0 however
    // many there were. The best streak is kept.
    ctx.stats.total_missed_days = StatisticsRecord::add_count(ctx.stats.total_missed_days, result.missed_added);
    ctx.stats.current_streak = 0;
  }
  outcome.missed_days = result.missed_added;
  outcome.plant_died = result.died_now || (!was_dead && ctx.plant.is_dead);
  if (outcome.plant_died) count_plant_loss_once(ctx);

  mark_model_change(ctx);
  ctx.changes.dust_view = true;
  // Otherwise the day application that follows draws the plant.
  if (moment == CatchUpMoment::RESUME) ctx.changes.plant_view = true;
  // The view was built before dust and plant moved on, so it is refreshed last.
  update_day_view(ctx);
  return outcome;
}

CatchUpOutcome load_plant_for_today(RoomContext& ctx) {
  // Must come first: planting and catch-up both take today's date from the view.
  update_day_view(ctx);
  const VariantDict record = ctx.save.get_plant_data();
  // A record without a planting date means that no plant has been saved yet, so one is planted
  // today.
  if (dict_string(record, "planted_date", "").empty()) {
    ctx.plant.plant_new(ctx.view.date_info.date_key);
  } else {
    ctx.plant.load_lifecycle(record);
  }
  const CatchUpOutcome outcome = catch_up_to_today(ctx, CatchUpMoment::START);
  ctx.death_animation = DeathAnimationRecord::from_plant_section(record);
  // Raised here as well because catch-up returns without flags when it has no date to work with.
  mark_model_change(ctx);
  return outcome;
}

bool CatchUpGate::is_due(const RoomContext& ctx) {
  if (ctx.view.developer_day || ctx.plant.planted_date.empty()) return false;
  const std::string& today = ctx.view.date_info.date_key;
  if (today.empty()) return false;
  const std::string& processed = ctx.plant.last_processed_date;
  // Once a pair of dates was found not due, it is answered without date arithmetic until either
  // date changes.
  if (today == settled_today_ && processed == settled_processed_) return false;
  // Due when the last processed day lies before yesterday: on the 10th, the 8th is due and the 9th
  // is not. A due answer is not remembered, so it repeats until a catch-up moves the processed
  // date.
  if (DateService::days_between(processed, DateService::add_days(today, -1)) > 0) return true;
  settled_today_ = today;
  settled_processed_ = processed;
  return false;
}

// ---- care actions -------------------------------------------------------------------------------

std::string settled_day_resume_date(const RoomContext& ctx) {
  const std::string& today = ctx.view.date_info.date_key;
  const std::string& settled = ctx.plant.last_processed_date;
  if (ctx.view.developer_day || today.empty() || settled.empty()) return "";
  // An empty result means that care is open. If the plant is processed up to the 12th and today is
  // the 10th, care resumes on the 13th; processed up to today, it resumes tomorrow.
  if (DateService::days_between(settled, today) > 0) return "";
  return DateService::add_days(settled, 1);
}

CareOutcome care_water(RoomContext& ctx) {
  update_day_view(ctx);
  if (ctx.view.developer_day) return refused(CareAction::WATER, CareRefusal::DEVELOPER_DAY);
  if (refuse_settled_day(ctx)) return refused(CareAction::WATER, CareRefusal::DAY_SETTLED);
  const std::string today = ctx.view.date_info.date_key;
  // Copied before watering, because the streak below needs the date of the watering before this
  // one.
  const std::string previous_watered_date = ctx.plant.last_watered_date;

  if (!ctx.plant.water_today(today, is_light_blocked_for_date(ctx, today))) {
    ctx.changes.menu = true;
    return refused(CareAction::WATER, ctx.plant.is_dead ? CareRefusal::PLANT_DEAD : CareRefusal::ALREADY_WATERED);
  }
  ctx.care_status_key = "CARE_WATERED";
  ctx.care_resume_date.clear();
  StatisticsRecord& stats = ctx.stats;
  stats.total_watered_days = StatisticsRecord::add_count(stats.total_watered_days);
  // Watered yesterday adds one to the streak; any longer gap, or a first watering, starts it at 1.
  stats.current_streak =
      is_yesterday_of(previous_watered_date, today) ? StatisticsRecord::add_count(stats.current_streak) : 1;
  stats.best_streak = std::max(stats.best_streak, stats.current_streak);

  mark_model_change(ctx);
  ctx.changes.plant_view = true;
  return done(CareAction::WATER, CareSound::WATER);
}

CareOutcome care_wipe_window(RoomContext& ctx) {
  update_day_view(ctx);
  if (ctx.view.developer_day) return refused(CareAction::WIPE_WINDOW, CareRefusal::DEVELOPER_DAY);
  if (refuse_settled_day(ctx)) return refused(CareAction::WIPE_WINDOW, CareRefusal::DAY_SETTLED);
  const std::string today = ctx.view.date_info.date_key;
  WindowDustState& dust = ctx.window_dust;
  // A copy, not a reference, so that the streak is still measured from the earlier wipe after
  // dust.wipe has run.
  const std::string previous_wiped_date = dust.last_wiped_date;

  if (previous_wiped_date == today || dust.get_dust_level() == 0) {
    ctx.changes.menu = true;
    // A window wiped today is reported as such even though it is also clean.
    return refused(CareAction::WIPE_WINDOW,
                   previous_wiped_date == today ? CareRefusal::ALREADY_WIPED : CareRefusal::WINDOW_CLEAN);
  }
  if (dust.wipe(today)) {
    StatisticsRecord& stats = ctx.stats;
    stats.total_window_wipes = StatisticsRecord::add_count(stats.total_window_wipes);
    stats.clean_window_streak =
        continues_wipe_streak(previous_wiped_date, today) ? StatisticsRecord::add_count(stats.clean_window_streak) : 1;
    stats.best_clean_window_streak = std::max(stats.best_clean_window_streak, stats.clean_window_streak);
  }
  ctx.care_status_key = "CARE_WINDOW_WIPED";
  ctx.care_resume_date.clear();
  // Replaces today's entry from the catch-up, which may still say that the dust blocks the light.
  ctx.light_blocked_by_date[today] = false;

  mark_model_change(ctx);
  ctx.changes.dust_view = true;
  // The sprout is drawn with whether the window blocks the light now.
  ctx.changes.plant_view = true;
  update_day_view(ctx);
  return done(CareAction::WIPE_WINDOW, CareSound::WIPE_WINDOW);
}

bool can_replant_now(const RoomContext& ctx) {
  // A plant supplied by the view takes the place of the saved one, so the answer fits what is
  // shown.
  const PlantState& plant = ctx.view.plant ? *ctx.view.plant : ctx.plant;
  return plant.is_dead && !ctx.death_animation.playing;
}

CareOutcome care_replant(RoomContext& ctx) {
  update_day_view(ctx);
  if (!can_replant_now(ctx)) {
    ctx.changes.menu = true;
    const PlantState& plant = ctx.view.plant ? *ctx.view.plant : ctx.plant;
    // Replanting needs a dead plant and no running animation, so if the plant is dead only the
    // animation can be the cause.
    return refused(CareAction::REPLANT, plant.is_dead ? CareRefusal::DEATH_ANIMATION_PLAYING : CareRefusal::PLANT_ALIVE);
  }
  if (ctx.view.developer_day) return refused(CareAction::REPLANT, CareRefusal::DEVELOPER_DAY);
  if (refuse_settled_day(ctx)) return refused(CareAction::REPLANT, CareRefusal::DAY_SETTLED);
  ctx.plant.plant_new(ctx.view.date_info.date_key, true);
  ctx.care_status_key = "CARE_REPLANTED";
  ctx.care_resume_date.clear();
  ctx.stats.plants_planted = StatisticsRecord::add_count(ctx.stats.plants_planted);
  // Reset so that the new plant does not inherit the death animation of the old one.
  ctx.death_animation = DeathAnimationRecord{};

  mark_model_change(ctx);
  ctx.changes.plant_view = true;
  return done(CareAction::REPLANT);
}

TopiaryEligibility next_topiary_eligibility(const RoomContext& ctx) {
  const PlantState& plant = ctx.view.plant ? *ctx.view.plant : ctx.plant;
  return PlantTopiaryController::can_apply_next_topiary(plant, ctx.view.date_key, ctx.topiary_asset_exists);
}

CareOutcome care_trim(RoomContext& ctx) {
  update_day_view(ctx);
  // The eligibility names the next shape of the cycle for the effective plant and date.
  const TopiaryEligibility eligibility = next_topiary_eligibility(ctx);
  // Comes before the developer and settled-day refusals, so a trim that is not possible reports
  // its own reason on those days too.
  if (!eligibility.allowed) {
    CareOutcome outcome = refused(CareAction::TRIM, CareRefusal::TRIM_NOT_ALLOWED);
    outcome.trim_reason = eligibility.reason;
    return outcome;
  }
  if (ctx.view.developer_day) return refused(CareAction::TRIM, CareRefusal::DEVELOPER_DAY);
  if (refuse_settled_day(ctx)) return refused(CareAction::TRIM, CareRefusal::DAY_SETTLED);
  ctx.plant.activate_topiary(eligibility.shape_id, ctx.view.date_key);
  // Copied from the plant's own counter rather than added to, so the two cannot drift apart.
  ctx.stats.total_trims = ctx.plant.total_trims;
  ctx.care_status_key = "CARE_TRIMMED";
  ctx.care_resume_date.clear();

  mark_model_change(ctx);
  ctx.changes.plant_view = true;
  return done(CareAction::TRIM);
}

CareOutcome run_care_action(RoomContext& ctx, CareAction action) {
  switch (action) {
    case CareAction::WATER: return care_water(ctx);
    case CareAction::WIPE_WINDOW: return care_wipe_window(ctx);
    case CareAction::REPLANT: return care_replant(ctx);
    case CareAction::TRIM: return care_trim(ctx);
  }
  // Reached only by a value that none of the cases handles; nothing has been changed then.
  return refused(action, CareRefusal::NONE);
}

}  // namespace sv
