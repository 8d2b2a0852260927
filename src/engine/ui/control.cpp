/*
 * Gives every control its rectangle, its theme values and its share of the input. The topmost
 * control of an unbroken chain of controls acts as the UI root and holds the state its subtree
 * shares: layout flags, focus, hover, pointer capture and tooltip. Changes only mark that state
 * dirty and queue one deferred layout, which then runs from the root downwards. Input enters at
 * the root too: pointer events go to the captured control or to the one hit, keys to the focus
 * owner, and both climb the parents until one consumes them.
 */
#include <limits>
#include "engine/ui/control.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "engine/render/canvas_layer.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/core/variant_conversions.h"
#include "engine/core/engine_services.h"
#include "engine/scene/scene_tree.h"

namespace sv {

// ---- ControlRef ------------------------------------------------------------------------------

ControlRef::ControlRef(Control* c) : ptr_(c) {
  // The lifetime token is what makes get() return null once the control is gone, so a reference
  // can be kept across frames.
  if (c) alive_ = c->lifetime();
}

Control* ControlRef::get() const { return (ptr_ != nullptr && !alive_.expired()) ? ptr_ : nullptr; }

// ---- geometry --------------------------------------------------------------------------------

Control::~Control() = default;

namespace {
// Null as well when the parent is a node that is not a control; such a node ends the chain, and
// the control below it is a UI root.
Control* parent_control(const Node* n) { return dynamic_cast<Control*>(n->get_parent()); }
}  // namespace

void Control::set_position(Vec2 position) {
  // Positions count in whole pixels here: a move from 3.2 to 3.9 leaves the floor at 3 and asks
  // for no redraw of the subtree.
  Vec2i before = get_position().floor_to_int();
  CanvasItem::set_position(position);
  // Moving under a clipping parent changes what shows of this subtree.
  if (get_position().floor_to_int() != before && has_clipping_ancestor()) queue_redraw_subtree();
}

void Control::set_visible(bool visible) {
  if (visible == is_visible()) return;
  CanvasItem::set_visible(visible);
  if (!visible) {
    // A hidden control keeps neither hover nor the pointer.
    if (Control* root = get_ui_root(); root->root_state_) {
      RootState& st = *root->root_state_;
      root->hide_tooltip();
      for (ControlRef* ref : {&st.hover, &st.capture}) {
        // Climbs from the hovered or captured control, because hiding an ancestor takes the
        // pointer from it just as well.
        for (Node* n = ref->get(); n != nullptr; n = n->get_parent()) {
          if (n == this) {
            ref->reset();
            break;
          }
        }
      }
    }
  }
  // Parents skip hidden children in their layout, so the siblings have to move either way.
  queue_layout();
}

void Control::set_size(Vec2i size) {
  size.x = std::max(0, size.x);
  size.y = std::max(0, size.y);
  if (size == size_) return;
  size_ = size;
  queue_redraw_subtree();
  Control* root = get_ui_root();
  // Inside a layout pass the size comes from the pass itself, which goes on to the children
  // afterwards; marking the layout dirty here would force another pass for nothing.
  if (!root->root_state_ || !root->root_state_->in_layout) queue_layout();
  resized.emit();
}

void Control::set_rect(const Rect2i& rect) {
  set_position(Vec2(static_cast<float>(rect.x), static_cast<float>(rect.y)));
  set_size({rect.w, rect.h});
}

void Control::set_custom_minimum_size(Vec2i size) {
  if (size == custom_minimum_size_) return;
  custom_minimum_size_ = size;
  minimum_size_changed();
}

Vec2i Control::get_combined_minimum_size() const {
  Vec2i content = _get_minimum_size();
  // The larger of the two wins on each axis separately: content of 30 by 10 with a custom minimum
  // of 20 by 15 gives 30 by 15.
  return {std::max(content.x, custom_minimum_size_.x), std::max(content.y, custom_minimum_size_.y)};
}

void Control::set_anchor(Side side, float anchor) {
  anchors_[side] = anchor;
  // Once set, layout computes the rectangle from anchors and offsets, and a position or size given
  // by hand lasts only until the next pass.
  anchored_ = true;
  queue_layout();
}

void Control::set_offset(Side side, int offset) {
  offsets_[side] = offset;
  anchored_ = true;
  queue_layout();
}

void Control::set_anchors_full_rect() {
  anchors_[SIDE_LEFT] = anchors_[SIDE_TOP] = 0.0f;
  anchors_[SIDE_RIGHT] = anchors_[SIDE_BOTTOM] = 1.0f;
  for (int& o : offsets_) o = 0;
  anchored_ = true;
  queue_layout();
}

void Control::set_h_size_flags(int flags) {
  h_size_flags_ = flags;
  queue_layout();
}

void Control::set_v_size_flags(int flags) {
  v_size_flags_ = flags;
  queue_layout();
}

void Control::set_clip_contents(bool clip) {
  if (clip == clip_contents_) return;
  clip_contents_ = clip;
  queue_redraw_subtree();
}

// The part of this control that its clipping ancestors leave visible, in its own coordinates. It
// comes back empty when the control or a parent below the root is hidden.
Rect2i Control::get_visible_rect() const {
  Rect2i clip = get_rect();
  Vec2i off{0, 0};
  const Control* c = this;
  while (Control* p = parent_control(c)) {
    if (!c->is_visible()) return {};
    off = off + c->get_position().floor_to_int();
    // The ancestor's area seen from this control starts at minus the summed offset. A control 50
    // wide at x 10 in a clipping parent 40 wide meets the range -10 to 30 and keeps 0 to 30.
    if (p->clip_contents_) clip = clip.intersection({-off.x, -off.y, p->size_.x, p->size_.y});
    c = p;
  }
  return clip;
}

bool Control::has_clipping_ancestor() const {
  for (Control* p = parent_control(this); p != nullptr; p = parent_control(p))
    if (p->clip_contents_) return true;
  return false;
}

Vec2i Control::parent_area_size() const {
  if (Control* p = parent_control(this)) return p->size_;
  // A root has no parent control to measure against, so its anchors refer to the whole canvas.
  return {CANVAS_W, CANVAS_H};
}

std::vector<Control*> Control::visible_control_children() const {
  std::vector<Control*> out;
  for (const auto& c : children()) {
    auto* ctl = dynamic_cast<Control*>(c.get());
    // A child waiting to be freed gives up its place at once, not only when it is gone.
    if (ctl && ctl->is_visible() && !ctl->is_queued_for_deletion()) out.push_back(ctl);
  }
  return out;
}

void Control::queue_redraw_subtree() {
  queue_redraw();
  for (const auto& c : children())
    if (auto* ctl = dynamic_cast<Control*>(c.get())) ctl->queue_redraw_subtree();
}

// ---- layout ----------------------------------------------------------------------------------

Control* Control::get_ui_root() {
  Control* c = this;
  while (Control* p = parent_control(c)) c = p;
  return c;
}

bool Control::is_ui_root() const { return parent_control(this) == nullptr; }

// Created on first use and always on the root, so a control must not keep the reference across a
// move to another parent.
Control::RootState& Control::root_state() {
  Control* root = get_ui_root();
  if (!root->root_state_) root->root_state_ = std::make_unique<RootState>();
  return *root->root_state_;
}

void Control::minimum_size_changed() { queue_layout(); }

// Marks the layout dirty and, inside the tree, schedules a single run at the end of the frame.
// Many changes in one frame therefore cost one layout.
void Control::queue_layout() {
  Control* root = get_ui_root();
  RootState& st = root->root_state();
  st.layout_dirty = true;
  // Outside the tree there is nothing to defer to; the mark stays and _enter_tree schedules the
  // run.
  if (st.layout_queued || !root->is_inside_tree()) return;
  st.layout_queued = true;
  request_redraw();
  // The root may be freed before the call runs, hence the guarded reference.
  root->tree()->call_deferred([ref = ControlRef(root)] {
    if (Control* r = ref.get()) {
      // Reset before the layout, so that a change made during it can queue a new call.
      r->root_state().layout_queued = false;
      r->update_layout();
    }
  });
}

// Lays out the whole UI at once if it is dirty, whichever control it is called on. Calling it
// again without a change costs nothing.
void Control::update_layout() {
  Control* root = get_ui_root();
  RootState& st = root->root_state();
  if (!st.layout_dirty) return;
  st.in_layout = true;
  // A pass can change minimum sizes (wrapped text gets its width), so repeat a few times.
  for (int pass = 0; pass < 4 && st.layout_dirty; ++pass) {
    // Cleared before the pass, so that a change made by the pass shows up as dirty and starts
    // another one.
    st.layout_dirty = false;
    if (root->anchored_) {
      Vec2i area = root->parent_area_size();
      int l = static_cast<int>(std::lround(root->anchors_[SIDE_LEFT] * area.x)) + root->offsets_[SIDE_LEFT];
      int t = static_cast<int>(std::lround(root->anchors_[SIDE_TOP] * area.y)) + root->offsets_[SIDE_TOP];
      int r = static_cast<int>(std::lround(root->anchors_[SIDE_RIGHT] * area.x)) + root->offsets_[SIDE_RIGHT];
      int b = static_cast<int>(std::lround(root->anchors_[SIDE_BOTTOM] * area.y)) + root->offsets_[SIDE_BOTTOM];
      Vec2i min = root->get_combined_minimum_size();
      root->set_rect({l, t, std::max(r - l, min.x), std::max(b - t, min.y)});
    } else {
      Vec2i min = root->get_combined_minimum_size();
      // Without anchors the root only grows to fit its content; it does not shrink back when the
      // content gets smaller.
      root->set_size({std::max(root->size_.x, min.x), std::max(root->size_.y, min.y)});
    }
    root->layout_recursive();
  }
  st.in_layout = false;
  // Ends a layout that is still changing after four passes. Calls queued by the passes find
  // nothing dirty and return.
  st.layout_dirty = false;
}

void Control::layout_recursive() {
  _layout_children();
  // Parents come first, since a child can place its own children only when its size is known.
  for (Control* c : visible_control_children()) c->layout_recursive();
}

// The default for controls that are not containers: anchored children follow this control's size,
// others keep their position and grow to their minimum.
void Control::_layout_children() {
  for (Control* c : visible_control_children()) {
    Vec2i min = c->get_combined_minimum_size();
    if (!c->anchored_) {
      c->set_size({std::max(c->size_.x, min.x), std::max(c->size_.y, min.y)});
      continue;
    }
    // In a width of 101, a left anchor of 0.5 with offset -10 gives 51 - 10 = 41, and a right
    // anchor of 1 gives 101, so the child is 60 wide. A minimum of 80 would widen it to the right,
    // past the edge.
    int l = static_cast<int>(std::lround(c->anchors_[SIDE_LEFT] * size_.x)) + c->offsets_[SIDE_LEFT];
    int t = static_cast<int>(std::lround(c->anchors_[SIDE_TOP] * size_.y)) + c->offsets_[SIDE_TOP];
    int r = static_cast<int>(std::lround(c->anchors_[SIDE_RIGHT] * size_.x)) + c->offsets_[SIDE_RIGHT];
    int b = static_cast<int>(std::lround(c->anchors_[SIDE_BOTTOM] * size_.y)) + c->offsets_[SIDE_BOTTOM];
    c->set_rect({l, t, std::max(r - l, min.x), std::max(b - t, min.y)});
  }
}

// Applies to the whole UI, whichever control it is called on, because the scale lives with the
// root.
void Control::set_layout_scale(int scale) {
  scale = std::clamp(scale, 1, 64);
  RootState& st = root_state();
  if (st.layout_scale == scale) return;
  st.layout_scale = scale;
  Control* root = get_ui_root();
  root->queue_redraw_subtree();
  // Every text measures anew.
  st.layout_dirty = true;
  queue_layout();
}

bool Control::needs_layout() const {
  const Control* root = const_cast<Control*>(this)->get_ui_root();
  // Reads the state only if it exists; a root without one has had nothing to lay out.
  return root->root_state_ && root->root_state_->layout_dirty;
}

int Control::get_layout_scale() const { return const_cast<Control*>(this)->root_state().layout_scale; }

void Control::_enter_tree() {
  // A new root measures its text for the scale it will be drawn at, not the default.
  if (is_ui_root() && tree() != nullptr && tree()->services().interface_scale() > 0)
    set_layout_scale(tree()->services().interface_scale());
  // Picks up changes made while outside the tree. A whole subtree entering still leads to one run,
  // since the later calls find it queued.
  queue_layout();
}

void Control::_process(double delta) {
  (void)delta;
  // Brings a layout still marked dirty up to date during the frame, before the deferred calls.
  if (root_state_ && root_state_->layout_dirty && is_ui_root()) update_layout();
}

double Control::_time_to_next_process() const {
  const bool dirty = root_state_ && root_state_->layout_dirty && is_ui_root();
  // A dirty root asks for a frame at once; otherwise this control does not keep the loop awake.
  return dirty ? 0.0 : std::numeric_limits<double>::infinity();
}

void Control::_exit_tree() {
  // The tree is going away or this subtree leaves it: only mark, never schedule (the root lays
  // out on its next frame).
  if (Control* p = parent_control(this)) {
    // This control is still attached here, so the way to the root goes through its parent.
    Control* root = p->get_ui_root();
    root->root_state().layout_dirty = true;
    root->set_process(true);
  }
}

void Control::_draw(DrawContext& context) {
  if (is_ui_root() && get_canvas_layer() != nullptr && context.scale() != root_state().layout_scale) {
    // The new scale queues a layout rather than running one in the middle of drawing, so this draw
    // still uses the old rectangles.
    set_layout_scale(context.scale());
  }
  Rect2i clip = get_visible_rect();
  if (clip.empty()) return;
  _draw_control(context, clip);
}

// ---- theme -----------------------------------------------------------------------------------

void Control::set_theme(std::shared_ptr<const Theme> theme) {
  theme_ = std::move(theme);
  queue_redraw_subtree();
  minimum_size_changed();
}

// The nearest theme on the way up wins, so setting one on a control changes its whole subtree
// except where a descendant has its own.
const Theme& Control::get_theme() const {
  for (const Control* c = this; c != nullptr; c = parent_control(c))
    if (c->theme_) return *c->theme_;
  const SceneTree* t = tree();
  if (t != nullptr) return *Theme::builtin(t->services());
  return *Theme::builtin(std::string());
}

void Control::set_theme_type_variation(const std::string& variation) {
  theme_type_variation_ = variation;
  queue_redraw();
  minimum_size_changed();
}

void Control::add_theme_stylebox_override(const std::string& name, const StyleBoxFlat& style) {
  style_overrides_[name] = style;
  queue_redraw();
  minimum_size_changed();
}

void Control::remove_theme_stylebox_override(const std::string& name) {
  style_overrides_.erase(name);
  queue_redraw();
  minimum_size_changed();
}

void Control::add_theme_color_override(const std::string& name, const Color& color) {
  color_overrides_[name] = color;
  // Colours do not affect any size, so unlike the other overrides this one needs no layout.
  queue_redraw();
}

void Control::add_theme_constant_override(const std::string& name, int value) {
  constant_overrides_[name] = value;
  queue_redraw();
  minimum_size_changed();
}

void Control::add_theme_font_size_override(int size) {
  font_size_override_ = size;
  queue_redraw();
  minimum_size_changed();
}

// Looks in this control's overrides, then under the type variation, then under the theme type. The
// result may refer to the override itself, so do not hold it across a change of that override.
const StyleBoxFlat& Control::get_theme_stylebox(const std::string& name) const {
  auto it = style_overrides_.find(name);
  if (it != style_overrides_.end()) return it->second;
  const Theme& theme = get_theme();
  if (!theme_type_variation_.empty())
    if (const StyleBoxFlat* s = theme.get_stylebox(name, theme_type_variation_)) return *s;
  if (const StyleBoxFlat* s = theme.get_stylebox(name, get_theme_type())) return *s;
  // A shared box marked empty stands for "not found", so callers test empty instead of a pointer.
  static const StyleBoxFlat none = [] {
    StyleBoxFlat s;
    s.empty = true;
    return s;
  }();
  return none;
}

bool Control::has_theme_stylebox(const std::string& name) const { return !get_theme_stylebox(name).empty; }

Color Control::get_theme_color(const std::string& name, const Color& fallback) const {
  auto it = color_overrides_.find(name);
  if (it != color_overrides_.end()) return it->second;
  const Theme& theme = get_theme();
  if (!theme_type_variation_.empty())
    if (auto c = theme.get_color(name, theme_type_variation_)) return *c;
  if (auto c = theme.get_color(name, get_theme_type())) return *c;
  return fallback;
}

int Control::get_theme_constant(const std::string& name, int fallback) const {
  auto it = constant_overrides_.find(name);
  if (it != constant_overrides_.end()) return it->second;
  const Theme& theme = get_theme();
  if (!theme_type_variation_.empty())
    if (auto v = theme.get_constant(name, theme_type_variation_)) return *v;
  if (auto v = theme.get_constant(name, get_theme_type())) return *v;
  return fallback;
}

int Control::get_theme_font_size() const {
  // Zero or less counts as no override, so setting 0 gives the theme's size back.
  if (font_size_override_ > 0) return font_size_override_;
  const Theme& theme = get_theme();
  return theme.get_font_size(theme_type_variation_.empty() ? get_theme_type() : theme_type_variation_);
}

// ---- focus and hover -------------------------------------------------------------------------

void Control::set_focus_mode(FocusMode mode) {
  focus_mode_ = mode;
  // A control that can no longer have the focus must not go on receiving keys.
  if (mode == FOCUS_NONE) release_focus();
}

bool Control::can_take_focus() const { return focus_mode_ != FOCUS_NONE && is_inside_tree() && is_visible_in_tree(); }

bool Control::has_focus() const { return const_cast<Control*>(this)->get_focus_owner() == this; }

void Control::grab_focus() {
  if (focus_mode_ == FOCUS_NONE || !is_visible_in_tree()) return;
  get_ui_root()->move_focus(this);
}

void Control::release_focus() {
  // Tested first, so that a control without the focus cannot take it from another one.
  if (has_focus()) get_ui_root()->move_focus(nullptr);
}

bool Control::is_hovered() const { return const_cast<Control*>(this)->get_hovered_control() == this; }

Control* Control::get_focus_owner() {
  Control* root = get_ui_root();
  if (!root->root_state_) return nullptr;
  Control* f = root->root_state_->focus.get();
  // A control that has moved to another UI since it took the focus no longer counts as the owner
  // here.
  if (f == nullptr || f->get_ui_root() != root) return nullptr;
  return f;
}

Control* Control::get_hovered_control() {
  Control* root = get_ui_root();
  return root->root_state_ ? root->root_state_->hover.get() : nullptr;
}

// Passes the focus to another control, or to none when it is null. With reveal off nothing
// scrolls, which suits a click on a control already under the pointer.
void Control::move_focus(Control* to, bool reveal) {
  RootState& st = root_state();
  Control* old = st.focus.get();
  if (old == to) return;
  // Stored before anyone is told, so both controls get the right answer from has_focus() in their
  // handlers. The old one hears first.
  st.focus = ControlRef(to);
  if (old) {
    old->_on_focus_changed();
    old->focus_exited.emit();
  }
  if (to) {
    // Scrolling parents bring the newly focused control into view.
    if (reveal)
      for (Control* p = parent_control(to); p != nullptr; p = parent_control(p)) p->_ensure_descendant_visible(to);
    to->_on_focus_changed();
    to->focus_entered.emit();
  }
}

void Control::set_hover(Control* c) {
  RootState& st = root_state();
  Control* old = st.hover.get();
  if (old == c) return;
  st.hover = ControlRef(c);
  // Must come before the serial is read below: it raises the serial, and a timer started with the
  // older number would show nothing.
  hide_tooltip();
  if (c && !c->tooltip_text_.empty() && is_inside_tree()) {
    const int serial = st.tooltip_serial;
    // The timer cannot be cancelled, so it compares serials when it fires; any hover change, press
    // or hide in between has made its number stale. It counts down in a paused tree too.
    tree()->create_timer(TOOLTIP_DELAY, true)->timeout.connect(
        [this, serial] {
          if (root_state().tooltip_serial == serial) show_tooltip();
        },
        lifetime());
  }
  if (old) {
    old->_on_hover_changed();
    old->mouse_exited.emit();
  }
  if (c) {
    c->_on_hover_changed();
    c->mouse_entered.emit();
  }
}

Control* Control::get_tooltip_panel() { return root_state().tooltip.get(); }

void Control::set_tooltip_text(const std::string& text) {
  if (text == tooltip_text_) return;
  tooltip_text_ = text;
  // A hint on show follows its new text (a language change, say).
  Control* root = get_ui_root();
  Control* panel = root->root_state().tooltip.get();
  // Only the hovered control's text is on show, so a change elsewhere waits for its own hover.
  if (panel && panel->is_visible() && root->root_state().hover.get() == this) {
    if (text.empty()) {
      root->hide_tooltip();
    } else {
      root->show_tooltip();
    }
  }
}

void Control::hide_tooltip() {
  RootState& st = root_state();
  ++st.tooltip_serial;  // a pending timer no longer shows anything
  if (Control* p = st.tooltip.get()) p->hide();
}

// Fills, places and shows the hint for the hovered control. The panel is built on first use and
// reused afterwards.
void Control::show_tooltip() {
  RootState& st = root_state();
  Control* target = st.hover.get();
  Node* parent = get_parent();
  // The panel becomes a sibling of the root, so a root without a parent has nowhere to put it.
  if (target == nullptr || target->tooltip_text_.empty() || parent == nullptr) return;
  Control* panel = st.tooltip.get();
  if (panel == nullptr) {
    // A root of its own beside ours: never clipped, never laid out by our containers.
    auto made = std::make_unique<Panel>("Tooltip");
    made->set_theme_type_variation("TooltipPanel");
    made->set_mouse_filter(MOUSE_FILTER_IGNORE);
    made->set_process_mode(PROCESS_MODE_ALWAYS);
    auto* text = made->create_child<Label>("Text");
    text->set_theme_type_variation("TooltipLabel");
    text->set_anchors_full_rect();
    text->set_offset(SIDE_LEFT, 2);
    text->set_offset(SIDE_TOP, 1);
    text->set_offset(SIDE_RIGHT, -2);
    text->set_offset(SIDE_BOTTOM, -1);
    panel = parent->add_child(std::move(made));
    st.tooltip = ControlRef(panel);
  }
  // As a sibling the panel inherits nothing from our themes, so the one in force here is handed to
  // it.
  for (const Control* c = this; c != nullptr; c = parent_control(c)) {
    if (c->theme_) {
      if (panel->theme_ != c->theme_) panel->set_theme(c->theme_);
      break;
    }
  }
  auto* text = dynamic_cast<Label*>(panel->get_child(0));
  if (text == nullptr) return;
  text->set_text(target->tooltip_text_);
  // Set before measuring, because the label takes its scale from the panel, which is its root.
  panel->set_layout_scale(root_state().layout_scale);
  Vec2i need = text->get_combined_minimum_size();
  // Makes room for the label's offsets: 2 on the left and right, 1 above and below.
  const int w = need.x + 4, h = need.y + 2;
  Vec2i at = st.pointer.floor_to_int();
  int x = std::clamp(at.x + 2, 0, std::max(0, CANVAS_W - w));
  // Five pixels below the pointer if that fits, else above it with a gap of one: a hint 10 high
  // with the pointer 12 above the bottom edge goes to at.y - 11.
  int y = at.y + 5 + h <= CANVAS_H ? at.y + 5 : std::max(0, at.y - h - 1);
  panel->set_rect({x, y, w, h});
  panel->show();
  // Run now rather than deferred, so the label has its rectangle as soon as the panel shows.
  panel->update_layout();
}

std::vector<Control*> Control::focusable_controls() {
  std::vector<Control*> out;
  // Depth first in tree order.
  std::function<void(Control*)> walk = [&](Control* c) {
    if (!c->is_visible()) return;
    // Only FOCUS_ALL counts for keyboard travel. Other focus modes can still get the focus by a
    // click or from code.
    if (c->focus_mode_ == FOCUS_ALL && c->can_take_focus()) out.push_back(c);
    for (Control* ch : c->visible_control_children()) walk(ch);
  };
  walk(get_ui_root());
  return out;
}

Rect2i Control::global_rect_i() const {
  Vec2i p = get_global_position().floor_to_int();
  return {p.x, p.y, size_.x, size_.y};
}

// Finds where Tab or an arrow key leads from a control. Tab follows tree order and wraps around;
// arrows go by position and give null when nothing lies that way.
Control* Control::focus_neighbor(Control* from, Key key) {
  std::vector<Control*> all = focusable_controls();
  if (all.empty()) return nullptr;
  if (key == Key::TAB) {
    auto it = std::find(all.begin(), all.end(), from);
    int n = static_cast<int>(all.size());
    // From outside the list, Tab enters at the start and Shift+Tab at the end.
    if (it == all.end()) return root_state().shift_down ? all.back() : all.front();
    int i = static_cast<int>(it - all.begin());
    // Adding n - 1 steps back without going negative: of 3 controls, index 0 with Shift goes to (0
    // + 2) % 3 = 2, and index 2 without it to 0.
    return all[static_cast<std::size_t>((i + (root_state().shift_down ? n - 1 : 1)) % n)];
  }
  if (from == nullptr) return all.front();
  Rect2i a = from->global_rect_i();
  // Centres in half pixels, so odd sizes compare exactly.
  const int ax = 2 * a.x + a.w, ay = 2 * a.y + a.h;
  Control* best = nullptr;
  long best_score = 0;
  for (Control* c : all) {
    if (c == from) continue;
    Rect2i b = c->global_rect_i();
    const int bx = 2 * b.x + b.w, by = 2 * b.y + b.h;
    int primary = 0, secondary = 0;
    bool ahead = false;
    switch (key) {
      // A candidate counts as ahead when it lies fully beyond the edge, or overlaps but has both
      // its centre and its near edge further on.
      case Key::DOWN: ahead = b.y >= a.end_y() || (by > ay && b.y > a.y); primary = by - ay; secondary = bx - ax; break;
      case Key::UP: ahead = b.end_y() <= a.y || (by < ay && b.end_y() < a.end_y()); primary = ay - by; secondary = bx - ax; break;
      case Key::RIGHT: ahead = b.x >= a.end_x() || (bx > ax && b.x > a.x); primary = bx - ax; secondary = by - ay; break;
      case Key::LEFT: ahead = b.end_x() <= a.x || (bx < ax && b.end_x() < a.end_x()); primary = ax - bx; secondary = by - ay; break;
      default: return nullptr;
    }
    if (!ahead || primary <= 0) continue;
    // Sideways distance weighs three times. A control 40 pixels straight down scores 80 in half
    // pixels and beats one 20 down and 15 aside, at 40 + 90 = 130. On a tie the earlier one in
    // tree order stays.
    long score = static_cast<long>(primary) + 3L * std::abs(secondary);
    if (best == nullptr || score < best_score) {
      best = c;
      best_score = score;
    }
  }
  return best;
}

// ---- input -----------------------------------------------------------------------------------

Control* Control::hit_test(Vec2 canvas_point) {
  Control* root = get_ui_root();
  Vec2 local = canvas_point - root->get_global_position();
  std::function<Control*(Control*, Vec2)> hit = [&](Control* c, Vec2 p) -> Control* {
    if (!c->is_visible()) return nullptr;
    Vec2i pi = p.floor_to_int();
    bool inside = c->get_rect().has_point(pi.x, pi.y);
    // Nothing outside a clipping control can be hit. Without clipping the children are still
    // tried, since they may reach beyond their parent.
    if (c->clip_contents_ && !inside) return nullptr;
    const auto& kids = c->children();
    // From last to first, so that of overlapping siblings the later one gets the pointer.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
      auto* ch = dynamic_cast<Control*>(it->get());
      if (ch == nullptr || ch->is_queued_for_deletion()) continue;
      if (Control* found = hit(ch, p - ch->get_position())) return found;
    }
    // An ignoring control is never hit itself, but its children were tried above.
    return (inside && c->mouse_filter_ != MOUSE_FILTER_IGNORE) ? c : nullptr;
  };
  return hit(root, local);
}

void Control::_input(InputEvent& event) {
  // Only the root acts on input and passes it down; if other controls did too, one event would be
  // handled more than once.
  if (!is_ui_root() || event.consumed) return;
  if (event.is_key()) {
    handle_key(event);
  } else {
    handle_pointer(event);
  }
}

namespace {
// Gives the event to `target` and then its parents up to the root, until one consumes it.
// Returns the control that consumed it (nullptr: none). A STOP control on the way keeps the
// event from the rest of the scene even when nobody used it.
Control* deliver(Control* target, InputEvent& event) {
  bool stopped = false;
  for (Control* c = target; c != nullptr; c = dynamic_cast<Control*>(c->get_parent())) {
    c->_gui_input(event);
    if (event.consumed) return c;
    if (c->get_mouse_filter() == Control::MOUSE_FILTER_STOP) stopped = true;
  }
  // Consumed only after the climb, so the parents above a STOP control still get to see the event.
  if (stopped) event.consume();
  return nullptr;
}
}  // namespace

void Control::handle_pointer(InputEvent& event) {
  if (!is_visible_in_tree()) return;
  RootState& st = root_state();
  Control* captured = st.capture.get();
  // A captured control that was hidden or moved to another UI would otherwise swallow every
  // further pointer event.
  if (captured && (!captured->is_visible_in_tree() || captured->get_ui_root() != this)) {
    st.capture.reset();
    captured = nullptr;
  }
  Control* under = hit_test(event.position);
  st.pointer = event.position;
  if (event.is_mouse_button() && event.pressed) hide_tooltip();

  if (event.is_mouse_motion()) {
    // During a capture only the captured control can be hovered, so dragging across others does
    // not light them up.
    set_hover(captured ? (under == captured ? captured : nullptr) : under);
    Control* target = captured ? captured : under;
    if (target) {
      deliver(target, event);
      // Motion over any control stays in this UI, even when nobody used it.
      event.consume();
    }
    return;
  }

  if (captured) {
    deliver(captured, event);
    event.consume();
    if (!event.pressed && event.button == st.capture_button) {
      st.capture.reset();
      // The drag may have ended over another control, so the hover is looked up afresh.
      set_hover(hit_test(event.position));
    }
    return;
  }
  if (under == nullptr) return;
  const bool is_wheel = event.button == MouseButton::WHEEL_UP || event.button == MouseButton::WHEEL_DOWN;
  if (event.pressed && !is_wheel) {
    for (Control* c = under; c != nullptr; c = parent_control(c)) {
      if (c->focus_mode_ != FOCUS_NONE) {
        // The nearest focusable control decides even if it refuses: the focus then stays where it
        // was instead of going to a parent.
        if (c->can_take_focus()) move_focus(c, false);
        break;
      }
      if (c->mouse_filter_ == MOUSE_FILTER_STOP) break;
    }
  }
  Control* handler = deliver(under, event);
  // Wheel steps neither move the focus nor start a capture.
  if (event.pressed && !is_wheel) {
    // The control that used the press gets the motion and the release that follow, wherever the
    // pointer goes. If none used it, the one under the pointer does.
    st.capture = ControlRef(handler ? handler : under);
    st.capture_button = event.button;
  }
}

void Control::handle_key(InputEvent& event) {
  RootState& st = root_state();
  if (event.key == Key::SHIFT) {
    // Recorded before the visibility test, so a hidden UI still knows the state when it is shown
    // again.
    st.shift_down = event.pressed;
    return;
  }
  if (!is_visible_in_tree()) return;
  Control* focus = get_focus_owner();
  if (focus == nullptr || !focus->is_visible_in_tree() || !focus->is_inside_tree()) return;
  // The focused control and its parents come first, so a control that uses arrows itself keeps
  // them from moving the focus.
  for (Control* c = focus; c != nullptr; c = parent_control(c)) {
    c->_gui_input(event);
    if (event.consumed) return;
  }
  if (!event.pressed) return;
  switch (event.key) {
    case Key::TAB:
    case Key::UP:
    case Key::DOWN:
    case Key::LEFT:
    case Key::RIGHT:
      if (Control* next = focus_neighbor(focus, event.key)) {
        move_focus(next);
        event.consume();
      } else if (event.key == Key::TAB) {
        // Tab is used up even with nowhere to go, while an arrow without a neighbour goes on to
        // the rest of the scene.
        event.consume();
      }
      break;
    default: break;
  }
}

// ---- properties ------------------------------------------------------------------------------

namespace {
// Takes exactly two numbers; on anything else out is left as it was.
bool read_vec2i(const Variant& v, Vec2i& out) {
  const VariantArray* a = v.array();
  if (a == nullptr || a->size() != 2 || !(*a)[0].is_number() || !(*a)[1].is_number()) return false;
  out = {static_cast<int>((*a)[0].as_int()), static_cast<int>((*a)[1].as_int())};
  return true;
}
// Elements before a bad one are already written when this fails, so use out only on success.
bool read_four(const Variant& v, double out[4]) {
  const VariantArray* a = v.array();
  if (a == nullptr || a->size() != 4) return false;
  for (int i = 0; i < 4; ++i) {
    if (!(*a)[static_cast<std::size_t>(i)].is_number()) return false;
    out[i] = (*a)[static_cast<std::size_t>(i)].as_float();
  }
  return true;
}
}  // namespace

// Applies a named value and returns false when it is not accepted. A known name with a value of
// the wrong kind falls through to CanvasItem like an unknown one.
bool Control::set_property(const std::string& name, const Variant& value) {
  Vec2i v;
  double four[4];
  if (name == "size" && read_vec2i(value, v)) {
    set_size(v);
  } else if (name == "custom_minimum_size" && read_vec2i(value, v)) {
    set_custom_minimum_size(v);
  } else if (name == "anchors" && read_four(value, four)) {
    // The four values are taken in the order of the Side enum.
    for (int i = 0; i < 4; ++i) set_anchor(static_cast<Side>(i), static_cast<float>(four[i]));
  } else if (name == "offsets" && read_four(value, four)) {
    // Fractions are cut towards zero: -2.7 becomes -2.
    for (int i = 0; i < 4; ++i) set_offset(static_cast<Side>(i), static_cast<int>(four[i]));
  } else if (name == "mouse_filter" && value.is_string()) {
    std::string f = value.as_string();
    if (f == "stop") {
      set_mouse_filter(MOUSE_FILTER_STOP);
    } else if (f == "pass") {
      set_mouse_filter(MOUSE_FILTER_PASS);
    } else if (f == "ignore") {
      set_mouse_filter(MOUSE_FILTER_IGNORE);
    } else {
      return false;
    }
  } else if (name == "clip_contents" && value.is_bool()) {
    set_clip_contents(value.as_bool());
  } else if (name == "theme_type_variation" && value.is_string()) {
    set_theme_type_variation(value.as_string());
  } else if (name == "size_flags_horizontal" && value.is_int()) {
    set_h_size_flags(static_cast<int>(value.as_int()));
  } else if (name == "size_flags_vertical" && value.is_int()) {
    set_v_size_flags(static_cast<int>(value.as_int()));
  } else if (name == "tooltip_text" && value.is_string()) {
    set_tooltip_text(value.as_string());
  } else if (name == "visible" && value.is_bool()) {
    set_visible(value.as_bool());
  } else {
    return CanvasItem::set_property(name, value);
  }
  return true;
}

}  // namespace sv
