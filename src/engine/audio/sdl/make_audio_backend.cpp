/*
 * Tries the SDL device unless the run is headless; when open() fails, that object is dropped and
 * the headless backend is returned.
 */
#include "engine/audio/sdl/make_audio_backend.h"

#include "engine/audio/headless_audio_backend.h"
#ifndef __EMSCRIPTEN__
#include "engine/audio/sdl/sdl_audio_backend.h"
#endif

namespace sv {

std::unique_ptr<AudioBackend> make_audio_backend(bool headless) {
#ifndef __EMSCRIPTEN__
  if (!headless) {
    auto sdl = std::make_unique<SdlAudioBackend>();
    if (sdl->open()) return sdl;
  }
#else
  (void)headless;
#endif
  return std::make_unique<HeadlessAudioBackend>();
}

}  // namespace sv
