#include "game/debug/developer_tools_module.h"

#include <algorithm>
#include <cctype>

#include "engine/core/engine_services.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/render/canvas_item.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/theme.h"
#include "game/audio/audio_module.h"
#include "game/audio/room_audio.h"
#include "game/clock/clock_module.h"
#include "game/clouds/clouds_module.h"
#include "game/lighting/lighting_module.h"
#include "game/plant_view/plant_view_choice.h"
#include "game/plant_view/plant_view_module.h"
#include "game/props/prop_state_texts.h"
#include "game/care/care_actions.h"
#include "game/room/room_host.h"
#include "game/trees/tree_wind_controller.h"
#include "game/trees/trees_module.h"
#include "game/lighting/time_of_day_controller.h"
#include "game/platform/platform_module.h"
#include "game/plant_view/plant_death_controller.h"
#include "game/plant_view/plant_sprout_controller.h"
#include "game/plant_view/plant_topiary_display.h"
#include "game/visitors/window_bird.h"
#include "game/visitors/window_visitors.h"
#include "game/visitors/cat_controller.h"
#include "game/visitors/visitors_module.h"

namespace sv {

namespace {

constexpr int kLastDay = DebugPlantTimeline::MAX_DAYS - 1;
constexpr int kMinutesPerDay = 24 * 60;

const char* yes_no(bool v) { return v ? "YES" : "NO"; }

// What a sprite is tinted with: the lighting sets its self-modulate, a parent may add its own.
std::string tint_text(const CanvasItem& item) {
  const Color m = item.get_modulate(), s = item.get_self_modulate();
  const Color c(m.r * s.r, m.g * s.g, m.b * s.b, m.a * s.a);
  return format("#%02X%02X%02X%02X", c.r8(), c.g8(), c.b8(), c.a8());
}

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

const char* visitor_mode_name(VisitorDebugMode mode) {
  switch (mode) {
    case VisitorDebugMode::FORCE_ON: return "FORCE ON";
    case VisitorDebugMode::FORCE_OFF: return "FORCE OFF";
    case VisitorDebugMode::AUTO: break;
  }
  return "AUTO";
}

int visitor_mode_code(VisitorDebugMode mode) {
  switch (mode) {
    case VisitorDebugMode::FORCE_ON: return WindowVisitors::CAT_MODE_FORCED_ON;
    case VisitorDebugMode::FORCE_OFF: return WindowVisitors::CAT_MODE_FORCED_OFF;
    case VisitorDebugMode::AUTO: break;
  }
  return WindowVisitors::CAT_MODE_AUTO;
}

const char* wind_strength_name(int strength) {
  switch (strength) {
    case 0:
    case 1:
    case 2: return tree_wind_strength_to_string(strength);
    default: return "AUTO";
  }
}

const char* lighting_label(int mode) {
  static const char* const names[] = {"MORN", "DAY", "SET", "EVEN", "NITE"};
  return names[std::clamp(mode, 0, 4)];
}

const char* weather_label(int weather) {
  static const char* const names[] = {"CLEAR", "CLOUDY", "STORM"};
  return names[std::clamp(weather, 0, 2)];
}

// The growth group's buttons that set growth days: label and value. A label names the phase and
// the count the value really gives (5 growth days are the first bridge stage, 10 the first adult
// picture).
struct GrowthPreset {
  const char* label;
  int growth_days;
};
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

template <class T>
T* DeveloperToolsModule::module() const {
  return host_ ? host_->find_module<T>() : nullptr;
}

PlantViewModule* DeveloperToolsModule::plant_view() const { return module<PlantViewModule>(); }

// ---- binding and the panel ------------------------------------------------------------------------

void DeveloperToolsModule::bind(Node& room, RoomContext& ctx) {
  ctx_ = &ctx;
  host_ = dynamic_cast<RoomHost*>(&room);
  menu_overlay_ = room.get_node_as<CanvasItem>("UIOverlay/MainMenuOverlay");
  panel_item_ = room.get_node_as<CanvasItem>("UIOverlay/DebugPanel");
  panel_ = dynamic_cast<Control*>(panel_item_);
  toggle_item_ = room.get_node_as<CanvasItem>("UIOverlay/TopRightControls/DebugToggleButton");
  toggle_button_ = dynamic_cast<Button*>(toggle_item_);
  day_label_item_ = room.get_node_as<CanvasItem>("Debug/DebugDayLabel");
  day_label_ = dynamic_cast<Label*>(day_label_item_);
  cat_ = room.get_node_as<CatController>("Layers/Cat");
  tree_wind_ = room.get_node_as<trees::TreeWindController>("Layers/TreeWindController");
  if (Node* layers = room.get_node("Layers")) {
    bird_sprite_ = dynamic_cast<CanvasItem*>(layers->find_child("BirdSprite"));
    cat_sprite_ = dynamic_cast<CanvasItem*>(layers->find_child("CatSprite"));
    topiary_sprite_ = dynamic_cast<CanvasItem*>(layers->find_child("TopiarySprite"));
  }
  if (panel_item_) panel_item_->hide();
  if (day_label_item_) day_label_item_->hide();

  if (ctx.overrides.is_mode_active()) {
    ensure_history(ctx);
    if (panel_ && room.tree()) {
      auto theme = std::make_shared<Theme>(room.tree()->services().resource_dir());
      theme->load("themes/sillvane_ui_theme.json");
      panel_->set_theme(theme);
      if (toggle_button_) toggle_button_->set_theme(theme);
      if (day_label_) day_label_->set_theme(theme);
    }
    build_panel(ctx);
    if (toggle_button_) toggle_button_->pressed.connect([this] { show_debug_panel(*ctx_); }, room.lifetime());
  }
  if (SceneTree* tree = room.tree()) {
    std::weak_ptr<void> alive = room.lifetime();
    tree->call_deferred([this, alive, &ctx] {
      if (!alive.expired()) refresh_top_right_controls(ctx);
    });
  }
}

Control* DeveloperToolsModule::add_row(Control* parent, const std::string& name) {
  if (!parent) return nullptr;
  auto* row = parent->create_child<HBoxContainer>(name);
  row->set_separation(1);
  return row;
}

Label* DeveloperToolsModule::add_title(Control* parent, const std::string& text) {
  if (!parent) return nullptr;
  auto* title = parent->create_child<Label>("Title");
  title->set_text(text);
  title->add_theme_font_size_override(FONT_SIZE);
  return title;
}

Button* DeveloperToolsModule::add_button(Control* row, const std::string& text, std::function<void()> on_press,
                                         int font_size) {
  if (!row) return nullptr;
  // Node names without spaces, so input scripts can reach every button by its path.
  std::string name = text;
  std::replace(name.begin(), name.end(), ' ', '_');
  auto* button = row->create_child<Button>(name);
  button->set_text(text);
  button->set_theme_type_variation("MenuButton");
  button->add_theme_font_size_override(font_size);
  button->set_custom_minimum_size({0, BUTTON_MIN_HEIGHT});
  button->set_h_size_flags(Control::SIZE_EXPAND_FILL);
  button->pressed.connect([this, on_press = std::move(on_press)] {
    if (!ctx_ || !ctx_->overrides.is_mode_active()) return;
    on_press();
    release_ui_focus();
    update_texts(*ctx_);
    if (host_) host_->context().changes.menu = true;
  });
  buttons_.push_back(button);
  return button;
}

void DeveloperToolsModule::build_panel(RoomContext& ctx) {
  if (!panel_) return;
  RoomContext* c = &ctx;
  // The panel on the right: the plant on the shelf and most of the window stay in view.
  panel_->set_theme_type_variation("MenuPanel");
  panel_->set_mouse_filter(Control::MOUSE_FILTER_STOP);
  // Below the top-right controls, so the menu button stays in reach with the panel open.
  panel_->set_rect({96, 10, 63, 79});
  auto* root = panel_->get_node_as<VBoxContainer>("Root");
  if (!root) {
    root = panel_->create_child<VBoxContainer>("Root");
    root->set_anchors_full_rect();
    root->set_offset(Control::SIDE_LEFT, 2);
    root->set_offset(Control::SIDE_TOP, 2);
    root->set_offset(Control::SIDE_RIGHT, -2);
    root->set_offset(Control::SIDE_BOTTOM, -2);
    root->set_separation(1);
    Control* header = add_row(root, "Header");
    auto* title = header->create_child<Label>("Title");
    title->set_text("DEBUG");
    title->add_theme_font_size_override(FONT_SIZE);
    title->set_h_size_flags(Control::SIZE_EXPAND_FILL);
    Button* hide = add_button(header, "Hide", [this, c] { hide_debug_panel(*c); });
    hide->set_name("HideDebug");
    hide->set_h_size_flags(Control::SIZE_FILL);
    hide->set_custom_minimum_size({18, BUTTON_MIN_HEIGHT});
    auto* scroll = root->create_child<ScrollContainer>("DebugScroll");
    scroll->set_theme_type_variation("CompactScroll");
    scroll->set_v_size_flags(Control::SIZE_EXPAND_FILL);
    content_ = scroll->create_child<VBoxContainer>("ScrollContent");
    content_->set_separation(1);
  } else {
    content_ = panel_->get_node_as<VBoxContainer>("Root/DebugScroll/ScrollContent");
  }
  if (!content_) return;
  auto missing = [&](const char* name) { return content_->get_node(name) == nullptr; };

  if (missing("DayButtons")) {
    Control* row = add_row(content_, "DayButtons");
    add_button(row, "< Day", [this, c] { navigate_day(*c, -1); })->set_name("PreviousDay");
    add_button(row, "Day >", [this, c] { next_day(*c); })->set_name("NextDay");
  }
  if (missing("MonthButtons")) {
    Control* row = add_row(content_, "MonthButtons");
    add_button(row, "< Month", [this, c] { step_month(*c, -1); })->set_name("PreviousMonth");
    add_button(row, "Month >", [this, c] { step_month(*c, 1); })->set_name("NextMonth");
  }
  if (missing("WindButtons")) {
    Control* row = add_row(content_, "WindButtons");
    wind_button_ = add_button(row, "Ветер: AUTO", [this, c] { cycle_tree_wind(*c); });
    wind_button_->set_name("WindOverride");
  }
  if (missing("CareButtons")) {
    Control* row = add_row(content_, "CareButtons");
    add_button(row, "Water", [this, c] { set_active_decision(*c, WaterDecision::WATERED); })->set_name("Water");
    add_button(row, "Dry", [this, c] { set_active_decision(*c, WaterDecision::DRY); })->set_name("Dry");
  }
  if (missing("LightingButtons")) {
    Control* row = add_row(content_, "LightingButtons");
    for (int mode = 0; mode < 5; ++mode)
      lighting_buttons_.push_back(
          add_button(row, lighting_label(mode), [this, c, mode] { set_lighting_override(*c, mode); }, SMALL_FONT_SIZE));
  }
  if (missing("WeatherButtons")) {
    Control* row = add_row(content_, "WeatherButtons");
    for (int weather = 0; weather < 3; ++weather)
      weather_buttons_.push_back(
          add_button(row, weather_label(weather), [this, c, weather] { set_weather_override(*c, weather); }));
  }
  if (missing("TimeButtons")) {
    Control* row = add_row(content_, "TimeButtons");
    add_button(row, "-1H", [this, c] { shift_time_hours(*c, -1); });
    add_button(row, "+1H", [this, c] { shift_time_hours(*c, 1); });
    time_button_ = add_button(row, "REAL*", [this, c] { use_real_time(*c); });
  }
  if (missing("PlantTestReset")) {
    Control* row = add_row(content_, "PlantTestReset");
    add_button(row, "Plant test reset", [this, c] { plant_test_reset(*c); });
  }
  if (missing("DebugStartMode")) {
    Control* row = add_row(content_, "DebugStartMode");
    start_mode_button_ = add_button(row, "", [c] {
      c->overrides.debug_start_fresh_plant_on_run = !c->overrides.debug_start_fresh_plant_on_run;
    });
  }
  const auto shape_name = [c](const TopiaryDefinition& d) {
    const std::string key(d.name_key);
    const std::string text = c->translations.translate(key);
    return upper(text.empty() || text == key ? std::string(d.id) : text);
  };
  // Two buttons a row.
  const auto grid_button = [this](Control* group, Control*& row, int& in_row, const std::string& text,
                                  std::function<void()> press) {
    if (!row || in_row == 2) {
      row = add_row(group, format("Row%d", static_cast<int>(group->get_child_count())));
      in_row = 0;
    }
    ++in_row;
    return add_button(row, text, std::move(press), SMALL_FONT_SIZE);
  };
  if (missing("TopiaryPreview")) {
    auto* group = content_->create_child<VBoxContainer>("TopiaryPreview");
    add_title(group, "TOPIARY PREVIEW");
    Control* row = nullptr;
    int in_row = 0;
    grid_button(group, row, in_row, "AUTO", [this, c] { preview_topiary(*c, ""); });
    for (const TopiaryDefinition& d : PlantTopiaryController::TOPIARY_DEFINITIONS) {
      const std::string id(d.id);
      grid_button(group, row, in_row, shape_name(d), [this, c, id] { preview_topiary(*c, id); });
    }
  }
  if (missing("WindowDustDebug")) {
    auto* group = content_->create_child<VBoxContainer>("WindowDustDebug");
    add_title(group, "WINDOW DUST");
    Control* r1 = add_row(group, "Row1");
    add_button(r1, "Dust -", [this, c] { lock_dust(*c, c->view.window_dust_level - 1); });
    add_button(r1, "Dust +", [this, c] { lock_dust(*c, c->view.window_dust_level + 1); });
    add_button(r1, "Dust 0", [this, c] { lock_dust(*c, 0); });
    Control* r2 = add_row(group, "Row2");
    add_button(r2, "Dust 7", [this, c] { lock_dust(*c, WindowDustState::GROWTH_BLOCK_DUST_DAYS); });
    add_button(r2, "Dust 10", [this, c] { lock_dust(*c, WindowDustState::MAX_DUST_DAYS); });
    add_button(r2, "Wipe", [this, c] { unlock_dust(*c); });
    Control* r3 = add_row(group, "Row3");
    dust_lock_button_ = add_button(r3, "Dust AUTO", [this, c] { toggle_dust_lock(*c); });
  }
  if (missing("BirdDebug")) {
    auto* group = content_->create_child<VBoxContainer>("BirdDebug");
    add_title(group, "BIRD");
    Control* row = add_row(group, "Row1");
    bird_mode_button_ = add_button(row, "Bird: AUTO", [this, c] { cycle_bird_mode(*c); });
    add_button(row, "Bird anim", [this, c] {
      c->overrides.cat_debug_mode = VisitorDebugMode::FORCE_OFF;
      if (auto* visitors = module<VisitorsModule>()) {
        visitors->visitors().set_cat_developer_mode(WindowVisitors::CAT_MODE_FORCED_OFF);
        if (cat_) cat_->hide_cat();
        visitors->visitors().bird().start_animation_cycle(true);
      }
    });
    bird_status_ = group->create_child<Label>("Status");
    bird_status_->add_theme_font_size_override(SMALL_FONT_SIZE);
  }
  if (missing("CatDebug")) {
    auto* group = content_->create_child<VBoxContainer>("CatDebug");
    add_title(group, "CAT");
    Control* r1 = add_row(group, "Row1");
    add_button(r1, "Cat AUTO", [this, c] { set_cat_mode(*c, VisitorDebugMode::AUTO); });
    add_button(r1, "Cat ON", [this, c] { set_cat_mode(*c, VisitorDebugMode::FORCE_ON); });
    add_button(r1, "Cat OFF", [this, c] { set_cat_mode(*c, VisitorDebugMode::FORCE_OFF); });
    Control* r2 = add_row(group, "Row2");
    add_button(r2, "Cat Anim", [this] {
      if (cat_) cat_->restart_animation_now();
    });
    add_button(r2, "Cat X 0", [this, c] { set_cat_offset(*c, 0); });
    add_button(r2, "Cat X -15", [this, c] { set_cat_offset(*c, -15); });
    cat_status_ = group->create_child<Label>("Status");
    cat_status_->add_theme_font_size_override(SMALL_FONT_SIZE);
  }
  if (missing("GrowthTopiaryDebug")) {
    auto* group = content_->create_child<VBoxContainer>("GrowthTopiaryDebug");
    add_title(group, "GROWTH / TOPIARY");
    Control* row = nullptr;
    int in_row = 0;
    grid_button(group, row, in_row, "Growth +1",
                [this, c] { set_growth_days(*c, c->overrides.debug_shown_state.successful_growth_days + 1); });
    grid_button(group, row, in_row, "Growth -1",
                [this, c] { set_growth_days(*c, c->overrides.debug_shown_state.successful_growth_days - 1); });
    for (const GrowthPreset& preset : kGrowthPresets) {
      const int days = preset.growth_days;
      grid_button(group, row, in_row, preset.label, [this, c, days] { set_growth_days(*c, days); });
    }
    for (const TopiaryDefinition& d : PlantTopiaryController::TOPIARY_DEFINITIONS) {
      const std::string id(d.id);
      grid_button(group, row, in_row, shape_name(d), [this, c, id] { preview_topiary(*c, id); });
    }
    for (const SyntheticDate& date : kSyntheticDates) {
      const std::string key = date.date_key;
      grid_button(group, row, in_row, date.label, [this, c, key] { start_synthetic_date(*c, key); });
    }
    grid_button(group, row, in_row, "Next Topiary Day", [this, c] {
      PlantState state = c->overrides.debug_shown_state;
      if (!state.topiary_active) return;
      state.topiary_started_date = DateService::add_days(state.topiary_started_date, -1);
      state.topiary_expires_date = DateService::add_days(state.topiary_expires_date, -1);
      state.refresh_topiary(c->view.date_key);
      c->overrides.debug_preview_plant_state = state;
      show_developer_plant(*c);
    });
    grid_button(group, row, in_row, "End Topiary", [this, c] {
      PlantState state = c->overrides.debug_shown_state;
      if (!state.topiary_active) return;
      state.topiary_started_date = DateService::add_days(c->view.date_key, -PlantState::TOPIARY_DURATION_DAYS);
      state.topiary_expires_date = c->view.date_key;
      state.refresh_topiary(c->view.date_key);
      c->overrides.debug_preview_plant_state = state;
      show_developer_plant(*c);
    });
    grid_button(group, row, in_row, "Kill Current Visual", [this, c] {
      c->overrides.debug_day_override_enabled = true;
      PlantState state = c->overrides.debug_shown_state;
      state.is_dead = true;
      state.plant_stage = 0;
      state.visual_growth_phase = PlantState::PHASE_DEAD;
      c->overrides.debug_preview_plant_state = state;
      show_developer_plant(*c);
    });
    grid_button(group, row, in_row, "Leaf Fall Test", [this, c] {
      if (auto* view = plant_view()) view->start_leaf_fall_test(*c);
    });
    grid_button(group, row, in_row, "Leaf Fall Stop", [this] {
      if (auto* view = plant_view()) view->stop_leaf_fall();
    });
  }
  if (missing("Status")) {
    status_ = content_->create_child<Label>("Status");
    status_->add_theme_font_size_override(SMALL_FONT_SIZE);
    status_->set_autowrap(true);
  }
}

void DeveloperToolsModule::refresh_top_right_controls(const RoomContext& ctx) {
  const bool developer = ctx.overrides.is_mode_active();
  if (toggle_item_) toggle_item_->set_visible(developer && !ctx.overrides.debug_panel_shown);
  if (toggle_button_ && developer && toggle_button_->get_text().empty()) {
    toggle_button_->set_text("DBG");
    toggle_button_->set_theme_type_variation("MenuButton");
    toggle_button_->add_theme_font_size_override(SMALL_FONT_SIZE);
    toggle_button_->set_rect({2, 2, 14, BUTTON_MIN_HEIGHT});
  }
  if (!developer && panel_item_) panel_item_->hide();
}

void DeveloperToolsModule::release_ui_focus() {
  if (panel_) {
    if (Control* focused = panel_->get_focus_owner()) focused->release_focus();
  }
}

// ---- hooks --------------------------------------------------------------------------------------

void DeveloperToolsModule::apply_day(RoomContext& ctx) {
  day_applied_ = true;
  if (!ctx.overrides.is_mode_active()) return;
  if (ctx.view.developer_history) {
    const DebugDayResult& day = ctx.overrides.debug_timeline.get_day_result(ctx.view.day_index);
    const PlantState& shown = *ctx.view.plant;
    log_info(format("Plant debug: day=%d decision=%s dry_days=%d stage=%d tint=%d history_source=DEBUG",
                    ctx.view.day_index + 1, water_decision_name(day.care_decision), shown.dry_days,
                    shown.plant_stage, shown.get_dry_tint_level()));
  }
  update_texts(ctx);
}

void DeveloperToolsModule::update(RoomContext& ctx, double) {
  if (!ctx.overrides.is_mode_active()) return;
  check_cloud_day_complete(ctx);
  if (texts_dirty_) update_texts(ctx);
}

void DeveloperToolsModule::flush(RoomContext& ctx) {
  if (ctx.overrides.is_mode_active() && (ctx.changes.plant_view || ctx.changes.menu)) texts_dirty_ = true;
}

bool DeveloperToolsModule::on_key(RoomContext& ctx, const InputEvent& event) {
  if (!ctx.overrides.is_mode_active()) return false;
  // The menu takes the keys while it is open.
  if (menu_overlay_ && menu_overlay_->is_visible()) return false;
  DeveloperOverrides& dev = ctx.overrides;
  switch (event.key) {
    case Key::F10: toggle_debug_panel(ctx); return true;
    case Key::C:
      dev.debug_fast_cloud = !dev.debug_fast_cloud;
      update_day_view(ctx);
      restart_clouds(ctx);
      break;
    case Key::R: restart_clouds(ctx); break;
    case Key::UP: shift_time_hours(ctx, 1); break;
    case Key::DOWN: shift_time_hours(ctx, -1); break;
    case Key::LEFT:
    case Key::A: navigate_day(ctx, -1); break;
    case Key::RIGHT:
    case Key::D:
      release_ui_focus();
      next_day(ctx);
      break;
    case Key::HOME: set_debug_day(ctx, 0); break;
    case Key::END: set_debug_day(ctx, kLastDay); break;
    case Key::TAB:
      dev.debug_label_visible = !dev.debug_label_visible;
      update_day_label(ctx);
      break;
    case Key::N: set_debug_day(ctx, dev.debug_day_index + 1); break;
    case Key::G: start_cloud_run(ctx, false); break;
    case Key::H: start_cloud_run(ctx, true); break;
    default: return false;
  }
  update_texts(ctx);
  return true;
}

void DeveloperToolsModule::on_care(RoomContext& ctx, const CareOutcome& outcome) {
  if (outcome.refusal != CareRefusal::DEVELOPER_DAY || !ctx.overrides.is_mode_active()) return;
  DeveloperOverrides& dev = ctx.overrides;
  DebugPlantTimeline& timeline = dev.debug_timeline;
  const int day = ctx.view.day_index;
  RoomAudio* audio = nullptr;
  if (auto* a = module<AudioModule>()) audio = &a->room_audio();
  ensure_history(ctx);
  dev.debug_preview_plant_state.reset();
  switch (outcome.action) {
    case CareAction::WATER:
      timeline.set_care_decision(day, WaterDecision::WATERED);
      ctx.care_status_key = "CARE_WATERED";
      if (audio) audio->play_water_sfx();
      break;
    case CareAction::WIPE_WINDOW:
      dev.debug_window_dust_locked = false;
      update_day_view(ctx);
      if (ctx.view.window_dust_level == 0 || ctx.view.window_wiped_today) {
        ctx.changes.menu = true;
        return;
      }
      timeline.set_wipe_window(day, true);
      ctx.care_status_key = "CARE_WINDOW_WIPED";
      if (audio) audio->play_wipe_window_sfx();
      ctx.changes.dust_view = true;
      break;
    case CareAction::REPLANT:
      timeline.set_replant(day, true);
      ctx.care_status_key = "CARE_REPLANTED";
      dev.pending_debug_day_index = -1;
      if (auto* view = plant_view()) {
        view->cancel_death(ctx);
        view->stop_leaf_fall();
      }
      ctx.changes.dust_view = true;
      break;
    case CareAction::TRIM: {
      const TopiaryEligibility eligibility = next_topiary_eligibility(ctx);
      timeline.set_trim_shape(day, eligibility.shape_id);
      break;
    }
  }
  show_developer_plant(ctx);
}

// ---- the developer day ---------------------------------------------------------------------------

void DeveloperToolsModule::ensure_history(RoomContext& ctx) {
  DeveloperOverrides& dev = ctx.overrides;
  if (!dev.is_mode_active()) return;
  dev.debug_day_override_enabled = true;
  if (!dev.debug_timeline.is_initialized()) {
    const std::string today = today_from_clock(ctx.clock).date_key;
    dev.debug_timeline.ensure_initialized(today.empty() ? DebugPlantTimeline::FALLBACK_BASE_DATE : today);
  }
  dev.debug_plant_history_enabled = true;
}

void DeveloperToolsModule::start_fresh_timeline(RoomContext& ctx) {
  DeveloperOverrides& dev = ctx.overrides;
  dev.debug_day_override_enabled = true;
  dev.debug_day_index = 0;
  dev.debug_plant_history_enabled = true;
  dev.debug_timeline = DebugPlantTimeline(ctx.topiary_asset_exists);
  dev.debug_timeline.start(today_from_clock(ctx.clock).date_key);
  dev.debug_preview_plant_state.reset();
  dev.pending_debug_day_index = -1;
  dev.debug_played_death_events.clear();
  ctx.death_animation.day_index = -1;
  ctx.death_animation.completed = false;
  if (auto* view = plant_view()) {
    view->cancel_death(ctx);
    view->stop_leaf_fall();
  }
  ctx.death_animation.playing = false;
  update_day_view(ctx);
  ctx.changes.plant_view = true;
  ctx.changes.menu = true;
}

// The shown state is drawn now; the day itself is applied by the director's next day update.
void DeveloperToolsModule::show_developer_plant(RoomContext& ctx) {
  update_day_view(ctx);
  ctx.changes.plant_view = true;
  ctx.changes.menu = true;
  texts_dirty_ = true;
}

void DeveloperToolsModule::set_debug_day(RoomContext& ctx, int day_index) {
  DeveloperOverrides& dev = ctx.overrides;
  if (!dev.is_mode_active()) return;
  dev.debug_day_override_enabled = true;
  if (dev.debug_season_start_day_index < 0) dev.debug_season_start_day_index = ctx.view.real_day_index;
  ctx.care_status_key.clear();
  ensure_history(ctx);
  dev.debug_day_index = std::clamp(day_index, 0, kLastDay);
  dev.debug_preview_plant_state.reset();
  if (dev.debug_day_run_active) {
    dev.debug_day_run_active = dev.debug_all_days_run_active = false;
    log_info("Debug cloud run stopped by manual day change");
  }
  show_developer_plant(ctx);
  ctx.changes.dust_view = true;
  print_debug_day_info(ctx);
}

void DeveloperToolsModule::navigate_day(RoomContext& ctx, int delta) {
  release_ui_focus();
  ensure_history(ctx);
  if (delta < 0) {
    if (ctx.overrides.debug_day_index <= 0) return;
    if (auto* view = plant_view()) view->cancel_death(ctx);
    ctx.overrides.pending_debug_day_index = -1;
    set_debug_day(ctx, ctx.overrides.debug_day_index - 1);
  } else {
    next_day(ctx);
  }
}

void DeveloperToolsModule::next_day(RoomContext& ctx) {
  DeveloperOverrides& dev = ctx.overrides;
  if (!dev.is_mode_active()) return;
  ensure_history(ctx);
  PlantViewModule* view = plant_view();
  if ((view && view->is_death_playing()) || dev.debug_day_index >= kLastDay) return;
  DebugPlantTimeline& timeline = dev.debug_timeline;
  const int day = dev.debug_day_index;
  const DebugDisplayResult today = timeline.get_display_result(day);
  if (!today.state.is_dead && timeline.get_event(day).care_decision == WaterDecision::UNSET)
    timeline.event(day).care_decision = WaterDecision::DRY;
  timeline.recompute();

  const DebugDayResult& next = timeline.get_day_result(day + 1);
  if (next.entered_dead_now && next.entry_death_snapshot) {
    const std::string key = format("%d:%d:%d", next.lifecycle_index, next.death_source_day_index, next.day_index);
    if (dev.debug_played_death_events.insert(key).second && view) {
      dev.pending_debug_day_index = day + 1;
      const int64_t seed = PlantViewChooser::death_seed(ctx.year_seed, ctx.view.day_index);
      view->play_death_of(ctx, next.entry_death_snapshot->state, seed, [this] {
        if (!ctx_ || ctx_->overrides.pending_debug_day_index < 0) return;
        const int pending = ctx_->overrides.pending_debug_day_index;
        ctx_->overrides.pending_debug_day_index = -1;
        set_debug_day(*ctx_, pending);
      });
      texts_dirty_ = true;
      return;
    }
  }
  set_debug_day(ctx, day + 1);
}

void DeveloperToolsModule::step_month(RoomContext& ctx, int delta) {
  const int day = ctx.overrides.debug_day_index;
  const int month = std::clamp(day / 30 + delta, 0, 11);
  set_debug_day(ctx, month * 30 + day % 30);
}

void DeveloperToolsModule::set_active_decision(RoomContext& ctx, WaterDecision decision) {
  ensure_history(ctx);
  DeveloperOverrides& dev = ctx.overrides;
  if (dev.is_history_active()) {
    dev.debug_preview_plant_state.reset();
    dev.debug_timeline.set_care_decision(dev.debug_day_index, decision);
  }
  if (decision == WaterDecision::WATERED) {
    if (auto* audio = module<AudioModule>()) audio->room_audio().play_water_sfx();
  }
  show_developer_plant(ctx);
}

// ---- time, lighting, weather, wind ---------------------------------------------------------------

void DeveloperToolsModule::apply_lighting(RoomContext& ctx) {
  update_day_view(ctx);
  if (auto* lighting = module<lighting::LightingModule>()) lighting->apply_phase(ctx);
  refresh_visitors(ctx);
  texts_dirty_ = true;
}

void DeveloperToolsModule::shift_time_hours(RoomContext& ctx, int hours) {
  DeveloperOverrides& dev = ctx.overrides;
  if (!dev.is_mode_active()) return;
  if (!dev.debug_time_override_enabled) dev.debug_time_override_minutes = ctx.view.display_minutes;
  dev.debug_time_override_enabled = true;
  dev.debug_time_override_minutes =
      ((dev.debug_time_override_minutes + hours * 60) % kMinutesPerDay + kMinutesPerDay) % kMinutesPerDay;
  dev.debug_lighting_override = -1;
  update_day_view(ctx);
  if (auto* clock = module<ClockModule>()) clock->update_clock(ctx, 0.0, true);
  apply_lighting(ctx);
  ctx.changes.menu = true;
}

void DeveloperToolsModule::use_real_time(RoomContext& ctx) {
  ctx.overrides.debug_time_override_enabled = false;
  ctx.overrides.debug_lighting_override = -1;
  update_day_view(ctx);
  if (auto* clock = module<ClockModule>()) clock->update_clock(ctx, 0.0, true);
  apply_lighting(ctx);
}

void DeveloperToolsModule::set_lighting_override(RoomContext& ctx, int mode) {
  ctx.overrides.debug_lighting_override = std::clamp(mode, 0, 4);
  apply_lighting(ctx);
}

void DeveloperToolsModule::set_weather_override(RoomContext& ctx, int weather) {
  ctx.overrides.debug_weather_override = std::clamp(weather, 0, 2);
  apply_lighting(ctx);
  restart_clouds(ctx);
}

void DeveloperToolsModule::cycle_tree_wind(RoomContext& ctx) {
  int& wind = ctx.overrides.debug_tree_wind_override;
  wind = wind >= 2 ? -1 : wind + 1;
  update_day_view(ctx);
  if (auto* trees = module<trees::TreesModule>()) trees->apply_day(ctx);
  restart_clouds(ctx);
  print_debug_day_info(ctx);
}

void DeveloperToolsModule::restart_clouds(RoomContext& ctx) {
  update_day_view(ctx);
  if (auto* clouds = module<CloudsModule>()) clouds->reset(ctx);
}

// ---- dust and visitors ---------------------------------------------------------------------------

void DeveloperToolsModule::after_dust_change(RoomContext& ctx) {
  update_day_view(ctx);
  if (ctx.view.window_dust_locked) ctx.light_blocked_by_date[ctx.view.date_info.date_key] = ctx.view.window_dust_blocks_growth;
  ctx.changes.dust_view = true;
  show_developer_plant(ctx);
}

void DeveloperToolsModule::lock_dust(RoomContext& ctx, int level) {
  ctx.overrides.debug_window_dust_locked = true;
  ctx.overrides.debug_window_dust_level = std::clamp(level, 0, WindowDustState::MAX_DUST_DAYS);
  after_dust_change(ctx);
}

void DeveloperToolsModule::unlock_dust(RoomContext& ctx) {
  ctx.overrides.debug_window_dust_locked = false;
  after_dust_change(ctx);
}

void DeveloperToolsModule::toggle_dust_lock(RoomContext& ctx) {
  if (ctx.overrides.debug_window_dust_locked) {
    unlock_dust(ctx);
  } else {
    lock_dust(ctx, ctx.view.window_dust_level);
  }
}

void DeveloperToolsModule::refresh_visitors(RoomContext& ctx) {
  if (auto* visitors = module<VisitorsModule>()) visitors->apply_phase(ctx);
}

void DeveloperToolsModule::set_cat_mode(RoomContext& ctx, VisitorDebugMode mode) {
  ctx.overrides.cat_debug_mode = mode;
  auto* visitors = module<VisitorsModule>();
  if (!visitors) return;
  if (mode == VisitorDebugMode::FORCE_ON) {
    ctx.overrides.bird_debug_mode = VisitorDebugMode::FORCE_OFF;
    visitors->visitors().bird().set_developer_mode(WindowBird::MODE_FORCED_OFF);
  }
  visitors->visitors().set_cat_developer_mode(visitor_mode_code(mode));
  update_day_view(ctx);
  visitors->apply_day(ctx);
}

void DeveloperToolsModule::set_cat_offset(RoomContext& ctx, int offset) {
  ctx.overrides.cat_debug_x_override = offset;
  auto* visitors = module<VisitorsModule>();
  if (!visitors) return;
  visitors->visitors().set_cat_developer_offset(offset);
  visitors->apply_day(ctx);
}

void DeveloperToolsModule::cycle_bird_mode(RoomContext& ctx) {
  DeveloperOverrides& dev = ctx.overrides;
  auto* visitors = module<VisitorsModule>();
  switch (dev.bird_debug_mode) {
    case VisitorDebugMode::AUTO:
      dev.bird_debug_mode = VisitorDebugMode::FORCE_ON;
      // Acts at the next application of the visitors.
      dev.cat_debug_mode = VisitorDebugMode::FORCE_OFF;
      if (visitors) visitors->visitors().set_cat_developer_mode(WindowVisitors::CAT_MODE_FORCED_OFF);
      break;
    case VisitorDebugMode::FORCE_ON: dev.bird_debug_mode = VisitorDebugMode::FORCE_OFF; break;
    case VisitorDebugMode::FORCE_OFF: dev.bird_debug_mode = VisitorDebugMode::AUTO; break;
  }
  if (visitors) {
    visitors->visitors().bird().set_developer_mode(visitor_mode_code(dev.bird_debug_mode));
    refresh_visitors(ctx);
  }
}

// ---- plant previews --------------------------------------------------------------------------------

void DeveloperToolsModule::preview_topiary(RoomContext& ctx, const std::string& shape_id) {
  PlantViewModule* view = plant_view();
  if (shape_id.empty()) {
    ctx.overrides.debug_visual_topiary_id.clear();
    show_developer_plant(ctx);
    apply_lighting(ctx);
    return;
  }
  if (view) view->show_topiary_preview(ctx, shape_id);
  ctx.overrides.debug_visual_topiary_id = shape_id;
  apply_lighting(ctx);
}

void DeveloperToolsModule::set_growth_days(RoomContext& ctx, int growth_days) {
  DeveloperOverrides& dev = ctx.overrides;
  dev.debug_day_override_enabled = true;
  ensure_history(ctx);
  update_day_view(ctx);
  PlantState state = dev.debug_shown_state;
  if (state.is_dead || state.planted_date.empty()) state.plant_new(ctx.view.date_key);
  state.is_dead = false;
  state.death_counted = false;
  state.dry_days = 0;
  state.clear_topiary();
  // One watered day from one day fewer: the model recomputes its growth fields itself.
  state.plant_stage = 1;
  state.successful_growth_days = std::max(0, growth_days) - 1;
  state.resolve_day(true, false);
  state.refresh_sprout_state(ctx.view.date_key);
  dev.debug_preview_plant_state = state;
  show_developer_plant(ctx);
}

void DeveloperToolsModule::start_synthetic_date(RoomContext& ctx, const std::string& date_key) {
  DeveloperOverrides& dev = ctx.overrides;
  dev.debug_day_override_enabled = true;
  dev.debug_visual_topiary_id.clear();
  dev.debug_preview_plant_state.reset();
  dev.debug_timeline = DebugPlantTimeline(ctx.topiary_asset_exists);
  dev.debug_timeline.start(date_key);
  dev.debug_plant_history_enabled = true;
  set_debug_day(ctx, 0);
}

void DeveloperToolsModule::plant_test_reset(RoomContext& ctx) {
  DeveloperOverrides& dev = ctx.overrides;
  dev.debug_timeline = DebugPlantTimeline(ctx.topiary_asset_exists);
  dev.debug_timeline.start(today_from_clock(ctx.clock).date_key);
  dev.debug_plant_history_enabled = true;
  dev.debug_season_start_day_index = ctx.view.real_day_index;
  dev.debug_window_dust_locked = false;
  dev.debug_window_dust_level = 0;
  dev.debug_played_death_events.clear();
  ctx.death_animation.day_index = -1;
  ctx.death_animation.completed = false;
  if (auto* view = plant_view()) {
    view->cancel_death(ctx);
    view->stop_leaf_fall();
  }
  set_debug_day(ctx, 0);
  restart_clouds(ctx);
}

// ---- panel ----------------------------------------------------------------------------------------

void DeveloperToolsModule::show_debug_panel(RoomContext& ctx) {
  if (!ctx.overrides.is_mode_active() || !panel_item_) return;
  ctx.overrides.debug_panel_shown = true;
  panel_item_->show();
  show_developer_plant(ctx);
  update_day_label(ctx);
  refresh_top_right_controls(ctx);
}

void DeveloperToolsModule::hide_debug_panel(RoomContext& ctx) {
  ctx.overrides.debug_panel_shown = false;
  if (panel_item_) panel_item_->hide();
  update_day_view(ctx);
  ctx.changes.plant_view = true;
  if (day_label_item_) day_label_item_->hide();
  refresh_top_right_controls(ctx);
}

void DeveloperToolsModule::toggle_debug_panel(RoomContext& ctx) {
  if (!ctx.overrides.is_mode_active()) return;
  if (ctx.overrides.debug_panel_shown) {
    hide_debug_panel(ctx);
  } else {
    show_debug_panel(ctx);
  }
}

// ---- cloud runs -------------------------------------------------------------------------------------

void DeveloperToolsModule::start_cloud_run(RoomContext& ctx, bool all_days) {
  DeveloperOverrides& dev = ctx.overrides;
  dev.debug_fast_cloud = true;
  dev.debug_day_override_enabled = true;
  ensure_history(ctx);
  if (all_days) set_debug_day(ctx, 0);
  dev.debug_day_run_active = true;
  dev.debug_all_days_run_active = all_days;
  log_info(format("Debug scenario started for Day %d/%d", dev.debug_day_index + 1, DebugPlantTimeline::MAX_DAYS));
  restart_clouds(ctx);
}

void DeveloperToolsModule::check_cloud_day_complete(RoomContext& ctx) {
  DeveloperOverrides& dev = ctx.overrides;
  if (!dev.debug_day_run_active) return;
  auto* module_clouds = module<CloudsModule>();
  if (!module_clouds) return;
  const CloudScenario& clouds = module_clouds->clouds();
  if (clouds.small_flights_completed(1) < 2 || clouds.small_flights_completed(2) < 2 ||
      clouds.big_flights_completed() < 1 || clouds.is_big_cloud_flying())
    return;
  log_info(format("Debug scenario complete for Day %d/%d", dev.debug_day_index + 1, DebugPlantTimeline::MAX_DAYS));
  if (dev.debug_all_days_run_active && dev.debug_day_index < kLastDay) {
    // Moves on without set_debug_day, which would end the run.
    dev.debug_day_index += 1;
    dev.debug_preview_plant_state.reset();
    log_info(format("Switching to Day %d/%d", dev.debug_day_index + 1, DebugPlantTimeline::MAX_DAYS));
    show_developer_plant(ctx);
    ctx.changes.dust_view = true;
    restart_clouds(ctx);
    return;
  }
  dev.debug_day_run_active = dev.debug_all_days_run_active = false;
  log_info("Debug cloud run stopped");
}

// ---- texts --------------------------------------------------------------------------------------

void DeveloperToolsModule::print_debug_day_info(const RoomContext& ctx) const {
  const DayView& v = ctx.view;
  const DayState& s = v.day_state;
  log_info(format("Sillvane debug day set: Day %d/%d", v.day_index + 1, DebugPlantTimeline::MAX_DAYS));
  log_info(format("Calendar: %s", calendar_file_name_for_day(v.visual_day_index, v.calendar_page_day()).c_str()));
  log_info(format("Wind: %s", wind_direction_to_string(s.wind_direction)));
  log_info(format("Tree wind: %s", wind_strength_name(v.tree_wind_strength)));
  log_info(format("Cloudy: %s", s.cloudy ? "true" : "false"));
  log_info(format("Stickers: %s", sticker_ids_to_string(s.stickers).c_str()));
  log_info(format("Green book: %s", green_book_state_to_string(s.book_state)));
  log_info(format("Pen: %s", pen_state_to_string(s.pen_state)));
  log_info(format("Cap: %s", cap_state_to_string(s.cap_state)));
  log_info(format("Smoke: %s", s.cap_state == YearStateSchedule::CAP_02 ? "animated 3 fps" : "hidden"));
  log_info(format("Cloud debug fast: %s", ctx.overrides.debug_fast_cloud ? "true" : "false"));
}

std::string DeveloperToolsModule::day_label_text(const RoomContext& ctx) const {
  const DayView& v = ctx.view;
  const DayState& s = v.day_state;
  const int day_in_month = v.visual_day_index % 30 + 1;
  return format("YD%03d/%03d M%02d D%02d CAL:%02d W:%s C:%s B:%s P:%s CP:%s SM:%s S:%s\nCLOUD:%s", v.day_index + 1,
                DebugPlantTimeline::MAX_DAYS, v.visual_day_index / 30 + 1, day_in_month, day_in_month,
                short_wind_direction(s.wind_direction), s.cloudy ? "Y" : "N", short_green_book_state(s.book_state),
                short_pen_state(s.pen_state), short_cap_state(s.cap_state),
                s.cap_state == YearStateSchedule::CAP_02 ? "Y" : "-", sticker_ids_to_string(s.stickers).c_str(),
                ctx.overrides.debug_fast_cloud ? "ON" : "OFF");
}

std::string DeveloperToolsModule::status_text(const RoomContext& ctx) const {
  const DayView& v = ctx.view;
  const DeveloperOverrides& dev = ctx.overrides;
  const PlantState& shown = v.plant ? *v.plant : ctx.plant;
  const DebugDayResult& day = dev.debug_timeline.get_day_result(v.day_index);
  const std::string hhmm = ClockModule::display_time_text(v.display_minutes);
  std::string t;
  auto line = [&t](const std::string& text) {
    t += text;
    t += '\n';
  };
  line("TIME");
  line("MENU TEST OPEN: F10 or MENU");
  line(format("DATE SOURCE: %s", v.developer_day ? "DEBUG" : "REAL"));
  const PlatformModule* platform = module<PlatformModule>();
  const std::string platform_name = platform ? platform->bridge().get_platform_name() : std::string("unknown");
  // The standalone bridge also reports itself available, so the cloud is named by the bridge itself.
  line(format("SAVE SOURCE: %s",
              platform && platform->bridge().is_available() && platform_name == "yandex" ? "YANDEX" : "LOCAL"));
  line(format("DATE: %s", v.date_key.c_str()));
  line(format("NORMALIZED DAY IN MONTH: %d", v.date_info.normalized_day_in_month));
  line(format("SEASON: %s", DateService::season_to_string(v.date_info.season).c_str()));
  line(format("STREAK: %lld/%lld", static_cast<long long>(v.stats.current_streak),
              static_cast<long long>(v.stats.best_streak)));
  line(format("LANGUAGE: %s", ctx.translations.get_locale().c_str()));
  line(format("PLATFORM: %s", platform_name.c_str()));
  line(format("YEAR DAY: %d MONTH: %d MONTH DAY: %d", DateService::clamp_day_index(v.visual_day_index) + 1,
              DateService::get_month_index(v.visual_day_index) + 1,
              DateService::get_day_in_month_index(v.visual_day_index) + 1));
  line(format("CLOCK: %s OVERRIDE: %s", hhmm.c_str(), dev.debug_time_override_enabled ? "ON" : "OFF"));
  line("TREES");
  const int month_index = DateService::get_month_index(v.visual_day_index);
  line(format("TREE SEASON: %s COLOR: %s", trees::TreeSeasonRenderer::get_season_name(month_index).c_str(),
              trees::TreeSeasonRenderer::get_month_color(month_index).to_hex().c_str()));
  const trees::TreesModule* trees_module = module<trees::TreesModule>();
  const trees::TreeAnalysis* trees_shown = trees_module ? trees_module->cache().find(month_index, ctx.year_seed) : nullptr;
  line(format("BLOSSOMS: %d", trees_shown ? trees_shown->blossom_count : 0));
  line(format("LIGHTING: %s WEATHER: %s", lighting_label(static_cast<int>(v.lighting_mode)),
              weather_label(static_cast<int>(v.weather))));
  const lighting::LightingModule* lighting = module<lighting::LightingModule>();
  const lighting::TimeOfDayController* controller = lighting ? lighting->controller() : nullptr;
  if (controller) {
    line(format("RAIN: %s", yes_no(controller->is_rain_visible())));
    line(format("MOON: %s PHASE: %s MOON DAY: %d", yes_no(controller->is_moon_visible()),
                controller->get_moon_phase_name().c_str(), controller->get_month_day_number()));
  }
  line(format("TREE WIND: %s", wind_strength_name(v.tree_wind_strength)));
  if (tree_wind_) {
    const trees::TreeWindController& w = *tree_wind_;
    line(format("WIND SOURCES: %d", w.get_source_count()));
    line(format("TREE UNITS: %d ACTIVE: %d", w.get_tree_region_count(), w.get_active_tree_region_count()));
    line(format("PEAKS: %s", w.get_peak_xs_text().c_str()));
    line(format("ACCENTS: %d", w.get_accent_count()));
    line("WIND LAYOUT: CROWN PROFILE");
    line("WIND MOTION: TRAVELING SWAY");
    line(format("WAVE STEP: %d", w.get_wave_step()));
    line(format("TREE STATES: %s", w.get_region_states_text().c_str()));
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
  line("PLANT");
  line(format("HISTORY SOURCE: %s", v.developer_history ? "DEBUG" : "SAVE"));
  line(format("LIVE STAGE: %d DRY: %d GROWTH: %d", ctx.plant.plant_stage, ctx.plant.dry_days,
              ctx.plant.successful_growth_days));
  const WaterDecision decision = v.developer_history ? day.care_decision : ctx.plant.get_decision_for_date(v.date_key);
  line(format("DECISION: %s", decision == WaterDecision::WATERED ? "YES" : decision == WaterDecision::DRY ? "NO" : "UNSET"));
  line(format("TINT: %d", shown.get_dry_tint_level()));
  line(format("TEXTURE: %s", shown.is_dead || shown.get_adult_stage() < 1
                                 ? "empty"
                                 : format("flower_%02d.png", shown.get_adult_stage()).c_str()));
  line(format("DEAD: %s BROKEN: %s", yes_no(shown.is_dead), yes_no(v.stats.total_missed_days > 0 || v.stats.plants_lost > 0)));
  line(format("WATERED: %lld MISSED: %lld LOST: %lld", static_cast<long long>(v.stats.total_watered_days),
              static_cast<long long>(v.stats.total_missed_days), static_cast<long long>(v.stats.plants_lost)));
  line(format("DEATH ANIM: %s", ctx.death_animation.playing ? "PLAYING" : "IDLE"));
  const PlantViewModule* view = plant_view();
  if (const PlantDeathController* death = view ? view->death_controller() : nullptr)
    line(format("DEATH STATE: %s DAY: %d PIXELS LEFT: %d FALLING: %d", death->get_state_name(),
                ctx.death_animation.day_index, death->get_remaining_source_pixel_count(),
                death->get_falling_pixel_count()));
  line(format("SPROUT: %s AGE: %d", yes_no(shown.is_sprouting), shown.get_age_days(v.date_key)));
  line(format("SPROUT SEED: %lld", static_cast<long long>(shown.sprout_seed)));
  line("WINDOW");
  line(format("DUST MODE: %s LEVEL: %d", v.window_dust_locked ? "LOCK" : "AUTO", v.window_dust_level));
  line(format("BLOCK: %s WIPED TODAY: %s", yes_no(v.window_dust_blocks_growth), yes_no(v.window_wiped_today)));
  std::string last_wipe = ctx.window_dust.last_wiped_date;
  if (v.developer_history) {
    // The simulated year keeps no wipe date: the latest day up to the shown one that wiped.
    last_wipe.clear();
    for (int i = std::clamp(v.day_index, 0, kLastDay); i >= 0 && last_wipe.empty(); --i) {
      if (dev.debug_timeline.get_day_result(i).window_wiped_now) last_wipe = dev.debug_timeline.get_date_key(i);
    }
  }
  line(format("LAST WIPE: %s", last_wipe.empty() ? "-" : last_wipe.c_str()));
  const std::string next = PlantTopiaryController::get_next_topiary_id(shown, v.date_key);
  line(format("DATE: %s", v.date_key.c_str()));
  line(format("WINTER PERIOD: %s", yes_no(PlantTopiaryController::is_christmas_topiary_period(v.date_key))));
  line(format("WINTER ID: %d", PlantTopiaryController::get_winter_season_id(v.date_key)));
  line(format("CHRISTMAS USED: %d", shown.christmas_topiary_used_winter_id));
  const int winter = PlantTopiaryController::get_winter_season_id(v.date_key);
  line(format("NEXT SEASONAL: %s", winter >= 0 && shown.christmas_topiary_used_winter_id != winter
                                       ? std::string(PlantTopiaryController::CHRISTMAS_TREE_ID).c_str()
                                       : "-"));
  line(format("NEXT REGULAR: %s",
              PlantTopiaryController::get_shape_for_trim_number(shown.regular_trim_count).c_str()));
  line(format("EFFECTIVE NEXT: %s", next.c_str()));
  line(format("LIGHT: %s", v.window_dust_blocks_growth ? "BLOCKED" : "OK"));
  const bool watered = decision == WaterDecision::WATERED;
  line(format("EFFECTIVE CARE: %s%s", yes_no(watered && !v.window_dust_blocks_growth),
              watered && v.window_dust_blocks_growth ? " REASON: DIRTY WINDOW" : ""));
  line(format("GROWTH DAYS: %d", shown.successful_growth_days));
  line(format("VISUAL PHASE: %s", shown.visual_growth_phase.c_str()));
  line(format("ADULT STAGE: %d", shown.get_adult_stage()));
  line(format("TOPIARY: %s DAYS LEFT: %d", shown.topiary_active ? shown.active_topiary_id.c_str() : "-",
              shown.get_topiary_days_left(v.date_key)));
  const PlantTopiaryDisplay* topiary = view ? view->topiary_display() : nullptr;
  const TopiaryDefinition* drawn_shape =
      topiary && topiary->is_showing() ? PlantTopiaryDisplay::get_definition(topiary->get_active_shape()) : nullptr;
  line(format("TOPIARY TEXTURE: %s", drawn_shape ? std::string(drawn_shape->texture_path).c_str() : "-"));
  if (const PlantSproutController* sprout = view ? view->sprout_controller() : nullptr) {
    const Vec2i attach = sprout->get_bridge_attachment();
    line(format("BRIDGE ATTACH: %d,%d", attach.x, attach.y));
    line(format("BRIDGE PIXELS: %d", sprout->get_bridge_pixel_count()));
  }
  for (const std::string& ignored : day.ignored_actions) line(format("IGNORED: %s", ignored.c_str()));
  if (auto* visitors = module<VisitorsModule>()) {
    line(format("BIRD DAY SEED: %lld",
                static_cast<long long>(WindowBird::day_seed(ctx.year_seed, v.visual_day_index))));
    line(format("CAT DAY SEED: %u", static_cast<unsigned>(visitors->visitors().cat_day_roll().seed)));
  }
  auto registered = [controller](const CanvasItem* item) {
    return controller && item && controller->is_subject_registered(item) ? "REGISTERED" : "MISSING";
  };
  line(format("CAT LIGHT: %s", registered(cat_sprite_)));
  line(format("BIRD LIGHT: %s", registered(bird_sprite_)));
  line(format("TOPIARY LIGHT: %s", registered(topiary_sprite_)));
  if (cat_sprite_ && cat_sprite_->is_visible_in_tree())
    line(format("CAT TINT: %s", tint_text(*cat_sprite_).c_str()));
  if (topiary_sprite_ && topiary_sprite_->is_visible_in_tree())
    line(format("TOPIARY TINT: %s", tint_text(*topiary_sprite_).c_str()));
  return t;
}

void DeveloperToolsModule::update_texts(RoomContext& ctx) {
  texts_dirty_ = false;
  const DeveloperOverrides& dev = ctx.overrides;
  update_day_view(ctx);
  if (status_) status_->set_text(status_text(ctx));
  if (wind_button_)
    wind_button_->set_text(dev.debug_tree_wind_override < 0
                               ? std::string("Ветер: AUTO")
                               : format("Ветер: %s", wind_strength_name(dev.debug_tree_wind_override)));
  if (dust_lock_button_) dust_lock_button_->set_text(dev.debug_window_dust_locked ? "Dust LOCK" : "Dust AUTO");
  if (start_mode_button_)
    start_mode_button_->set_text(dev.debug_start_fresh_plant_on_run ? "Старт: свежий росток" : "Старт: локальный save");
  if (time_button_)
    time_button_->set_text(dev.debug_time_override_enabled
                               ? format("OVR %s", ClockModule::display_time_text(ctx.view.display_minutes).c_str())
                               : std::string("REAL*"));
  for (int i = 0; i < static_cast<int>(lighting_buttons_.size()); ++i)
    lighting_buttons_[i]->set_text(std::string(lighting_label(i)) +
                                   (static_cast<int>(ctx.view.lighting_mode) == i ? "*" : ""));
  for (int i = 0; i < static_cast<int>(weather_buttons_.size()); ++i)
    weather_buttons_[i]->set_text(std::string(weather_label(i)) + (static_cast<int>(ctx.view.weather) == i ? "*" : ""));
  if (auto* visitors = module<VisitorsModule>()) {
    const WindowBird& bird = visitors->visitors().bird();
    if (bird_mode_button_) bird_mode_button_->set_text(format("Bird: %s", visitor_mode_name(dev.bird_debug_mode)));
    if (bird_status_) {
      const char* mode = dev.bird_debug_mode == VisitorDebugMode::AUTO       ? "auto"
                         : dev.bird_debug_mode == VisitorDebugMode::FORCE_ON ? "forced on"
                                                                             : "forced off";
      bird_status_->set_text(format("%s / %s\nflipped: %s\nx offset: %d\nframe: bird_%02d",
                                    bird.is_shown() ? "visible" : "hidden", mode, bird.is_flipped() ? "yes" : "no",
                                    bird.x_offset(), bird.current_frame() + 1));
    }
    if (cat_status_) {
      const char* mode = dev.cat_debug_mode == VisitorDebugMode::AUTO       ? "AUTO"
                         : dev.cat_debug_mode == VisitorDebugMode::FORCE_ON ? "ON"
                                                                            : "OFF";
      const bool cat_visible = visitors->visitors().is_cat_visible();
      const CatDayRoll& roll = visitors->visitors().cat_day_roll();
      cat_status_->set_text(format("CAT MODE: %s\nCAT DATE ROLL: %s\nCAT VISIBLE: %s\nCAT FRAME: %d/4\nCAT PHASE: %s\n"
                                   "CAT HOLD LEFT: %.1f\nCAT X OFFSET: %d\nCAT DAY SEED: %u\nBIRD SUPPRESSED BY CAT: %s",
                                   mode, yes_no(roll.visible), yes_no(cat_visible),
                                   cat_ ? cat_->get_current_frame_number() : 0, cat_ ? cat_->get_phase_name() : "-",
                                   cat_ ? cat_->get_phase_time_left() : 0.0, cat_ ? cat_->get_x_offset() : 0,
                                   static_cast<unsigned>(roll.seed), yes_no(cat_visible)));
    }
  }
  update_day_label(ctx);
}

void DeveloperToolsModule::update_day_label(RoomContext& ctx) {
  if (!day_label_item_ || !day_applied_) return;
  const bool visible = ctx.overrides.is_mode_active() && ctx.overrides.debug_label_visible &&
                       ctx.overrides.debug_panel_shown;
  day_label_item_->set_visible(visible);
  if (visible && day_label_) day_label_->set_text(day_label_text(ctx));
}

Button* DeveloperToolsModule::find_button(const std::string& text) const {
  for (Button* button : buttons_) {
    if (button->get_text() == text || button->get_name() == text) return button;
  }
  return nullptr;
}

}  // namespace sv
