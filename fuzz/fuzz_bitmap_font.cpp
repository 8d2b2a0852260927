// Arbitrary bytes as a PCF font: loading must fail cleanly or give a font that draws safely.
#include <cstddef>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/render/bitmap_font.h"
#include "engine/render/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    sv::set_log_sink([](sv::LogLevel, const std::string&) {});
    return true;
  }();
  (void)quiet;
  sv::BitmapFont font;
  if (font.load_from_memory(data, size)) {
    sv::Image image(64, 32);
    font.draw(image, -3, -2, "A\xD0\xB6\xC2\xBF\xC4\x9F\xFF\n\xE4\xB8\xAD", sv::Color::white());
    font.measure("A\xD0\xB6\xC2\xBF\xC4\x9F");
  }
  return 0;
}
