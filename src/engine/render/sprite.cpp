/*
 * Holds a shared texture and a mirror flag and draws them at the node's own origin. Both setters
 * return early on an unchanged value, so a redraw is queued only for a real change. Properties
 * from scene descriptions go through the same setters.
 */
#include "engine/render/sprite.h"

namespace sv {

void Sprite::set_texture(TextureRef texture) {
  if (texture_ == texture) return;
  texture_ = std::move(texture);
  queue_redraw();
}

void Sprite::set_flip_h(bool flip) {
  if (flip_h_ == flip) return;
  flip_h_ = flip;
  queue_redraw();
}

void Sprite::_draw(DrawContext& context) {
  if (texture_) context.draw_texture(texture_, {0, 0}, Color::white(), flip_h_);
}

Rect2i Sprite::get_rect() const {
  if (!texture_) return {};
  // Uses the size the texture was created with, so asking for the bounds does not decode a
  // deferred picture.
  return {0, 0, texture_->width(), texture_->height()};
}

bool Sprite::set_property(const std::string& name, const Variant& value) {
  if (name == "texture") {
    // Only clearing: a path is loaded by whoever owns the files (the scene loader).
    if (!value.is_nil()) return false;
    set_texture(nullptr);
    return true;
  }
  if (name == "flip_h") {
    if (!value.is_bool()) return false;
    set_flip_h(value.as_bool());
    return true;
  }
  return CanvasItem::set_property(name, value);
}

}  // namespace sv
