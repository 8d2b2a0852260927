/*
 * Reads a timed script line by line into events sorted by time, or stops at the first bad line
 * with an error that names it. Each line is cut at its comment, split into words, and checked for
 * its time, its event word and that event's arguments. A failure empties the list, so a caller
 * gets the full script or none of it. The main loop walks the list by index and stops at the first
 * event still in the future, so it depends on the order.
 */
#include "app/input_script.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/core/strings.h"

namespace sv {

namespace {

// There is no quoting: a path with a space in it becomes two words and fails the word count.
std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

}  // namespace

InputScriptParseResult parse_input_script(const std::string& text) {
  InputScriptParseResult result;
  int line_no = 0;
  std::istringstream in(text);
  std::string raw;
  // Captures line_no by reference, so the message carries the line being read at the time of the
  // failure.
  auto fail = [&](const std::string& why) {
    result.ok = false;
    result.error = format("input script line %d: %s", line_no, why.c_str());
    result.events.clear();
    return result;
  };
  while (std::getline(in, raw)) {
    // Counted before blank lines are skipped, so the number matches the line in the file.
    ++line_no;
    std::string line = raw;
    if (std::size_t hash = line.find('#'); hash != std::string::npos) line = line.substr(0, hash);
    // Any white space (form feeds included) separates words; a line of it alone is blank.
    std::vector<std::string> w = words(line);
    if (w.empty()) continue;
    InputScriptEvent e;
    e.line = line_no;
    double t = 0;
    if (!parse_finite_double(w[0], t) || t < 0) return fail("expected a time in seconds, got \"" + w[0] + "\"");
    e.time = t;
    if (w.size() < 2) return fail("missing event after the time");
    const std::string& kind = w[1];
    if (kind == "key") {
      if (w.size() != 3) return fail("expected: <time> key <KEY>");
      e.kind = InputScriptEvent::Kind::KEY;
      e.key = key_from_name(w[2]);
      if (e.key == Key::UNKNOWN) return fail("unknown key \"" + w[2] + "\"");
    } else if (kind == "click") {
      double x = 0, y = 0;
      // The word count is tested first; the short circuit keeps w[2] and w[3] from being read on a
      // short line.
      if (w.size() != 4 || !parse_finite_double(w[2], x) || !parse_finite_double(w[3], y))
        return fail("expected: <time> click <x> <y>");
      e.kind = InputScriptEvent::Kind::CLICK;
      e.x = static_cast<float>(x);
      e.y = static_cast<float>(y);
    } else if (kind == "wheel") {
      double x = 0, y = 0;
      if (w.size() != 5 || (w[2] != "up" && w[2] != "down") || !parse_finite_double(w[3], x) ||
          !parse_finite_double(w[4], y))
        return fail("expected: <time> wheel <up|down> <x> <y>");
      e.kind = InputScriptEvent::Kind::WHEEL;
      e.wheel_up = w[2] == "up";
      e.x = static_cast<float>(x);
      e.y = static_cast<float>(y);
    } else if (kind == "click_node") {
      if (w.size() != 3) return fail("expected: <time> click_node <node/path>");
      e.kind = InputScriptEvent::Kind::CLICK_NODE;
      e.text = w[2];
    } else if (kind == "screenshot") {
      if (w.size() != 3) return fail("expected: <time> screenshot <path>");
      e.kind = InputScriptEvent::Kind::SCREENSHOT;
      e.text = w[2];
    } else if (kind == "dump_ui") {
      if (w.size() != 3) return fail("expected: <time> dump_ui <path>");
      e.kind = InputScriptEvent::Kind::DUMP_UI;
      e.text = w[2];
    } else if (kind == "quit") {
      if (w.size() != 2) return fail("expected: <time> quit");
      e.kind = InputScriptEvent::Kind::QUIT;
    } else {
      return fail("unknown event \"" + kind + "\"");
    }
    result.events.push_back(std::move(e));
  }
  // Lines "2 quit", "1 key M", "1 click 5 5" come out as key, click, quit: equal times keep their
  // order in the script.
  std::stable_sort(result.events.begin(), result.events.end(),
                   [](const InputScriptEvent& a, const InputScriptEvent& b) { return a.time < b.time; });
  return result;
}

}  // namespace sv
