// The room's shared palette (palette.def). Every picture draws from these colours only, so the
// room reads as one painting. Colours stay mid-to-light because the lighting multiplies them.
#pragma once

#include <vector>

#include "image.h"

namespace sv::art::pal {

#define X(name, rgb, role) constexpr Rgba name = hex(rgb);
#include "palette.def"
#undef X

// Shared colours under the names of the things they paint.
constexpr Rgba BLD_SAND = WALL;
constexpr Rgba BLD_SAND_DARK = WALL_SHADE;
constexpr Rgba BLD_WINDOW = WALL_LIGHT;
constexpr Rgba FRAME_LIGHT = CREAM;

struct Named {
  const char* name;
  Rgba color;
  const char* role;
};
const std::vector<Named>& all();

}  // namespace sv::art::pal
