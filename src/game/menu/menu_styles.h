// The looks the menu pages share: the menu button, the page title and the value label.
#pragma once

#include <string>

#include "engine/core/vec2.h"

namespace sv {

class Button;
class Label;
class Control;

namespace menu_styles {

constexpr int TEXT_FONT_SIZE = 2;
constexpr int TITLE_FONT_SIZE = 3;

// Flat normal / hover / pressed looks (theme variation MenuButton), centred clipped text.
void style_menu_button(Button& button, Vec2i minimum_size, int font_size = TEXT_FONT_SIZE);
// A centred title across the page, font size 3; named after its key + "_Title".
Label* add_page_title(Control& parent, const std::string& key);
// A wrapping line across the page with no text until the first refresh.
Label* add_value_label(Control& parent, const std::string& name);

}  // namespace menu_styles
}  // namespace sv
