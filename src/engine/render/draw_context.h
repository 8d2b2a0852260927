// What a CanvasItem's _draw records. Coordinates are canvas pixels relative to the item; the
// compositor replays the list whenever it composes, and asks for a new one after queue_redraw().
#pragma once
#include <vector>

#include "engine/core/color.h"
#include "engine/core/rect2i.h"
#include "engine/render/texture.h"
#include "engine/core/vec2.h"

namespace sv {

struct DrawCommand {
  enum class Kind { RECT, TEXTURE, TEXTURE_PHYSICAL };
  Kind kind = Kind::RECT;
  Rect2i rect;          // RECT: the filled rectangle; TEXTURE*: the source region of the texture
  Vec2i position;       // TEXTURE*: where the region's top-left lands
  Color color;          // fill colour, or the texture's modulate
  TextureRef texture;
  bool flip_h = false;
};

class DrawContext {
 public:
  // The integer scale of the frame being composed (1 for the canvas itself); text drawn at
  // physical resolution rasterizes at font size × scale.
  explicit DrawContext(int scale = 1) : scale_(scale) {}

  void draw_rect(const Rect2i& rect, const Color& color);
  void draw_texture(const TextureRef& texture, Vec2i position, const Color& modulate = Color::white(),
                    bool flip_h = false);
  void draw_texture_region(const TextureRef& texture, const Rect2i& region, Vec2i position,
                           const Color& modulate = Color::white());
  // Texture pixels land 1:1 on physical pixels (crisp text above the canvas). `position` is in
  // canvas pixels; inside the canvas this is the same as draw_texture.
  void draw_texture_physical(const TextureRef& texture, Vec2i position, const Color& modulate = Color::white());

  int scale() const { return scale_; }
  const std::vector<DrawCommand>& commands() const { return commands_; }
  std::vector<DrawCommand> take_commands() { return std::move(commands_); }

 private:
  int scale_;
  std::vector<DrawCommand> commands_;
};

}  // namespace sv
