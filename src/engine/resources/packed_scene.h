// A parsed scene description (JSON under ui/), ready to instantiate on the main thread.
//
// A node is an object: "type" (a NodeFactory name, default "Node"), "name", optional
// "children" (array of nodes), "groups" (array of texts), "meta" (object of values), and any
// other key is a property handed to Node::set_property: "position" [x, y], "z_index",
// "z_as_relative", "visible", "texture" (a resource path), "flip_h", "modulate" and
// "self_modulate" ("#rrggbb[aa]" or [r, g, b, a]), "process_mode" ("INHERIT", "PAUSABLE",
// "ALWAYS"), and the properties of the game's own types.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/variant.h"
#include "engine/scene/node.h"

namespace sv {

class ResourceLoader;

class PackedScene {
 public:
  // Nothing (and `error` filled in) when the text is not a scene description.
  static std::shared_ptr<PackedScene> parse(const std::string& json_text, const std::string& source_path,
                                            std::string* error = nullptr);

  // Builds the tree; "texture" paths are loaded through `loader`. Unknown types become plain
  // Nodes and unknown properties are skipped, each with a warning.
  std::unique_ptr<Node> instantiate(const ResourceLoader& loader) const;

  const std::string& source_path() const { return source_path_; }
  // Every "texture" path in the description (loaded ahead by background loads).
  const std::vector<std::string>& texture_paths() const { return texture_paths_; }
  const Variant& description() const { return root_; }

 private:
  std::string source_path_;
  Variant root_;
  std::vector<std::string> texture_paths_;
};

}  // namespace sv
