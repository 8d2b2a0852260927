#include "app/ui_dump.h"

#include <fstream>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/core/variant.h"
#include "engine/ui/button.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/label.h"

namespace sv {

namespace {

void collect(const Node& node, const std::string& path, VariantArray& out, bool& moving) {
  const auto* item = dynamic_cast<const CanvasItem*>(&node);
  if (item != nullptr && !item->is_visible()) return;  // nothing below a hidden item shows
  if (const auto* control = dynamic_cast<const Control*>(&node)) {
    if (control->is_in_transition()) moving = true;
    VariantDict entry;
    entry["path"] = Variant(path);
    entry["type"] = Variant(control->get_theme_type());
    entry["visible"] = Variant(true);
    bool disabled = false;
    std::string text;
    if (const auto* button = dynamic_cast<const Button*>(control)) {
      disabled = button->is_disabled();
      text = button->get_text();
      if (button->is_toggle_mode()) entry["pressed"] = Variant(button->is_pressed());
    } else if (const auto* label = dynamic_cast<const Label*>(control)) {
      text = label->get_text();
    }
    entry["disabled"] = Variant(disabled);
    const Rect2i r = control->get_global_rect();
    entry["rect"] = Variant(VariantArray{Variant(r.x), Variant(r.y), Variant(r.w), Variant(r.h)});
    entry["text"] = Variant(text);
    out.push_back(Variant(std::move(entry)));
  }
  for (const auto& child : node.children()) {
    const std::string child_path = path.empty() ? child->get_name() : path + "/" + child->get_name();
    collect(*child, child_path, out, moving);
  }
}

}  // namespace

std::string dump_ui_json(const Node& base) {
  VariantArray nodes;
  bool moving = false;
  for (const auto& child : base.children()) collect(*child, child->get_name(), nodes, moving);
  VariantDict root;
  root["nodes"] = Variant(std::move(nodes));
  // True while something slides or fades (the menu opening, a page changing): what a press
  // would hit is still moving.
  root["animating"] = Variant(moving || (base.tree() != nullptr && base.tree()->has_running_tweens()));
  return to_json(Variant(std::move(root)));
}

bool write_ui_dump(const Node& base, const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out << dump_ui_json(base) << "\n";
  // A full disk (or /dev/full) takes the text into the stream's buffer and fails only on the
  // way out: the dump is written when the close says so.
  if (out.is_open()) out.close();
  if (out.fail()) {
    log_error(format("MainLoop: could not write the UI dump %s", path.c_str()));
    return false;
  }
  log_info(format("UI dump written: %s", path.c_str()));
  return true;
}

}  // namespace sv
