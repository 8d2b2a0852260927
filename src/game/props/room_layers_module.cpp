/*
 * Checks the room's picture layers once, when the module is bound. It walks a fixed table, looks
 * up each sprite and tests its texture for presence and then for size. Problems end in the log,
 * and only a layer without a texture is hidden.
 */
#include "game/props/room_layers_module.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/render/sprite.h"
#include "engine/render/viewport_mapping.h"

namespace sv {

namespace {

// The file name the warnings name, and the layer under `Layers`.
struct CheckedLayer {
  const char* file_name;
  // Relative to `Layers/`, so nested nodes keep their parent, as in Stickers/Sticker01.
  const char* path;
};
constexpr CheckedLayer kCheckedLayers[] = {
    {"sky_blue.png", "SkyBlue"},
    {"bildings.png", "Bildings"},
    {"trees.png", "Trees"},
    {"cloude_01.png", "Cloud01"},
    {"cloude_02.png", "Cloud02"},
    {"cloude_03.png", "Cloud03"},
    {"wall.png", "WallBase"},
    {"sticker_01.png", "Stickers/Sticker01"},
    {"sticker_02.png", "Stickers/Sticker02"},
    {"sticker_03.png", "Stickers/Sticker03"},
    {"sticker_04.png", "Stickers/Sticker04"},
    {"bookshelf.png", "Shelf"},
    {"paint_on_wall.png", "Paint"},
    {"table.png", "Table"},
    {"chair.png", "Chair"},
    {"photo.png", "Photo"},
    {"green_book.png", "GreenBook"},
    {"pen_01.png", "Pen"},
    {"cap.png", "Cap"},
    {"smoke_0001.png", "Smoke"},
    {"lamps.png", "Lamps"},
};

}  // namespace

void RoomLayersModule::bind(Node& room, RoomContext&) {
  for (const CheckedLayer& layer : kCheckedLayers) {
    Sprite* sprite = room.get_node_as<Sprite>(std::string("Layers/") + layer.path);
    // A missing node and a node without a texture both end as null here and share one warning.
    const TextureRef texture = sprite ? sprite->get_texture() : nullptr;
    if (!texture) {
      log_warning(format("%s texture is missing.", layer.file_name));
      if (sprite) sprite->hide();
      continue;
    }
    // A wrong size only warns: the layer keeps its texture and stays visible.
    if (texture->width() != CANVAS_WIDTH || texture->height() != CANVAS_HEIGHT) {
      log_warning(format("WARNING: %s size is not 160x90. Check Pixelorama export settings.", layer.file_name));
    }
  }
}

}  // namespace sv
