// What the player sees of the interface, as JSON for tests and tools:
// {"nodes": [{"path", "type", "visible", "disabled", "rect": [x, y, w, h], "text"}, ...]} with
// every visible control in draw order, `path` relative to `base` (as click_node takes it) and
// `rect` in canvas pixels.
#pragma once
#include <string>

namespace sv {

class Node;

std::string dump_ui_json(const Node& base);
// Writes the dump; false (logged) when the file cannot be written.
bool write_ui_dump(const Node& base, const std::string& path);

}  // namespace sv
