// The backend a run uses: the SDL2_mixer device on desktop, Web Audio in the browser build
// (defined in audio/web), the recording headless one for --headless runs and whenever no device
// opens.
#pragma once

#include <memory>

#include "engine/audio/audio_backend.h"

namespace sv {

std::unique_ptr<AudioBackend> make_audio_backend(bool headless);

}  // namespace sv
