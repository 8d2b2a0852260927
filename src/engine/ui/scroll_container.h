// A vertically scrolling view of its first child: the child gets the view's width and at least
// its height; a bar appears on the right when the child is taller than the view. Scroll with the
// wheel, by dragging the bar, with Page Up/Down, or by moving the focus. Looks: "scroll" (the
// track) and "grabber" / "grabber_highlight" / "grabber_pressed"; constants scrollbar_width,
// minimum_grabber_size and scroll_step.
#pragma once
#include "engine/ui/control.h"

namespace sv {

class ScrollContainer : public Control {
 public:
  ScrollContainer();
  explicit ScrollContainer(std::string name);

  void set_v_scroll(int value);
  int get_v_scroll() const { return scroll_; }
  int get_max_v_scroll() const;
  bool is_v_scrollbar_visible() const;
  int scrollbar_width() const;
  // The bar's handle in the container's coordinates (empty when there is no bar).
  Rect2i grabber_rect() const;

  std::string get_theme_type() const override { return "ScrollContainer"; }
  void _gui_input(InputEvent& event) override;

 protected:
  Vec2i _get_minimum_size() const override;
  void _layout_children() override;
  void _draw_control(DrawContext& context, const Rect2i& clip) override;
  void _ensure_descendant_visible(Control* descendant) override;
  void _on_hover_changed() override { queue_redraw(); }

 private:
  void init();
  Control* content() const;
  int content_height() const;
  int scroll_ = 0;
  bool dragging_ = false;
  int drag_offset_ = 0;
  bool bar_hovered_ = false;
};

}  // namespace sv
