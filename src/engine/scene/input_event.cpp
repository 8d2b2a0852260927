/*
 * Converts between keys and their text names, and builds the three kinds of input event. Letters
 * and digits are computed from their offset in the Key enum, while the other keys go through one
 * table that both directions scan from the top. The event factories set the type and the values
 * passed in and leave the other fields at their defaults.
 */
#include "engine/scene/input_event.h"

#include <array>
#include <cctype>
#include <utility>

namespace sv {

namespace {

struct KeyNameEntry {
  const char* name;
  Key key;
};

// The first name of a key is the one key_name() gives back.
constexpr std::array<KeyNameEntry, 44> kNamedKeys = {{
    {"Escape", Key::ESCAPE},      {"Esc", Key::ESCAPE},         {"Back", Key::BACK},
    {"Enter", Key::ENTER},        {"Return", Key::ENTER},       {"Space", Key::SPACE},
    {"Tab", Key::TAB},            {"Backspace", Key::BACKSPACE}, {"Delete", Key::DELETE},
    {"Insert", Key::INSERT},      {"Left", Key::LEFT},          {"Right", Key::RIGHT},
    {"Up", Key::UP},              {"Down", Key::DOWN},          {"PageUp", Key::PAGE_UP},
    {"PgUp", Key::PAGE_UP},       {"PageDown", Key::PAGE_DOWN}, {"PgDn", Key::PAGE_DOWN},
    {"Home", Key::HOME},          {"End", Key::END},            {"Minus", Key::MINUS},
    {"Equal", Key::EQUAL},        {"Comma", Key::COMMA},        {"Period", Key::PERIOD},
    {"Slash", Key::SLASH},        {"BracketLeft", Key::BRACKET_LEFT}, {"BracketRight", Key::BRACKET_RIGHT},
    {"Shift", Key::SHIFT},        {"Ctrl", Key::CTRL},          {"Control", Key::CTRL},
    {"Alt", Key::ALT},            {"F1", Key::F1},              {"F2", Key::F2},
    {"F3", Key::F3},              {"F4", Key::F4},              {"F5", Key::F5},
    {"F6", Key::F6},              {"F7", Key::F7},              {"F8", Key::F8},
    {"F9", Key::F9},              {"F10", Key::F10},            {"F11", Key::F11},
    {"F12", Key::F12},            {"Unknown", Key::UNKNOWN},
}};

// Lower case, without '_' and '-' ("Page_Up" == "pageup").
std::string normalize(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '_' || c == '-') continue;
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the cast to unsigned char.
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

}  // namespace

Key key_from_name(const std::string& name) {
  // One letter or digit is mapped by offset: "c" becomes 'C', two past 'A', so the result is
  // Key::A + 2, which is Key::C. This needs A to Z and NUM_0 to NUM_9 to stay contiguous and in
  // order in the enum.
  if (name.size() == 1) {
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (c >= 'A' && c <= 'Z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
    if (c >= '0' && c <= '9') return static_cast<Key>(static_cast<int>(Key::NUM_0) + (c - '0'));
  }
  std::string n = normalize(name);
  // A name of nothing but '_' and '-' normalizes to empty, so "-" gives UNKNOWN; Key::MINUS is
  // reached by "Minus".
  if (n == "unknown" || n.empty()) return Key::UNKNOWN;
  for (const auto& e : kNamedKeys)
    if (normalize(e.name) == n) return e.key;
  return Key::UNKNOWN;
}

std::string key_name(Key key) {
  int k = static_cast<int>(key);
  if (key >= Key::A && key <= Key::Z) return std::string(1, static_cast<char>('A' + (k - static_cast<int>(Key::A))));
  if (key >= Key::NUM_0 && key <= Key::NUM_9)
    return std::string(1, static_cast<char>('0' + (k - static_cast<int>(Key::NUM_0))));
  // A name may not survive a round trip: "Control" is read as Key::CTRL, which comes back as
  // "Ctrl".
  for (const auto& e : kNamedKeys)
    if (e.key == key) return e.name;
  return "Unknown";
}

InputEvent InputEvent::key_event(Key key, bool pressed, bool echo) {
  InputEvent e;
  e.type = Type::KEY;
  e.key = key;
  e.pressed = pressed;
  // An event with echo set does not satisfy is_key_pressed, even when pressed is true.
  e.echo = echo;
  return e;
}

InputEvent InputEvent::mouse_button_event(MouseButton button, bool pressed, Vec2 canvas_position) {
  InputEvent e;
  e.type = Type::MOUSE_BUTTON;
  e.button = button;
  e.pressed = pressed;
  e.position = canvas_position;
  return e;
}

InputEvent InputEvent::mouse_motion_event(Vec2 canvas_position) {
  InputEvent e;
  e.type = Type::MOUSE_MOTION;
  e.position = canvas_position;
  return e;
}

}  // namespace sv
