// Timed input for automated play: one event a line, "<seconds> key <KEY>", "<t> click <x> <y>"
// (a canvas point), "<t> click_node <node/path>", "<t> screenshot <path>", "<t> dump_ui <path>"
// (the visible controls as JSON, app/ui_dump.h), "<t> quit".
// "#" starts a comment; blank lines are skipped.
#pragma once
#include <string>
#include <vector>

#include "engine/scene/input_event.h"

namespace sv {

struct InputScriptEvent {
  enum class Kind { KEY, CLICK, CLICK_NODE, SCREENSHOT, DUMP_UI, QUIT };
  double time = 0.0;
  Kind kind = Kind::KEY;
  Key key = Key::UNKNOWN;
  float x = 0.0f;
  float y = 0.0f;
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
