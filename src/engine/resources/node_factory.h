// Node types by name for scene descriptions. The engine registers its own ("Node",
// "CanvasItem", "Sprite", "ColorRect", "CanvasLayer"); the game adds its types at start-up.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/node.h"

namespace sv {

using NodeFactoryFn = std::function<std::unique_ptr<Node>()>;

class NodeFactory {
 public:
  // A later registration of the same name replaces the earlier one.
  static void register_type(const std::string& type, NodeFactoryFn factory);
  template <class T>
  static void register_type(const std::string& type) {
    register_type(type, [] { return std::make_unique<T>(); });
  }
  // nullptr for an unknown type.
  static std::unique_ptr<Node> create(const std::string& type);
};

}  // namespace sv
