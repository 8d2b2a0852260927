// Choosing the bridge at start-up: the Yandex bridge when it is available, else the standalone one.
#pragma once
#include <memory>

#include "engine/core/javascript_bridge.h"
#include "game/platform/platform_bridge.h"

namespace sv {

// Returns an initialized bridge. `page` is platform().javascript_bridge(); `browser_build` is
// is_browser_build() unless a test says otherwise. Connect the signals after this call: a
// language emitted during initialization is not delivered (PlatformBridge::language() keeps it).
std::unique_ptr<PlatformBridge> choose_platform_bridge(JavaScriptBridge* page, bool browser_build);

}  // namespace sv
