// The room's side of the hosting platform: chooses the bridge, merges the cloud save into the
// file before the models are read, pushes a cloud copy after every write of the file, and runs
// the pause and resume steps for the two pause causes (the platform's pause, a lost focus).
// Readiness is reported once, at the end of start-up's frame.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/platform/pause_state.h"
#include "game/platform/platform_bridge.h"
#include "game/room/room_module.h"

namespace sv {

class EngineServices;
class SaveService;

class PlatformModule : public RoomModule {
 public:
  // What the room does on a pause and a resume; the director fills these in.
  struct RoomSteps {
    // End the frame now and write the file (its cloud copy follows through after_save).
    std::function<void()> save_now;
    // Bring the room up to the clock after a pause.
    std::function<void()> refresh_after_resume;
  };

  // Chooses the bridge: the Yandex one when the services hand over a page that offers it.
  PlatformModule(const EngineServices& services, RoomSteps steps);
  ~PlatformModule() override;

  // Start-up, right after the file was loaded and before any model reads it: asks the bridge
  // for the cloud save and lets a newer one replace the file. A developer fresh start keeps
  // the file as it is.
  void load_cloud_save(SaveService& save, bool developer_fresh_session, const std::string& today_key);

  void bind(Node& room, RoomContext& ctx) override;
  void after_save(RoomContext& ctx) override;
  // Developer mode: where the save goes and which platform hosts the game.
  void developer_status(const RoomContext& ctx, DeveloperStatus& status) const override;

  // The window lost or regained focus.
  void focus_lost() { pause(PauseState::FOCUS); }
  void focus_gained() { resume(PauseState::FOCUS); }
  // The menu calls these when it opens and closes: play is stopped while it is open.
  void menu_opened();
  void menu_closed();

  bool is_paused() const { return pause_state_.is_paused(); }
  PlatformBridge& bridge() { return *bridge_; }
  const PlatformBridge& bridge() const { return *bridge_; }

 private:
  void pause(PauseState::Cause cause);
  void resume(PauseState::Cause cause);
  void report_ready();
  // Tells the platform when play starts and stops, each change once.
  void set_playing(bool playing);

  std::unique_ptr<PlatformBridge> bridge_;
  RoomSteps steps_;
  PauseState pause_state_;
  Node* room_ = nullptr;
  bool ready_reported_ = false;
  bool playing_ = false;
  bool menu_open_ = false;
};

}  // namespace sv
