// A filled rectangle of a colour, at the item's position.
#pragma once
#include "engine/render/canvas_item.h"

namespace sv {

class ColorRect : public CanvasItem {
 public:
  using CanvasItem::CanvasItem;

  void set_color(const Color& color);
  Color get_color() const { return color_; }
  void set_size(Vec2i size);
  Vec2i get_size() const { return size_; }

  void _draw(DrawContext& context) override;
  Rect2i get_rect() const override { return {0, 0, size_.x, size_.y}; }
  // "color" and "size", then CanvasItem's.
  bool set_property(const std::string& name, const Variant& value) override;

 private:
  Color color_ = Color::white();
  Vec2i size_;
};

}  // namespace sv
