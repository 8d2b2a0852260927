// A picture anchored at its top-left corner, optionally mirrored left-right.
#pragma once
#include "engine/render/canvas_item.h"
#include "engine/render/texture.h"

namespace sv {

class Sprite : public CanvasItem {
 public:
  using CanvasItem::CanvasItem;

  void set_texture(TextureRef texture);
  const TextureRef& get_texture() const { return texture_; }
  void set_flip_h(bool flip);
  bool is_flipped_h() const { return flip_h_; }

  void _draw(DrawContext& context) override;
  Rect2i get_rect() const override;
  // "texture" (nil only: clears it; the scene loader loads texture paths) and "flip_h", then
  // CanvasItem's.
  bool set_property(const std::string& name, const Variant& value) override;

 private:
  TextureRef texture_;
  bool flip_h_ = false;
};

}  // namespace sv
