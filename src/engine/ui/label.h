// A line or a block of text: font size, horizontal and vertical alignment, word wrap. The text
// never leaves the label: what does not fit is clipped.
#pragma once
#include <string>

#include "engine/ui/control.h"
#include "engine/ui/text_block.h"

namespace sv {

class Label : public Control {
 public:
  Label();
  explicit Label(std::string name);

  void set_text(const std::string& text);
  const std::string& get_text() const { return text_; }
  void set_horizontal_alignment(TextAlign align);
  void set_vertical_alignment(TextAlign align);
  TextAlign get_horizontal_alignment() const { return h_align_; }
  // Wraps at word boundaries to the label's width; the label then grows in height.
  void set_autowrap(bool wrap);
  bool has_autowrap() const { return autowrap_; }

  // Lines as drawn last (for tests and tools).
  const std::vector<TextLine>& drawn_lines() const { return block_.last_lines(); }

  std::string get_theme_type() const override { return "Label"; }
  // "text", "horizontal_alignment" ("left"/"center"/"right"), "vertical_alignment"
  // ("top"/"center"/"bottom"), "autowrap", "font_size", then Control's.
  bool set_property(const std::string& name, const Variant& value) override;

 protected:
  Vec2i _get_minimum_size() const override;
  void _draw_control(DrawContext& context, const Rect2i& clip) override;

 private:
  void init();
  std::string text_;
  TextAlign h_align_ = TextAlign::BEGIN;
  TextAlign v_align_ = TextAlign::BEGIN;
  bool autowrap_ = false;
  int wrapped_for_width_ = -1;
  TextBlock block_;
  // Measuring wraps the text: keep the last answer.
  mutable std::string measured_text_;
  mutable int measured_key_[4] = {-1, -1, -1, -1};
  mutable Vec2i measured_;
};

}  // namespace sv
