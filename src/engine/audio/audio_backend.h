// What a sound device has to offer the audio server: decode a file once into a clip, then play
// voices of it from a position, pause, stop, loop, set a linear gain, and report the voices that
// reached their end. Everything is called on the main thread; a backend whose device runs on
// another thread only sets flags there and hands the ends over in update().
//
// The desktop backend sits on SDL2_mixer, the headless one records every call; a browser backend
// maps one to one onto Web Audio (decodeAudioData, a source node started at an offset, a gain
// node, onended).
#pragma once

#include <string>
#include <limits>
#include <vector>

namespace sv {

class AudioBackend {
 public:
  using ClipId = int;
  using VoiceId = int;
  static constexpr int INVALID_ID = -1;

  virtual ~AudioBackend() = default;

  // Decodes the whole file. INVALID_ID when it is missing or does not decode (nothing logged:
  // the caller decides whether that is worth a warning).
  virtual ClipId load_clip(const std::string& path) = 0;
  virtual double clip_length(ClipId clip) const = 0;

  // Starts a voice at `from_seconds` (clamped into the clip). A looping voice never ends: it
  // wraps to the start. INVALID_ID when the device cannot play it.
  virtual VoiceId play(ClipId clip, double from_seconds, bool loop, double gain) = 0;
  // Stopping reports no end.
  virtual void stop(VoiceId voice) = 0;
  virtual void set_paused(VoiceId voice, bool paused) = 0;
  virtual void set_gain(VoiceId voice, double gain) = 0;
  // Seconds into the clip; 0 for a voice that is gone.
  virtual double position(VoiceId voice) const = 0;
  // Playing or paused, not yet ended or stopped.
  virtual bool is_active(VoiceId voice) const = 0;

  // Once a frame. `delta` is the frame's time (a real device ignores it and goes by its own
  // clock). Appends the voices that ended since the last call.
  virtual void update(double delta, std::vector<VoiceId>& ended) = 0;
  // Seconds until update() has work that cannot wait for whatever frame comes next (a looping
  // voice's first pass ending, a fade to finish); infinity when nothing is due. Ends of voices
  // are told at the next frame, whenever it runs.
  virtual double time_to_next_update() const { return std::numeric_limits<double>::infinity(); }
};

}  // namespace sv
