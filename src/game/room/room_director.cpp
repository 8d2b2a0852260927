// Start-up, the per-frame loop, the detection of a new day, phase or real date, and key input.
#include "game/room/room_director.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/core/system_info.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_tree.h"
#include "game/persistence/save_service.h"
#include "game/window/window_dust_state.h"

namespace sv {

namespace {

// The full-canvas layers whose pictures must be exactly 160 × 90: the file name the warnings
// name, and the layer under `Layers`.
struct CheckedLayer {
  const char* file_name;
  const char* path;
};
// Paths are relative to Layers, so Stickers/Sticker01 is looked up as Layers/Stickers/Sticker01.
constexpr CheckedLayer kCheckedLayers[] = {
    {"sky_blue.png", "SkyBlue"},
    {"bildings.png", "Bildings"},
    {"trees.png", "Trees"},
    {"cloude_01.png", "Cloud01"},
    {"cloude_02.png", "Cloud02"},
    {"cloude_03.png", "Cloud03"},
    {"wall.png", "WallBase"},
    {"sticker_01.png", "Stickers/Sticker01"},
    {"sticker_02.png", "Stickers/Sticker02"},
    {"sticker_03.png", "Stickers/Sticker03"},
    {"sticker_04.png", "Stickers/Sticker04"},
    {"bookshelf.png", "Shelf"},
    {"paint_on_wall.png", "Paint"},
    {"table.png", "Table"},
    {"chair.png", "Chair"},
    {"photo.png", "Photo"},
    {"green_book.png", "GreenBook"},
    {"pen_01.png", "Pen"},
    {"cap.png", "Cap"},
    {"smoke_0001.png", "Smoke"},
};

int clamp_day_index(int day_index) { return std::clamp(day_index, 0, RoomDirector::MAX_GAME_DAYS - 1); }

}  // namespace

const char* day_phase_to_string(DayPhase phase) {
  switch (phase) {
    case DayPhase::MORNING: return "MORNING";
    case DayPhase::DAY: return "DAY";
    case DayPhase::SUNSET: return "SUNSET";
    case DayPhase::EVENING: return "EVENING";
    case DayPhase::NIGHT: return "NIGHT";
  }
  return "DAY";
}

RoomDirector::RoomDirector() : Node("Sillvane") {}
RoomDirector::RoomDirector(std::string name) : Node(std::move(name)) {}
RoomDirector::~RoomDirector() = default;

// ---- start-up ---------------------------------------------------------------------------------

void RoomDirector::_ready() {
  // A second _ready must not repeat start-up, which would load the save again and rebuild the
  // services.
  if (startup_done_) return;
  _run_startup_sequence();
}

// The order matters: the services load the save, the game values are read from it, the plant is
// then loaded and saved, and the first forced clock and day updates run once the scene's parts are
// set up. startup_done_ is set last, so _process does nothing before that.
void RoomDirector::_run_startup_sequence() {
  // Outside developer mode no override may leak in from the scene or the command line.
  if (!_is_debug_mode_active()) _switch_developer_overrides_off();

  _setup_services();
  _setup_audio_players();
  if (is_developer_build()) DateService::run_debug_assertions();
  _check_layer_sizes();
  _load_room_pictures();

  _setup_clock_ui();
  _setup_main_menu_ui();
  if (_is_debug_mode_active()) _setup_plant_debug_ui();
  _connect_plant_death_renderer();
  hide_debug_panel();
  if (SceneTree* t = tree()) {
    // The call runs later, when this node may be gone; the weak handle expires with it and keeps
    // the lambda from touching a dead object.
    std::weak_ptr<void> alive = lifetime();
    t->call_deferred([this, alive] {
      if (!alive.expired()) _refresh_top_right_controls();
    });
  }

  // Only from here on may the director's own fields reach the file (a cloud merge during the
  // service set-up has already replaced it).
  _read_game_values_from_save();
  // A fresh session starts from the timeline and skips both the stored plant and the save below.
  if (debug_fresh_session) {
    _start_fresh_debug_timeline();
  } else {
    _load_plant_from_save_for_today();
  }
  _regenerate_year_schedule_if_needed();
  if (!debug_fresh_session) _save_game_state();
  log_info(format("Sillvane: game_start_unix_time=%lld", static_cast<long long>(game_start_unix_time)));
  log_info(format("Sillvane: year_seed=%lld", static_cast<long long>(year_seed)));

  _setup_clouds();
  _setup_time_of_day_controller();
  _setup_day_30_popup();

  // After a splash the music waits for complete_startup_reveal; otherwise it starts here.
  if (has_meta(STARTED_FROM_SPLASH_META)) {
    startup_reveal_pending = true;
  } else {
    _play_main_theme();
  }

  _update_clock(0.0, true);
  // Forced, because an unforced update returns early when the day index equals current_day_index
  // and would leave the room without its day settings.
  _update_game_day(true);
  _update_debug_day_label();

  if (SceneTree* t = tree()) {
    std::weak_ptr<void> alive = lifetime();
    t->call_deferred([this, alive] {
      if (!alive.expired()) _notify_game_ready_deferred();
    });
  }
  startup_done_ = true;
}

void RoomDirector::_setup_services() {
  // Known from the flags alone, before anything is loaded: a developer fresh start must not
  // write defaults back or take a cloud save.
  debug_fresh_session = _is_debug_mode_active() && debug_start_fresh_plant_on_run;

  save_service_ = std::make_unique<SaveService>(clock());
  save_service_->load_game(SaveService::default_save_path(tree()->services().data_dir()), !debug_fresh_session);
  stats = StatisticsRecord::from_dict(save_service_->get_stats());

  window_dust_state_ = std::make_unique<WindowDustState>();
  // The dust is loaded with today's date key and the stored year seed, so the save must be loaded
  // before it.
  window_dust_state_->load_data(save_service_->get_window_dust_data(), DateService::get_today(clock()).date_key,
                                save_service_->get_year_seed());

  _setup_audio_settings();
  _setup_platform_bridge();
  _apply_saved_language();
}

// Sets game_values_read_ only after both values are in; without a save service the flag and the
// values stay as they were.
void RoomDirector::_read_game_values_from_save() {
  if (!save_service_) return;
  game_start_unix_time = save_service_->get_game_start_unix_time();
  year_seed = save_service_->get_year_seed();
  game_values_read_ = true;
}

void RoomDirector::_check_layer_sizes() {
  for (const CheckedLayer& layer : kCheckedLayers) {
    Sprite* sprite = get_node_as<Sprite>(std::string("Layers/") + layer.path);
    // A missing node and a node without a picture take the same path and give the same warning;
    // only an existing node can be hidden.
    const TextureRef texture = sprite ? sprite->get_texture() : nullptr;
    if (!texture) {
      log_warning(format("%s texture is missing.", layer.file_name));
      if (sprite) sprite->hide();
      continue;
    }
    if (texture->width() != EXPECTED_LAYER_WIDTH || texture->height() != EXPECTED_LAYER_HEIGHT) {
      log_warning(format("WARNING: %s size is not 160x90. Check Pixelorama export settings.", layer.file_name));
    }
  }
}

CanvasItem* RoomDirector::_layer(const std::string& path) const { return get_node_as<CanvasItem>(path); }

// Starts the music that start-up held back. The pending flag is cleared first, so further calls do
// nothing.
void RoomDirector::complete_startup_reveal() {
  if (!startup_reveal_pending) return;
  startup_reveal_pending = false;
  _play_main_theme();
}

// ---- per frame --------------------------------------------------------------------------------

void RoomDirector::_process(double delta) {
  if (!startup_done_ || platform_paused) return;
  _update_clock(delta);
  if (!_is_debug_mode_active()) {
    real_date_check_accumulator += delta;
    if (real_date_check_accumulator >= 1.0) {
      // Reset to zero instead of reduced by 1.0, so a single 5-second frame leads to one check,
      // not to several in a row.
      real_date_check_accumulator = 0.0;
      _check_real_date_rollover();
    }
  }
  // Runs every frame, developer mode included, so a phase change shows at once and does not wait
  // for the one-second check.
  _update_game_day(false);
  _update_smoke_animation(delta);
  _update_bird_animation(delta);
  _update_clouds(delta);
  _check_debug_cloud_day_complete();
}

// Compares date keys, not day indices: two real days can share a day index (the 16th and 17th
// of a 31-day month), and the room must still be brought up to the new date.
void RoomDirector::_check_real_date_rollover() {
  if (_is_debug_mode_active()) return;
  const std::string key = DateService::get_today(clock()).date_key;
  if (key.empty()) return;
  // The first key is only recorded, because there is no earlier date to differ from.
  if (active_real_date_key.empty()) {
    active_real_date_key = key;
    return;
  }
  if (key == active_real_date_key) return;
  log_info(format("Sillvane: real date changed from %s to %s", active_real_date_key.c_str(), key.c_str()));
  active_real_date_key = key;
  _update_game_day(true);
}

// Has two paths. With the same day index and no force, only a changed phase triggers work:
// lighting, bird, log and label. Otherwise the day's settings are applied and the cloud scenario
// starts again. The real date is processed on both, before the phase is compared.
void RoomDirector::_update_game_day(bool force) {
  const int new_day_index = get_current_day_index();
  _process_real_date_if_needed();
  const DayPhase new_phase = _get_current_day_phase();

  if (!force && new_day_index == current_day_index) {
    if (new_phase != current_phase) {
      current_phase = new_phase;
      _apply_lighting_for_current_phase();
      _refresh_bird_visibility();
      _log_day_line();
      _update_debug_day_label();
    }
    return;
  }

  current_phase = new_phase;
  apply_day_settings(new_day_index);
  _apply_lighting_for_current_phase();
  _refresh_bird_visibility();
  _log_day_line();
  _reset_day_cloud_scenario();
}

// Whole hours decide: 8:59 is 539 minutes, 539 / 60 = 8, still MORNING, while 9:00 gives 9 and
// DAY. Hours 22 to 23 and 0 to 4 match no range and fall through to NIGHT.
DayPhase RoomDirector::_get_current_day_phase() const {
  const int hour = _get_display_time_minutes() / 60;
  if (hour >= 5 && hour <= 8) return DayPhase::MORNING;
  if (hour >= 9 && hour <= 16) return DayPhase::DAY;
  if (hour >= 17 && hour <= 18) return DayPhase::SUNSET;
  if (hour >= 19 && hour <= 21) return DayPhase::EVENING;
  return DayPhase::NIGHT;
}

// ---- day indices ------------------------------------------------------------------------------

int RoomDirector::get_current_day_index() {
  // With a day override the clock is not read here, so this call does not refresh
  // current_date_info or the schedule.
  if (_is_debug_day_override_active()) return clamp_day_index(debug_day_index);
  return get_real_time_day_index();
}

// More than a getter: each call refreshes current_date_info and may regenerate the year schedule,
// so _update_game_day brings both up to date every frame outside a day override.
int RoomDirector::get_real_time_day_index() {
  current_date_info = DateService::get_today(clock());
  _regenerate_year_schedule_if_needed();
  return clamp_day_index(current_date_info.normalized_year_day);
}

int RoomDirector::get_month_index(int day_index) { return clamp_day_index(day_index) / DAYS_PER_MONTH; }

int RoomDirector::get_day_in_month_index(int day_index) { return clamp_day_index(day_index) % DAYS_PER_MONTH; }

int RoomDirector::get_day_of_year_number(int day_index) { return clamp_day_index(day_index) + 1; }

int RoomDirector::_get_visual_day_index(int day_index) const {
  const int day = clamp_day_index(day_index);
  if (!_is_debug_day_override_active()) return day;
  // Developer day 0 sits on today's real day of the year, so the season around it is real.
  if (debug_season_start_day_index < 0) debug_season_start_day_index = _get_real_today_day_index();
  // Wraps into the next year: a season start of MAX_GAME_DAYS - 2 and day 5 give 3.
  return (debug_season_start_day_index + day) % MAX_GAME_DAYS;
}

// Reads the clock without touching current_date_info or the schedule, unlike
// get_real_time_day_index.
int RoomDirector::_get_real_today_day_index() const {
  return clamp_day_index(DateService::get_today(clock()).normalized_year_day);
}

std::string RoomDirector::_calendar_file_name_for_day(int day_index) {
  // Picture numbers start at 1 and have two digits: index 0 gives calendar_01.png.
  return format("calendar_%02d.png", get_day_in_month_index(day_index) + 1);
}

std::string RoomDirector::_wind_direction_to_string(int direction) {
  return direction == YearStateSchedule::WIND_RIGHT_TO_LEFT ? "RIGHT_TO_LEFT" : "LEFT_TO_RIGHT";
}

std::string RoomDirector::_sticker_ids_to_string(const std::vector<int>& stickers) {
  if (stickers.empty()) return "none";
  std::string text;
  for (std::size_t i = 0; i < stickers.size(); ++i) {
    if (i > 0) text += ",";
    text += std::to_string(stickers[i]);
  }
  return text;
}

void RoomDirector::_log_day_line() {
  // The calendar picture follows the visual day, which can differ from the current day under a
  // developer day override; the day number in the line does not go through it.
  const int visual = _get_visual_day_index(current_day_index);
  log_info(format("Day %s/%s started: calendar=%s, phase=%s, cloudy=%s, wind=%s, stickers=%s",
                  std::to_string(current_day_number).c_str(), std::to_string(MAX_GAME_DAYS).c_str(),
                  _calendar_file_name_for_day(visual).c_str(), day_phase_to_string(current_phase),
                  is_cloudy_today ? "true" : "false", _wind_direction_to_string(current_wind_direction).c_str(),
                  _sticker_ids_to_string(current_day_state.stickers).c_str()));
}

// ---- input ------------------------------------------------------------------------------------

void RoomDirector::_input(InputEvent& event) {
  // Key repeats are dropped, so holding F11 toggles fullscreen once.
  if (!event.is_key() || !event.pressed || event.echo) return;
  // Tested before the menu, so it works while the menu is open.
  if (event.key == Key::F11) {
    _toggle_fullscreen();
    event.consume();
    return;
  }
  // An open menu returns for every key, so developer keys cannot act behind it; keys other than
  // Escape and Back are left unconsumed.
  if (_is_main_menu_visible()) {
    if (event.key == Key::ESCAPE || event.key == Key::BACK) {
      _close_main_menu();
      event.consume();
    }
    return;
  }
  if (_is_debug_mode_active()) _handle_debug_key(event);
}

void RoomDirector::_notification(int what) {
  switch (what) {
    case NOTIFICATION_WM_CLOSE_REQUEST: _on_window_close_requested(); break;
    case NOTIFICATION_WM_FOCUS_OUT: _on_platform_pause_requested(); break;
    case NOTIFICATION_WM_FOCUS_IN: _on_platform_resume_requested(); break;
    default: break;
  }
}

}  // namespace sv
