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
  // The window changed: a browser enters and leaves full screen after it was asked (or by its
  // own keys), so the menu's box follows the mode the window now has.
  void on_window_changed(RoomContext& ctx);

 private:
  void hide_day_30_popup();

  WindowControl& window_;
  CanvasItem* day_30_popup_ = nullptr;
  bool shown_fullscreen_ = false;
};

}  // namespace sv
