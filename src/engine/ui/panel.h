// A plain panel: draws the "panel" look over its rectangle.
#pragma once
#include "engine/ui/control.h"

namespace sv {

class Panel : public Control {
 public:
  using Control::Control;
  std::string get_theme_type() const override { return "Panel"; }

 protected:
  void _draw_control(DrawContext& context, const Rect2i& clip) override {
    get_theme_stylebox("panel").draw(context, get_rect(), clip);
  }
};

}  // namespace sv
