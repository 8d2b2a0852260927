/*
 * Turns pointer and key events into presses and draws the look that fits the current state. A left
 * press arms the button, motion tracks whether the pointer is still inside, and a release inside
 * goes through press(), as do Enter and Space, so toggling and the pressed signal have one path.
 * The draw mode is derived from the flags on each call rather than stored, so a change of flag
 * needs only a redraw.
 */
#include "engine/ui/button.h"

#include <algorithm>

namespace sv {

Button::Button() { init(); }
Button::Button(std::string name) : Control(std::move(name)) { init(); }

void Button::init() { set_focus_mode(FOCUS_ALL); }

void Button::set_text(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  queue_redraw();
  // The text decides the minimum size, so the containers above have to lay out again.
  minimum_size_changed();
}

void Button::set_text_alignment(TextAlign align) {
  align_ = align;
  queue_redraw();
}

void Button::set_disabled(bool disabled) {
  if (disabled == disabled_) return;
  disabled_ = disabled;
  if (disabled) {
    // Forgetting the held press keeps a later release from firing button_up or pressed, even if
    // the button is enabled again by then.
    pressing_ = false;
    release_focus();
  }
  queue_redraw();
}

void Button::set_toggle_mode(bool toggle) {
  toggle_mode_ = toggle;
  queue_redraw();
}

void Button::set_pressed(bool value) {
  if (!toggle_mode_ || value == on_) return;
  on_ = value;
  queue_redraw();
  toggled.emit(on_);
}

void Button::set_pressed_no_signal(bool value) {
  // Kept even before toggle mode is on (scene descriptions set properties in any order).
  if (value == on_) return;
  on_ = value;
  queue_redraw();
}

Button::DrawMode Button::get_draw_mode() const {
  if (disabled_) return DRAW_DISABLED;
  // A held button looks pressed only while the pointer is inside; dragged off it falls back to
  // normal, which shows that a release there does nothing. A toggle that is on keeps the pressed
  // look.
  if ((pressing_ && pointer_inside_) || (toggle_mode_ && on_)) return DRAW_PRESSED;
  if (is_hovered() && (!pressing_ || pointer_inside_)) return DRAW_HOVER;
  return DRAW_NORMAL;
}

const StyleBoxFlat& Button::look_for(DrawMode mode) const {
  // The order must match DrawMode, whose value is the index.
  static const char* names[] = {"normal", "hover", "pressed", "disabled"};
  const StyleBoxFlat& s = get_theme_stylebox(names[mode]);
  return s.empty ? get_theme_stylebox("normal") : s;
}

void Button::press() {
  if (disabled_) return;
  // The toggle changes first, so a handler of pressed already reads the new state.
  if (toggle_mode_) set_pressed(!on_);
  pressed.emit();
}

void Button::_gui_input(InputEvent& event) {
  if (event.is_key()) {
    if (event.pressed && !event.echo && (event.key == Key::ENTER || event.key == Key::SPACE)) {
      event.consume();
      press();
    }
    return;
  }
  Vec2 local = event.position - get_global_position();
  Vec2i li = local.floor_to_int();
  const bool inside = get_rect().has_point(li.x, li.y);
  if (event.is_mouse_motion()) {
    if (pressing_ && inside != pointer_inside_) {
      pointer_inside_ = inside;
      queue_redraw();
    }
    return;
  }
  // Other buttons and the wheel stay unconsumed, so a scrolling parent can still use them.
  if (event.button != MouseButton::LEFT) return;
  // Consumed before the disabled test: a click on a disabled button does not fall through to what
  // is behind it.
  event.consume();
  if (disabled_) return;
  if (event.pressed) {
    pressing_ = true;
    pointer_inside_ = true;
    queue_redraw();
    button_down.emit();
  } else if (pressing_) {
    // Cleared before the signals, so their handlers see the button as no longer held. The order is
    // button_up, then pressed.
    pressing_ = false;
    queue_redraw();
    button_up.emit();
    if (inside) press();
  }
}

Vec2i Button::_get_minimum_size() const {
  // Measured with the normal look in every state, so hovering or pressing does not shift the
  // layout.
  const StyleBoxFlat& look = look_for(DRAW_NORMAL);
  Vec2i text = text_.empty() ? Vec2i{0, 0}
                             : TextBlock::measure(get_theme(), text_, get_theme_font_size(), get_layout_scale(), 0);
  Vec2i margins = look.empty ? Vec2i{0, 0} : look.minimum_size();
  return {text.x + margins.x, text.y + margins.y};
}

void Button::_draw_control(DrawContext& context, const Rect2i& clip) {
  const DrawMode mode = get_draw_mode();
  const StyleBoxFlat& look = look_for(mode);
  const Rect2i rect = get_rect();
  look.draw(context, rect, clip);
  if (has_focus() && !disabled_) get_theme_stylebox("focus").draw(context, rect, clip);

  TextStyle style;
  style.font_size = get_theme_font_size();
  style.h_align = align_;
  style.v_align = TextAlign::CENTER;
  const Color base = get_theme_color("font_color", Color(0, 0, 0, 1));
  static const char* color_names[] = {"font_color", "font_hover_color", "font_pressed_color", "font_disabled_color"};
  // A theme without a colour for this state gets the normal font colour.
  style.color = mode == DRAW_NORMAL ? base : get_theme_color(color_names[mode], base);
  Rect2i box = look.empty ? rect : look.content_rect(rect);
  block_.draw(context, get_theme(), text_, style, box, clip.intersection(rect));
}

bool Button::set_property(const std::string& name, const Variant& value) {
  if (name == "text" && value.is_string()) {
    set_text(value.as_string());
  } else if (name == "disabled" && value.is_bool()) {
    set_disabled(value.as_bool());
  } else if (name == "toggle_mode" && value.is_bool()) {
    set_toggle_mode(value.as_bool());
  } else if (name == "button_pressed" && value.is_bool()) {
    // Loading a description sets the state without running toggled handlers.
    set_pressed_no_signal(value.as_bool());
  } else if (name == "font_size" && value.is_int()) {
    add_theme_font_size_override(static_cast<int>(value.as_int()));
  } else {
    return Control::set_property(name, value);
  }
  return true;
}

}  // namespace sv
