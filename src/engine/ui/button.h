// A push button or toggle with flat looks per state: normal, hover, pressed, disabled, and a
// focus look drawn over them. A press completes when the pointer is released over the button,
// or with Enter or Space while it has the keyboard focus. Its text is clipped to the button.
#pragma once
#include <string>

#include "engine/ui/control.h"
#include "engine/ui/text_block.h"

namespace sv {

class Button : public Control {
 public:
  Button();
  explicit Button(std::string name);

  void set_text(const std::string& text);
  const std::string& get_text() const { return text_; }
  void set_text_alignment(TextAlign align);

  void set_disabled(bool disabled);
  bool is_disabled() const { return disabled_; }
  void set_toggle_mode(bool toggle);
  bool is_toggle_mode() const { return toggle_mode_; }
  // The toggle's state; emits toggled when it changes.
  void set_pressed(bool pressed);
  void set_pressed_no_signal(bool pressed);
  bool is_pressed() const { return toggle_mode_ && on_; }
  // The pointer is held down on the button right now.
  bool is_pressing() const { return pressing_; }

  enum DrawMode { DRAW_NORMAL, DRAW_HOVER, DRAW_PRESSED, DRAW_DISABLED };
  DrawMode get_draw_mode() const;

  // What a click or Enter does (tests and input scripts use it too).
  void press();

  bool can_take_focus() const override { return Control::can_take_focus() && !disabled_; }
  std::string get_theme_type() const override { return "Button"; }
  // "text", "disabled", "toggle_mode", "button_pressed", "font_size", then Control's.
  bool set_property(const std::string& name, const Variant& value) override;

  Signal<> pressed;
  Signal<bool> toggled;
  Signal<> button_down;
  Signal<> button_up;

  void _gui_input(InputEvent& event) override;

 protected:
  Vec2i _get_minimum_size() const override;
  void _draw_control(DrawContext& context, const Rect2i& clip) override;

 private:
  void init();
  const StyleBoxFlat& look_for(DrawMode mode) const;
  std::string text_;
  TextAlign align_ = TextAlign::CENTER;
  bool disabled_ = false;
  bool toggle_mode_ = false;
  bool on_ = false;
  bool pressing_ = false;
  bool pointer_inside_ = false;
  TextBlock block_;
};

}  // namespace sv
