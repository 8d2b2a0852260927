// The CPU compositor. Every visible CanvasItem not under a CanvasLayer is drawn into
// one 160 × 90 canvas in draw order (z index, then tree order), alpha-blended; the canvas is
// scaled by whole pixels into the frame and letterboxed; CanvasLayers are then drawn over the
// frame at physical resolution.
#pragma once
#include <cstdint>
#include <vector>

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

  // The last canvas composed.
  const Image& canvas() const { return canvas_; }

 private:
  Image canvas_;
};

}  // namespace sv
