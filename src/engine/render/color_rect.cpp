/*
 * Colour and size are part of the recorded rectangle, so their setters call queue_redraw to have
 * _draw run again; a plain redraw request would replay the old one.
 */
#include "engine/render/color_rect.h"

#include "engine/core/variant_conversions.h"

namespace sv {

void ColorRect::set_color(const Color& color) {
  if (color_ == color) return;
  color_ = color;
  queue_redraw();
}

void ColorRect::set_size(Vec2i size) {
  if (size_ == size) return;
  size_ = size;
  queue_redraw();
}

void ColorRect::_draw(DrawContext& context) { context.draw_rect({0, 0, size_.x, size_.y}, color_); }

bool ColorRect::set_property(const std::string& name, const Variant& value) {
  if (name == "color") {
    Color c;
    if (!color_from_variant(value, c)) return false;
    set_color(c);
    return true;
  }
  if (name == "size") {
    Vec2 s;
    if (!vec2_from_variant(value, s)) return false;
    // Floored to whole pixels: 10.9 becomes 10, and -0.5 becomes -1.
    set_size(s.floor_to_int());
    return true;
  }
  return CanvasItem::set_property(name, value);
}

}  // namespace sv
