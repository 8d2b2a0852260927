// Web Audio: each sound is fetched and decoded once (the first candidate the browser decodes
// wins, so a browser without Ogg Vorbis takes the .mp3 or .wav), played through its own gain
// node. Browsers start audio suspended; it resumes on the first user gesture.
#pragma once
#include "engine/audio/audio_backend.h"

namespace sv {

class WebAudioBackend : public AudioBackend {
 public:
  std::unique_ptr<AudioPlayer> open(const std::vector<std::string>& candidates) override;
  // Listens for the first gesture; called once by the platform.
  void install_unlock();

 private:
  int next_id_ = 1;
};

}  // namespace sv
