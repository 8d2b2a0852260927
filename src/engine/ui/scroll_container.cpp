/*
 * Shows a window onto one child by placing it at a negative y of scroll_ pixels. Scrolling by
 * wheel, keys, bar or focus goes through set_v_scroll, which clamps the offset and moves the child
 * without a new layout. _layout_children sizes the child and clamps the offset again, as the
 * content or view may have changed. The bar's geometry is computed on demand from the same
 * heights, so drawing and hit tests agree.
 */
#include "engine/ui/scroll_container.h"

#include <algorithm>

namespace sv {

ScrollContainer::ScrollContainer() { init(); }
ScrollContainer::ScrollContainer(std::string name) : Control(std::move(name)) { init(); }

void ScrollContainer::init() {
  set_clip_contents(true);
  set_mouse_filter(MOUSE_FILTER_PASS);
}

// Only the first visible child counts; hiding it makes the next visible one the content.
Control* ScrollContainer::content() const {
  std::vector<Control*> kids = visible_control_children();
  return kids.empty() ? nullptr : kids.front();
}

int ScrollContainer::content_height() const {
  Control* c = content();
  // Uses the minimum height, because the child's actual height is stretched to at least the
  // view's.
  return c ? c->get_combined_minimum_size().y : 0;
}

int ScrollContainer::scrollbar_width() const {
  return std::max(get_theme_constant("scrollbar_width", 3), get_theme_stylebox("scroll").minimum_size().x);
}

bool ScrollContainer::is_v_scrollbar_visible() const { return content_height() > get_size().y; }

int ScrollContainer::get_max_v_scroll() const { return std::max(0, content_height() - get_size().y); }

void ScrollContainer::set_v_scroll(int value) {
  value = std::clamp(value, 0, get_max_v_scroll());
  if (value == scroll_) return;
  scroll_ = value;
  if (Control* c = content()) c->set_position(Vec2(c->get_position().x, static_cast<float>(-scroll_)));
  queue_redraw();
}

Vec2i ScrollContainer::_get_minimum_size() const {
  Control* c = content();
  int w = c ? c->get_combined_minimum_size().x : 0;
  if (is_v_scrollbar_visible()) w += scrollbar_width() + std::max(0, get_theme_constant("scrollbar_gap", 0));
  // A height of 0 lets the parent make the view shorter than its content, which is what makes
  // scrolling possible.
  return {w, 0};
}

void ScrollContainer::_layout_children() {
  Control* c = content();
  if (c == nullptr) return;
  const Vec2i size = get_size();
  const Vec2i min = c->get_combined_minimum_size();
  const bool bar = min.y > size.y;
  // "scrollbar_gap" keeps the content off the bar, so a control at its right end stays apart.
  int width = std::max(0, size.x - (bar ? scrollbar_width() + std::max(0, get_theme_constant("scrollbar_gap", 0)) : 0));
  if (!(c->get_h_size_flags() & SIZE_FILL)) width = std::min(width, min.x);
  scroll_ = std::clamp(scroll_, 0, std::max(0, min.y - size.y));
  // A view of 100 × 50 with a filling child of minimum 80 × 200, a bar of 3 and a gap of 2 gives
  // the child 95 × 200. It is never narrower than its minimum, even if that runs under the bar.
  c->set_rect({0, -scroll_, std::max(width, min.x), std::max(min.y, size.y)});
  queue_redraw();
}

Rect2i ScrollContainer::grabber_rect() const {
  if (!is_v_scrollbar_visible()) return {};
  const Vec2i size = get_size();
  const int total = std::max(1, content_height());
  const int min_len = get_theme_constant("minimum_grabber_size", 5);
  // The handle's share of the track is the view's share of the content: view 50 and content 200
  // give 12, and scroll 75 of 150 puts it at y = 19. The minimum length is capped at the view's
  // height to keep the clamp's bounds ordered.
  int len = std::clamp(size.y * size.y / total, std::min(min_len, size.y), size.y);
  const int max_scroll = get_max_v_scroll();
  int y = max_scroll > 0 ? (size.y - len) * scroll_ / max_scroll : 0;
  int w = scrollbar_width();
  return {size.x - w, y, w, len};
}

void ScrollContainer::_draw_control(DrawContext& context, const Rect2i& clip) {
  if (!is_v_scrollbar_visible()) return;
  const Vec2i size = get_size();
  const int w = scrollbar_width();
  get_theme_stylebox("scroll").draw(context, {size.x - w, 0, w, size.y}, clip);
  const char* look = dragging_ ? "grabber_pressed" : (bar_hovered_ ? "grabber_highlight" : "grabber");
  const StyleBoxFlat& g = get_theme_stylebox(look);
  (g.empty ? get_theme_stylebox("grabber") : g).draw(context, grabber_rect(), clip);
}

void ScrollContainer::_ensure_descendant_visible(Control* d) {
  // The whole line of the list that holds d (a button beside its wrapped text, say) when it fits
  // the view, else d alone.
  Control* shown = d;
  for (Control* n = d; n != nullptr && n != this; n = dynamic_cast<Control*>(n->get_parent())) {
    if (n->get_parent() == content()) {
      if (n->get_size().y <= get_size().y) shown = n;
      break;
    }
  }
  // Its rectangle in our coordinates.
  Vec2 offset;
  // The content's own position already holds -scroll_, so the sum is relative to the visible top
  // and serves directly as a scroll correction.
  for (Node* n = shown; n != nullptr && n != this; n = n->get_parent()) {
    if (auto* c = dynamic_cast<Control*>(n)) offset += c->get_position();
  }
  const int top = static_cast<int>(offset.y), bottom = top + shown->get_size().y;
  if (top < 0) {
    set_v_scroll(scroll_ + top);
  } else if (bottom > get_size().y) {
    // Scrolls no further than the item's top, so one taller than the view shows its beginning:
    // view 50, top 20 and bottom 90 scroll by 20, not 40.
    set_v_scroll(scroll_ + std::min(top, bottom - get_size().y));
  }
}

void ScrollContainer::_gui_input(InputEvent& event) {
  const int step = std::max(1, get_theme_constant("scroll_step", 4));
  if (event.is_key()) {
    if (!event.pressed) return;
    if (event.key == Key::PAGE_DOWN) {
      // A page leaves one step of overlap: view 50 and step 4 move by 46.
      set_v_scroll(scroll_ + std::max(1, get_size().y - step));
      event.consume();
    } else if (event.key == Key::PAGE_UP) {
      set_v_scroll(scroll_ - std::max(1, get_size().y - step));
      event.consume();
    }
    return;
  }
  const Vec2 local = event.position - get_global_position();
  const Vec2i li = local.floor_to_int();
  const Rect2i bar{get_size().x - scrollbar_width(), 0, scrollbar_width(), get_size().y};
  const bool on_bar = is_v_scrollbar_visible() && bar.has_point(li.x, li.y);
  if (event.is_mouse_motion()) {
    if (on_bar != bar_hovered_) {
      bar_hovered_ = on_bar;
      queue_redraw();
    }
    if (dragging_) {
      Rect2i g = grabber_rect();
      const int travel = get_size().y - g.h;
      // Inverts the mapping in grabber_rect, from handle position back to scroll offset. The drag
      // goes on when the pointer leaves the bar, and set_v_scroll clamps positions beyond the
      // track.
      if (travel > 0) set_v_scroll((li.y - drag_offset_) * get_max_v_scroll() / travel);
      event.consume();
    }
    return;
  }
  if (event.pressed && event.button == MouseButton::WHEEL_UP) {
    // Tested before scrolling: at the end of the range the wheel event stays unconsumed.
    if (scroll_ > 0) event.consume();
    set_v_scroll(scroll_ - step);
  } else if (event.pressed && event.button == MouseButton::WHEEL_DOWN) {
    if (scroll_ < get_max_v_scroll()) event.consume();
    set_v_scroll(scroll_ + step);
  } else if (event.button == MouseButton::LEFT) {
    if (event.pressed && on_bar) {
      // drag_offset_ keeps the distance from the handle's top to the pointer, so a grabbed handle
      // does not jump on the first motion.
      Rect2i g = grabber_rect();
      // A press on the track jumps so the handle centres under the pointer.
      drag_offset_ = g.has_point(li.x, li.y) ? li.y - g.y : g.h / 2;
      dragging_ = true;
      const int travel = get_size().y - g.h;
      if (!g.has_point(li.x, li.y) && travel > 0) set_v_scroll((li.y - drag_offset_) * get_max_v_scroll() / travel);
      queue_redraw();
      event.consume();
    } else if (!event.pressed && dragging_) {
      dragging_ = false;
      queue_redraw();
      event.consume();
    }
  }
}

}  // namespace sv
