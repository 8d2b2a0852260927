/*
 * Turns draw calls into DrawCommand records appended to commands_ in call order; no pixel is
 * touched here. Calls with a null texture, an empty rectangle or a region wholly outside its
 * texture leave no record. Each texture record carries its own TextureRef and a source region
 * within the texture.
 */
#include "engine/render/draw_context.h"

namespace sv {

void DrawContext::draw_rect(const Rect2i& rect, const Color& color) {
  if (rect.empty() || color.a <= 0.0f) return;
  DrawCommand c;
  c.kind = DrawCommand::Kind::RECT;
  c.rect = rect;
  c.color = color;
  commands_.push_back(std::move(c));
}

void DrawContext::draw_texture(const TextureRef& texture, Vec2i position, const Color& modulate, bool flip_h) {
  if (!texture) return;
  DrawCommand c;
  c.kind = DrawCommand::Kind::TEXTURE;
  c.rect = {0, 0, texture->width(), texture->height()};
  c.position = position;
  c.color = modulate;
  c.texture = texture;
  c.flip_h = flip_h;
  commands_.push_back(std::move(c));
}

void DrawContext::draw_texture_region(const TextureRef& texture, const Rect2i& region, Vec2i position,
                                      const Color& modulate) {
  if (!texture) return;
  DrawCommand c;
  c.kind = DrawCommand::Kind::TEXTURE;
  c.rect = region.intersection({0, 0, texture->width(), texture->height()});
  // The position shifts by what the clip cut off at the left and top, so the remaining pixels stay
  // put: region {-2, 0, 8, 8} drawn at x 10 keeps source x 0 to 5 and lands at x 12.
  c.position = {position.x + (c.rect.x - region.x), position.y + (c.rect.y - region.y)};
  c.color = modulate;
  c.texture = texture;
  if (!c.rect.empty()) commands_.push_back(std::move(c));
}

void DrawContext::draw_texture_physical(const TextureRef& texture, Vec2i position, const Color& modulate) {
  if (!texture) return;
  DrawCommand c;
  c.kind = DrawCommand::Kind::TEXTURE_PHYSICAL;
  c.rect = {0, 0, texture->width(), texture->height()};
  c.position = position;
  c.color = modulate;
  c.texture = texture;
  commands_.push_back(std::move(c));
}

}  // namespace sv
