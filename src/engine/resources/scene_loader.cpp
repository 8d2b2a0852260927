/*
 * Loads the scene at a path and instantiates it with the same loader, or gives null when loading
 * fails.
 */
#include "engine/resources/scene_loader.h"

#include "engine/resources/packed_scene.h"
#include "engine/resources/resource_loader.h"

namespace sv {

std::unique_ptr<Node> SceneLoader::instantiate(const ResourceLoader& loader, const std::string& path) {
  auto scene = loader.load_scene(path);
  if (!scene) return nullptr;
  return scene->instantiate(loader);
}

}  // namespace sv
