// The browser build's audio backend. Until the Web Audio backend speaks the engine's audio
// interface the browser build is silent: the recording backend stands in.
#include "engine/audio/headless_audio_backend.h"
#include "engine/audio/sdl/make_audio_backend.h"

namespace sv {

std::unique_ptr<AudioBackend> make_audio_backend(bool headless) {
  (void)headless;
  return std::make_unique<HeadlessAudioBackend>();
}

}  // namespace sv
