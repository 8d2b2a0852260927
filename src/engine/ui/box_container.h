// Vertical and horizontal lists: children placed one after another with a separation (theme
// constant "separation"), stretched across when they FILL, sharing the spare length when they
// EXPAND, else placed at the begin, centre or end (the alignment).
#pragma once
#include "engine/ui/control.h"

namespace sv {

class BoxContainer : public Control {
 public:
  BoxContainer(bool vertical, std::string name = "");

  void set_alignment(HAlign alignment);
  HAlign get_alignment() const { return alignment_; }
  void set_separation(int separation) { add_theme_constant_override("separation", separation); }
  int get_separation() const { return get_theme_constant("separation", 0); }
  bool is_vertical() const { return vertical_; }

  std::string get_theme_type() const override { return vertical_ ? "VBoxContainer" : "HBoxContainer"; }
  // "separation", "alignment" ("begin"/"center"/"end"), then Control's.
  bool set_property(const std::string& name, const Variant& value) override;

 protected:
  Vec2i _get_minimum_size() const override;
  void _layout_children() override;

 private:
  bool vertical_;
  HAlign alignment_ = ALIGN_BEGIN;
};

class VBoxContainer : public BoxContainer {
 public:
  explicit VBoxContainer(std::string name = "") : BoxContainer(true, std::move(name)) {}
};

class HBoxContainer : public BoxContainer {
 public:
  explicit HBoxContainer(std::string name = "") : BoxContainer(false, std::move(name)) {}
};

}  // namespace sv
