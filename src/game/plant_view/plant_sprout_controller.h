// The scene node `PlantSproutController`: the plant's first ten growth stages drawn pixel by
// pixel. Stages 0-4 are hand-placed masks above the base; stages 5-9 reveal flower_01 outward
// from the base in breadth-first order, so the sprout arrives at the first adult picture.
// Dryness bends, browns and thins the pixels; a window that blocks the light darkens them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/canvas_item.h"
#include "engine/core/color.h"
#include "engine/render/texture.h"
#include "engine/core/vec2.h"
#include "game/plant_view/plant_pixels.h"

namespace sv {

class PlantSproutController : public CanvasItem {
 public:
  static constexpr int PROCEDURAL_SPROUT_STAGES = 5;
  static constexpr int BRIDGE_GROWTH_STAGES = 5;
  static constexpr int TOTAL_GROWTH_STAGES = 10;
  static constexpr int SPROUT_DAYS = 10;
  static constexpr int MAX_DRY_DAYS = 6;
  static constexpr Vec2i FALLBACK_BASE_POS{32, 14};
  static constexpr Vec2i BRIDGE_ATTACH_POS{32, 14};
  static constexpr std::array<double, 5> BRIDGE_FRACTIONS{0.15, 0.3, 0.5, 0.75, 1.0};
  // Offsets from the base, in drawing order; index = pixel index.
  static const std::array<std::vector<Vec2i>, 5> SPROUT_MASKS;
  static constexpr const char* DEFAULT_FOLIAGE_COLORS[3] = {"#3E7F48", "#58A968", "#9FD38C"};
  static constexpr const char* BROWN_COLORS[2] = {"#9A7A45", "#6E5634"};

  PlantSproutController();
  explicit PlantSproutController(std::string name);

  // Sets the seed; analyses the picture when it is not the one analysed last. The tint level
  // is not used: the look follows the dry days of set_visual_state.
  void configure(const TextureRef& picture, int tint_level, int64_t sprout_seed);
  void set_visual_state(int growth_stage, int dry_days, bool light_blocked);
  void show_sprout(int growth_stage, int dry_days = 0, bool light_blocked = false);
  void hide_sprout();

  std::vector<PlantPixel> get_visible_pixels() const { return visible_pixels_; }
  std::vector<LeafSource> get_leaf_sources() const;
  Vec2i get_bridge_attachment() const { return bridge_attachment_; }
  int get_bridge_pixel_count() const { return static_cast<int>(bridge_order_.size()); }
  const std::vector<PlantPixel>& get_bridge_order() const { return bridge_order_; }
  const std::array<Color, 3>& get_foliage_colors() const { return foliage_colors_; }
  int get_growth_stage() const { return growth_stage_; }

  void _draw(DrawContext& context) override;

 private:
  void _analyse_bridge_target(const TextureRef& picture);
  void _rebuild_pixels();
  void _add_health_pixel(Vec2i p, Color c, int index, int source_row);

  int growth_stage_ = 0;
  int dry_days_ = 0;
  bool light_blocked_ = false;
  int64_t sprout_seed_ = 0;
  TextureRef source_texture_;
  bool analysed_ = false;
  bool missing_bridge_warned_ = false;
  std::vector<PlantPixel> bridge_order_;
  Vec2i bridge_attachment_ = BRIDGE_ATTACH_POS;
  std::vector<PlantPixel> visible_pixels_;
  std::array<Color, 3> foliage_colors_;
  std::array<Color, 2> brown_colors_;
};

}  // namespace sv
