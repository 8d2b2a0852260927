/*
 * Puts a small digital clock panel into the room's top-right controls and keeps its text in step
 * with the display minutes of the room context. bind builds the panel and keeps plain pointers to
 * it and its label; until that has worked, update_clock and apply_clock_visibility return early.
 * Normal frames pass through the one-second timer and the same-minute test in update_clock, while
 * resuming, showing the clock and developer refreshes force the text at once. The developer
 * actions only write overrides and raise refresh flags; developer_refresh then does the redraw.
 */
#include <algorithm>
#include <limits>
#include "game/clock/clock_module.h"

#include <memory>

#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/theme.h"
#include "game/persistence/save_service.h"

namespace sv {

namespace {

constexpr int kMinutesPerDay = 24 * 60;

StyleBoxFlat clock_panel_style() {
  StyleBoxFlat style;
  style.bg_color = Color(0.04f, 0.03f, 0.035f, 0.96f);
  style.border_color = Color(0.45f, 0.33f, 0.3f, 1.0f);
  style.set_border_width_all(1);
  style.set_content_margin_all(1);
  return style;
}

}  // namespace

std::string ClockModule::display_time_text(int minutes_of_day) {
  // C++ keeps the sign of a remainder, so the day is added and the modulo taken again: -30 becomes
  // 1410 and shows 23:30, while 1500 becomes 60 and shows 01:00.
  const int m = ((minutes_of_day % kMinutesPerDay) + kMinutesPerDay) % kMinutesPerDay;
  return format("%02d:%02d", m / 60, m % 60);
}

void ClockModule::bind(Node& room, RoomContext& ctx) {
  // A repeated bind keeps the first panel instead of adding another.
  if (panel_) return;
  // Without the controls node both pointers stay null, so a later bind may still build the clock.
  Node* controls = room.get_node("UIOverlay/TopRightControls");
  if (!controls) {
    log_warning("Sillvane: UIOverlay/TopRightControls is missing; no clock.");
    return;
  }
  auto panel = std::make_unique<Panel>(PANEL_NAME);
  panel->set_theme(ctx.theme());
  panel->add_theme_stylebox_override("panel", clock_panel_style());
  panel->set_custom_minimum_size({17, 7});
  panel->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);

  auto label = std::make_unique<Label>(LABEL_NAME);
  label->set_anchors_full_rect();
  // One pixel is kept free on each side for the border: the 17 by 7 panel leaves 15 by 5 for the
  // label.
  for (Control::Side side : {Control::SIDE_LEFT, Control::SIDE_TOP}) label->set_offset(side, 1);
  for (Control::Side side : {Control::SIDE_RIGHT, Control::SIDE_BOTTOM}) label->set_offset(side, -1);
  label->set_custom_minimum_size({15, 5});
  label->set_horizontal_alignment(TextAlign::CENTER);
  label->set_vertical_alignment(TextAlign::CENTER);
  label->add_theme_font_size_override(2);
  label->add_theme_color_override("font_color", Color(1.0f, 0.12f, 0.08f, 1.0f));
  // An outline of size 0 draws nothing: no shadow either.
  label->add_theme_color_override("font_shadow_color", Color(0.12f, 0.0f, 0.0f, 0.0f));
  label->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
  label->set_text("00:00");

  // The label goes in before the panel is moved away, because the local panel pointer is empty
  // afterwards. The tree owns both nodes from here on; the members only point at them.
  label_ = panel->add_child(std::move(label));
  panel_ = controls->add_child(std::move(panel));
  controls->move_child(panel_, 0);

  // Comes last because it needs both pointers. A visible clock gets the current time here in place
  // of the initial 00:00.
  apply_clock_visibility(ctx, ctx.save.get_setting("show_clock", true).as_bool(true));
}

void ClockModule::update(RoomContext& ctx, double delta) { update_clock(ctx, delta); }

double ClockModule::time_to_next_update(const RoomContext& ctx) const {
  // Once the label shows the current minute the clock asks for no frame at all. Otherwise the rest
  // of the interval is due: with 0.4 s on the timer, 0.6 s.
  if (!label_ || ctx.view.display_minutes == last_clock_minutes_) return std::numeric_limits<double>::infinity();
  return std::max(0.0, CHECK_INTERVAL_SECONDS - clock_update_timer_);
}

void ClockModule::on_save_reloaded(RoomContext& ctx) {
  apply_clock_visibility(ctx, ctx.save.get_setting("show_clock", true).as_bool(true));
}

void ClockModule::on_resume(RoomContext& ctx) {
  // The day view comes first, since the forced redraw reads the display minutes from it.
  update_day_view(ctx);
  update_clock(ctx, 0.0, true);
}

void ClockModule::update_clock(RoomContext& ctx, double delta, bool force) {
  if (!label_) return;
  clock_update_timer_ += delta;
  // A forced call leaves the timer alone, so the regular check keeps its rhythm. A regular check
  // sets it to zero, so one long frame leads to a single check.
  if (!force) {
    if (clock_update_timer_ < CHECK_INTERVAL_SECONDS) return;
    clock_update_timer_ = 0.0;
  }
  const int minutes = ctx.view.display_minutes;
  if (!force && minutes == last_clock_minutes_) return;
  last_clock_minutes_ = minutes;
  label_->set_text(display_time_text(minutes));
  ++text_updates_;
}

void ClockModule::set_clock_visible(RoomContext& ctx, bool visible) {
  ctx.save.set_setting("show_clock", visible);
  ctx.changes.save = true;
  apply_clock_visibility(ctx, visible);
}

void ClockModule::apply_clock_visibility(RoomContext& ctx, bool visible) {
  if (!panel_) return;
  panel_->set_visible(visible);
  if (visible) {
    update_day_view(ctx);
    update_clock(ctx, 0.0, true);
  }
}

bool ClockModule::is_clock_visible() const { return panel_ && panel_->is_visible(); }

// ---- developer tools ----------------------------------------------------------------------------

void ClockModule::developer_actions(const RoomContext&, DeveloperActions& actions) {
  for (int hours : {-1, 1}) {
    // The lambda copies hours because it runs after this loop has ended, and it works on the
    // context passed to it then.
    actions.add(hours < 0 ? "clock.earlier" : "clock.later", hours < 0 ? "-1H" : "+1H",
                [hours](RoomContext& ctx, DeveloperRefresh& refresh) {
                  DeveloperOverrides& dev = ctx.overrides;
                  // The first shift starts from the time on the clock.
                  if (!dev.debug_time_override_enabled) dev.debug_time_override_minutes = ctx.view.display_minutes;
                  dev.debug_time_override_enabled = true;
                  // Wrapped in the same way as the displayed time: an hour earlier than 00:30 is
                  // 30 - 60 = -30, stored as 1410.
                  dev.debug_time_override_minutes =
                      ((dev.debug_time_override_minutes + hours * 60) % kMinutesPerDay + kMinutesPerDay) %
                      kMinutesPerDay;
                  dev.debug_lighting_override = -1;
                  refresh.clock = refresh.lighting = true;
                  ctx.changes.menu = true;
                });
  }
  actions.add("clock.real", "REAL*", [](RoomContext& ctx, DeveloperRefresh& refresh) {
    // The shifted minutes stay stored but no longer count; with the flag off, the next shift
    // starts again from the displayed time.
    ctx.overrides.debug_time_override_enabled = false;
    ctx.overrides.debug_lighting_override = -1;
    refresh.clock = refresh.lighting = true;
  });
}

void ClockModule::developer_refresh(RoomContext& ctx, const DeveloperRefresh& refresh) {
  if (refresh.clock) update_clock(ctx, 0.0, true);
}

void ClockModule::developer_status(const RoomContext& ctx, DeveloperStatus& status) const {
  const bool overridden = ctx.overrides.debug_time_override_enabled;
  const std::string hhmm = display_time_text(ctx.view.display_minutes);
  status.line(DeveloperBlock::TIME, format("CLOCK: %s OVERRIDE: %s", hhmm.c_str(), overridden ? "ON" : "OFF"));
  status.button_text("clock.real", overridden ? "OVR " + hhmm : std::string("REAL*"));
}

}  // namespace sv
