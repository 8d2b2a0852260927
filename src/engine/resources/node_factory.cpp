/*
 * Maps type names to functions that make nodes, in one process-wide table that starts with the
 * engine's own types. Registration and lookup share a mutex, while the node itself is made outside
 * it.
 */
#include "engine/resources/node_factory.h"

#include <map>
#include <mutex>

#include "engine/render/canvas_item.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/color_rect.h"
#include "engine/render/sprite.h"

namespace sv {

namespace {
// registry() does not lock, so its callers must hold this mutex.
std::mutex g_mutex;

std::map<std::string, NodeFactoryFn>& registry() {
  static std::map<std::string, NodeFactoryFn> types = [] {
    std::map<std::string, NodeFactoryFn> t;
    t["Node"] = [] { return std::make_unique<Node>(); };
    t["CanvasItem"] = [] { return std::make_unique<CanvasItem>(); };
    t["Sprite"] = [] { return std::make_unique<Sprite>(); };
    t["ColorRect"] = [] { return std::make_unique<ColorRect>(); };
    t["CanvasLayer"] = [] { return std::make_unique<CanvasLayer>(); };
    return t;
  }();
  return types;
}
}  // namespace

void NodeFactory::register_type(const std::string& type, NodeFactoryFn factory) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Empty functions are dropped, so create() never finds one it cannot call.
  if (factory) registry()[type] = std::move(factory);
}

std::unique_ptr<Node> NodeFactory::create(const std::string& type) {
  // Copied out under the lock and called after it is released, so a factory may use NodeFactory
  // itself without deadlocking on the non-recursive mutex.
  NodeFactoryFn fn;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = registry().find(type);
    if (it == registry().end()) return nullptr;
    fn = it->second;
  }
  return fn();
}

}  // namespace sv
