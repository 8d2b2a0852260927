/*
 * Setters store a value and ask for a redraw only when it differs, and the queries walk up the
 * tree on every call, so no inherited value is cached and a changed parent needs no update of its
 * children. Position, modulate, z and visibility stay out of the recorded commands, because the
 * compositor applies them when it replays. The recording itself is made again only after
 * queue_redraw or for another scale.
 */
#include "engine/render/canvas_item.h"

#include "engine/render/canvas_layer.h"
#include "engine/core/variant_conversions.h"

namespace sv {

namespace {
// Position, modulate, visibility and z pass through plain Nodes to the nearest CanvasItem above;
// a CanvasLayer starts a fresh chain.
const CanvasItem* parent_item(const Node* node) {
  for (const Node* p = node->get_parent(); p != nullptr; p = p->get_parent()) {
    if (dynamic_cast<const CanvasLayer*>(p) != nullptr) return nullptr;
    if (auto* item = dynamic_cast<const CanvasItem*>(p)) return item;
  }
  return nullptr;
}
}  // namespace

void CanvasItem::set_visible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  request_redraw();
}

bool CanvasItem::is_visible_in_tree() const {
  for (const CanvasItem* c = this; c != nullptr; c = parent_item(c))
    if (!c->visible_) return false;
  // The walk above stops at a layer without looking at its flag, so the layer's own visibility is
  // asked for here.
  if (const CanvasLayer* layer = get_canvas_layer()) return layer->is_visible();
  return true;
}

void CanvasItem::set_position(Vec2 position) {
  if (position_ == position) return;
  Vec2i before = position_.floor_to_int();
  position_ = position;
  if (position_.floor_to_int() != before) request_redraw();
}

Vec2 CanvasItem::get_global_position() const {
  Vec2 p = position_;
  for (const CanvasItem* c = parent_item(this); c != nullptr; c = parent_item(c)) p += c->position_;
  return p;
}

void CanvasItem::set_z_index(int z) {
  if (z_index_ == z) return;
  z_index_ = z;
  request_redraw();
}

void CanvasItem::set_z_as_relative(bool relative) {
  if (z_as_relative_ == relative) return;
  z_as_relative_ = relative;
  request_redraw();
}

int CanvasItem::get_effective_z_index() const {
  int z = z_index_;
  if (!z_as_relative_) return z;
  for (const CanvasItem* c = parent_item(this); c != nullptr; c = parent_item(c)) {
    z += c->z_index_;
    // An absolute ancestor still counts but ends the sum: z 2 under an absolute 5 under 10 gives
    // 7.
    if (!c->z_as_relative_) break;
  }
  return z;
}

void CanvasItem::set_modulate(const Color& color) {
  if (modulate_ == color) return;
  modulate_ = color;
  request_redraw();
}

void CanvasItem::set_self_modulate(const Color& color) {
  if (self_modulate_ == color) return;
  self_modulate_ = color;
  request_redraw();
}

void CanvasItem::queue_redraw() {
  commands_stale_ = true;
  request_redraw();
}

Rect2i CanvasItem::get_global_rect() const {
  Rect2i r = get_rect();
  // Floored after the sum, as the compositor does: 0.5 here and 0.5 in the parent give 1, not 0.
  Vec2i p = get_global_position().floor_to_int();
  return {r.x + p.x, r.y + p.y, r.w, r.h};
}

CanvasLayer* CanvasItem::get_canvas_layer() const {
  for (Node* p = get_parent(); p != nullptr; p = p->get_parent())
    if (auto* layer = dynamic_cast<CanvasLayer*>(p)) return layer;
  return nullptr;
}

// A known name with a value of the wrong type returns false and changes nothing; other names go on
// to Node.
bool CanvasItem::set_property(const std::string& name, const Variant& value) {
  if (name == "position") {
    Vec2 p;
    if (!vec2_from_variant(value, p)) return false;
    set_position(p);
    return true;
  }
  if (name == "z_index") {
    if (!value.is_int()) return false;
    set_z_index(static_cast<int>(value.as_int()));
    return true;
  }
  if (name == "z_as_relative" || name == "visible") {
    if (!value.is_bool()) return false;
    if (name == "visible") set_visible(value.as_bool());
    else set_z_as_relative(value.as_bool());
    return true;
  }
  if (name == "modulate" || name == "self_modulate") {
    Color c;
    if (!color_from_variant(value, c)) return false;
    if (name == "modulate") set_modulate(c);
    else set_self_modulate(c);
    return true;
  }
  return Node::set_property(name, value);
}

const std::vector<DrawCommand>& CanvasItem::_commands_for(int scale) {
  // One recording is kept, so alternating between two scales runs _draw each time. The returned
  // reference shows the new commands after the next recording, so copy what must outlast it.
  if (commands_stale_ || commands_scale_ != scale) {
    DrawContext context(scale);
    _draw(context);
    commands_ = context.take_commands();
    commands_stale_ = false;
    commands_scale_ = scale;
  }
  return commands_;
}

}  // namespace sv
