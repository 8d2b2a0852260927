// The game's side of start-up: main() registers the game's node types, then asks for the first
// scene.
#pragma once
#include <memory>
#include <string>

#include "engine/core/engine_services.h"
#include "engine/core/variant.h"
#include "engine/resources/resource_loader.h"
#include "engine/scene/node.h"

namespace sv {

struct GameOptions {
  // --no-splash: start in the room at once.
  bool no_splash = false;
  // --set name=value pairs (developer builds): the room's exported developer flags.
  VariantDict developer_flags;
  bool headless = false;
};

// The application's name and folders before the engine fills in the defaults; `data_dir` is
// --data-dir ("" for the per-user folder).
AppConfig game_app_config(const std::string& data_dir);
// The window's icon under the resource folder (the desktop icon's 64 px size).
std::string game_window_icon(const std::string& resource_dir);

// What a second copy of the game says when the data folder is already in use, in the language
// the save (read, never written) or the system names.
std::string already_open_text(const AppConfig& app);

void register_game_types();
// The room scene, its pictures loaded through `loader`.
std::unique_ptr<Node> create_main_scene(const GameOptions& options, const ResourceLoader& loader);

}  // namespace sv
