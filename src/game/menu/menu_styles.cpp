/*
 * Gives the menu pages one place for the sizes, fonts and alignment of their buttons and labels.
 * The label helpers create the node under the given parent, which keeps it, and return a pointer
 * for the caller to fill in.
 */
#include "game/menu/menu_styles.h"

#include "engine/ui/button.h"
#include "engine/ui/label.h"

namespace sv::menu_styles {

void style_menu_button(Button& button, Vec2i minimum_size, int font_size) {
  button.set_theme_type_variation("MenuButton");
  button.set_custom_minimum_size(minimum_size);
  button.add_theme_font_size_override(font_size);
  button.set_text_alignment(TextAlign::CENTER);
}

// The key only forms the node's name here, so a title stays blank until the caller sets its text.
Label* add_page_title(Control& parent, const std::string& key) {
  auto* label = parent.create_child<Label>(key + "_Title");
  label->set_theme_type_variation("PageTitle");
  label->add_theme_font_size_override(TITLE_FONT_SIZE);
  label->set_horizontal_alignment(TextAlign::CENTER);
  label->set_h_size_flags(Control::SIZE_FILL);
  return label;
}

Label* add_value_label(Control& parent, const std::string& name) {
  auto* label = parent.create_child<Label>(name);
  label->add_theme_font_size_override(TEXT_FONT_SIZE);
  // Wrapping needs a definite width, which the fill flag below takes from the page.
  label->set_autowrap(true);
  label->set_h_size_flags(Control::SIZE_FILL);
  return label;
}

}  // namespace sv::menu_styles
