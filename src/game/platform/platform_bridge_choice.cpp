/*
 * Initializes a Yandex bridge on every run, since its availability is only set there; without a
 * browser page it declines and is destroyed on return.
 */
#include "game/platform/platform_bridge_choice.h"

#include "game/platform/standalone_platform_bridge.h"
#include "game/platform/yandex_platform_bridge.h"

namespace sv {

std::unique_ptr<PlatformBridge> choose_platform_bridge(JavaScriptBridge* page, bool browser_build) {
  auto yandex = std::make_unique<YandexPlatformBridge>(page, browser_build);
  yandex->initialize();
  if (yandex->is_available()) return yandex;
  auto standalone = std::make_unique<StandalonePlatformBridge>();
  standalone->initialize();
  return standalone;
}

}  // namespace sv
