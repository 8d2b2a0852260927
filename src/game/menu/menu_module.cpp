#include "game/menu/menu_module.h"

#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/core/system_info.h"
#include "engine/core/window_control.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/theme.h"
#include "game/language/language_selection.h"
#include "game/localization/ui_text_lookup.h"
#include "game/menu/main_menu_controller.h"
#include "game/menu/menu_snapshot.h"
#include "game/persistence/save_service.h"
#include "game/room/room_director.h"

namespace sv {

MenuModule::MenuModule(RoomDirector& director, WindowControl& window) : director_(director), window_(window) {}
MenuModule::~MenuModule() = default;

void MenuModule::bind(Node& room, RoomContext& ctx) {
  ctx_ = &ctx;
  menu_ = room.get_node_as<MainMenuController>(MENU_PATH);
  menu_button_ = room.get_node_as<Button>(MENU_BUTTON_PATH);
  if (menu_ == nullptr) log_warning(format("Sillvane: no MainMenuController at %s", MENU_PATH));
  if (menu_button_ == nullptr) log_warning(format("Sillvane: no menu button at %s", MENU_BUTTON_PATH));
  apply_stored_language();

  if (menu_button_ != nullptr) {
    theme_ = std::make_shared<Theme>(ctx.resources.root());
    if (!theme_->load("themes/sillvane_ui_theme.json")) log_warning("Sillvane: the UI theme did not load");
    menu_button_->set_theme(theme_);
    menu_button_->set_theme_type_variation("MenuButton");
    menu_button_->set_focus_mode(Control::FOCUS_NONE);
    menu_button_->set_custom_minimum_size(MENU_BUTTON_SIZE);
    menu_button_->add_theme_font_size_override(2);
    for (const char* name : {"normal", "hover", "pressed"}) {
      StyleBoxFlat look = menu_button_->get_theme_stylebox(name);
      look.margin_top = look.margin_bottom = 1;
      look.margin_left = look.margin_right = 2;
      menu_button_->add_theme_stylebox_override(name, look);
    }
    // Top right of the canvas, 2 px from the edges.
    menu_button_->set_anchor(Control::SIDE_LEFT, 1.0f);
    menu_button_->set_anchor(Control::SIDE_RIGHT, 1.0f);
    menu_button_->set_offset(Control::SIDE_LEFT, -2 - MENU_BUTTON_SIZE.x);
    menu_button_->set_offset(Control::SIDE_RIGHT, -2);
    menu_button_->set_offset(Control::SIDE_TOP, 2);
    menu_button_->set_offset(Control::SIDE_BOTTOM, 2 + MENU_BUTTON_SIZE.y);
    menu_button_->set_text(UiTextLookup(ctx.translations).tr("UI_MENU"));  // until the menu takes it over
    menu_button_->pressed.connect([this] { on_menu_button_pressed(); });
  }

  if (menu_ != nullptr) {
    menu_->setup(ctx.translations);
    menu_->set_menu_button(menu_button_);
    std::weak_ptr<void> alive = menu_->lifetime();
    menu_->water_requested.connect([this] { director_.request_care(CareAction::WATER); }, alive);
    menu_->wipe_window_requested.connect([this] { director_.request_care(CareAction::WIPE_WINDOW); }, alive);
    menu_->replant_requested.connect([this] { director_.request_care(CareAction::REPLANT); }, alive);
    menu_->trim_requested.connect([this] { director_.request_care(CareAction::TRIM); }, alive);
    menu_->menu_closed.connect([this] { on_menu_closed(); }, alive);
    menu_->setting_changed.connect([this](const std::string& key, const Variant& value) { on_setting_changed(key, value); },
                                   alive);
    menu_->language_changed.connect(
        [this](const std::string& language) {
          LanguageSelection selection([this](const std::string& locale) {
            if (ctx_->translations.set_locale(locale) && menu_->tree() != nullptr)
              menu_->tree()->notify_all(Node::NOTIFICATION_TRANSLATION_CHANGED);
          }, [] { return std::string(); }, [] { return os_locale_language(); });
          selection.on_menu_language_changed(language);
          ctx_->changes.menu = true;
        },
        alive);
  }
  // The first snapshot goes out with the start-up's flush, once the plant is loaded.
  ctx.changes.menu = true;
}

// The stored choice, so the menu speaks it from the first frame. The language module, once it
// applies the choice at start-up itself, makes this call redundant (it sets the same locale).
void MenuModule::apply_stored_language() {
  const std::string stored = ctx_->save.get_setting("language", Variant(std::string(LanguageSelection::AUTO))).as_string();
  LanguageSelection selection([this](const std::string& locale) { ctx_->translations.set_locale(locale); },
                              [] { return std::string(); }, [] { return os_locale_language(); });
  selection.apply_saved_language(stored);
}

bool MenuModule::on_key(RoomContext&, const InputEvent& event) {
  if (!is_open() || (event.key != Key::ESCAPE && event.key != Key::BACK)) return false;
  close_menu();
  return true;
}

void MenuModule::flush(RoomContext& ctx) {
  if (ctx.changes.menu) send_snapshot();
}

void MenuModule::send_snapshot() {
  if (menu_ == nullptr || ctx_ == nullptr) return;
  const WindowMode mode = window_.get_window_mode();
  menu_->set_snapshot(build_menu_snapshot(*ctx_, mode == WindowMode::FULLSCREEN || mode == WindowMode::EXCLUSIVE_FULLSCREEN));
}

bool MenuModule::is_open() const { return menu_ != nullptr && menu_->is_menu_visible(); }

void MenuModule::on_menu_button_pressed() {
  if (is_open()) {
    close_menu();
  } else {
    open_menu();
  }
}

void MenuModule::open_menu() {
  if (menu_ == nullptr || menu_->is_menu_visible() || menu_->is_transitioning()) return;
  send_snapshot();
  menu_->open_menu();
  ctx_->gameplay_stopped_by_menu = true;
}

void MenuModule::close_menu() {
  if (menu_ != nullptr) menu_->close_menu();
}

void MenuModule::on_menu_closed() {
  ctx_->gameplay_stopped_by_menu = false;
  ctx_->changes.save = true;
}

void MenuModule::on_setting_changed(const std::string& key, const Variant& value) {
  if (key == "fullscreen") {
    const WindowMode target = value.as_bool() ? WindowMode::FULLSCREEN : WindowMode::WINDOWED;
    if (window_.get_window_mode() != target) window_.set_window_mode(target);
  } else {
    ctx_->save.set_setting(key, value);
    ctx_->save.save();
  }
  ctx_->changes.menu = true;
}

}  // namespace sv
