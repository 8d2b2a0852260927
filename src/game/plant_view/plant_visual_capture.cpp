/*
 * Builds a crumble's starting snapshot by putting the sprout or topiary renderer into the chosen
 * state and reading its pixels back, or by tinting the adult picture directly.
 */
#include "game/plant_view/plant_visual_capture.h"

#include "game/plant_view/plant_palette_analyzer.h"
#include "game/plant_view/plant_sprout_controller.h"
#include "game/plant_view/plant_topiary_display.h"

namespace sv {

PlantVisualSnapshot capture_plant_visual(const PlantViewChoice& choice, const PlantCaptureInputs& in) {
  PlantVisualSnapshot snap;
  snap.visual_type = choice.crumble_visual_type;
  switch (choice.crumble_source) {
    case CrumbleSource::TOPIARY:
      // A null display or a refused shape leaves the pixels empty, though the visual type is
      // already set.
      if (in.topiary && in.topiary->show_topiary(choice.topiary_id)) snap.pixels = in.topiary->get_visible_pixels();
      break;
    case CrumbleSource::SPROUT:
      if (in.sprout) {
        in.sprout->configure(in.flower_01, choice.tint_level, in.sprout_seed);
        in.sprout->set_visual_state(choice.growth_stage, choice.dry_days, in.light_blocked);
        // Read last, so the pixels follow this choice's seed, tint and dryness.
        snap.pixels = in.sprout->get_visible_pixels();
      }
      break;
    case CrumbleSource::ADULT:
      snap.pixels = PlantPaletteAnalyzer::build_tinted_texture(in.adult_picture, choice.tint_level).all_plant_pixels;
      break;
    case CrumbleSource::NONE:
      break;
  }
  return snap;
}

}  // namespace sv
