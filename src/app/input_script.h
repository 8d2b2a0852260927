// Timed input for automated play: one event a line, "<seconds> key <KEY>", "<t> click <x> <y>"
// (a canvas point), "<t> wheel <up|down> <x> <y>" (one wheel step), "<t> click_node <node/path>"
// (the middle of the node's visible part), "<t> screenshot <path>", "<t> dump_ui <path>"
// (the visible controls as JSON, app/ui_dump.h), "<t> quit".
// "#" starts a comment; blank lines are skipped.
#pragma once
#include <string>
#include <vector>

#include "engine/scene/input_event.h"

namespace sv {

struct InputScriptEvent {
  enum class Kind { KEY, CLICK, WHEEL, CLICK_NODE, SCREENSHOT, DUMP_UI, QUIT };
  double time = 0.0;
  Kind kind = Kind::KEY;
  Key key = Key::UNKNOWN;
  float x = 0.0f;
  float y = 0.0f;
  bool wheel_up = false;
  std::string text;  // node path, screenshot or dump path
  int line = 0;
};

struct InputScriptParseResult {
  bool ok = true;
  std::string error;  // "input script line N: ..."
  std::vector<InputScriptEvent> events;  // sorted by time, stable
};

InputScriptParseResult parse_input_script(const std::string& text);

}  // namespace sv
