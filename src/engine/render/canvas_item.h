// A node that draws on the canvas: visibility and modulate inherited, self-modulate not, a
// whole-pixel position relative to the parent item, a z index (relative or absolute).
#pragma once
#include <vector>

#include "engine/core/color.h"
#include "engine/render/draw_context.h"
#include "engine/core/rect2i.h"
#include "engine/core/vec2.h"
#include "engine/scene/node.h"

namespace sv {

class CanvasLayer;

class CanvasItem : public Node {
 public:
  using Node::Node;
  CanvasItem* as_canvas_item() override { return this; }

  void set_visible(bool visible);
  bool is_visible() const { return visible_; }
  void show() { set_visible(true); }
  void hide() { set_visible(false); }
  // Visible itself and through every CanvasItem ancestor.
  bool is_visible_in_tree() const;

  void set_position(Vec2 position);
  Vec2 get_position() const { return position_; }
  // Sum of the positions of this item and its CanvasItem ancestors (up to a CanvasLayer).
  Vec2 get_global_position() const;

  void set_z_index(int z);
  int get_z_index() const { return z_index_; }
  void set_z_as_relative(bool relative);
  bool is_z_relative() const { return z_as_relative_; }
  // The z index that orders drawing: parents' z added while relative.
  int get_effective_z_index() const;

  void set_modulate(const Color& color);
  Color get_modulate() const { return modulate_; }
  void set_self_modulate(const Color& color);
  Color get_self_modulate() const { return self_modulate_; }

  // Asks for a fresh _draw before the next composition.
  void queue_redraw();
  // Custom drawing, in coordinates relative to the item.
  virtual void _draw(DrawContext& context) { (void)context; }
  // The item's own rectangle in local coordinates (empty when it has none); used for pointer
  // hit tests and input scripts' click_node.
  virtual Rect2i get_rect() const { return {}; }
  // get_rect() moved to canvas coordinates.
  Rect2i get_global_rect() const;
  // The CanvasLayer this item is drawn on (nullptr: the canvas).
  CanvasLayer* get_canvas_layer() const;

  bool set_property(const std::string& name, const Variant& value) override;

  // Compositor access: the recorded commands (re-recorded when stale).
  const std::vector<DrawCommand>& _commands_for(int scale);

 private:
  bool visible_ = true;
  Vec2 position_;
  int z_index_ = 0;
  bool z_as_relative_ = true;
  Color modulate_ = Color::white();
  Color self_modulate_ = Color::white();
  std::vector<DrawCommand> commands_;
  bool commands_stale_ = true;
  int commands_scale_ = 0;
};

}  // namespace sv
