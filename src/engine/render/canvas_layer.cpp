/*
 * The setters only ask for a redraw, since the compositor reads each layer's index and visibility
 * afresh and sorts the layers whenever it collects them.
 */
#include "engine/render/canvas_layer.h"

namespace sv {

void CanvasLayer::set_layer(int layer) {
  if (layer_ == layer) return;
  layer_ = layer;
  request_redraw();
}

void CanvasLayer::set_visible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  request_redraw();
}

bool CanvasLayer::set_property(const std::string& name, const Variant& value) {
  if (name == "layer") {
    // Checked before the setter, so a refused value leaves the index unchanged.
    if (!value.is_int()) return false;
    set_layer(static_cast<int>(value.as_int()));
    return true;
  }
  if (name == "visible") {
    if (!value.is_bool()) return false;
    set_visible(value.as_bool());
    return true;
  }
  return Node::set_property(name, value);
}

}  // namespace sv
