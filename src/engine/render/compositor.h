// The CPU compositor. Every visible CanvasItem not under a CanvasLayer is drawn into
// one 160 × 90 canvas in draw order (z index, then tree order), alpha-blended; the canvas is
// scaled by whole pixels into the frame and letterboxed; CanvasLayers are then drawn over the
// frame at physical resolution.
//
// update_frame keeps one frame of its own up to date from call to call and reports where it
// changed, so a backend can present just those rectangles. The canvas is composed again only
// where an item's drawing changed (its old and new bounds), every item clipped to those
// rectangles; when the list of items itself changed (one shown, hidden or reordered), the canvas
// is composed whole. The new canvas is compared with the last one; only the changed canvas pixels
// are enlarged again and the layers redrawn clipped to them. When anything drawn on a layer
// changed, the frame is composed whole.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/rect2i.h"
#include "engine/render/draw_context.h"
#include "engine/render/image.h"
#include "engine/render/viewport_mapping.h"

namespace sv {

class Node;

class Compositor {
 public:
  // The canvas alone (160 × 90), background opaque black.
  void compose_canvas(Node* root, Image& canvas);
  // The whole frame for `mapping` into `frame` (resized to the mapping's physical size).
  void compose_frame(Node* root, const ViewportMapping& mapping, Image& frame);

  // Brings frame() up to date for `mapping` and returns the physical rectangles that changed
  // (none: the frame is as before). The first call, a new mapping or invalidate() gives the
  // whole frame.
  std::vector<Rect2i> update_frame(Node* root, const ViewportMapping& mapping);
  const Image& frame() const { return frame_; }
  // The next update_frame recomposes and reports the whole frame (the window lost its contents).
  void invalidate() { frame_valid_ = false; }

  // The last canvas composed.
  const Image& canvas() const { return canvas_; }
  // The canvas rectangles the last update_frame composed again (the whole canvas when the list of
  // items changed).
  const std::vector<Rect2i>& recomposed_canvas() const { return recomposed_canvas_; }

  // What one layer command put on the frame; two equal lists draw the same pixels.
  struct LayerDraw {
    const void* item = nullptr;
    Vec2i position;
    Color modulate;
    DrawCommand command;
    bool operator==(const LayerDraw& o) const;
  };

 private:
  // update_canvas: next_canvas_ from frame_canvas_, composed again where the drawing changed.
  void update_canvas(Node* root);

  Image canvas_;
  // update_frame's own state, apart from compose_frame's (screenshots compose in between).
  Image frame_;
  Image frame_canvas_;
  Image next_canvas_;
  ViewportMapping frame_mapping_;
  std::vector<LayerDraw> frame_layers_;
  std::vector<LayerDraw> next_layers_;
  // The canvas items' draws of the last update_frame, and where each item's draws begin (the
  // records hold their textures, so a texture's address is never reused while compared).
  struct ItemDraws {
    const void* item = nullptr;
    std::size_t first = 0;
    std::size_t count = 0;
  };
  std::vector<LayerDraw> canvas_draws_;
  std::vector<ItemDraws> canvas_items_;
  std::vector<LayerDraw> next_canvas_draws_;
  std::vector<ItemDraws> next_canvas_items_;
  std::vector<Rect2i> recomposed_canvas_;
  bool canvas_valid_ = false;
  bool frame_valid_ = false;
};

}  // namespace sv
