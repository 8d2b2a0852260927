// The developer tools of the room: the debug panel, its toggle button and the day label are
// hidden unless developer mode is on, and a developer fresh start shows developer day 0 of a
// fresh history while the saved plant is left alone. The flags and overrides themselves are the
// DeveloperOverrides record of the room context.
#pragma once

#include "game/room/room_module.h"

namespace sv {

class CanvasItem;

class DeveloperToolsModule : public RoomModule {
 public:
  // Hides the panel and the day label; the top-right controls follow at the end of the frame.
  void bind(Node& room, RoomContext& ctx) override;
  // Start-up, in place of loading the saved plant.
  void start_fresh_timeline(RoomContext& ctx);

 private:
  void refresh_top_right_controls(const RoomContext& ctx);

  CanvasItem* panel_ = nullptr;
  CanvasItem* toggle_button_ = nullptr;
  CanvasItem* day_label_ = nullptr;
};

}  // namespace sv
