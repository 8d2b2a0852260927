/*
 * A platform without a window: opening succeeds, polling adds no events, and the window size is
 * computed from the canvas.
 */
#include "engine/platform/headless/headless_platform.h"

#include <algorithm>
#include <chrono>

#include "engine/render/viewport_mapping.h"

namespace sv {

bool HeadlessPlatform::open(const PlatformConfig& config) {
  (void)config;
  return true;
}

Vec2i HeadlessPlatform::get_window_size() const {
  // A scale below 1 counts as 1.
  int s = std::max(1, scale_);
  return {CANVAS_WIDTH * s, CANVAS_HEIGHT * s};
}

void HeadlessPlatform::poll_events(std::vector<PlatformEvent>& out) { (void)out; }

double HeadlessPlatform::monotonic_seconds() const {
  using namespace std::chrono;
  // The steady clock never runs backwards; only differences between readings are meaningful.
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace sv
