// What a feature module may ask of the room that holds it: the room's node is a RoomHost (the
// conductor implements it), so a module reaches the care requests, the platform module and its
// sibling modules without knowing the conductor.
#pragma once

#include <memory>
#include <vector>

#include "game/room/care_outcome.h"
#include "game/room/room_module.h"

namespace sv {

class PlatformModule;
struct RoomContext;

class RoomHost {
 public:
  static constexpr const char* GAME_VERSION = SILLVANE_VERSION;  // the CMake project's
  // The splash marks the room with this meta before adding it to the tree.
  static constexpr const char* STARTED_FROM_SPLASH_META = "started_from_splash";

  virtual ~RoomHost() = default;

  // A care request (the menu's Care page): carried out, shown by the modules, and saved by the
  // flush at the end of this frame.
  virtual CareOutcome request_care(CareAction action) = 0;
  // Called by the splash once it has revealed the room; a second call does nothing.
  virtual void complete_startup_reveal() = 0;
  // The room's state; exists once start-up has run.
  virtual RoomContext& context() = 0;
  // The hosting platform's module: the menu tells it when it opens and closes.
  virtual PlatformModule& platform() = 0;

  // The first module of type T (nullptr before start-up or when there is none): how the menu
  // and platform code reach the language, audio or clock module.
  template <class T>
  T* find_module() const {
    for (const auto& module : modules()) {
      if (auto* found = dynamic_cast<T*>(module.get())) return found;
    }
    return nullptr;
  }

  // Every module in list order (the developer panel asks each for its status and actions).
  const std::vector<std::unique_ptr<RoomModule>>& room_modules() const { return modules(); }

 protected:
  virtual const std::vector<std::unique_ptr<RoomModule>>& modules() const = 0;
};

}  // namespace sv
