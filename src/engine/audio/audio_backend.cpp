/*
 * Builds the file names to try for a sound, in order.
 */
#include "engine/audio/audio_backend.h"

namespace sv {

std::vector<std::string> audio_candidates(const std::string& base) {
  return {base + ".ogg", base + ".mp3", base + ".wav"};
}

}  // namespace sv
