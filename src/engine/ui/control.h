// The base of every UI control: a rectangle in canvas pixels (placed by its container, or by
// anchors and offsets inside a plain parent), a minimum size, size flags, a mouse filter, a focus
// mode, hover, looks from the theme, and clipping of its children.
//
// The topmost Control of a subtree is its UI root. The root lays the subtree out (only after
// something changed, at the end of the frame), hit-tests pointer events in canvas coordinates,
// keeps the hovered, pressed (pointer capture) and focused controls, and moves the focus with
// Tab, Shift+Tab and the arrow keys. Each control records its own drawing, and only again after
// it changed; text is rasterized at the frame's physical resolution.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/canvas_item.h"
#include "engine/scene/signal.h"
#include "engine/ui/theme.h"

namespace sv {

class Control;

// A pointer to a control that turns null once the control is gone.
class ControlRef {
 public:
  ControlRef() = default;
  explicit ControlRef(Control* c);
  Control* get() const;
  void reset() { ptr_ = nullptr; alive_.reset(); }
  bool operator==(const Control* c) const { return get() == c; }

 private:
  Control* ptr_ = nullptr;
  std::weak_ptr<void> alive_;
};

class Control : public CanvasItem {
 public:
  enum SizeFlags { SIZE_SHRINK_BEGIN = 0, SIZE_FILL = 1, SIZE_EXPAND = 2, SIZE_EXPAND_FILL = 3, SIZE_SHRINK_CENTER = 4, SIZE_SHRINK_END = 8 };
  enum MouseFilter { MOUSE_FILTER_STOP, MOUSE_FILTER_PASS, MOUSE_FILTER_IGNORE };
  enum FocusMode { FOCUS_NONE, FOCUS_CLICK, FOCUS_ALL };
  enum Side { SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM };
  enum HAlign { ALIGN_BEGIN, ALIGN_CENTER, ALIGN_END };

  // The canvas a top-level control lays itself out in.
  static constexpr int CANVAS_W = 160;
  static constexpr int CANVAS_H = 90;

  using CanvasItem::CanvasItem;
  ~Control() override;

  // ---- geometry (canvas pixels, relative to the parent) ----
  // These hide CanvasItem's versions so the UI learns about the change; call them through a
  // Control pointer.
  void set_position(Vec2 position);
  void set_visible(bool visible);
  void show() { set_visible(true); }
  void hide() { set_visible(false); }

  Vec2i get_size() const { return size_; }
  void set_size(Vec2i size);
  Rect2i get_rect() const override { return {0, 0, size_.x, size_.y}; }
  // Position and size at once (what containers do).
  void set_rect(const Rect2i& rect);

  void set_custom_minimum_size(Vec2i size);
  Vec2i get_custom_minimum_size() const { return custom_minimum_size_; }
  // The larger of the custom minimum and what the content needs.
  Vec2i get_combined_minimum_size() const;

  // Anchors (0–1 of the parent's size) and offsets (pixels from the anchors), used when the
  // parent is not a container.
  void set_anchor(Side side, float anchor);
  void set_offset(Side side, int offset);
  float get_anchor(Side side) const { return anchors_[side]; }
  int get_offset(Side side) const { return offsets_[side]; }
  // Fill the parent (anchors 0, 0, 1, 1, offsets 0).
  void set_anchors_full_rect();

  void set_h_size_flags(int flags);
  void set_v_size_flags(int flags);
  int get_h_size_flags() const { return h_size_flags_; }
  int get_v_size_flags() const { return v_size_flags_; }

  void set_mouse_filter(MouseFilter filter) { mouse_filter_ = filter; }
  MouseFilter get_mouse_filter() const { return mouse_filter_; }
  void set_clip_contents(bool clip);
  bool is_clipping_contents() const { return clip_contents_; }

  // ---- focus and hover ----
  void set_focus_mode(FocusMode mode);
  FocusMode get_focus_mode() const { return focus_mode_; }
  // Whether focus may land here now (visible, focus mode ALL/CLICK, not disabled).
  virtual bool can_take_focus() const;
  bool has_focus() const;
  void grab_focus();
  void release_focus();
  bool is_hovered() const;
  // The hover hint: shown in a small panel beside the pointer after it rests on the control for
  // TOOLTIP_DELAY seconds; hidden when the pointer leaves or presses.
  void set_tooltip_text(const std::string& text);
  const std::string& get_tooltip_text() const { return tooltip_text_; }
  static constexpr double TOOLTIP_DELAY = 0.6;
  // The root's hint panel (a sibling of the root, theme types "TooltipPanel" and "TooltipLabel");
  // nullptr until a hint was first shown.
  Control* get_tooltip_panel();

  // ---- theme ----
  void set_theme(std::shared_ptr<const Theme> theme);
  // The theme of the nearest control that has one, else the built-in theme.
  const Theme& get_theme() const;
  void set_theme_type_variation(const std::string& variation);
  const std::string& get_theme_type_variation() const { return theme_type_variation_; }
  void add_theme_stylebox_override(const std::string& name, const StyleBoxFlat& style);
  void add_theme_color_override(const std::string& name, const Color& color);
  void add_theme_constant_override(const std::string& name, int value);
  void add_theme_font_size_override(int size);
  void remove_theme_stylebox_override(const std::string& name);
  // Override, then the variation, the control's own type and its bases in the theme.
  const StyleBoxFlat& get_theme_stylebox(const std::string& name) const;
  bool has_theme_stylebox(const std::string& name) const;
  Color get_theme_color(const std::string& name, const Color& fallback = Color::white()) const;
  int get_theme_constant(const std::string& name, int fallback = 0) const;
  int get_theme_font_size() const;
  // The type the theme knows this control by ("Button", "Label", …).
  virtual std::string get_theme_type() const { return "Control"; }
  // True while the control moves itself, or is about to (a slide waiting for its layout): what
  // it shows is not where it will stay. The UI dump reports it.
  virtual bool is_in_transition() const { return false; }

  // ---- the UI root ----
  Control* get_ui_root();
  bool is_ui_root() const;
  // Lays the whole UI out now if anything changed (the root also does it at the end of a frame).
  void update_layout();
  // Asks the root for a layout pass at the end of the frame.
  void queue_layout();
  // The root has a change that the next layout pass will take in.
  bool needs_layout() const;
  // Text is measured for this scale (window pixels per canvas pixel); the root follows the
  // scale it is drawn at, and the game may set it ahead of a window change.
  void set_layout_scale(int scale);
  int get_layout_scale() const;
  // The deepest control at a canvas point that takes the pointer (nullptr: none).
  Control* hit_test(Vec2 canvas_point);
  Control* get_focus_owner();
  Control* get_hovered_control();

  // The visible part of this control in its own coordinates, after the clipping parents.
  Rect2i get_visible_rect() const;

  // ---- signals ----
  Signal<> focus_entered;
  Signal<> focus_exited;
  Signal<> mouse_entered;
  Signal<> mouse_exited;
  Signal<> resized;

  // "size", "custom_minimum_size", "anchors" [l, t, r, b], "offsets", "mouse_filter"
  // ("stop"/"pass"/"ignore"), "clip_contents", "theme_type_variation", "size_flags_horizontal",
  // "size_flags_vertical", "tooltip_text", then CanvasItem's.
  bool set_property(const std::string& name, const Variant& value) override;

  // The root's handling of pointer and key events (it calls _gui_input of the target).
  void _input(InputEvent& event) override;
  void _enter_tree() override;
  // The root lays out here too, when something changed (the end-of-frame pass may not run yet).
  void _process(double delta) override;
  // A UI root processes only to lay out a change that no deferred layout was queued for.
  double _time_to_next_process() const override;
  void _exit_tree() override;
  void _draw(DrawContext& context) final;

  // A control's own reaction to an event aimed at it (pointer events carry canvas positions).
  virtual void _gui_input(InputEvent& event) { (void)event; }

 protected:
  // What the content needs (text, looks, children); containers add their children.
  virtual Vec2i _get_minimum_size() const { return {0, 0}; }
  // Places the children (default: anchors and offsets).
  virtual void _layout_children();
  // Draws the control; `clip` is the visible part in local coordinates.
  virtual void _draw_control(DrawContext& context, const Rect2i& clip) { (void)context; (void)clip; }
  virtual void _on_hover_changed() { queue_redraw(); }
  // A descendant got the focus (scrolling containers bring it into view).
  virtual void _ensure_descendant_visible(Control* descendant) { (void)descendant; }
  virtual void _on_focus_changed() { queue_redraw(); }
  // The visible Control children, in tree order.
  std::vector<Control*> visible_control_children() const;
  // Something that changes the minimum size happened (text, font, looks).
  void minimum_size_changed();
  // Redraws this control and all Controls below it (their clip or look may change).
  void queue_redraw_subtree();
  // Children of a parent that is not a Control are laid out in this size.
  Vec2i parent_area_size() const;

 private:
  friend class ControlRef;
  struct RootState {
    ControlRef focus, hover, capture;
    MouseButton capture_button = MouseButton::NONE;
    bool layout_dirty = true;
    bool layout_queued = false;
    bool in_layout = false;
    bool shift_down = false;
    int layout_scale = 8;
    ControlRef tooltip;
    int tooltip_serial = 0;
    Vec2 pointer;
  };
  RootState& root_state();
  void layout_recursive();
  void handle_pointer(InputEvent& event);
  void handle_key(InputEvent& event);
  void set_hover(Control* c);
  void show_tooltip();
  void hide_tooltip();
  // reveal: scrolling parents bring `to` into view (not for a pointer press: the control is where
  // the player points, and a scroll between press and release would move it away).
  void move_focus(Control* to, bool reveal = true);
  std::vector<Control*> focusable_controls();
  Control* focus_neighbor(Control* from, Key key);
  bool has_clipping_ancestor() const;
  Rect2i global_rect_i() const;

  Vec2i size_;
  Vec2i custom_minimum_size_;
  float anchors_[4] = {0, 0, 0, 0};
  int offsets_[4] = {0, 0, 0, 0};
  bool anchored_ = false;  // anchors or offsets were set: the parent places this control
  int h_size_flags_ = SIZE_FILL;
  int v_size_flags_ = SIZE_FILL;
  MouseFilter mouse_filter_ = MOUSE_FILTER_STOP;
  FocusMode focus_mode_ = FOCUS_NONE;
  bool clip_contents_ = false;
  std::string tooltip_text_;
  std::shared_ptr<const Theme> theme_;
  std::string theme_type_variation_;
  std::map<std::string, StyleBoxFlat> style_overrides_;
  std::map<std::string, Color> color_overrides_;
  std::map<std::string, int> constant_overrides_;
  int font_size_override_ = 0;
  std::unique_ptr<RootState> root_state_;
};

}  // namespace sv
