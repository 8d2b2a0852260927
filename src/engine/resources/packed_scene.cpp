/*
 * Turns JSON text into a checked description, and that description into a tree of nodes. parse()
 * validates the whole structure first and gathers the texture paths on the way, so malformed input
 * is refused before a node exists. instantiate() then walks the same description and can be called
 * repeatedly, since it leaves the scene unchanged. Problems that depend on node types, such as an
 * unknown type or property, show up only there and cost a warning, not the tree.
 */
#include "engine/resources/packed_scene.h"

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/render/sprite.h"
#include "engine/resources/node_factory.h"
#include "engine/resources/resource_loader.h"

namespace sv {

namespace {

// The root is depth 0, so 64 levels of children below it pass and the next is refused. This bounds
// the recursion of validate(), and of build(), which walks only validated descriptions.
constexpr int kMaxDepth = 64;

// Keys that build() handles itself; the others are offered to the node as properties.
bool is_reserved(const std::string& key) {
  return key == "type" || key == "name" || key == "children" || key == "groups" || key == "meta";
}

// Checks one node and then its children, stopping at the first fault with `error` naming the
// place. `textures` may already hold some paths by then, so it is only meaningful when the result
// is true.
bool validate(const Variant& node, const std::string& where, int depth, std::vector<std::string>& textures,
              std::string& error) {
  if (depth > kMaxDepth) {
    error = where + ": nested too deeply";
    return false;
  }
  const VariantDict* d = node.dictionary();
  if (d == nullptr) {
    error = where + ": a node must be an object";
    return false;
  }
  for (const char* key : {"type", "name"}) {
    if (node.has(key) && !node.get(key).is_string()) {
      error = where + ": \"" + key + "\" must be text";
      return false;
    }
  }
  if (node.has("groups")) {
    const VariantArray* g = node.get("groups").array();
    if (g == nullptr) {
      error = where + ": \"groups\" must be an array of texts";
      return false;
    }
    for (const Variant& v : *g) {
      if (!v.is_string()) {
        error = where + ": \"groups\" must be an array of texts";
        return false;
      }
    }
  }
  if (node.has("meta") && !node.get("meta").is_dictionary()) {
    error = where + ": \"meta\" must be an object";
    return false;
  }
  // Collected whatever the node's type, in document order with a parent before its children;
  // repeated paths are kept.
  if (node.has("texture") && node.get("texture").is_string()) textures.push_back(node.get("texture").as_string());
  if (node.has("children")) {
    const VariantArray* c = node.get("children").array();
    if (c == nullptr) {
      error = where + ": \"children\" must be an array";
      return false;
    }
    for (std::size_t i = 0; i < c->size(); ++i) {
      // An unnamed child is identified by its index: the third child of "ui/menu.json" is reported
      // as "ui/menu.json/#2".
      std::string child_where = where + "/" + (*c)[i].get("name").as_string(format("#%zu", i));
      if (!validate((*c)[i], child_where, depth + 1, textures, error)) return false;
    }
  }
  return true;
}

// A texture path is loaded here, so that Sprite itself never touches files.
bool set_texture_path(Node& node, const Variant& value, const ResourceLoader& loader) {
  auto* sprite = dynamic_cast<Sprite*>(&node);
  if (sprite == nullptr || !value.is_string()) return false;
  // A missing picture leaves the sprite empty; the loader has said so.
  sprite->set_texture(loader.load_texture(value.as_string()));
  return true;
}

// Expects a validated description: the dictionary is dereferenced without a check. Each node gets
// its properties, groups and metadata before its children are built and attached.
std::unique_ptr<Node> build(const Variant& desc, const std::string& source, const ResourceLoader& loader) {
  std::string type = desc.get("type").as_string("Node");
  std::unique_ptr<Node> node = NodeFactory::create(type);
  if (!node) {
    log_warning(format("PackedScene: unknown node type %s in %s", type.c_str(), source.c_str()));
    node = std::make_unique<Node>();
  }
  // Set before the properties, because the warning below quotes the node's name. Without a "name"
  // the type text serves, even when that type was unknown.
  node->set_name(desc.get("name").as_string(type));
  for (const auto& [key, value] : *desc.dictionary()) {
    if (is_reserved(key)) continue;
    // Only a text value is treated as a path; a null "texture" goes to set_property, where Sprite
    // clears its picture.
    const bool taken = key == "texture" && value.is_string() ? set_texture_path(*node, value, loader)
                                                             : node->set_property(key, value);
    if (!taken) {
      log_warning(format("PackedScene: %s: %s does not take property %s=%s", source.c_str(),
                         node->get_name().c_str(), key.c_str(), to_json(value).c_str()));
    }
  }
  if (const VariantArray* groups = desc.get("groups").array())
    for (const Variant& g : *groups) node->add_to_group(g.as_string());
  if (const VariantDict* meta = desc.get("meta").dictionary())
    for (const auto& [key, value] : *meta) node->set_meta(key, value);
  if (const VariantArray* children = desc.get("children").array())
    for (const Variant& c : *children) node->add_child_node(build(c, source, loader));
  return node;
}

}  // namespace

std::shared_ptr<PackedScene> PackedScene::parse(const std::string& json_text, const std::string& source_path,
                                                std::string* error) {
  std::string parse_error;
  std::optional<Variant> parsed = parse_json(json_text, &parse_error);
  if (!parsed) {
    if (error) *error = source_path + ": not JSON (" + parse_error + ")";
    return nullptr;
  }
  auto scene = std::make_shared<PackedScene>();
  std::string why;
  // Paths are written straight into the new scene, which is simply dropped if validation fails.
  if (!validate(*parsed, source_path, 0, scene->texture_paths_, why)) {
    if (error) *error = why;
    return nullptr;
  }
  scene->source_path_ = source_path;
  scene->root_ = std::move(*parsed);
  return scene;
}

std::unique_ptr<Node> PackedScene::instantiate(const ResourceLoader& loader) const {
  // A scene that did not come from parse() has no dictionary at its root, which build() could not
  // walk.
  if (!root_.is_dictionary()) return nullptr;
  return build(root_, source_path_, loader);
}

}  // namespace sv
