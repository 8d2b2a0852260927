// The pixels a crumble starts from, taken from the renderer that would draw the plant.
#pragma once

#include <cstdint>

#include "engine/render/texture.h"
#include "game/plant_view/plant_pixels.h"
#include "game/plant_view/plant_view_choice.h"

namespace sv {

class PlantSproutController;
class PlantTopiaryDisplay;

struct PlantCaptureInputs {
  PlantSproutController* sprout = nullptr;
  PlantTopiaryDisplay* topiary = nullptr;
  TextureRef flower_01;
  // The adult picture of the choice's adult stage (null when missing).
  TextureRef adult_picture;
  int64_t sprout_seed = 0;
  bool light_blocked = false;
};

// A snapshot with no pixels when the source cannot be drawn; the crumble then ends at once.
// Sets the sprout and topiary nodes to the captured state; the caller hides them afterwards.
PlantVisualSnapshot capture_plant_visual(const PlantViewChoice& choice, const PlantCaptureInputs& in);

}  // namespace sv
