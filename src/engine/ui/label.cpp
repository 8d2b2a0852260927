/*
 * Shows a string by handing it to a TextBlock and reports the size it needs to the layout. Setters
 * that can alter that size also call minimum_size_changed; the alignment ones only redraw. With
 * autowrap the height depends on the width the layout gives, so a resize can lead to a second
 * measurement.
 */
#include "engine/ui/label.h"

namespace sv {

Label::Label() { init(); }
Label::Label(std::string name) : Control(std::move(name)) { init(); }

void Label::init() {
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  // Only a new width asks for a new minimum size. Without the check, a height change caused by
  // that very request could set off another one.
  resized.connect([this] {
    if (autowrap_ && get_size().x != wrapped_for_width_) {
      wrapped_for_width_ = get_size().x;
      minimum_size_changed();
    }
  });
}

void Label::set_text(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  queue_redraw();
  minimum_size_changed();
}

void Label::set_horizontal_alignment(TextAlign align) {
  h_align_ = align;
  queue_redraw();
}

void Label::set_vertical_alignment(TextAlign align) {
  v_align_ = align;
  queue_redraw();
}

void Label::set_autowrap(bool wrap) {
  if (wrap == autowrap_) return;
  autowrap_ = wrap;
  queue_redraw();
  minimum_size_changed();
}

Vec2i Label::_get_minimum_size() const {
  const int scale = get_layout_scale();
  const int font_size = get_theme_font_size();
  const int wrap_width = autowrap_ ? get_size().x : 0;  // not laid out yet: one line
  // The wrap flag is part of the key because a wrapping label of width 0 and a label without
  // wrapping both have wrap_width 0. The stored key starts at -1, which the flag cannot equal, so
  // the first call measures.
  const int key[4] = {scale, font_size, wrap_width, autowrap_ ? 1 : 0};
  if (text_ != measured_text_ || !std::equal(key, key + 4, measured_key_)) {
    measured_ = TextBlock::measure(get_theme(), text_, font_size, scale, wrap_width);
    measured_text_ = text_;
    std::copy(key, key + 4, measured_key_);
  }
  // A wrapping label takes any width it is given.
  return autowrap_ ? Vec2i{0, measured_.y} : measured_;
}

void Label::_draw_control(DrawContext& context, const Rect2i& clip) {
  TextStyle style;
  style.font_size = get_theme_font_size();
  style.h_align = h_align_;
  style.v_align = v_align_;
  style.wrap = autowrap_;
  style.color = get_theme_color("font_color", Color::white());
  style.shadow_color = get_theme_color("font_shadow_color", Color(0, 0, 0, 0));
  block_.draw(context, get_theme(), text_, style, get_rect(), clip);
}

namespace {
// Leaves out untouched when the word is unknown; the caller then falls through to
// Control::set_property.
bool align_from(const std::string& s, TextAlign& out) {
  if (s == "left" || s == "top") {
    out = TextAlign::BEGIN;
  } else if (s == "center") {
    out = TextAlign::CENTER;
  } else if (s == "right" || s == "bottom") {
    out = TextAlign::END;
  } else {
    return false;
  }
  return true;
}
}  // namespace

bool Label::set_property(const std::string& name, const Variant& value) {
  TextAlign a;
  if (name == "text" && value.is_string()) {
    set_text(value.as_string());
  } else if (name == "horizontal_alignment" && value.is_string() && align_from(value.as_string(), a)) {
    set_horizontal_alignment(a);
  } else if (name == "vertical_alignment" && value.is_string() && align_from(value.as_string(), a)) {
    set_vertical_alignment(a);
  } else if (name == "autowrap" && value.is_bool()) {
    set_autowrap(value.as_bool());
  } else if (name == "font_size" && value.is_int()) {
    add_theme_font_size_override(static_cast<int>(value.as_int()));
  } else {
    return Control::set_property(name, value);
  }
  return true;
}

}  // namespace sv
