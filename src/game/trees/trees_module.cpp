/*
 * Puts the month's tree picture on one node and the day's wind on another, and gives developers a
 * wind override and a status readout. Day application, the per-frame update and a developer
 * refresh all end in apply, which compares the wanted state with the last applied one in shown_
 * and touches only what differs. bind has to run first, since it finds the nodes and keeps the
 * scene's own picture as the fallback.
 */
#include "game/trees/trees_module.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "game/calendar/date_service.h"
#include "game/calendar/prop_state_texts.h"
#include "engine/render/sprite.h"
#include "game/trees/tree_wind_controller.h"

namespace sv::trees {

// The picture is read here, before apply can replace it; read later, the fallback could be some
// month's picture. Either node may be absent, so later code checks both pointers.
void TreesModule::bind(Node& room, RoomContext&) {
  trees_ = room.get_node_as<Sprite>("Layers/Trees");
  wind_ = room.get_node_as<TreeWindController>("Layers/TreeWindController");
  original_ = trees_ ? trees_->get_texture() : nullptr;
  if (!original_) {
    log_warning("Trees source texture is missing.");
    return;
  }
  cache_.clear();
}

TreesModule::Shown TreesModule::wanted(const RoomContext& ctx) {
  Shown s;
  // Clamping keeps the month (day / 30) within 0 to 11 and keeps a wanted day from equalling -1,
  // which marks that nothing has been applied yet.
  s.visual_day_index = std::clamp(ctx.view.visual_day_index, 0, 359);
  s.year_seed = ctx.year_seed;
  s.wind_strength = ctx.view.tree_wind_strength;
  s.wind_direction = ctx.view.tree_wind_direction;
  s.debug_draw = ctx.overrides.is_mode_active() && ctx.overrides.debug_draw_tree_analysis;
  return s;
}

// Does nothing until a first apply has replaced the -1 day. Since apply stores what it showed, one
// change leads to one apply and the next frame compares equal.
void TreesModule::update(RoomContext& ctx, double) {
  // Only a change that no day application brought needs this; the day itself is applied first.
  if (shown_.visual_day_index >= 0 && !(wanted(ctx) == shown_)) apply(ctx);
}

void TreesModule::apply(RoomContext& ctx) {
  const Shown next = wanted(ctx);
  // Day 29 to day 30 goes from month 0 to month 1 and swaps the picture; day 30 to 31 keeps it. A
  // new year seed swaps it even within the same month.
  const bool same_month = shown_.visual_day_index >= 0 && shown_.year_seed == next.year_seed &&
                          shown_.visual_day_index / 30 == next.visual_day_index / 30;
  const TreeAnalysis& analysis = cache_.get(ctx.resources, next.visual_day_index / 30, next.year_seed);
  if (trees_ && !same_month) trees_->set_texture(analysis.texture ? analysis.texture : original_);
  if (wind_) {
    // Within one look the sway keeps its rhythm; a new day, wind or seed lays the accents out again.
    const bool same_wind = same_month && shown_.visual_day_index == next.visual_day_index &&
                           shown_.wind_strength == next.wind_strength && shown_.wind_direction == next.wind_direction;
    if (!same_wind) {
      wind_->configure(analysis, next.wind_strength, next.wind_direction, TreeWindController::layout_seed_for(next.year_seed),
                       TreeWindController::timing_seed_for(next.year_seed, next.visual_day_index, next.wind_strength));
    }
    // Set outside the check above so that toggling the overlay alone doesn't restart the sway.
    wind_->set_debug_draw_tree_analysis(next.debug_draw);
  }
  // Stored last, because both comparisons above need the previous state.
  shown_ = next;
}

// ---- developer tools ----------------------------------------------------------------------------

namespace {

const char* yes_no(bool v) { return v ? "YES" : "NO"; }

const char* wind_strength_name(int strength) {
  return strength >= 0 && strength <= 2 ? tree_wind_strength_to_string(strength) : "AUTO";
}

}  // namespace

// The override goes none, light, medium and back to the day's own.
void TreesModule::developer_actions(const RoomContext&, DeveloperActions& actions) {
  actions.add("wind.cycle", "Ветер: AUTO", [](RoomContext& ctx, DeveloperRefresh& refresh) {
    int& wind = ctx.overrides.debug_tree_wind_override;
    // From -1 (AUTO) the presses give 0, 1, 2 and then -1 again. The wind node takes its strength
    // from ctx.view, so the override shows there only once the view carries it.
    wind = wind >= 2 ? -1 : wind + 1;
    refresh.trees = refresh.clouds = refresh.day_info = true;
  });
}

void TreesModule::developer_refresh(RoomContext& ctx, const DeveloperRefresh& refresh) {
  if (refresh.trees) apply(ctx);
}

void TreesModule::developer_status(const RoomContext& ctx, DeveloperStatus& status) const {
  const DayView& v = ctx.view;
  // The button shows the override, while the TREE WIND line shows the strength in the day view, so
  // AUTO on the button can stand beside a named strength.
  const int wind_override = ctx.overrides.debug_tree_wind_override;
  status.button_text("wind.cycle", format("Ветер: %s", wind_strength_name(wind_override)));
  auto line = [&status](std::string text) { status.line(DeveloperBlock::TREES, std::move(text)); };
  const int month_index = DateService::get_month_index(v.visual_day_index);
  line(format("TREE SEASON: %s COLOR: %s", TreeSeasonRenderer::get_season_name(month_index).c_str(),
              TreeSeasonRenderer::get_month_color(month_index).to_hex().c_str()));
  // Only looks the month up; if the cache has no entry, the count reads 0.
  const TreeAnalysis* shown = cache_.find(month_index, ctx.year_seed);
  line(format("BLOSSOMS: %d", shown ? shown->blossom_count : 0));
  line(format("TREE WIND: %s", wind_strength_name(v.tree_wind_strength)));
  if (wind_) {
    const TreeWindController& w = *wind_;
    line(format("WIND SOURCES: %d", w.get_source_count()));
    line(format("TREE UNITS: %d ACTIVE: %d", w.get_tree_region_count(), w.get_active_tree_region_count()));
    line(format("PEAKS: %s", w.get_peak_xs_text().c_str()));
    line(format("ACCENTS: %d", w.get_accent_count()));
    line("WIND LAYOUT: CROWN PROFILE");
    line("WIND MOTION: TRAVELING SWAY");
    line(format("WAVE STEP: %d", w.get_wave_step()));
    line(format("TREE STATES: %s", w.get_region_states_text().c_str()));
    // Crowns are numbered from 1 here, so an index still at its initial -1 prints as 0.
    line(format("CENTER BONUS: %s REGION: %d", yes_no(w.has_center_bonus_accent()), w.get_center_region_index() + 1));
    line(format("CANOPY X: %s", w.get_canopy_x_range_text().c_str()));
    line(format("ANCHORS: %s", w.get_anchor_positions_text().c_str()));
    line(format("HEIGHT PATTERN: %s", w.get_height_pattern_text().c_str()));
    line(format("HEIGHT LEVELS: %s", w.get_region_height_levels_text().c_str()));
    line(format("ANCHOR ROWS: %s", w.get_anchor_y_text().c_str()));
    line(format("UNIQUE ROWS: %d", w.get_unique_anchor_y_count()));
    line(format("CENTER HEIGHTS: %s", w.get_center_heights_text().c_str()));
  }
  line(format("WIND DIRECTION: %s", wind_direction_to_string(v.tree_wind_direction)));
}

}  // namespace sv::trees
