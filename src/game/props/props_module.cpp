/*
 * Connects RoomProps to the room: bind finds the sprites and loads the pictures, apply_day then
 * picks what they show, and update moves the steam on.
 */
#include "game/props/props_module.h"

#include <string>

#include "engine/render/sprite.h"
#include "engine/scene/node.h"

namespace sv {

void PropsModule::bind(Node& room, RoomContext& ctx) {
  auto sprite = [&room](const char* path) { return room.get_node_as<Sprite>(std::string("Layers/") + path); };
  // The braces fill RoomProps::Nodes by position, so their order must follow its fields; two
  // swapped sprites would still compile.
  props_.bind({sprite("Calendar"),
               {sprite("Stickers/Sticker01"), sprite("Stickers/Sticker02"), sprite("Stickers/Sticker03"),
                sprite("Stickers/Sticker04")},
               sprite("GreenBook"),
               sprite("Pen"),
               sprite("Cap"),
               sprite("Smoke")});
  props_.load_textures(ctx.resources);
}

void PropsModule::apply_day(RoomContext& ctx) { props_.apply_day(ctx.view.day_state, ctx.view.visual_day_index, ctx.view.calendar_page_day()); }

void PropsModule::update(RoomContext&, double delta) { props_.update(delta); }

}  // namespace sv
