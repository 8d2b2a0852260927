// Reads just enough of an audio file to tell whether it is a sound we can decode (PCM or float
// WAV, Ogg Vorbis, MPEG audio) and how long it lasts. The headless backend decodes nothing, so
// this is how it decides that a file which exists but is not a sound counts as missing.
#pragma once

#include <string>

namespace sv {

struct AudioProbe {
  bool ok = false;
  double length_seconds = 0.0;
  int sample_rate = 0;
  int channels = 0;
};

AudioProbe probe_audio_file(const std::string& path);
AudioProbe probe_audio_bytes(const std::string& bytes);

}  // namespace sv
