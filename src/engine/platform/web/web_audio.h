// Web Audio: each sound is fetched and decoded once (the first candidate the browser decodes
// wins, so a browser without Ogg Vorbis takes the .mp3 or .wav), played through its own gain
// node. Browsers start audio suspended; it resumes on the first user gesture.
//
// One player per sound, not yet the engine's AudioBackend of clips and voices; the browser
// build gets its audio backend once it is.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace sv {

class WebSound {
 public:
  virtual ~WebSound() = default;
  // Starts (or restarts) from `from_seconds`; a sound still decoding starts once it is ready.
  virtual void play(double from_seconds) = 0;
  // Stops and remembers the position.
  virtual void pause() = 0;
  virtual void stop() = 0;
  // Linear gain, 0 silent, 1 as recorded.
  virtual void set_volume(double linear) = 0;
  virtual double get_position() const = 0;
  virtual bool is_playing() const = 0;
  // True once after playback ran to its end (not after stop or pause).
  virtual bool take_finished() = 0;
};

class WebAudio {
 public:
  // A sound of the first candidate that decodes, tried in order; never null (silent when none).
  std::unique_ptr<WebSound> open(const std::vector<std::string>& candidates);
  // ".ogg", ".mp3", ".wav" of a path without extension.
  static std::vector<std::string> candidates(const std::string& path_without_extension);
  // Listens for the first gesture; called once by the platform.
  void install_unlock();
};

}  // namespace sv
