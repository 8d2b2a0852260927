/*
 * Switches full screen on F11 and keeps the scene's day-30 popup hidden. Binding finds the popup
 * and notes the window's mode, and each day application hides the popup again. The noted mode lets
 * a later window change be compared with what the menu was last told, and a difference marks the
 * menu for redrawing.
 */
#include "game/screen/screen_module.h"

#include "engine/core/window_control.h"
#include "engine/render/canvas_item.h"
#include "engine/ui/button.h"

namespace sv {

void ScreenModule::bind(Node& room, RoomContext&) {
  shown_fullscreen_ = is_fullscreen();
  day_30_popup_ = room.get_node_as<CanvasItem>("UIOverlay/Day30Popup");
  hide_day_30_popup();
  // Nothing shows the popup; should it ever be shown, "continue" closes it.
  if (auto* next = room.get_node_as<Button>("UIOverlay/Day30Popup/Panel/Content/Buttons/ContinueButton")) {
    next->pressed.connect([this] { hide_day_30_popup(); });
  }
}

void ScreenModule::apply_day(RoomContext&) { hide_day_30_popup(); }

void ScreenModule::on_window_changed(RoomContext& ctx) {
  const bool now = is_fullscreen();
  // A window change that leaves the mode alone, such as a resize, does not mark the menu.
  if (now == shown_fullscreen_) return;
  shown_fullscreen_ = now;
  ctx.changes.menu = true;
}

void ScreenModule::hide_day_30_popup() {
  if (day_30_popup_) day_30_popup_->hide();
}

bool ScreenModule::on_key(RoomContext& ctx, const InputEvent& event) {
  if (event.key != Key::F11) return false;
  set_fullscreen(ctx, !is_fullscreen());
  return true;
}

bool ScreenModule::is_fullscreen() const {
  const WindowMode mode = window_.get_window_mode();
  return mode == WindowMode::FULLSCREEN || mode == WindowMode::EXCLUSIVE_FULLSCREEN;
}

void ScreenModule::set_fullscreen(RoomContext& ctx, bool enabled) {
  const WindowMode target = enabled ? WindowMode::FULLSCREEN : WindowMode::WINDOWED;
  if (window_.get_window_mode() != target) window_.set_window_mode(target);
  // The mode is read back from the window, not taken from the request. If the switch arrives
  // later, on_window_changed still sees a difference and marks the menu again.
  shown_fullscreen_ = is_fullscreen();
  ctx.changes.menu = true;
}

}  // namespace sv
