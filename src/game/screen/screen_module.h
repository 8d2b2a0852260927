// The screen around the room: F11 switches full screen at any time, and the day-30 popup that the
// scene carries stays hidden.
#pragma once

#include "game/room/room_module.h"

namespace sv {

class CanvasItem;
class WindowControl;

class ScreenModule : public RoomModule {
 public:
  explicit ScreenModule(WindowControl& window) : window_(window) {}

  void bind(Node& room, RoomContext& ctx) override;
  // Every day application checks the popup, which keeps it hidden.
  void apply_day(RoomContext& ctx) override;
  bool on_key(RoomContext& ctx, const InputEvent& event) override;

  bool is_fullscreen() const;
  // The menu shows the window mode, so a switch marks its snapshot.
  void set_fullscreen(RoomContext& ctx, bool enabled);

 private:
  void hide_day_30_popup();

  WindowControl& window_;
  CanvasItem* day_30_popup_ = nullptr;
};

}  // namespace sv
