/*
 * Picks the shape of the next trim and decides whether a plant may take it on a given date. The
 * functions keep no state and only read the plant: its trim count and last Christmas winter select
 * the shape, then its health, phase, stage and waterings decide. PlantState::activate_topiary
 * applies a trim and moves those counters, so asking twice without a trim between gives the same
 * shape for the same date.
 */
#include "game/plant/plant_topiary_controller.h"

#include "game/calendar/date_service.h"
#include "game/plant/plant_state.h"

namespace sv {

// The pointer leads into the constant catalogue, so it stays valid for the whole run and the
// caller does not own it.
const TopiaryDefinition* PlantTopiaryController::get_definition(std::string_view shape_id) {
  for (const TopiaryDefinition& d : TOPIARY_DEFINITIONS) {
    if (d.id == shape_id) return &d;
  }
  return nullptr;
}

bool PlantTopiaryController::has_shape(std::string_view shape_id) {
  return get_definition(shape_id) != nullptr;
}

// One id spans the turn of the year: 2025-12-20 and 2026-01-05 both give 2025, so a Christmas trim
// in December is not offered again in January. An unreadable date counts as out of season.
int PlantTopiaryController::get_winter_season_id(const std::string& date_key) {
  const DateParts parts = DateService::parse_date_key(date_key);
  if (!parts.valid) return -1;
  if (parts.month == 12) return parts.year;
  if (parts.month == 1) return parts.year - 1;
  return -1;
}

// Uses the same two months as get_winter_season_id; the two have to change together.
bool PlantTopiaryController::is_christmas_topiary_period(const std::string& date_key) {
  const DateParts parts = DateService::parse_date_key(date_key);
  return parts.valid && (parts.month == 12 || parts.month == 1);
}

std::string PlantTopiaryController::get_shape_for_trim_number(int completed_regular_trims) {
  const int count = static_cast<int>(REGULAR_SHAPE_ORDER.size());
  // The cycle starts over after eight trims: 8 gives "heart" again and 9 "dog". In C++ the
  // remainder of a negative count is negative, so -1 is moved up to 7, "orange".
  int index = completed_regular_trims % count;
  if (index < 0) index += count;
  return std::string(REGULAR_SHAPE_ORDER[static_cast<size_t>(index)]);
}

std::string PlantTopiaryController::get_next_topiary_id(const PlantState& state,
                                                        const std::string& date_key) {
  const int winter = get_winter_season_id(date_key);
  // The seasonal shape comes first once a winter and leaves the regular cycle where it stood.
  if (winter >= 0 && state.christmas_topiary_used_winter_id != winter) {
    return std::string(CHRISTMAS_TREE_ID);
  }
  return get_shape_for_trim_number(state.regular_trim_count);
}

TopiaryEligibility PlantTopiaryController::can_apply_next_topiary(const PlantState& state,
                                                                  const std::string& date_key,
                                                                  const AssetExists& asset_exists) {
  TopiaryEligibility e;
  e.shape_id = get_next_topiary_id(state, date_key);
  const TopiaryDefinition* def = get_definition(e.shape_id);
  e.allowed = false;
  // Starts as a refusal, so both early returns below carry this reason. The stage and watering
  // figures are filled in first, so a refused trim can still show its progress.
  e.reason = "missing_asset";
  e.shape_name_key = def != nullptr ? std::string(def->name_key) : std::string();
  e.first_trim = state.total_trims == 0;
  e.required_stage = PlantState::FIRST_TRIM_REQUIRED_ADULT_STAGE;
  e.current_stage = state.get_adult_stage();
  e.required_waterings = PlantState::WATERINGS_BETWEEN_TRIMS;
  e.current_waterings = state.trim_waterings_since_last;

  if (def == nullptr) return e;
  if (asset_exists && !asset_exists(std::string(def->texture_path))) return e;

  // The order decides which reason is reported. "active" has to come before the phase test, since
  // a shaped plant is in the TOPIARY phase and would be called "not_adult".
  if (state.is_dead) {
    e.reason = "dead";
  } else if (state.topiary_active) {
    e.reason = "active";
  } else if (state.visual_growth_phase != PlantState::PHASE_ADULT) {
    e.reason = "not_adult";
  } else if (e.first_trim && e.current_stage < PlantState::FIRST_TRIM_REQUIRED_ADULT_STAGE) {
    // The first trim asks for stage 4, reached at 16 growth days; later ones ask for five
    // waterings and no particular stage. Christmas trims count in total_trims, so one of them can
    // be the first.
    e.reason = "first_stage_locked";
  } else if (!e.first_trim && e.current_waterings < PlantState::WATERINGS_BETWEEN_TRIMS) {
    e.reason = "waterings_locked";
  } else {
    e.allowed = true;
    e.reason.clear();
  }
  return e;
}

TopiaryEligibility PlantTopiaryController::can_apply_topiary(const std::string& /*shape_id*/,
                                                             const PlantState& state,
                                                             const std::string& date_key,
                                                             const AssetExists& asset_exists) {
  // The answer is about the next shape in turn, named in the result's shape_id, even when the
  // caller asked for another.
  return can_apply_next_topiary(state, date_key, asset_exists);
}

}  // namespace sv
