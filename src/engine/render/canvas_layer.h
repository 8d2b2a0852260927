// A layer drawn above the canvas at the window's physical resolution, in canvas coordinates ×
// the frame's scale. Higher layer indices draw later; equal ones in tree order.
#pragma once
#include "engine/scene/node.h"

namespace sv {

class CanvasLayer : public Node {
 public:
  using Node::Node;
  CanvasLayer* as_canvas_layer() override { return this; }

  void set_layer(int layer);
  int get_layer() const { return layer_; }
  void set_visible(bool visible);
  bool is_visible() const { return visible_; }

  // "layer" and "visible", then Node's.
  bool set_property(const std::string& name, const Variant& value) override;

 private:
  int layer_ = 1;
  bool visible_ = true;
};

}  // namespace sv
