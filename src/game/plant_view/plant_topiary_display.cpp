/*
 * Shows one shape picture through a child sprite and reads that sprite back as pixels and leaf
 * sources. The picture comes from a replaceable lookup function that may return null, in which
 * case the display hides itself and reports the shape. The sprite's visibility and texture are the
 * state the queries rely on, so a hidden shape yields no pixels although its texture may still be
 * set.
 */
#include "game/plant_view/plant_topiary_display.h"

#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/resources/resource_loader.h"
#include "game/plant_view/plant_palette_analyzer.h"

namespace sv {

namespace {
TextureRef no_picture(const std::string&) { return nullptr; }
}  // namespace

PlantTopiaryDisplay::TextureSource PlantTopiaryDisplay::source_from(ResourceLoader loader) {
  return [loader = std::move(loader)](const std::string& path) -> TextureRef {
    // An empty or unknown path ends here as null, so the loader is asked only for files it reports
    // as existing.
    if (path.empty() || !loader.exists(path)) return nullptr;
    return loader.load_texture(path);
  };
}

PlantTopiaryDisplay::PlantTopiaryDisplay() : PlantTopiaryDisplay("PlantTopiaryController") {}

PlantTopiaryDisplay::PlantTopiaryDisplay(std::string name)
    : CanvasItem(std::move(name)), texture_source_(no_picture) {
  set_process(false);
}

void PlantTopiaryDisplay::set_texture_source(TextureSource source) {
  // Calling an empty std::function throws, so an empty source is replaced by one that finds
  // nothing.
  texture_source_ = source ? std::move(source) : TextureSource(no_picture);
}

Sprite* PlantTopiaryDisplay::_sprite() {
  if (!sprite_) {
    sprite_ = dynamic_cast<Sprite*>(find_child(SPRITE_NAME, false));
    // Also reached when a child of that name exists but is not a Sprite, since the cast then gives
    // null.
    if (!sprite_) sprite_ = create_child<Sprite>(SPRITE_NAME);
  }
  return sprite_;
}

void PlantTopiaryDisplay::_ready() {
  // The shape picture is a full-canvas layer: its pixel (x, y) is canvas pixel (x, y).
  _sprite()->set_position(Vec2(0, 0));
  hide_topiary();
}

bool PlantTopiaryDisplay::is_showing() const { return sprite_ && sprite_->is_visible() && sprite_->get_texture(); }

void PlantTopiaryDisplay::_report_missing(const std::string& shape_id, const std::string& path) {
  // insert reports false for an id already in the set, so each shape is logged once per display,
  // however often it is asked for.
  if (!missing_asset_errors_.insert(shape_id).second) return;
  log_error(format("Topiary texture is missing for %s: %s", shape_id.c_str(), path.c_str()));
}

bool PlantTopiaryDisplay::show_topiary(const std::string& shape_id) {
  const TopiaryDefinition* d = get_definition(shape_id);
  const std::string path = d ? std::string(d->texture_path) : std::string();
  // An unknown shape and a missing file both end as a null texture and share the failure path
  // below, which also takes down the shape shown before.
  TextureRef texture = path.empty() ? nullptr : texture_source_(path);
  if (!texture || texture->image().empty()) {
    _report_missing(shape_id, path);
    hide_topiary();
    return false;
  }
  active_shape_ = shape_id;
  Sprite* sprite = _sprite();
  sprite->set_texture(std::move(texture));
  sprite->show();
  return true;
}

void PlantTopiaryDisplay::hide_topiary() {
  active_shape_.clear();
  if (Sprite* sprite = _sprite()) sprite->hide();
}

std::vector<PlantPixel> PlantTopiaryDisplay::get_visible_pixels() const {
  std::vector<PlantPixel> out;
  if (!sprite_ || !sprite_->is_visible() || !sprite_->get_texture()) return out;
  const Image& img = sprite_->get_texture()->image();
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const Color c = img.get_pixel(x, y);
      if (c.a > 0.0f) out.push_back({{x, y}, c, true});
    }
  return out;
}

std::vector<LeafSource> PlantTopiaryDisplay::get_leaf_sources() const {
  std::vector<LeafSource> out;
  for (const PlantPixel& p : get_visible_pixels())
    if (!PlantPaletteAnalyzer::is_blue_like(p.color))
      out.push_back({Vec2(float(p.position.x), float(p.position.y)), p.color});
  return out;
}

}  // namespace sv
