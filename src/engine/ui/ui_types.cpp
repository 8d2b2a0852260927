/*
 * Ties the type names used in scene descriptions to the control classes in NodeFactory, so it has
 * to run before a scene creates controls by name.
 */
#include "engine/ui/ui_types.h"

#include "engine/resources/node_factory.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/h_slider.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_container.h"

namespace sv {

void register_ui_types() {
  // A new control class needs its own line here, under the name scenes will use.
  NodeFactory::register_type<Control>("Control");
  NodeFactory::register_type<Label>("Label");
  NodeFactory::register_type<Button>("Button");
  NodeFactory::register_type<Panel>("Panel");
  NodeFactory::register_type<HSlider>("HSlider");
  NodeFactory::register_type<VBoxContainer>("VBoxContainer");
  NodeFactory::register_type<HBoxContainer>("HBoxContainer");
  NodeFactory::register_type<ScrollContainer>("ScrollContainer");
}

}  // namespace sv
