// The developer tools of the room: the debug panel, the developer's keys, the developer day with
// its simulated history (DebugPlantTimeline), the dust lock, the plant previews, the cloud runs,
// the day label and the status text. Outside developer mode (a developer build with debug_mode
// set) the panel and its toggle stay hidden and nothing here acts. The overrides themselves are
// the DeveloperOverrides record of the room context; update_day_view applies them.
//
// The panel's layout is the scene description ui/developer_panel.json. Its buttons name actions
// that the modules offer through their developer hooks (developer_hook.h); its texts are what the
// modules write there. This module only lays them out and runs them; what the developer day
// itself does is plain code over the context (developer_day.h).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/room/room_module.h"

namespace sv {

class Button;
class CanvasItem;
class Control;
class Label;
class RoomHost;

class DeveloperToolsModule : public RoomModule {
 public:
  static constexpr const char* PANEL_SCENE_PATH = "ui/developer_panel.json";
  static constexpr const char* PANEL_PATH = "UIOverlay/DebugPanel";

  // Binds the toggle and the day label; in developer mode puts the panel described in ui/ in
  // place of the scene's empty one.
  void bind(Node& room, RoomContext& ctx) override;
  void apply_day(RoomContext& ctx) override;
  void update(RoomContext& ctx, double delta) override;
  // Developer mode watches the clouds and its texts on every frame.
  double time_to_next_update(const RoomContext& ctx) const override;
  bool on_key(RoomContext& ctx, const InputEvent& event) override;
  // Care actions on a developer day go into the developer timeline.
  void on_care(RoomContext& ctx, const CareOutcome& outcome) override;
  void flush(RoomContext& ctx) override;
  void developer_actions(const RoomContext& ctx, DeveloperActions& actions) override;
  void developer_status(const RoomContext& ctx, DeveloperStatus& status) const override;

  // Start-up, in place of loading the saved plant.
  void start_fresh_timeline(RoomContext& ctx);

  // Runs a developer action by its id (a panel button, a key, a test); false when there is none
  // or developer mode is off.
  bool run_action(RoomContext& ctx, const std::string& id);
  void set_active_decision(RoomContext& ctx, WaterDecision decision);
  void lock_dust(RoomContext& ctx, int level);
  void set_lighting_override(RoomContext& ctx, int mode);
  void use_real_time(RoomContext& ctx);

  void show_debug_panel(RoomContext& ctx);
  void hide_debug_panel(RoomContext& ctx);
  void toggle_debug_panel(RoomContext& ctx);

  // The status text, rebuilt in full from every module's lines.
  std::string status_text(const RoomContext& ctx) const;
  // A panel button by its text or node name (tests), nullptr when there is none.
  Button* find_button(const std::string& text) const;
  Control* panel() const { return panel_; }

 private:
  void build_panel(Node& room, RoomContext& ctx);
  DeveloperStatus collect_status(const RoomContext& ctx) const;
  void connect_actions(RoomContext& ctx);
  void perform(RoomContext& ctx, const std::function<void(DeveloperRefresh&)>& step);
  void apply_refresh(RoomContext& ctx, const DeveloperRefresh& refresh);

  void keep_apart_from_menu(RoomContext& ctx);

  void release_ui_focus();
  void update_texts(RoomContext& ctx);
  void update_day_label(RoomContext& ctx);
  void refresh_top_right_controls(const RoomContext& ctx);

  RoomContext* ctx_ = nullptr;
  RoomHost* host_ = nullptr;
  CanvasItem* menu_overlay_ = nullptr;
  Control* panel_ = nullptr;
  Button* toggle_button_ = nullptr;
  CanvasItem* toggle_item_ = nullptr;
  Label* day_label_ = nullptr;
  CanvasItem* day_label_item_ = nullptr;
  DeveloperActions actions_;
  // The panel's buttons with the action each runs, and its status labels by id.
  std::vector<std::pair<Button*, std::string>> buttons_;
  std::map<std::string, Label*> status_labels_;
  bool actions_connected_ = false;
  // The panel stepped aside while the menu is open; it comes back when the menu closes.
  bool hidden_for_menu_ = false;
  bool day_applied_ = false;
  bool texts_dirty_ = false;
};

}  // namespace sv
