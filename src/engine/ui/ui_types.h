// Makes the UI controls available to scene descriptions by their type names.
#pragma once

namespace sv {

// "Control", "Label", "Button", "Panel", "HSlider", "VBoxContainer", "HBoxContainer",
// "ScrollContainer".
void register_ui_types();

}  // namespace sv
