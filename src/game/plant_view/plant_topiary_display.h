// The node part of the topiary: the scene node `PlantTopiaryController` with its child sprite
// `TopiarySprite` shows a trimmed plant's shape picture at the canvas origin and hands the other
// plant renderers its pixels. The catalogue and the trim rules stay in PlantTopiaryController
// (src/game/plant), which knows nothing of scenes.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/render/canvas_item.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/resources/resource_loader.h"
#include "game/plant/plant_topiary_controller.h"
#include "game/plant_view/plant_pixels.h"

namespace sv {

class PlantTopiaryDisplay : public CanvasItem {
 public:
  static constexpr const char* SPRITE_NAME = "TopiarySprite";
  // Picture path -> picture, or nullptr when there is none. Until one is set there are none.
  using TextureSource = std::function<TextureRef(const std::string& path)>;
  // The pictures of a resource folder.
  static TextureSource source_from(ResourceLoader loader);

  PlantTopiaryDisplay();
  explicit PlantTopiaryDisplay(std::string name);

  void set_texture_source(TextureSource source);

  // False (and hidden) when the shape has no picture; the caller picks another view.
  bool show_topiary(const std::string& shape_id);
  void hide_topiary();
  const std::string& get_active_shape() const { return active_shape_; }
  bool is_showing() const;

  std::vector<PlantPixel> get_visible_pixels() const;
  std::vector<LeafSource> get_leaf_sources() const;

  static const TopiaryDefinition* get_definition(const std::string& shape_id) {
    return PlantTopiaryController::get_definition(shape_id);
  }
  static bool has_shape(const std::string& shape_id) { return PlantTopiaryController::has_shape(shape_id); }

  Sprite* get_sprite() const { return sprite_; }

  void _ready() override;

 private:
  Sprite* _sprite();
  void _report_missing(const std::string& shape_id, const std::string& path);

  Sprite* sprite_ = nullptr;
  std::string active_shape_;
  std::set<std::string> missing_asset_errors_;
  TextureSource texture_source_;
};

}  // namespace sv
