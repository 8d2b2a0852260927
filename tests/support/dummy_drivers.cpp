// Every test binary runs SDL on its dummy video and audio drivers unless the caller chose
// others: a test must never open a real window or sound device. (ctest's ENVIRONMENT property
// cannot carry two variables through gtest_discover_tests.)
#include <cstdlib>

namespace {

const bool kDummyDrivers = [] {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  return true;
}();

}  // namespace
