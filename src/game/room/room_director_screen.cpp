// Screen furniture: the clock and the display time, full screen, the menu and the hidden day-30
// popup.
#include <algorithm>

#include "engine/core/clock.h"
#include "engine/core/system_info.h"
#include "engine/core/strings.h"
#include "engine/core/window_control.h"
#include "engine/render/canvas_item.h"
#include "game/room/room_director.h"

namespace sv {

namespace {
constexpr int kMinutesPerDay = 24 * 60;
}

int RoomDirector::_get_display_time_minutes() const {
  if (_is_debug_mode_active() && debug_time_override_enabled) {
    // The remainder is taken twice because C++ keeps the sign of a negative value: -30 % 1440 is
    // -30, adding 1440 gives 1410, which is 23:30. A value past midnight wraps too, so 1500 gives
    // 60, or 01:00.
    return ((debug_time_override_minutes % kMinutesPerDay) + kMinutesPerDay) % kMinutesPerDay;
  }
  const LocalDateTime now = clock().local_now();
  // Clamping both parts keeps the result within 0 to 1439, the same range the override gives.
  return std::clamp(now.hour, 0, 23) * 60 + std::clamp(now.minute, 0, 59);
}

std::string RoomDirector::_get_display_time_text() const {
  const int minutes = _get_display_time_minutes();
  // 545 minutes split into 9 and 5 and print as 09:05.
  return format("%02d:%02d", minutes / 60, minutes % 60);
}

// ---- the clock label joins later ----

void RoomDirector::_setup_clock_ui() {}
void RoomDirector::_update_clock(double, bool) {}

// ---- full screen ----

bool RoomDirector::_is_fullscreen() const {
  const WindowMode mode = window().get_window_mode();
  // Both full screen modes count, so a toggle from either one leads back to a window.
  return mode == WindowMode::FULLSCREEN || mode == WindowMode::EXCLUSIVE_FULLSCREEN;
}

void RoomDirector::_set_fullscreen(bool enabled) {
  const WindowMode target = enabled ? WindowMode::FULLSCREEN : WindowMode::WINDOWED;
  // The window is asked only when its mode differs from the target. Exclusive full screen differs
  // from FULLSCREEN, so enabling from there still switches the mode.
  if (window().get_window_mode() != target) window().set_window_mode(target);
  _refresh_main_menu_snapshot();
}

void RoomDirector::_toggle_fullscreen() { _set_fullscreen(!_is_fullscreen()); }

// ---- the menu joins later ----

void RoomDirector::_setup_main_menu_ui() {}
bool RoomDirector::_is_main_menu_visible() const { return false; }
void RoomDirector::_close_main_menu() {}
void RoomDirector::_refresh_main_menu_snapshot() {}

void RoomDirector::_refresh_top_right_controls() {
  const bool developer = _is_debug_mode_active();
  if (auto* toggle = get_node_as<CanvasItem>("UIOverlay/TopRightControls/DebugToggleButton")) {
    toggle->set_visible(developer);
  }
  // Leaving developer mode also closes an open panel. Entering it shows only the button and leaves
  // the panel as it was.
  if (!developer) {
    if (auto* panel = get_node_as<CanvasItem>("UIOverlay/DebugPanel")) panel->hide();
  }
}

// ---- day-30 popup: carried by the scene and kept hidden ----

void RoomDirector::_setup_day_30_popup() { hide_day_30_popup(); }

void RoomDirector::_update_day_30_popup_for_current_day() { hide_day_30_popup(); }

void RoomDirector::hide_day_30_popup() {
  if (auto* popup = get_node_as<CanvasItem>("UIOverlay/Day30Popup")) popup->hide();
  // The day label is rewritten on each call, even when the scene has no popup.
  _update_debug_day_label();
}

}  // namespace sv
