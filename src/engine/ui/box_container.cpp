/*
 * Lays out children in a line, with one code path for both directions: lengths run along the box
 * and thickness across it, and vertical_ picks which of x and y is which. The minimum size is
 * reported upwards first; the layout pass then hands each child its rectangle from the size the
 * box was given.
 */
#include "engine/ui/box_container.h"

#include <algorithm>

namespace sv {

BoxContainer::BoxContainer(bool vertical, std::string name) : Control(std::move(name)), vertical_(vertical) {
  // A press on a gap between children is not kept from the scene behind the box.
  set_mouse_filter(MOUSE_FILTER_PASS);
}

void BoxContainer::set_alignment(HAlign alignment) {
  alignment_ = alignment;
  queue_layout();
}

Vec2i BoxContainer::_get_minimum_size() const {
  int along = 0, across = 0, n = 0;
  for (Control* c : visible_control_children()) {
    Vec2i m = c->get_combined_minimum_size();
    along += vertical_ ? m.y : m.x;
    across = std::max(across, vertical_ ? m.x : m.y);
    ++n;
  }
  // Separations lie only between children: heights 10, 20 and 30 with a separation of 4 make 68.
  if (n > 1) along += get_separation() * (n - 1);
  return vertical_ ? Vec2i{across, along} : Vec2i{along, across};
}

void BoxContainer::_layout_children() {
  std::vector<Control*> kids = visible_control_children();
  if (kids.empty()) return;
  const Vec2i size = get_size();
  const int length = vertical_ ? size.y : size.x;
  const int thickness = vertical_ ? size.x : size.y;
  const int sep = get_separation();

  std::vector<Vec2i> mins;
  int used = sep * (static_cast<int>(kids.size()) - 1);
  int expanders = 0;
  for (Control* c : kids) {
    mins.push_back(c->get_combined_minimum_size());
    used += vertical_ ? mins.back().y : mins.back().x;
    if ((vertical_ ? c->get_v_size_flags() : c->get_h_size_flags()) & SIZE_EXPAND) ++expanders;
  }
  // When the minimums do not fit, spare is 0 and the children keep their minimum length, running
  // past the end of the box.
  int spare = std::max(0, length - used);
  int pos = 0;
  if (expanders == 0) {
    if (alignment_ == ALIGN_CENTER) pos = spare / 2;
    if (alignment_ == ALIGN_END) pos = spare;
  }
  int expand_index = 0;
  for (std::size_t i = 0; i < kids.size(); ++i) {
    Control* c = kids[i];
    int len = vertical_ ? mins[i].y : mins[i].x;
    // With 11 spare pixels and 3 expanders the shares are 4, 4 and 3, so no pixel is lost at the
    // end.
    if (expanders > 0 && ((vertical_ ? c->get_v_size_flags() : c->get_h_size_flags()) & SIZE_EXPAND)) {
      // The spare length in equal shares; the first ones take the remainder.
      len += spare / expanders + (expand_index < spare % expanders ? 1 : 0);
      ++expand_index;
    }
    const int cross_flags = vertical_ ? c->get_h_size_flags() : c->get_v_size_flags();
    int cross_min = vertical_ ? mins[i].x : mins[i].y;
    int cross = cross_min, cross_pos = 0;
    if (cross_flags & SIZE_FILL) {
      cross = std::max(cross_min, thickness);
    } else if (cross_flags & SIZE_SHRINK_CENTER) {
      // A child thicker than the box sticks out on both sides: 30 in 20 gives position -5.
      cross_pos = (thickness - cross_min) / 2;
    } else if (cross_flags & SIZE_SHRINK_END) {
      cross_pos = thickness - cross_min;
    }
    if (vertical_) {
      c->set_rect({cross_pos, pos, cross, len});
    } else {
      c->set_rect({pos, cross_pos, len, cross});
    }
    pos += len + sep;
  }
}

bool BoxContainer::set_property(const std::string& name, const Variant& value) {
  if (name == "separation" && value.is_int()) {
    set_separation(static_cast<int>(value.as_int()));
  } else if (name == "alignment" && value.is_string()) {
    std::string a = value.as_string();
    if (a == "begin") {
      set_alignment(ALIGN_BEGIN);
    } else if (a == "center") {
      set_alignment(ALIGN_CENTER);
    } else if (a == "end") {
      set_alignment(ALIGN_END);
    } else {
      return false;
    }
  } else {
    // A known name with a value of the wrong type also ends up here.
    return Control::set_property(name, value);
  }
  return true;
}

}  // namespace sv
