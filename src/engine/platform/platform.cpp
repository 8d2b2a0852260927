/*
 * Hands out the registered backend, or one lazily built headless instance while the registered
 * pointer is null.
 */
#include "engine/platform/platform.h"

#include "engine/platform/headless/headless_platform.h"

namespace sv {

namespace {
Platform* g_platform = nullptr;
}

Platform& platform() {
  if (g_platform != nullptr) return *g_platform;
  static HeadlessPlatform stand_in;
  return stand_in;
}

void set_platform(Platform* p) { g_platform = p; }

}  // namespace sv
