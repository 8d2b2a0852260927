// The controller of the room scene `Sillvane`: owns the save service and the models, finds the
// renderers placed in the scene by name, brings the plant and the window dust up to the real
// date, carries out the care actions and applies each day to the room.
//
// One class, several source files by concern:
//   room_director.cpp            start-up, the per-frame loop, day and phase detection, input
//   room_director_care.cpp       catch-ups, care actions, statistics, saving
//   room_director_day.cpp        day application, schedule, dust visuals, effective modes
//   room_director_developer.cpp  exported developer flags and the developer overrides
//   room_director_services.cpp   platform bridge, audio and language seams, window notifications
//   room_director_screen.cpp     clock, full screen, menu and day-30 popup seams
//   room_director_plant_view.cpp which plant picture is shown
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/window_control.h"
#include "engine/resources/resource_loader.h"
#include "engine/scene/node.h"
#include "game/calendar/date_service.h"
#include "game/calendar/year_state_schedule.h"
#include "game/plant/plant_state.h"
#include "game/plant/plant_topiary_controller.h"
#include "game/room/statistics_record.h"

namespace sv {

class SaveService;
class WindowDustState;
class WindowDustController;
class CanvasItem;
class Sprite;

enum class DayPhase { MORNING, DAY, SUNSET, EVENING, NIGHT };
// "MORNING", "DAY", "SUNSET", "EVENING", "NIGHT".
const char* day_phase_to_string(DayPhase phase);

class RoomDirector : public Node {
 public:
  static constexpr int DAYS_PER_MONTH = 30;
  static constexpr int MONTHS_PER_YEAR = 12;
  static constexpr int MAX_GAME_DAYS = 360;
  static constexpr int EXPECTED_LAYER_WIDTH = 160;
  static constexpr int EXPECTED_LAYER_HEIGHT = 90;
  static constexpr const char* GAME_VERSION = "0.1.0";
  // The splash marks the room with this meta before adding it to the tree.
  static constexpr const char* STARTED_FROM_SPLASH_META = "started_from_splash";

  // Lighting and weather codes shared with the lighting, the dust renderer and the visitors.
  static constexpr int MODE_MORNING = 0;
  static constexpr int MODE_DAY = 1;
  static constexpr int MODE_SUNSET = 2;
  static constexpr int MODE_EVENING = 3;
  static constexpr int MODE_NIGHT = 4;
  static constexpr int WEATHER_CLEAR = 0;
  static constexpr int WEATHER_CLOUDY = 1;
  static constexpr int WEATHER_STORMY = 2;

  RoomDirector();
  explicit RoomDirector(std::string name);
  ~RoomDirector() override;

  // ---- scene hooks ----
  void _ready() override;
  void _process(double delta) override;
  void _input(InputEvent& event) override;
  void _notification(int what) override;
  // The exported developer flags (scene description or the command line's --set).
  bool set_property(const std::string& name, const Variant& value) override;

  // ---- start-up and main loop ----
  void complete_startup_reveal();
  int get_current_day_index();
  int get_real_time_day_index();
  void apply_day_settings(int day_index);
  void _update_game_day(bool force);
  void _check_real_date_rollover();
  DayPhase _get_current_day_phase() const;

  // Day-index helpers; each clamps its argument to 0-359 first.
  static int get_month_index(int day_index);
  static int get_day_in_month_index(int day_index);
  static int get_day_of_year_number(int day_index);
  int _get_visual_day_index(int day_index) const;
  // "calendar_%02d.png" with the day in month + 1.
  static std::string _calendar_file_name_for_day(int day_index);
  static std::string _wind_direction_to_string(int direction);
  static std::string _sticker_ids_to_string(const std::vector<int>& stickers);

  // ---- schedule ----
  void _regenerate_year_schedule_if_needed();

  // ---- care and statistics ----
  void _load_plant_from_save_for_today();
  void _process_real_date_if_needed();
  void _refresh_after_resume();
  void _water_plant_for_real_today();
  void _wipe_window_for_real_today();
  void _replant_real_plant();
  void _on_menu_trim_requested();
  bool _can_replant_now();
  void _count_plant_loss_once();
  // Missed days break the watering streak.
  void _apply_missed_days_to_stats(int missed_added);
  void _process_window_dust_until_today(const std::string& date_key);
  bool _is_light_blocked_for_date(const std::string& date_key) const;
  int _get_effective_window_dust_level() const;
  bool _get_effective_window_wiped_today() const;
  bool _window_dust_blocks_growth() const;
  void _save_game_state();

  // ---- topiary eligibility ----
  TopiaryEligibility can_apply_next_topiary();
  TopiaryEligibility can_apply_topiary(const std::string& shape_id);

  // ---- effective values (the developer timeline replaces the live ones later) ----
  PlantState& _get_effective_plant_state();
  std::string _get_effective_date_key();
  int _get_effective_lighting_mode() const;
  int _get_effective_weather_mode() const;
  int _get_effective_tree_wind_strength() const;

  // ---- window dust glue ----
  void _apply_window_dust_visuals();
  int64_t _get_window_dust_visual_seed() const;

  // ---- clock and full screen ----
  int _get_display_time_minutes() const;
  std::string _get_display_time_text() const;
  void _toggle_fullscreen();
  void _set_fullscreen(bool enabled);
  bool _is_fullscreen() const;

  // ---- developer mode ----
  bool _is_debug_mode_active() const;
  // A developer build with debug_mode and debug_start_fresh_plant_on_run: nothing of the plant,
  // statistics or dust is stored during the run.
  bool _is_debug_fresh_start() const;
  bool _is_debug_day_override_active() const;

  // ---- services and models (owned) ----
  SaveService* get_save_service() const { return save_service_.get(); }
  WindowDustState* get_window_dust_state() const { return window_dust_state_.get(); }
  WindowDustController* get_window_dust_controller() const;
  // How many times a day has been applied to the room (logs and tests follow the loop by it).
  int get_day_application_count() const { return day_application_count_; }

  // ---- state (the director's fields) ----
  int current_day_index = -1;
  int current_day_number = 1;
  DayPhase current_phase = DayPhase::DAY;
  int current_wind_direction = YearStateSchedule::WIND_LEFT_TO_RIGHT;
  bool is_cloudy_today = false;
  DayState current_day_state;
  DateInfo current_date_info;
  std::string active_real_date_key;
  double real_date_check_accumulator = 0.0;
  int64_t game_start_unix_time = 0;
  int64_t year_seed = 0;
  int64_t current_year_schedule_seed = 0;
  bool platform_paused = false;
  bool startup_reveal_pending = false;
  bool gameplay_stopped_by_menu = false;
  std::string last_care_status_key;

  PlantState plant_state;
  YearStateSchedule year_schedule;
  StatisticsRecord stats;
  LightBlockedByDate current_light_blocked_by_date;

  // Death-animation record, saved with the plant.
  int plant_death_animation_day_index = -1;
  int plant_death_animation_lifecycle_id = -1;
  std::string plant_death_animation_date_key;
  bool plant_death_animation_completed = false;

  // ---- exported developer flags ----
  bool debug_mode = false;
  bool debug_day_override_enabled = false;
  int debug_day_index = 0;
  bool debug_start_fresh_plant_on_run = true;
  bool debug_fast_cloud = false;
  bool debug_draw_tree_analysis = false;

  // ---- developer state ----
  bool debug_fresh_session = false;
  // Set on first use of the visual day index under the day override.
  mutable int debug_season_start_day_index = -1;
  bool debug_time_override_enabled = false;
  int debug_time_override_minutes = 0;
  int debug_lighting_override = -1;
  int debug_weather_override = -1;
  int debug_tree_wind_override = -1;
  bool debug_window_dust_locked = false;
  int debug_window_dust_level = 0;
  std::string debug_visual_topiary_id;

 private:
  // ---- start-up steps (room_director.cpp) ----
  void _run_startup_sequence();
  void _setup_services();
  void _check_layer_sizes();
  void _read_game_values_from_save();

  // ---- renderers found in the scene ----
  CanvasItem* _layer(const std::string& path) const;

  // ---- services (room_director_services.cpp) ----
  // The engine's services, reached through the tree the room is in.
  Clock& clock() const;
  WindowControl& window() const;
  ResourceLoader resources() const;
  void _setup_audio_settings();
  void _setup_platform_bridge();
  void _apply_saved_language();
  void _setup_audio_players();
  void _play_main_theme();
  void _play_water_sfx();
  void _play_wipe_window_sfx();
  void _save_cloud_now();
  void _notify_game_ready_deferred();
  void _on_platform_pause_requested();
  void _on_platform_resume_requested();
  void _on_window_close_requested();

  // ---- pictures, props, environment (room_director_day.cpp) ----
  void _load_room_pictures();
  void _clear_month_caches();
  void _setup_clouds();
  void _setup_time_of_day_controller();
  void _apply_lighting_for_current_phase();
  void _refresh_bird_visibility();
  void _reset_day_cloud_scenario();
  void _update_smoke_animation(double delta);
  void _update_bird_animation(double delta);
  void _update_clouds(double delta);
  void apply_stickers_for_day(int visual_day_index);
  void apply_calendar_for_day(int visual_day_index);
  void apply_trees_for_day(int visual_day_index);
  void apply_green_book_for_day(int visual_day_index);
  void apply_pen_for_day(int visual_day_index);
  void apply_cap_for_day(int visual_day_index);
  void apply_smoke_for_day(int visual_day_index);
  void _apply_window_visitors_for_date(const std::string& date_key, int visual_day_index);
  void _log_day_line();

  // ---- screen furniture (room_director_screen.cpp) ----
  void _setup_clock_ui();
  void _update_clock(double delta, bool force = false);
  void _setup_main_menu_ui();
  bool _is_main_menu_visible() const;
  void _close_main_menu();
  void _refresh_main_menu_snapshot();
  void _refresh_top_right_controls();
  void _setup_day_30_popup();
  void _update_day_30_popup_for_current_day();
  void hide_day_30_popup();

  // ---- plant view (room_director_plant_view.cpp) ----
  void apply_plant_for_day(int day_index);
  void apply_plant_visuals();
  void _connect_plant_death_renderer();
  void _start_plant_death_animation(int day_index);
  void _on_plant_death_animation_finished();
  bool _is_death_animation_playing() const;
  void _cancel_and_clear_death_animation();
  void _stop_and_clear_leaf_fall();

  // ---- developer tools (room_director_developer.cpp) ----
  void _switch_developer_overrides_off();
  void _setup_plant_debug_ui();
  void hide_debug_panel();
  void _start_fresh_debug_timeline();
  void _update_debug_day_label();
  void update_plant_debug_ui();
  void _check_debug_cloud_day_complete();
  bool _handle_debug_key(InputEvent& event);
  // Care actions under the developer day override write into the developer timeline.
  void _debug_care_action(const std::string& action);
  int _get_real_today_day_index() const;

  std::unique_ptr<SaveService> save_service_;
  std::unique_ptr<WindowDustState> window_dust_state_;
  bool startup_done_ = false;
  // Set once start-up has read the start time and year seed; no save writes fields before that.
  bool game_values_read_ = false;
  // Today and the plant's last processed date when the per-frame check last found nothing to do.
  std::string settled_check_today_;
  std::string settled_check_processed_;
  int64_t last_resume_refresh_unix_ = 0;
  bool has_resume_refresh_ = false;
  int day_application_count_ = 0;
};

}  // namespace sv
