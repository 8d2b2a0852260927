/*
 * Supplies the default language lookup for bridges that don't override it.
 */
#include "game/platform/platform_bridge.h"

#include "engine/core/system_info.h"

namespace sv {

std::string PlatformBridge::get_preferred_language() { return os_locale_language(); }

}  // namespace sv
