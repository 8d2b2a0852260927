/*
 * Edits the developer timeline and the preview plant that a developer day shows. Decisions and
 * care are written to the timeline, while growth and topiary steps change only a preview copy,
 * which a later day change or decision drops. Day changes go through set_debug_day, which clamps
 * the index, ends a cloud run and marks what must be drawn. Work for other modules is collected in
 * the DeveloperRefresh, which the caller applies after the step. The status and label functions
 * only read the context, so the day view must be rebuilt before they run.
 */
#include "game/debug/developer_day.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "game/calendar/prop_state_texts.h"
#include "game/care/care_actions.h"

namespace sv::developer_day {

namespace {

// Day indexes count from 0, so this is the highest valid one; texts show index + 1.
constexpr int kLastDay = DebugPlantTimeline::MAX_DAYS - 1;
const char* yes_no(bool v) { return v ? "YES" : "NO"; }

// The growth presets: a label names the phase and the count the value really gives (5 growth
// days are the first bridge stage, 10 the first adult picture).
struct GrowthPreset {
  const char* label;
  int growth_days;
};
// The adult labels advance one picture for every two growth days from 10 on: 16 days give (16 -
// 10) / 2 + 1 = 4, and 38 give 15. A changed count needs its label changed with it.
constexpr GrowthPreset kGrowthPresets[] = {
    {"Sprout 1/5", 1}, {"Bridge 1/5", 5}, {"Adult 1/15", 10}, {"Adult 4/15", 16}, {"Adult 15/15", 38},
};

struct SyntheticDate {
  const char* label;
  const char* date_key;
};
constexpr SyntheticDate kSyntheticDates[] = {
    {"Date Nov 30", "2026-11-30"}, {"Date Dec 1", "2026-12-01"}, {"Date Jan 15", "2027-01-15"},
    {"Date Jan 31", "2027-01-31"}, {"Date Feb 1", "2027-02-01"},
};

}  // namespace

// Can be called repeatedly: a timeline that is already initialised keeps its base date and
// recorded decisions. Outside developer mode it changes nothing.
void ensure_history(RoomContext& ctx) {
  DeveloperOverrides& dev = ctx.overrides;
  if (!dev.is_mode_active()) return;
  dev.debug_day_override_enabled = true;
  if (!dev.debug_timeline.is_initialized()) {
    const std::string today = DateService::get_today(ctx.clock).date_key;
    // A clock that yields no date still gives the timeline a base date to count from.
    dev.debug_timeline.ensure_initialized(today.empty() ? DebugPlantTimeline::FALLBACK_BASE_DATE : today);
  }
  dev.debug_plant_history_enabled = true;
}

// Unlike ensure_history, this replaces an existing timeline and all decisions recorded on it. It
// only marks the plant and the menu as changed; the view is rebuilt by what follows, set_debug_day
// in plant_test_reset or the refresh applied by the tools module.
void start_fresh_timeline(RoomContext& ctx, DeveloperRefresh& refresh) {
  DeveloperOverrides& dev = ctx.overrides;
  dev.debug_day_override_enabled = true;
  dev.debug_day_index = 0;
  dev.debug_plant_history_enabled = true;
  dev.debug_timeline = DebugPlantTimeline(ctx.topiary_asset_exists);
  dev.debug_timeline.start(DateService::get_today(ctx.clock).date_key);
  dev.debug_preview_plant_state.reset();
  dev.pending_debug_day_index = -1;
  // The keys consist of indexes, which can recur on the new timeline; a key left over from the old
  // one would suppress the new death's animation.
  dev.debug_played_death_events.clear();
  ctx.death_animation.day_index = -1;
  ctx.death_animation.completed = false;
  refresh.cancel_death = refresh.stop_leaves = true;
  // Cleared here as well, because the refresh reaches the modules only after this function has
  // returned, and next_day refuses to move while the flag is set.
  ctx.death_animation.playing = false;
  ctx.changes.plant_view = true;
  ctx.changes.menu = true;
}

void show_developer_plant(RoomContext& ctx) {
  update_day_view(ctx);
  ctx.changes.plant_view = true;
  ctx.changes.menu = true;
}

// The common path for manual day changes. The index is clamped, so stepping past either end stays
// on the first or last day. It neither fills in missing decisions nor plays a death; next_day does
// that before it calls here.
void set_debug_day(RoomContext& ctx, int day_index) {
  DeveloperOverrides& dev = ctx.overrides;
  if (!dev.is_mode_active()) return;
  dev.debug_day_override_enabled = true;
  // A negative value means not set yet: the first day change fixes the season's start at the real
  // day and later changes keep it.
  if (dev.debug_season_start_day_index < 0) dev.debug_season_start_day_index = ctx.view.real_day_index;
  ctx.care_status_key.clear();
  ensure_history(ctx);
  dev.debug_day_index = std::clamp(day_index, 0, kLastDay);
  // A preview made by a growth or topiary step belongs to the day it was made on and would
  // otherwise cover the new day's timeline state.
  dev.debug_preview_plant_state.reset();
  // A manual change ends a cloud run. This is why the clouds module raises the index itself when a
  // run moves on, and why start_cloud_run sets its flags only after calling this function.
  if (dev.debug_day_run_active) {
    dev.debug_day_run_active = dev.debug_all_days_run_active = false;
    log_info("Debug cloud run stopped by manual day change");
  }
  // Rebuilds the view for the new index, which log_day_info below reads.
  show_developer_plant(ctx);
  ctx.changes.dust_view = true;
  log_day_info(ctx);
}

// Going back changes only the index; decisions recorded on the day left behind stay in the
// timeline.
void previous_day(RoomContext& ctx, DeveloperRefresh& refresh) {
  ensure_history(ctx);
  if (ctx.overrides.debug_day_index <= 0) return;
  refresh.cancel_death = true;
  // Without this, a day change still waiting for a death would be carried out by a later update
  // and jump forward again.
  ctx.overrides.pending_debug_day_index = -1;
  set_debug_day(ctx, ctx.overrides.debug_day_index - 1);
}

// The order matters: the current day's decision is completed, the timeline is recomputed, and only
// then is the next day examined for a death. Either the day moves at once or it becomes the
// pending day.
void next_day(RoomContext& ctx, DeveloperRefresh& refresh) {
  DeveloperOverrides& dev = ctx.overrides;
  if (!dev.is_mode_active()) return;
  ensure_history(ctx);
  // While a death plays or a day is pending, further steps are ignored, so days cannot pile up.
  // The last test also keeps day + 1 below within the timeline.
  if (ctx.death_animation.playing || dev.pending_debug_day_index >= 0 || dev.debug_day_index >= kLastDay) return;
  DebugPlantTimeline& timeline = dev.debug_timeline;
  const int day = dev.debug_day_index;
  const DebugDisplayResult today = timeline.get_display_result(day);
  if (!today.state.is_dead && timeline.get_event(day).care_decision == WaterDecision::UNSET)
    timeline.event(day).care_decision = WaterDecision::DRY;
  // The decision above is written straight into the event, so the results are recomputed before
  // day + 1 is read; otherwise a death caused by this dry day could be missed.
  timeline.recompute();

  // A death entered on the next day plays once; the day moves when it has ended (update).
  const DebugDayResult& next = timeline.get_day_result(day + 1);
  if (next.entered_dead_now && next.entry_death_snapshot) {
    // The key identifies one death on one timeline: lifecycle 0, source day 6 and entry on day 7
    // give "0:6:7".
    const std::string key = format("%d:%d:%d", next.lifecycle_index, next.death_source_day_index, next.day_index);
    // The insert succeeds only the first time. Stepping back and forward over the same death later
    // skips this branch and changes the day at once.
    if (dev.debug_played_death_events.insert(key).second) {
      dev.pending_debug_day_index = day + 1;
      refresh.death_of = next.entry_death_snapshot->state;
      // debug_day_index still holds the old day here. The refresh is applied right after this
      // call, before a later update checks whether the death is still playing.
      return;
    }
  }
  set_debug_day(ctx, day + 1);
}

// Expects a pending index of 0 or more, as the caller checks. It is cleared here because
// set_debug_day leaves it alone, and a value left in place would set the same day again on each
// update.
void move_to_pending_day(RoomContext& ctx) {
  const int pending = ctx.overrides.pending_debug_day_index;
  ctx.overrides.pending_debug_day_index = -1;
  set_debug_day(ctx, pending);
}

// Treats a month as a block of 30 days and keeps the day within it: day 45 is month 1, day 15, so
// one step forward gives 2 * 30 + 15 = 75. At the first or last month the clamp returns the same
// day, which still passes through set_debug_day and so drops a preview.
void step_month(RoomContext& ctx, int delta) {
  const int day = ctx.overrides.debug_day_index;
  const int month = std::clamp(day / 30 + delta, 0, 11);
  set_debug_day(ctx, month * 30 + day % 30);
}

// Records the decision for the current day without moving to the next. The preview is dropped
// first so that the plant shown is the one the timeline derives from the decision.
void decide(RoomContext& ctx, WaterDecision decision, DeveloperRefresh& refresh) {
  ensure_history(ctx);
  DeveloperOverrides& dev = ctx.overrides;
  if (dev.is_history_active()) {
    dev.debug_preview_plant_state.reset();
    dev.debug_timeline.set_care_decision(dev.debug_day_index, decision);
  }
  if (decision == WaterDecision::WATERED) refresh.sound = CareSound::WATER;
  show_developer_plant(ctx);
}

// Locking stores a level of its own; unlocking leaves the stored level untouched and ignores the
// level argument.
void set_dust_lock(RoomContext& ctx, bool locked, int level) {
  ctx.overrides.debug_window_dust_locked = locked;
  // The step buttons pass the shown level minus or plus one without checking it: -1 becomes 0, and
  // one above the maximum becomes the maximum.
  if (locked) ctx.overrides.debug_window_dust_level = std::clamp(level, 0, WindowDustState::MAX_DUST_DAYS);
  // The next line reads the lock, the date and the blocked light from the view, so the view must
  // already know the new lock.
  update_day_view(ctx);
  if (ctx.view.window_dust_locked) ctx.light_blocked_by_date[ctx.view.date_info.date_key] = ctx.view.window_dust_blocks_growth;
  ctx.changes.dust_view = true;
  show_developer_plant(ctx);
}

// Builds a preview with the wanted growth from a copy of the shown plant; the timeline is not
// changed. The date comes from the view, which is why the view is rebuilt before the copy is
// altered.
void set_growth_days(RoomContext& ctx, int growth_days) {
  DeveloperOverrides& dev = ctx.overrides;
  dev.debug_day_override_enabled = true;
  ensure_history(ctx);
  update_day_view(ctx);
  PlantState state = dev.debug_shown_state;
  // A dead plant or one without a planting date is planted today first, so that the growth has a
  // start to count from.
  if (state.is_dead || state.planted_date.empty()) state.plant_new(ctx.view.date_key);
  // Death, dryness and a trimmed shape are cleared so that the preview shows growth alone.
  state.is_dead = false;
  state.death_counted = false;
  state.dry_days = 0;
  state.clear_topiary();
  // One watered day from one day fewer: the model recomputes its growth fields itself.
  state.plant_stage = 1;
  // A wish for 16 stores 15, and the watered day below brings it to 16. Zero or less stores -1,
  // which the same day raises to 0, so "Growth -1" stops at zero.
  state.successful_growth_days = std::max(0, growth_days) - 1;
  state.resolve_day(true, false);
  state.refresh_sprout_state(ctx.view.date_key);
  dev.debug_preview_plant_state = state;
  show_developer_plant(ctx);
}

// Moves the shape's dates rather than the calendar: today stays put while the expiry comes nearer.
// The result is a preview, and a plant without an active shape is left alone.
void shift_topiary(RoomContext& ctx, bool to_end) {
  PlantState state = ctx.overrides.debug_shown_state;
  if (!state.topiary_active) return;
  // This refers into the view itself, so it is used only before show_developer_plant rebuilds the
  // view.
  const std::string& today = ctx.view.date_key;
  if (to_end) {
    state.topiary_started_date = DateService::add_days(today, -PlantState::TOPIARY_DURATION_DAYS);
    state.topiary_expires_date = today;
  } else {
    // Both dates move by the same day, which keeps the shape's total duration unchanged.
    state.topiary_started_date = DateService::add_days(state.topiary_started_date, -1);
    state.topiary_expires_date = DateService::add_days(state.topiary_expires_date, -1);
  }
  // The dates alone do not update the plant; the model checks them against today here, before the
  // copy becomes the preview.
  state.refresh_topiary(today);
  ctx.overrides.debug_preview_plant_state = state;
  show_developer_plant(ctx);
}

// Begins a new timeline whose day 0 is the given date, discarding earlier decisions.
void start_timeline(RoomContext& ctx, const std::string& date_key) {
  DeveloperOverrides& dev = ctx.overrides;
  dev.debug_day_override_enabled = true;
  dev.debug_visual_topiary_id.clear();
  dev.debug_preview_plant_state.reset();
  dev.debug_timeline = DebugPlantTimeline(ctx.topiary_asset_exists);
  // Started before set_debug_day, whose ensure_history would otherwise begin an uninitialised
  // timeline at today's date.
  dev.debug_timeline.start(date_key);
  dev.debug_plant_history_enabled = true;
  set_debug_day(ctx, 0);
}

// Start-up's fresh timeline, with the season, the dust and the clouds back on the real day.
void plant_test_reset(RoomContext& ctx, DeveloperRefresh& refresh) {
  start_fresh_timeline(ctx, refresh);
  DeveloperOverrides& dev = ctx.overrides;
  // Set outright, because set_debug_day fills in the season's start only while it is negative.
  dev.debug_season_start_day_index = ctx.view.real_day_index;
  dev.debug_window_dust_locked = false;
  dev.debug_window_dust_level = 0;
  refresh.clouds = true;
  set_debug_day(ctx, 0);
}

// Starts a run for the shown day or, with all_days, for the whole timeline from day 0. The clouds
// module watches the two run flags and clears them at the end, but fast clouds stay on afterwards.
void start_cloud_run(RoomContext& ctx, bool all_days, DeveloperRefresh& refresh) {
  DeveloperOverrides& dev = ctx.overrides;
  dev.debug_fast_cloud = true;
  dev.debug_day_override_enabled = true;
  ensure_history(ctx);
  // Comes before the flags are set; the other way round, this manual day change would end the run
  // it is starting.
  if (all_days) set_debug_day(ctx, 0);
  dev.debug_day_run_active = true;
  dev.debug_all_days_run_active = all_days;
  log_info(format("Debug scenario started for Day %d/%d", dev.debug_day_index + 1, DebugPlantTimeline::MAX_DAYS));
  refresh.clouds = true;
}

// Writes a care action into the timeline for the day on view. True asks the caller to apply the
// refresh; the one false return is a wipe that finds nothing to do.
bool care(RoomContext& ctx, const CareOutcome& outcome, DeveloperRefresh& refresh) {
  DeveloperOverrides& dev = ctx.overrides;
  // The reference stays good across ensure_history, which initialises the timeline in place.
  DebugPlantTimeline& timeline = dev.debug_timeline;
  const int day = ctx.view.day_index;
  ensure_history(ctx);
  dev.debug_preview_plant_state.reset();
  switch (outcome.action) {
    case CareAction::WATER:
      timeline.set_care_decision(day, WaterDecision::WATERED);
      ctx.care_status_key = "CARE_WATERED";
      refresh.sound = CareSound::WATER;
      break;
    case CareAction::WIPE_WINDOW:
      // The lock goes first and the view is rebuilt, so the test below sees the timeline's own
      // dust. With a lock at level 10 over a timeline level of 0, the lock is released but no wipe
      // is recorded.
      dev.debug_window_dust_locked = false;
      update_day_view(ctx);
      if (ctx.view.window_dust_level == 0 || ctx.view.window_wiped_today) {
        ctx.changes.menu = true;
        return false;
      }
      timeline.set_wipe_window(day, true);
      ctx.care_status_key = "CARE_WINDOW_WIPED";
      refresh.sound = CareSound::WIPE_WINDOW;
      ctx.changes.dust_view = true;
      break;
    case CareAction::REPLANT:
      timeline.set_replant(day, true);
      ctx.care_status_key = "CARE_REPLANTED";
      // A new plant makes a running death and the day waiting for it pointless, so both are called
      // off.
      dev.pending_debug_day_index = -1;
      refresh.cancel_death = refresh.stop_leaves = true;
      ctx.changes.dust_view = true;
      break;
    case CareAction::TRIM: {
      // The shape comes from the context's eligibility, not from the outcome passed in.
      const TopiaryEligibility eligibility = next_topiary_eligibility(ctx);
      timeline.set_trim_shape(day, eligibility.shape_id);
      break;
    }
  }
  show_developer_plant(ctx);
  return true;
}

// ---- the panel's own actions and lines ----------------------------------------------------------

void add_actions(DeveloperActions& actions) {
  using Refresh = DeveloperRefresh;
  // The ids are the contract with the panel description and with run_action: renaming one
  // disconnects the buttons that name it.
  actions.add("day.previous", "< Day", [](RoomContext& c, Refresh& r) { previous_day(c, r); });
  actions.add("day.next", "Day >", [](RoomContext& c, Refresh& r) { next_day(c, r); });
  actions.add("month.previous", "< Month", [](RoomContext& c, Refresh&) { step_month(c, -1); });
  actions.add("month.next", "Month >", [](RoomContext& c, Refresh&) { step_month(c, 1); });
  actions.add("care.water", "Water", [](RoomContext& c, Refresh& r) { decide(c, WaterDecision::WATERED, r); });
  actions.add("care.dry", "Dry", [](RoomContext& c, Refresh& r) { decide(c, WaterDecision::DRY, r); });
  actions.add("plant_test_reset", "Plant test reset", [](RoomContext& c, Refresh& r) { plant_test_reset(c, r); });
  // Flips the flag only; the button's text follows when write_status next supplies it.
  actions.add("start_mode", "Старт: свежий росток", [](RoomContext& c, Refresh&) {
    c.overrides.debug_start_fresh_plant_on_run = !c.overrides.debug_start_fresh_plant_on_run;
  });

  // Steps start from the level on view, whether locked or not: with automatic dust at 3, "Dust +"
  // locks it at 4.
  actions.add("dust.minus", "Dust -",
              [](RoomContext& c, Refresh&) { set_dust_lock(c, true, c.view.window_dust_level - 1); });
  actions.add("dust.plus", "Dust +",
              [](RoomContext& c, Refresh&) { set_dust_lock(c, true, c.view.window_dust_level + 1); });
  // Each lambda copies its level, since the loop variable is gone by the time the button is
  // pressed.
  for (int level : {0, WindowDustState::GROWTH_BLOCK_DUST_DAYS, WindowDustState::MAX_DUST_DAYS})
    actions.add(format("dust.%d", level), format("Dust %d", level),
                [level](RoomContext& c, Refresh&) { set_dust_lock(c, true, level); });
  // Only releases the lock; no wipe is recorded in the timeline.
  actions.add("dust.wipe", "Wipe", [](RoomContext& c, Refresh&) { set_dust_lock(c, false, 0); });
  // Turning the lock on freezes the level currently shown, so the window does not change at that
  // moment.
  actions.add("dust.lock", "Dust AUTO", [](RoomContext& c, Refresh&) {
    set_dust_lock(c, !c.overrides.debug_window_dust_locked, c.view.window_dust_level);
  });

  // Counts from the shown plant, including a preview, so repeated presses build on one another.
  actions.add("growth.plus", "Growth +1", [](RoomContext& c, Refresh&) {
    set_growth_days(c, c.overrides.debug_shown_state.successful_growth_days + 1);
  });
  actions.add("growth.minus", "Growth -1", [](RoomContext& c, Refresh&) {
    set_growth_days(c, c.overrides.debug_shown_state.successful_growth_days - 1);
  });
  for (const GrowthPreset& preset : kGrowthPresets) {
    const int days = preset.growth_days;
    actions.add(format("growth.%d", days), preset.label, [days](RoomContext& c, Refresh&) { set_growth_days(c, days); });
  }
  for (const SyntheticDate& date : kSyntheticDates) {
    const std::string key = date.date_key;
    actions.add("date." + key, date.label, [key](RoomContext& c, Refresh&) { start_timeline(c, key); });
  }
  actions.add("topiary.next_day", "Next Topiary Day", [](RoomContext& c, Refresh&) { shift_topiary(c, false); });
  actions.add("topiary.end", "End Topiary", [](RoomContext& c, Refresh&) { shift_topiary(c, true); });
  // Changes only the preview: the timeline's plant lives on and returns with the next day change.
  // No death is asked for in the refresh, so none is played.
  actions.add("plant.kill", "Kill Current Visual", [](RoomContext& c, Refresh&) {
    c.overrides.debug_day_override_enabled = true;
    PlantState state = c.overrides.debug_shown_state;
    state.is_dead = true;
    state.plant_stage = 0;
    state.visual_growth_phase = PlantState::PHASE_DEAD;
    c.overrides.debug_preview_plant_state = state;
    show_developer_plant(c);
  });
}

void log_day_info(const RoomContext& ctx) {
  const DayView& v = ctx.view;
  const DayState& s = v.day_state;
  const int strength = v.tree_wind_strength;
  log_info(format("Sillvane debug day set: Day %d/%d", v.day_index + 1, DebugPlantTimeline::MAX_DAYS));
  log_info(format("Calendar: %s", calendar_file_name_for_day(v.visual_day_index, v.calendar_page_day()).c_str()));
  log_info(format("Wind: %s", wind_direction_to_string(s.wind_direction)));
  // Strengths 0 to 2 have names; anything else is printed as AUTO.
  log_info(format("Tree wind: %s", strength >= 0 && strength <= 2 ? tree_wind_strength_to_string(strength) : "AUTO"));
  log_info(format("Cloudy: %s", s.cloudy ? "true" : "false"));
  log_info(format("Stickers: %s", sticker_ids_to_string(s.stickers).c_str()));
  log_info(format("Green book: %s", green_book_state_to_string(s.book_state)));
  log_info(format("Pen: %s", pen_state_to_string(s.pen_state)));
  log_info(format("Cap: %s", cap_state_to_string(s.cap_state)));
  log_info(format("Smoke: %s", s.cap_state == YearStateSchedule::CAP_02 ? "animated 3 fps" : "hidden"));
  log_info(format("Cloud debug fast: %s", ctx.overrides.debug_fast_cloud ? "true" : "false"));
}

std::string day_label_text(const RoomContext& ctx) {
  const DayView& v = ctx.view;
  const DayState& s = v.day_state;
  // Visual day 45 gives 45 / 30 + 1 = month 2 and 45 % 30 + 1 = day 16. The YD number uses
  // day_index instead, so the two can differ.
  const int day_in_month = v.visual_day_index % 30 + 1;
  return format("YD%03d/%03d M%02d D%02d CAL:%02d W:%s C:%s B:%s P:%s CP:%s SM:%s S:%s\nCLOUD:%s", v.day_index + 1,
                DebugPlantTimeline::MAX_DAYS, v.visual_day_index / 30 + 1, day_in_month, day_in_month,
                short_wind_direction(s.wind_direction), s.cloudy ? "Y" : "N", short_green_book_state(s.book_state),
                short_pen_state(s.pen_state), short_cap_state(s.cap_state),
                s.cap_state == YearStateSchedule::CAP_02 ? "Y" : "-", sticker_ids_to_string(s.stickers).c_str(),
                ctx.overrides.debug_fast_cloud ? "ON" : "OFF");
}

void write_status(const RoomContext& ctx, DeveloperStatus& status) {
  const DayView& v = ctx.view;
  const DeveloperOverrides& dev = ctx.overrides;
  // Lines about the shown plant use the view's plant if there is one and the saved plant
  // otherwise; the LIVE line stays with the saved plant.
  const PlantState& shown = v.plant ? *v.plant : ctx.plant;
  const DebugDayResult& day = dev.debug_timeline.get_day_result(v.day_index);
  status.button_text("start_mode", dev.debug_start_fresh_plant_on_run ? "Старт: свежий росток" : "Старт: локальный save");
  status.button_text("dust.lock", dev.debug_window_dust_locked ? "Dust LOCK" : "Dust AUTO");

  auto line = [&status](DeveloperBlock block, std::string text) { status.line(block, std::move(text)); };
  using B = DeveloperBlock;
  line(B::TIME, "MENU TEST OPEN: F10 or MENU");
  line(B::TIME, format("DATE SOURCE: %s", v.developer_day ? "DEBUG" : "REAL"));
  line(B::TIME, format("DATE: %s", v.date_key.c_str()));
  line(B::TIME, format("NORMALIZED DAY IN MONTH: %d", v.date_info.normalized_day_in_month));
  line(B::TIME, format("SEASON: %s", DateService::season_to_string(v.date_info.season).c_str()));
  line(B::TIME, format("STREAK: %lld/%lld", static_cast<long long>(v.stats.current_streak),
                       static_cast<long long>(v.stats.best_streak)));
  line(B::TIME, format("LANGUAGE: %s", ctx.translations.get_locale().c_str()));
  line(B::TIME, format("YEAR DAY: %d MONTH: %d MONTH DAY: %d", DateService::clamp_day_index(v.visual_day_index) + 1,
                       DateService::get_month_index(v.visual_day_index) + 1,
                       DateService::get_day_in_month_index(v.visual_day_index) + 1));

  line(B::PLANT, format("HISTORY SOURCE: %s", v.developer_history ? "DEBUG" : "SAVE"));
  line(B::PLANT, format("LIVE STAGE: %d DRY: %d GROWTH: %d", ctx.plant.plant_stage, ctx.plant.dry_days,
                        ctx.plant.successful_growth_days));
  const WaterDecision decision = v.developer_history ? day.care_decision : ctx.plant.get_decision_for_date(v.date_key);
  line(B::PLANT, format("DECISION: %s", decision == WaterDecision::WATERED ? "YES"
                                        : decision == WaterDecision::DRY   ? "NO"
                                                                           : "UNSET"));
  line(B::PLANT, format("TINT: %d", shown.get_dry_tint_level()));
  // The formatted name is a temporary, but it lives until the whole call has finished, so its
  // c_str() is still valid when the line is built. Adult stage 4 gives flower_04.png.
  line(B::PLANT, format("TEXTURE: %s", shown.is_dead || shown.get_adult_stage() < 1
                                           ? "empty"
                                           : format("flower_%02d.png", shown.get_adult_stage()).c_str()));
  line(B::PLANT, format("DEAD: %s BROKEN: %s", yes_no(shown.is_dead),
                        yes_no(v.stats.total_missed_days > 0 || v.stats.plants_lost > 0)));
  line(B::PLANT, format("WATERED: %lld MISSED: %lld LOST: %lld", static_cast<long long>(v.stats.total_watered_days),
                        static_cast<long long>(v.stats.total_missed_days), static_cast<long long>(v.stats.plants_lost)));
  line(B::PLANT, format("DEATH ANIM: %s", ctx.death_animation.playing ? "PLAYING" : "IDLE"));
  line(B::PLANT, format("SPROUT: %s AGE: %d", yes_no(shown.is_sprouting), shown.get_age_days(v.date_key)));
  line(B::PLANT, format("SPROUT SEED: %lld", static_cast<long long>(shown.sprout_seed)));

  line(B::WINDOW, format("DUST MODE: %s LEVEL: %d", v.window_dust_locked ? "LOCK" : "AUTO", v.window_dust_level));
  line(B::WINDOW, format("BLOCK: %s WIPED TODAY: %s", yes_no(v.window_dust_blocks_growth), yes_no(v.window_wiped_today)));
  std::string last_wipe = ctx.window_dust.last_wiped_date;
  if (v.developer_history) {
    // The simulated year keeps no wipe date: the latest day up to the shown one that wiped.
    last_wipe.clear();
    // Walks backwards and stops at the first hit: on day 12, with wipes on days 3, 9 and 20, the
    // date of day 9 is shown.
    for (int i = std::clamp(v.day_index, 0, kLastDay); i >= 0 && last_wipe.empty(); --i) {
      if (dev.debug_timeline.get_day_result(i).window_wiped_now) last_wipe = dev.debug_timeline.get_date_key(i);
    }
  }
  line(B::WINDOW, format("LAST WIPE: %s", last_wipe.empty() ? "-" : last_wipe.c_str()));

  const int winter = PlantTopiaryController::get_winter_season_id(v.date_key);
  line(B::CARE, format("DATE: %s", v.date_key.c_str()));
  line(B::CARE, format("WINTER PERIOD: %s", yes_no(PlantTopiaryController::is_christmas_topiary_period(v.date_key))));
  line(B::CARE, format("WINTER ID: %d", winter));
  line(B::CARE, format("CHRISTMAS USED: %d", shown.christmas_topiary_used_winter_id));
  // A negative id means the date belongs to no winter season; an id equal to the stored one means
  // that this winter's shape is already used.
  line(B::CARE, format("NEXT SEASONAL: %s", winter >= 0 && shown.christmas_topiary_used_winter_id != winter
                                                ? std::string(PlantTopiaryController::CHRISTMAS_TREE_ID).c_str()
                                                : "-"));
  line(B::CARE, format("NEXT REGULAR: %s",
                       PlantTopiaryController::get_shape_for_trim_number(shown.regular_trim_count).c_str()));
  line(B::CARE, format("EFFECTIVE NEXT: %s", PlantTopiaryController::get_next_topiary_id(shown, v.date_key).c_str()));
  line(B::CARE, format("LIGHT: %s", v.window_dust_blocks_growth ? "BLOCKED" : "OK"));
  const bool watered = decision == WaterDecision::WATERED;
  // Watering counts only with light: a watered day behind a blocking window prints "NO REASON:
  // DIRTY WINDOW".
  line(B::CARE, format("EFFECTIVE CARE: %s%s", yes_no(watered && !v.window_dust_blocks_growth),
                       watered && v.window_dust_blocks_growth ? " REASON: DIRTY WINDOW" : ""));
  line(B::CARE, format("GROWTH DAYS: %d", shown.successful_growth_days));
  line(B::CARE, format("VISUAL PHASE: %s", shown.visual_growth_phase.c_str()));
  line(B::CARE, format("ADULT STAGE: %d", shown.get_adult_stage()));
  line(B::CARE, format("TOPIARY: %s DAYS LEFT: %d", shown.topiary_active ? shown.active_topiary_id.c_str() : "-",
                       shown.get_topiary_days_left(v.date_key)));
  for (const std::string& ignored : day.ignored_actions) line(B::CARE, format("IGNORED: %s", ignored.c_str()));
}

}  // namespace sv::developer_day
