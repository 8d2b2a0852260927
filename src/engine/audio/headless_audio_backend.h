// A backend without a device for tests and --headless runs. It decodes nothing (files are only
// probed), keeps time by the frame steps it is given, and records every call, so a test can read
// what would be heard: which file plays, from where, at which gain, paused or not.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace sv {

class HeadlessAudioBackend : public AudioBackend {
 public:
  struct Event {
    enum class Kind { LOAD, LOAD_FAILED, PLAY, STOP, PAUSE, UNPAUSE, GAIN, END };
    Kind kind = Kind::PLAY;
    VoiceId voice = INVALID_ID;
    std::string path;
    double position = 0.0;  // seconds into the clip when it happened
    double gain = 0.0;      // the voice's gain after it happened
  };
  struct Voice {
    ClipId clip = INVALID_ID;
    std::string path;
    double position = 0.0;
    double gain = 0.0;
    bool loop = false;
    bool paused = false;
    bool active = false;
  };

  ClipId load_clip(const std::string& path) override;
  double clip_length(ClipId clip) const override;
  VoiceId play(ClipId clip, double from_seconds, bool loop, double gain) override;
  void stop(VoiceId voice) override;
  void set_paused(VoiceId voice, bool paused) override;
  void set_gain(VoiceId voice, double gain) override;
  double position(VoiceId voice) const override;
  bool is_active(VoiceId voice) const override;
  void update(double delta, std::vector<VoiceId>& ended) override;

  // Also writes each event as a log line ("Audio: play <path> at 0.000 s, gain 1.000"), so an
  // end-to-end run can read what would have been heard.
  void set_echo(bool echo) { echo_ = echo; }

  const std::vector<Event>& events() const { return events_; }
  void clear_events() { events_.clear(); }
  // Null for an unknown id.
  const Voice* voice(VoiceId id) const;
  // The voices still playing or paused, in the order they started.
  std::vector<const Voice*> active_voices() const;
  // The summed gain of the unpaused voices of `path`: what a listener would hear of it.
  double audible_gain(const std::string& path) const;

 private:
  struct Clip {
    std::string path;
    double length = 0.0;
  };
  void _record(Event::Kind kind, VoiceId voice, double position, double gain, std::string path);
  Voice* _voice(VoiceId id);

  std::vector<Clip> clips_;
  std::vector<Voice> voices_;
  std::vector<Event> events_;
  bool echo_ = false;
};

}  // namespace sv
