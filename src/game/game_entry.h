// The game's side of start-up: main() registers the game's node types, then asks for the first
// scene.
#pragma once
#include <memory>
#include <string>

#include "engine/core/variant.h"
#include "engine/scene/node.h"

namespace sv {

struct GameOptions {
  // --no-splash: start in the room at once.
  bool no_splash = false;
  // --set name=value pairs (developer builds): the room's exported developer flags.
  VariantDict developer_flags;
  // --data-dir (already applied to user_data_dir()); "" when not given.
  std::string data_dir;
  bool headless = false;
};

void register_game_types();
std::unique_ptr<Node> create_main_scene(const GameOptions& options);

}  // namespace sv
