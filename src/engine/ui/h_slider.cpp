/*
 * Holds one number for a track with a draggable handle. Keys, wheel and pointer input arrive in
 * _gui_input and end in set_value, which passes them through snapped(), stores the result and
 * emits only on a real change. Changing a bound or the step feeds the current value through the
 * same path. value_at and _draw_control use the same handle width and travel, so the handle is
 * drawn where the pointer picks.
 */
#include "engine/ui/h_slider.h"

#include <algorithm>
#include <cmath>

namespace sv {

HSlider::HSlider() { init(); }
HSlider::HSlider(std::string name) : Control(std::move(name)) { init(); }

void HSlider::init() { set_focus_mode(FOCUS_ALL); }

// Steps are counted from min_, not from zero, and the clamp comes last, so max_ can be reached
// even off the grid. With min 0, max 1 and step 0.35, 0.5 gives 0.35, while 1.0 rounds to 1.05 and
// is clamped to 1.
double HSlider::snapped(double v) const {
  if (!std::isfinite(v)) v = min_;
  if (step_ > 0.0) {
    v = min_ + std::round((v - min_) / step_) * step_;
    // Keep decimal steps (0.05) free of binary noise.
    v = std::round(v * 1e9) / 1e9;
  }
  // While min_ lies above max_, as it can between two setter calls, the upper bound becomes min_,
  // since std::clamp needs ordered bounds.
  return std::clamp(v, min_, std::max(min_, max_));
}

void HSlider::set_min(double v) {
  min_ = v;
  // Moves the value into the new range and onto the shifted step grid; this emits value_changed if
  // the value moves.
  set_value(value_);
  queue_redraw();
}

void HSlider::set_max(double v) {
  max_ = v;
  set_value(value_);
  queue_redraw();
}

void HSlider::set_step(double v) {
  step_ = std::max(0.0, v);
  set_value(value_);
}

void HSlider::set_value(double v) {
  v = snapped(v);
  // Compares after snapping, so a drag within one step neither redraws nor emits.
  if (v == value_) return;
  value_ = v;
  queue_redraw();
  value_changed.emit(value_);
}

void HSlider::set_value_no_signal(double v) {
  v = snapped(v);
  if (v == value_) return;
  value_ = v;
  queue_redraw();
}

void HSlider::set_editable(bool editable) {
  editable_ = editable;
  if (!editable) {
    // _gui_input ignores a slider that is not editable, so the button release would not end the
    // drag there.
    dragging_ = false;
    release_focus();
  }
  queue_redraw();
}

Vec2i HSlider::grabber_size() const {
  return {std::max(1, get_theme_constant("grabber_width", 4)), std::max(1, get_theme_constant("grabber_height", 5))};
}

double HSlider::value_at(float local_x) const {
  const int gw = grabber_size().x;
  const int travel = get_size().x - gw;
  if (travel <= 0 || max_ <= min_) return min_;
  // Half a handle is taken off so its centre follows the pointer: width 104 and handle 4 leave a
  // travel of 100, and x = 52 gives 0.5.
  double ratio = std::clamp((static_cast<double>(local_x) - gw / 2.0) / travel, 0.0, 1.0);
  return min_ + ratio * (max_ - min_);
}

void HSlider::_gui_input(InputEvent& event) {
  if (!editable_) return;
  if (event.is_key()) {
    if (!event.pressed) return;
    // Without a step, one key press moves a twentieth of the range.
    const double step = step_ > 0.0 ? step_ : (max_ - min_) / 20.0;
    switch (event.key) {
      case Key::LEFT: set_value(value_ - step); break;
      case Key::RIGHT: set_value(value_ + step); break;
      case Key::HOME: set_value(min_); break;
      case Key::END: set_value(max_); break;
      default: return;
    }
    event.consume();
    return;
  }
  const float local_x = event.position.x - get_global_position().x;
  if (event.is_mouse_motion()) {
    if (dragging_) {
      set_value(value_at(local_x));
      event.consume();
    }
    return;
  }
  const double step = step_ > 0.0 ? step_ : (max_ - min_) / 20.0;
  // A wheel turned while passing over the slider belongs to the page it sits on; only a slider
  // the player picked (keyboard focus) takes it.
  if ((event.button == MouseButton::WHEEL_UP || event.button == MouseButton::WHEEL_DOWN) && !has_focus()) return;
  if (event.button == MouseButton::WHEEL_UP && event.pressed) {
    set_value(value_ + step);
    event.consume();
  } else if (event.button == MouseButton::WHEEL_DOWN && event.pressed) {
    set_value(value_ - step);
    event.consume();
  } else if (event.button == MouseButton::LEFT) {
    // Press starts the drag and release ends it, wherever the pointer is by then.
    dragging_ = event.pressed;
    if (event.pressed) set_value(value_at(local_x));
    queue_redraw();
    event.consume();
  }
}

Vec2i HSlider::_get_minimum_size() const {
  Vec2i g = grabber_size();
  int track = get_theme_stylebox("slider").minimum_size().y;
  return {g.x * 2, std::max(g.y, track)};
}

void HSlider::_draw_control(DrawContext& context, const Rect2i& clip) {
  const Vec2i size = get_size();
  const Vec2i g = grabber_size();
  const StyleBoxFlat& track = get_theme_stylebox("slider");
  // The track's height comes from its content margins; with none it fills the slider.
  int track_h = track.minimum_size().y > 0 ? std::min(size.y, track.minimum_size().y) : size.y;
  Rect2i track_rect{0, (size.y - track_h) / 2, size.x, track_h};
  track.draw(context, track_rect, clip);

  const bool lit = is_hovered() || has_focus() || dragging_;
  const double ratio = max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0;
  const int gx = static_cast<int>(std::lround(ratio * std::max(0, size.x - g.x)));
  const StyleBoxFlat& area = get_theme_stylebox(lit ? "grabber_area_highlight" : "grabber_area");
  // The filled part ends under the middle of the handle.
  area.draw(context, {0, track_rect.y, gx + g.x / 2, track_h}, clip);
  const StyleBoxFlat& grab = get_theme_stylebox(lit ? "grabber_highlight" : "grabber");
  grab.draw(context, {gx, (size.y - g.y) / 2, g.x, g.y}, clip);
  if (has_focus()) get_theme_stylebox("focus").draw(context, get_rect(), clip);
}

bool HSlider::set_property(const std::string& name, const Variant& value) {
  if (name == "min_value" && value.is_number()) {
    set_min(value.as_float());
  } else if (name == "max_value" && value.is_number()) {
    set_max(value.as_float());
  } else if (name == "step" && value.is_number()) {
    set_step(value.as_float());
  } else if (name == "value" && value.is_number()) {
    // Clamped to the bounds in force now: 50 set before a max_value of 100 becomes 1 under the
    // default range.
    set_value_no_signal(value.as_float());
  } else {
    return Control::set_property(name, value);
  }
  return true;
}

}  // namespace sv
