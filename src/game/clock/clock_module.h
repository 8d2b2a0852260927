// The small clock in the top-right corner: the display time of the day view (the local time, or
// the developer's time) as "HH:MM". It looks at the time once a second and redraws only when the
// minute has changed; the stored "show_clock" hides it.
#pragma once

#include <string>

#include "game/room/room_module.h"

namespace sv {

class Label;
class Panel;

class ClockModule : public RoomModule {
 public:
  static constexpr const char* PANEL_NAME = "ClockPanel";
  static constexpr const char* LABEL_NAME = "ClockLabel";
  static constexpr double CHECK_INTERVAL_SECONDS = 1.0;

  // "%02d:%02d" of the minutes of the day (taken into 0-1439 first).
  static std::string display_time_text(int minutes_of_day);

  // Builds the panel as the first child of UIOverlay/TopRightControls (once) and applies the
  // stored "show_clock" (true when missing).
  void bind(Node& room, RoomContext& ctx) override;
  void update(RoomContext& ctx, double delta) override;
  // A new minute the once-a-second check has not shown yet is due when the check is.
  double time_to_next_update(const RoomContext& ctx) const override;
  void on_resume(RoomContext& ctx) override;
  void on_save_reloaded(RoomContext& ctx) override;
  // Developer mode: the time override (an hour earlier or later, or the real time again).
  void developer_actions(const RoomContext& ctx, DeveloperActions& actions) override;
  void developer_status(const RoomContext& ctx, DeveloperStatus& status) const override;
  void developer_refresh(RoomContext& ctx, const DeveloperRefresh& refresh) override;

  // The Settings page's "show_clock": stored (the flush saves) and applied; showing it puts
  // the current time up at once.
  void set_clock_visible(RoomContext& ctx, bool visible);
  void apply_clock_visibility(RoomContext& ctx, bool visible);
  bool is_clock_visible() const;

  // The once-a-second check; `force` skips the wait and the same-minute test.
  void update_clock(RoomContext& ctx, double delta, bool force = false);

  const Label* label() const { return label_; }
  const Panel* panel() const { return panel_; }
  // How many times the label's text was set (tests follow the redraws by it).
  int text_updates() const { return text_updates_; }

 private:
  Panel* panel_ = nullptr;
  Label* label_ = nullptr;
  double clock_update_timer_ = 0.0;
  int last_clock_minutes_ = -1;
  int text_updates_ = 0;
};

}  // namespace sv
