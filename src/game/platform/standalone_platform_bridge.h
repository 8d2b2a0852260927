// The desktop program, and a browser page without platform services: no cloud save, no platform
// pause, the operating system's language.
#pragma once
#include "game/platform/platform_bridge.h"

namespace sv {

class StandalonePlatformBridge : public PlatformBridge {
 public:
  void initialize() override { announce_language(get_preferred_language()); }
  std::string get_platform_name() const override { return "standalone"; }
  bool is_available() const override { return true; }
};

}  // namespace sv
