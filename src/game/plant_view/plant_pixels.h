// The records the plant renderers hand each other: single drawn plant pixels on the 160 x 90
// canvas, and the places dry leaves may fall from.
#pragma once

#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/vec2.h"

namespace sv {

struct PlantPixel {
  Vec2i position;
  Color color;
  bool is_leaf = false;
};

struct LeafSource {
  Vec2 position;
  Color color;
};

struct LeafPixel {
  Vec2i position;
  Color color;
};

// The pixels a death animation crumbles. "origin" is always (0, 0) and left out.
struct PlantVisualSnapshot {
  std::vector<PlantPixel> pixels;
  // "ADULT", "TOPIARY", or the phase of the captured plant ("SPROUT", "BRIDGE", "DEAD").
  std::string visual_type;
};

}  // namespace sv
