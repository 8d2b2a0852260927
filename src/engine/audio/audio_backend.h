// The smallest audio surface the game needs from a backend: one player per sound, played from a
// position, paused, stopped, at a volume, telling when it ran to the end. Buses and music rules
// sit above this.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace sv {

class AudioPlayer {
 public:
  virtual ~AudioPlayer() = default;
  // Starts (or restarts) from `from_seconds`. A sound still decoding starts once it is ready.
  virtual void play(double from_seconds) = 0;
  // Stops and remembers the position (get_position keeps it).
  virtual void pause() = 0;
  virtual void stop() = 0;
  // Linear gain, 0 silent, 1 as recorded.
  virtual void set_volume(double linear) = 0;
  virtual double get_position() const = 0;
  virtual bool is_playing() const = 0;
  // True once after playback ran to its end (not after stop or pause).
  virtual bool take_finished() = 0;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // A player for the first candidate the backend can open and decode, tried in order (the
  // game passes .ogg, .mp3, .wav of one sound). Never null; a sound that opens nowhere is silent.
  virtual std::unique_ptr<AudioPlayer> open(const std::vector<std::string>& candidates) = 0;
};

// The candidates of a sound path without extension: ".ogg", ".mp3", ".wav".
std::vector<std::string> audio_candidates(const std::string& path_without_extension);

}  // namespace sv
