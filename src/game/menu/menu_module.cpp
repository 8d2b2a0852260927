/*
 * Joins the menu button and the sliding menu to the room, and turns what the player does there
 * into care requests, module calls and marks in ctx.changes. bind comes first: it keeps the
 * context and looks up both nodes, and a missing one is logged while the rest carries on without
 * it. Data reaches the menu as a snapshot, sent by flush when the menu mark is set and also
 * directly before opening. Opening takes effect at once, while the work that belongs to closing
 * waits for the menu's menu_closed signal.
 */
#include "game/menu/menu_module.h"

#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/core/system_info.h"
#include "engine/core/window_control.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/theme.h"
#include "game/audio/audio_module.h"
#include "game/clock/clock_module.h"
#include "game/language/language_module.h"
#include "game/language/language_selection.h"
#include "game/localization/ui_text_lookup.h"
#include "game/menu/main_menu_controller.h"
#include "game/menu/menu_snapshot.h"
#include "game/persistence/save_service.h"
#include "game/platform/platform_module.h"
#include "game/room/room_host.h"
#include "game/screen/screen_module.h"

namespace sv {

MenuModule::MenuModule(RoomHost& host, WindowControl& window) : host_(host), window_(window) {}
MenuModule::~MenuModule() = default;

void MenuModule::bind(Node& room, RoomContext& ctx) {
  ctx_ = &ctx;
  menu_ = room.get_node_as<MainMenuController>(MENU_PATH);
  menu_button_ = room.get_node_as<Button>(MENU_BUTTON_PATH);
  if (menu_ == nullptr) log_warning(format("Sillvane: no MainMenuController at %s", MENU_PATH));
  if (menu_button_ == nullptr) log_warning(format("Sillvane: no menu button at %s", MENU_BUTTON_PATH));

  if (menu_button_ != nullptr) {
    menu_button_->set_theme(ctx.theme());
    menu_button_->set_theme_type_variation("MenuButton");
    menu_button_->set_focus_mode(Control::FOCUS_NONE);
    // A finger needs a taller target than a pointer.
    const bool touch = room.tree() != nullptr && room.tree()->services().window().has_touch_screen();
    // On a touch screen the button is 20 by 11, otherwise 20 by 7; the width is the same in both
    // cases.
    menu_button_->set_custom_minimum_size(
        {MENU_BUTTON_SIZE.x, touch ? MainMenuController::TOUCH_TARGET_HEIGHT : MENU_BUTTON_SIZE.y});
    menu_button_->add_theme_font_size_override(2);
    for (const char* name : {"normal", "hover", "pressed"}) {
      // Works on a local copy of the theme's look, so colours and borders stay and just the
      // margins differ. The theme and the variation have to be set before this lookup.
      StyleBoxFlat look = menu_button_->get_theme_stylebox(name);
      look.margin_top = look.margin_bottom = 1;
      look.margin_left = look.margin_right = 2;
      menu_button_->add_theme_stylebox_override(name, look);
    }
    menu_button_->set_text(UiTextLookup(ctx.translations).tr("UI_MENU"));  // until the menu takes it over
    menu_button_->pressed.connect([this] { on_menu_button_pressed(); });
  }

  if (menu_ != nullptr) {
    menu_->set_theme(ctx.theme());
    menu_->setup(ctx.translations, &ctx.save);
    menu_->set_menu_button(menu_button_);
    std::weak_ptr<void> alive = menu_->lifetime();
    menu_->water_requested.connect([this] { host_.request_care(CareAction::WATER); }, alive);
    menu_->wipe_window_requested.connect([this] { host_.request_care(CareAction::WIPE_WINDOW); }, alive);
    menu_->replant_requested.connect([this] { host_.request_care(CareAction::REPLANT); }, alive);
    menu_->trim_requested.connect([this] { host_.request_care(CareAction::TRIM); }, alive);
    menu_->menu_closed.connect([this] { on_menu_closed(); }, alive);
    menu_->setting_changed.connect([this](const std::string& key, const Variant& value) { on_setting_changed(key, value); },
                                   alive);
    menu_->language_changed.connect(
        [this](const std::string& language) {
          // The language module is looked up when the signal arrives. The menu mark below is set
          // even if there is none, so the snapshot is rebuilt either way.
          if (auto* lang = host_.find_module<LanguageModule>()) lang->on_menu_language_changed(*ctx_, language);
          ctx_->changes.menu = true;
        },
        alive);
  }
  // The first snapshot goes out with the start-up's flush, once the plant is loaded.
  ctx.changes.menu = true;
}

// Escape, Back and M open a closed menu and close an open one, so a player without a pointer
// can reach it (the menu button takes no focus).
bool MenuModule::on_key(RoomContext&, const InputEvent& event) {
  // A missing menu or another key gives false. One of the three keys gives true even when
  // open_menu turns the request down because a slide is running.
  if (menu_ == nullptr || (event.key != Key::ESCAPE && event.key != Key::BACK && event.key != Key::M)) return false;
  if (is_open()) {
    close_menu();
  } else {
    open_menu();
  }
  return true;
}

void MenuModule::flush(RoomContext& ctx) {
  // The mark is read here but not cleared. Several changes before one flush therefore cost a
  // single snapshot.
  if (ctx.changes.menu) send_snapshot();
}

void MenuModule::send_snapshot() {
  if (menu_ == nullptr || ctx_ == nullptr) return;
  // The mode is asked of the window for each snapshot, so the full-screen toggle shows the real
  // state even if it was changed outside the menu. Both full-screen modes count.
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
  // A menu that is visible or still sliding refuses a second open, so the platform module does not
  // hear menu_opened twice for one opening.
  if (menu_ == nullptr || menu_->is_menu_visible() || menu_->is_transitioning()) return;
  // Sent before the slide starts, so the pages come in with current values instead of waiting for
  // the next flush.
  send_snapshot();
  menu_->open_menu();
  ctx_->gameplay_stopped_by_menu = true;
  host_.platform().menu_opened();
}

void MenuModule::close_menu() {
  // This just asks for the close. gameplay_stopped_by_menu stays set until menu_closed arrives and
  // on_menu_closed runs.
  if (menu_ != nullptr) menu_->close_menu();
}

// The close's save carries the cloud copy (the platform module copies after every write).
void MenuModule::on_menu_closed() {
  // Cleared before the platform module is told, so whatever it reads from the context already
  // shows the menu as closed. The save is marked here, not written.
  ctx_->gameplay_stopped_by_menu = false;
  ctx_->changes.save = true;
  host_.platform().menu_closed();
}

// Each setting goes to the module that owns it, which stores it and applies it at once.
void MenuModule::on_setting_changed(const std::string& key, const Variant& value) {
  RoomContext& ctx = *ctx_;
  auto* audio = host_.find_module<AudioModule>();
  // This branch tests the key alone, so "fullscreen" is never stored, even without a screen
  // module. The branches below also require their module: "music_volume" with no audio module
  // falls through to the last branch and is stored as a plain setting.
  if (key == "fullscreen") {
    if (auto* screen = host_.find_module<ScreenModule>()) screen->set_fullscreen(ctx, value.as_bool());
  } else if (key == "show_clock" && host_.find_module<ClockModule>() != nullptr) {
    host_.find_module<ClockModule>()->set_clock_visible(ctx, value.as_bool());
  } else if (key == "master_volume" && audio != nullptr) {
    audio->set_master_volume(ctx, value.as_float());
  } else if (key == "music_volume" && audio != nullptr) {
    audio->set_music_volume(ctx, value.as_float());
  } else if (key == "sfx_volume" && audio != nullptr) {
    audio->set_sfx_volume(ctx, value.as_float());
  } else if (key == "muted" && audio != nullptr) {
    audio->set_user_muted(ctx, value.as_bool());
  } else {
    // Keys without a branch of their own, such as "language", land here too. set_setting is paired
    // with the save mark so that the change gets written.
    ctx.save.set_setting(key, value);
    ctx.changes.save = true;
  }
  // Set for every key, so the controls are refreshed from what was really stored or switched.
  ctx.changes.menu = true;
}

}  // namespace sv
