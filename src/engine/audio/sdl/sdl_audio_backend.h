// The desktop backend on SDL2_mixer. Each clip is decoded once into PCM (Ogg, MP3 or WAV), on a
// worker thread after a quick header check (an Ogg at the device's rate and layout by libvorbisfile
// into a buffer of its exact size). SDL_mixer opens the device and decodes; the voices are mixed
// by our own mixer (voice_mixer.h) in its post-mix hook, on the audio thread: a voice steady at
// gain 1 costs a copy of its samples, gains ramp, pauses and stops fade, loops wrap in place.
// The main thread changes the voices under a lock and collects their ends in update().
//
// Two outputs: looping voices (the theme, an ambience) play on SDL_mixer's device with a large
// buffer, so a room at rest wakes the audio thread about ten times a second; voices that do not
// loop (a button, a care sound) play on a second device with a short buffer, so they start with
// no delay one hears. The system sums the two (a driver with room for one device, SDL's dummy,
// plays them all on one with the short buffer). While an output has nothing to sound (no voice,
// or all paused) its device is closed after a few seconds, so a muted or unfocused room costs no
// audio thread and nobody clicking costs no second one; the next voice or resume opens it again.
#pragma once

#include <memory>

#include "engine/audio/audio_backend.h"

namespace sv {

class SdlAudioBackend : public AudioBackend {
 public:
  SdlAudioBackend();
  ~SdlAudioBackend() override;

  // Opens the device (44.1 kHz, 16-bit stereo). False, logged, when there is none; the backend
  // then loads nothing and stays silent.
  bool open();
  bool is_open() const;

  ClipId load_clip(const std::string& path) override;
  double clip_length(ClipId clip) const override;
  VoiceId play(ClipId clip, double from_seconds, bool loop, double gain) override;
  void stop(VoiceId voice) override;
  void set_paused(VoiceId voice, bool paused) override;
  void set_gain(VoiceId voice, double gain) override;
  double position(VoiceId voice) const override;
  bool is_active(VoiceId voice) const override;
  void update(double delta, std::vector<VoiceId>& ended) override;
  double time_to_next_update() const override;

  // How long a device stays open with nothing to sound.
  static constexpr double CLOSE_AFTER_SILENCE = 5.0;
  void set_close_after_silence(double seconds);
  bool is_device_open() const;  // either output's

  // Called on the audio threads with every mixed buffer of both outputs (signed 16-bit stereo),
  // for recording what is heard. Null removes it.
  using PostMixFn = void (*)(void* user, unsigned char* stream, int len);
  void set_post_mix(PostMixFn fn, void* user);

  // Where a voice plays: loops on the long buffer, the others on the short one.
  enum class Output { Loops = 0, OneShots = 1 };
  static constexpr int LOOP_BUFFER_FRAMES = 8192;     // 186 ms
  static constexpr int ONE_SHOT_BUFFER_FRAMES = 2048; // 46 ms
  bool is_device_open(Output output) const;
  // The output a voice plays on (Loops for a voice that is gone).
  Output output_of(VoiceId voice) const;
  // The same for one output only.
  void set_close_after_silence(Output output, double seconds);
  void set_post_mix(Output output, PostMixFn fn, void* user);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace sv
