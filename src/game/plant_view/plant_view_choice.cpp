/*
 * Maps the plant's state and the day's inputs to one view by testing the cases in a fixed order: a
 * crumble that must play out, a death to start, the empty pot, then the living views. Nothing is
 * kept between calls; the death record comes in with the inputs and goes out with the choice, and
 * it is what stops a death from being played twice on one day.
 */
#include "game/plant_view/plant_view_choice.h"

#include <algorithm>

#include "game/plant/plant_state.h"

namespace sv {

int64_t PlantViewChooser::death_seed(int64_t year_seed, int day_index) {
  // The mask brings a negative seed into range: -1 on day 0 gives 2147483647 + 65537 = 2147549184,
  // already past a signed 32-bit int.
  return (year_seed & 2147483647LL) + (static_cast<int64_t>(day_index) + 1) * DEATH_SEED_MULTIPLIER;
}

bool PlantViewChooser::should_skip_death_animation(const PlantState& state, const PlantViewInputs& in) {
  const DeathAnimationRecord& r = in.death_record;
  return r.lifecycle_id == state.current_lifecycle_id && r.date_key == in.date_key && r.completed;
}

bool PlantViewChooser::is_own_crumble_playing(const PlantState& state, const PlantViewInputs& in) {
  const DeathAnimationRecord& r = in.death_record;
  // Without the test for an empty key, a record without a date would match inputs without a date.
  return in.death_animation_playing && state.is_dead && !r.completed &&
         r.lifecycle_id == state.current_lifecycle_id && !in.date_key.empty() && r.date_key == in.date_key;
}

bool PlantViewChooser::can_use_leaf_fall(const PlantState& state) {
  if (state.is_dead) return false;
  if (state.topiary_active) return true;
  return state.visual_growth_phase == PlantState::PHASE_ADULT;
}

namespace {

void set_leaves(PlantViewChoice& c, const PlantState& s) {
  if (!PlantViewChooser::can_use_leaf_fall(s)) {
    c.leaf_fall = LeafFallMode::STOP_AND_CLEAR;
  } else if (s.get_dry_tint_level() == 0) {
    c.leaf_fall = LeafFallMode::STOP;
  } else {
    c.leaf_fall = LeafFallMode::SHED;
    c.leaf_level = s.get_dry_tint_level();
  }
}

}  // namespace

PlantViewChoice PlantViewChooser::choose(const PlantState& s, const PlantViewInputs& in) {
  PlantViewChoice c;
  c.death_record = in.death_record;
  c.growth_stage = s.get_growth_stage();
  c.dry_days = s.dry_days;
  c.tint_level = s.get_dry_tint_level();
  c.adult_stage = std::clamp(s.get_adult_stage(), 1, PlantState::ADULT_TEXTURE_COUNT);

  if (is_own_crumble_playing(s, in)) {
    // The midnight crumble of this plant plays to its end; a day application must not cut it.
    c.view = PlantView::CRUMBLE;
    c.leaf_fall = LeafFallMode::STOP_AND_CLEAR;
    return c;
  }
  // Any other crumble still playing belongs to another plant, another day or a finished record, so
  // it is dropped.
  c.cancel_death_animation = in.death_animation_playing;

  if (in.death_found_now && s.is_dead && !should_skip_death_animation(s, in)) {
    c.view = PlantView::CRUMBLE;
    c.start_death_animation = true;
    c.death_seed = death_seed(in.year_seed, in.day_index);
    // An active topiary without an id cannot name a picture, so it crumbles as a sprout or an
    // adult instead.
    if (s.topiary_active && !s.active_topiary_id.empty()) {
      c.crumble_source = CrumbleSource::TOPIARY;
      c.crumble_visual_type = "TOPIARY";
      c.topiary_id = s.active_topiary_id;
    } else if (s.successful_growth_days < PlantState::ADULT_GROWTH_START) {
      c.crumble_source = CrumbleSource::SPROUT;
      c.crumble_visual_type = s.visual_growth_phase;
    } else {
      c.crumble_source = CrumbleSource::ADULT;
      c.crumble_visual_type = "ADULT";
    }
    // Stays not completed until finished_record, so is_own_crumble_playing can recognise this
    // death on later calls.
    c.death_record = {in.day_index, s.current_lifecycle_id, in.date_key, false};
    c.death_record_changed = c.death_record != in.death_record;
    c.leaf_fall = LeafFallMode::STOP_AND_CLEAR;
    return c;
  }

  // A dead plant whose death was already played, or was not found just now, lands here too.
  if (s.is_dead || s.plant_stage <= 0) {
    c.view = PlantView::EMPTY_POT;
    c.leaf_fall = LeafFallMode::STOP_AND_CLEAR;
    return c;
  }
  if (s.topiary_active) {
    c.view = PlantView::TOPIARY;
    c.topiary_id = s.active_topiary_id;
  } else if (c.growth_stage < PlantState::ADULT_GROWTH_START) {
    c.view = PlantView::SPROUT;
  } else {
    c.view = PlantView::ADULT;
    // The living adult takes its picture from plant_stage; a crumble keeps the value from
    // get_adult_stage set above.
    c.adult_stage = std::clamp(s.plant_stage, 1, PlantState::ADULT_TEXTURE_COUNT);
  }
  set_leaves(c, s);
  return c;
}

DeathAnimationRecord PlantViewChooser::finished_record(const DeathAnimationRecord& record, int day_index) {
  // The copy keeps the lifecycle id and the date key, the two values should_skip_death_animation
  // compares later.
  DeathAnimationRecord r = record;
  r.day_index = day_index;
  r.completed = true;
  return r;
}

}  // namespace sv
