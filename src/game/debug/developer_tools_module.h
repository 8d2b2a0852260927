// The developer tools of the room: the debug panel with its groups of buttons, the developer's
// keys, the developer day with its simulated history (DebugPlantTimeline), the overrides of time,
// lighting, weather, wind, dust and visitors, the cloud runs through the days, the day label and
// the status text. Outside developer mode (a developer build with debug_mode set) the panel and
// its toggle stay hidden and nothing here acts. The overrides themselves are the
// DeveloperOverrides record of the room context; update_day_view applies them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/room/room_module.h"

namespace sv {

class Button;
class CanvasItem;
class CatController;
class Control;
class Label;
class PlantViewModule;
class RoomHost;
class VBoxContainer;
namespace trees {
class TreeWindController;
}

class DeveloperToolsModule : public RoomModule {
 public:
  static constexpr int FONT_SIZE = 3;
  static constexpr int SMALL_FONT_SIZE = 2;
  static constexpr int BUTTON_MIN_HEIGHT = 7;

  // Binds the panel, the toggle and the day label; in developer mode builds the panel's groups.
  void bind(Node& room, RoomContext& ctx) override;
  void apply_day(RoomContext& ctx) override;
  void update(RoomContext& ctx, double delta) override;
  // Developer mode watches the clouds and its texts on every frame.
  double time_to_next_update(const RoomContext& ctx) const override;
  bool on_key(RoomContext& ctx, const InputEvent& event) override;
  // Care actions on a developer day go into the developer timeline.
  void on_care(RoomContext& ctx, const CareOutcome& outcome) override;
  void flush(RoomContext& ctx) override;

  // Start-up, in place of loading the saved plant.
  void start_fresh_timeline(RoomContext& ctx);

  // ---- the developer's operations (buttons and keys call these) ----
  void set_debug_day(RoomContext& ctx, int day_index);
  void navigate_day(RoomContext& ctx, int delta);
  void next_day(RoomContext& ctx);
  void step_month(RoomContext& ctx, int delta);
  void set_active_decision(RoomContext& ctx, WaterDecision decision);
  void shift_time_hours(RoomContext& ctx, int hours);
  void use_real_time(RoomContext& ctx);
  void set_lighting_override(RoomContext& ctx, int mode);
  void set_weather_override(RoomContext& ctx, int weather);
  void cycle_tree_wind(RoomContext& ctx);
  void lock_dust(RoomContext& ctx, int level);
  void unlock_dust(RoomContext& ctx);
  void toggle_dust_lock(RoomContext& ctx);
  void set_cat_mode(RoomContext& ctx, VisitorDebugMode mode);
  void set_cat_offset(RoomContext& ctx, int offset);
  void cycle_bird_mode(RoomContext& ctx);
  void preview_topiary(RoomContext& ctx, const std::string& shape_id);
  void set_growth_days(RoomContext& ctx, int growth_days);
  void start_synthetic_date(RoomContext& ctx, const std::string& date_key);
  void plant_test_reset(RoomContext& ctx);
  void start_cloud_run(RoomContext& ctx, bool all_days);

  void show_debug_panel(RoomContext& ctx);
  void hide_debug_panel(RoomContext& ctx);
  void toggle_debug_panel(RoomContext& ctx);

  // The status text, rebuilt in full.
  std::string status_text(const RoomContext& ctx) const;
  std::string day_label_text(const RoomContext& ctx) const;
  // A created button by its text (tests and input scripts), nullptr when there is none.
  Button* find_button(const std::string& text) const;
  Control* panel() const { return panel_; }

 private:
  void build_panel(RoomContext& ctx);
  Button* add_button(Control* row, const std::string& text, std::function<void()> on_press, int font_size = FONT_SIZE);
  Control* add_row(Control* parent, const std::string& name);
  Label* add_title(Control* parent, const std::string& text);

  void ensure_history(RoomContext& ctx);
  void show_developer_plant(RoomContext& ctx);
  void after_dust_change(RoomContext& ctx);
  void refresh_visitors(RoomContext& ctx);
  void restart_clouds(RoomContext& ctx);
  void apply_lighting(RoomContext& ctx);
  void release_ui_focus();
  void print_debug_day_info(const RoomContext& ctx) const;
  void check_cloud_day_complete(RoomContext& ctx);
  void update_texts(RoomContext& ctx);
  void update_day_label(RoomContext& ctx);
  void refresh_top_right_controls(const RoomContext& ctx);

  PlantViewModule* plant_view() const;
  template <class T>
  T* module() const;

  RoomContext* ctx_ = nullptr;
  RoomHost* host_ = nullptr;
  CanvasItem* menu_overlay_ = nullptr;
  CanvasItem* panel_item_ = nullptr;
  Control* panel_ = nullptr;
  Button* toggle_button_ = nullptr;
  CanvasItem* toggle_item_ = nullptr;
  Label* day_label_ = nullptr;
  CanvasItem* day_label_item_ = nullptr;
  Label* status_ = nullptr;
  Label* bird_status_ = nullptr;
  Label* cat_status_ = nullptr;
  VBoxContainer* content_ = nullptr;
  CatController* cat_ = nullptr;
  trees::TreeWindController* tree_wind_ = nullptr;
  CanvasItem* bird_sprite_ = nullptr;
  CanvasItem* cat_sprite_ = nullptr;
  CanvasItem* topiary_sprite_ = nullptr;
  std::vector<Button*> buttons_;
  Button* wind_button_ = nullptr;
  Button* dust_lock_button_ = nullptr;
  Button* bird_mode_button_ = nullptr;
  Button* time_button_ = nullptr;
  Button* start_mode_button_ = nullptr;
  std::vector<Button*> lighting_buttons_;
  std::vector<Button*> weather_buttons_;
  bool day_applied_ = false;
  bool texts_dirty_ = false;
};

}  // namespace sv
