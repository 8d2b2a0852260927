// Instantiating scene descriptions by resource path.
#pragma once
#include <memory>
#include <string>

#include "engine/scene/node.h"

namespace sv {

class ResourceLoader;

class SceneLoader {
 public:
  // nullptr (with a warning) when the description is missing or malformed.
  static std::unique_ptr<Node> instantiate(const ResourceLoader& loader, const std::string& path);
};

}  // namespace sv
