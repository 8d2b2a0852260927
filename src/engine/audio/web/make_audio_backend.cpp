// The browser build's choice: Web Audio, or the recording headless backend for a page without it.
#include "engine/audio/sdl/make_audio_backend.h"

#include "engine/audio/headless_audio_backend.h"
#include "engine/audio/web/web_audio_backend.h"

namespace sv {

std::unique_ptr<AudioBackend> make_audio_backend(bool headless) {
  if (!headless && WebAudioBackend::available()) return std::make_unique<WebAudioBackend>();
  return std::make_unique<HeadlessAudioBackend>();
}

}  // namespace sv
