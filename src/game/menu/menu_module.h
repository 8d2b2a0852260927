// The menu in the room: binds the menu button and the sliding menu, carries the Care page's
// requests to the room's care actions, hands the menu a snapshot once per flush when
// ctx.changes.menu is marked, and stores the settings the menu changes.
//
// ctx.gameplay_stopped_by_menu is set from the moment the menu is asked to open until it has
// closed; the platform module hears both moments (play stops on open; the close saves, which
// pushes a cloud copy, and play starts again unless the game is paused).
#pragma once

#include <memory>
#include <string>

#include "engine/core/variant.h"
#include "game/room/room_module.h"

namespace sv {

class Button;
class MainMenuController;
class RoomHost;
class Theme;
class WindowControl;

class MenuModule : public RoomModule {
 public:
  static constexpr const char* MENU_PATH = "UIOverlay/MainMenuOverlay";
  static constexpr const char* MENU_BUTTON_PATH = "UIOverlay/TopRightControls/MenuButton";
  static constexpr Vec2i MENU_BUTTON_SIZE{20, 7};

  MenuModule(RoomHost& host, WindowControl& window);
  ~MenuModule() override;

  void bind(Node& room, RoomContext& ctx) override;
  bool on_key(RoomContext& ctx, const InputEvent& event) override;
  void flush(RoomContext& ctx) override;

  void open_menu();
  void close_menu();
  bool is_open() const;
  MainMenuController* menu() const { return menu_; }

  // A settings control changed: "fullscreen" switches the window and is not stored; any other
  // key is stored in the settings section and the file saved.
  void on_setting_changed(const std::string& key, const Variant& value);

 private:
  void on_menu_button_pressed();
  void on_menu_closed();
  void send_snapshot();

  RoomHost& host_;
  WindowControl& window_;
  RoomContext* ctx_ = nullptr;
  MainMenuController* menu_ = nullptr;
  Button* menu_button_ = nullptr;
};

}  // namespace sv
