// A horizontal slider: a value in [min, max] snapped to steps. Drag or click with the pointer,
// or Left/Right (Home/End) and the wheel while it has the keyboard focus (an unfocused slider
// lets the wheel through to the page beneath). Looks: "slider" (the track),
// "grabber_area" / "grabber_area_highlight" (the filled part), "grabber" / "grabber_highlight"
// (the handle, constants grabber_width × grabber_height), and "focus" drawn over it all while it
// has the keyboard focus.
#pragma once
#include "engine/ui/control.h"

namespace sv {

class HSlider : public Control {
 public:
  HSlider();
  explicit HSlider(std::string name);

  void set_min(double v);
  void set_max(double v);
  void set_step(double v);
  double get_min() const { return min_; }
  double get_max() const { return max_; }
  double get_step() const { return step_; }
  // Snapped and clamped; emits value_changed when the value changes.
  void set_value(double v);
  void set_value_no_signal(double v);
  double get_value() const { return value_; }
  void set_editable(bool editable);
  bool is_editable() const { return editable_; }
  // The value the pointer at `local_x` (slider coordinates) picks.
  double value_at(float local_x) const;

  Signal<double> value_changed;

  std::string get_theme_type() const override { return "HSlider"; }
  bool can_take_focus() const override { return Control::can_take_focus() && editable_; }
  // "min_value", "max_value", "step", "value", then Control's.
  bool set_property(const std::string& name, const Variant& value) override;
  void _gui_input(InputEvent& event) override;

 protected:
  Vec2i _get_minimum_size() const override;
  void _draw_control(DrawContext& context, const Rect2i& clip) override;

 private:
  void init();
  double snapped(double v) const;
  Vec2i grabber_size() const;
  double min_ = 0.0, max_ = 1.0, step_ = 0.01, value_ = 0.0;
  bool editable_ = true;
  bool dragging_ = false;
};

}  // namespace sv
