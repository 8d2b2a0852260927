// Stand-in entry point: shows every picture under assets/room/sillvane/ in name order, until the
// room scene takes its place.
#include "game/game_entry.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/render/canvas_item.h"
#include "engine/render/sprite.h"
#include "engine/resources/resource_loader.h"
#include "engine/resources/resource_paths.h"

namespace sv {

void register_game_types() {}

std::unique_ptr<Node> create_main_scene(const GameOptions& options) {
  (void)options;
  auto root = std::make_unique<CanvasItem>("Main");
  const std::string dir = "assets/room/sillvane";
  std::error_code ec;
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(resolve_resource_path(dir), ec)) {
    if (entry.path().extension() == ".png") files.push_back(entry.path().filename().string());
  }
  std::sort(files.begin(), files.end());
  for (const std::string& f : files) {
    auto sprite = std::make_unique<Sprite>(f);
    sprite->set_texture(ResourceLoader::load_texture(dir + "/" + f));
    root->add_child(std::move(sprite));
  }
  return root;
}

}  // namespace sv
