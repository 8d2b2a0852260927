// Arbitrary text as an input script: parsing either fails with a line-numbered error or gives
// events in time order with finite times.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  sv::InputScriptParseResult result = sv::parse_input_script(text);
  if (!result.ok) {
    if (result.error.rfind("input script line ", 0) != 0) std::abort();
    return 0;
  }
  double previous = -INFINITY;
  for (const sv::InputScriptEvent& e : result.events) {
    if (!std::isfinite(e.time) || e.time < previous) std::abort();
    previous = e.time;
  }
  return 0;
}
