// Input as the scene tree sees it: keys, and pointer events in canvas coordinates.
#pragma once
#include <string>

#include "engine/core/vec2.h"

namespace sv {

enum class Key {
  UNKNOWN = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  NUM_0, NUM_1, NUM_2, NUM_3, NUM_4, NUM_5, NUM_6, NUM_7, NUM_8, NUM_9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  ESCAPE, BACK, ENTER, SPACE, TAB, BACKSPACE, DELETE, INSERT,
  LEFT, RIGHT, UP, DOWN, PAGE_UP, PAGE_DOWN, HOME, END,
  MINUS, EQUAL, COMMA, PERIOD, SLASH, BRACKET_LEFT, BRACKET_RIGHT,
  SHIFT, CTRL, ALT,
};

// "F11", "Escape", "PageUp", "A", "0" … (case-insensitive); UNKNOWN for other text.
Key key_from_name(const std::string& name);
std::string key_name(Key key);

enum class MouseButton { NONE = 0, LEFT = 1, RIGHT = 2, MIDDLE = 3, WHEEL_UP = 4, WHEEL_DOWN = 5 };

struct InputEvent {
  enum class Type { KEY, MOUSE_BUTTON, MOUSE_MOTION };

  Type type = Type::KEY;
  // Keys.
  Key key = Key::UNKNOWN;
  bool pressed = false;
  bool echo = false;
  // Pointer: canvas coordinates (160 × 90 space, fractions inside a canvas pixel) and the
  // window's physical pixel it came from.
  MouseButton button = MouseButton::NONE;
  Vec2 position;
  Vec2 physical_position;
  // Set by a handler that used the event; dispatch stops there.
  bool consumed = false;

  static InputEvent key_event(Key key, bool pressed, bool echo = false);
  static InputEvent mouse_button_event(MouseButton button, bool pressed, Vec2 canvas_position);
  static InputEvent mouse_motion_event(Vec2 canvas_position);

  bool is_key() const { return type == Type::KEY; }
  bool is_mouse_button() const { return type == Type::MOUSE_BUTTON; }
  bool is_mouse_motion() const { return type == Type::MOUSE_MOTION; }
  // A fresh press of `k` (not an auto-repeat).
  bool is_key_pressed(Key k) const { return type == Type::KEY && pressed && !echo && key == k; }
  bool is_mouse_pressed(MouseButton b = MouseButton::LEFT) const {
    return type == Type::MOUSE_BUTTON && pressed && button == b;
  }
  void consume() { consumed = true; }
};

}  // namespace sv
