// The desktop backend's own mixer: the voices of decoded clips (signed 16-bit stereo, at the
// device's rate) summed into one device buffer on the audio thread. Each voice ramps its gain
// (a change, a pause, a stop) over about 6 ms instead of jumping, holds its place once a pause
// has faded it out, and wraps a loop inside the buffer with no gap. Voices are summed in slot
// order, each sample clamped to 16 bits after every voice: what SDL_mixer's channels gave, byte
// for byte. A voice steady at gain 1 is added as it is; the first one into the silent buffer is
// copied.
//
// Plain data, no locking: the backend guards it with a mutex held by the audio thread around
// mix() and by the main thread around each change.
#pragma once

#include <array>
#include <cstdint>

namespace sv {

struct VoiceMixer {
  static constexpr int CHANNELS = 2;
  static constexpr int VOICES = 8;
  // A gain change, a pause and a stop step the gain by this much a frame (256 frames from 1 to
  // 0): a cut in the middle of a wave is a click.
  static constexpr float RAMP_STEP = 1.0f / 256.0f;

  struct Voice {
    bool used = false;       // the slot holds a voice (or a stopped one still fading out)
    const int16_t* pcm = nullptr;  // interleaved stereo frames, owned by the backend's clip
    uint32_t frames = 0;
    uint32_t next = 0;       // the next frame to play
    bool loop = false;
    float gain = 1.0f;       // the gain to ramp to
    float current = 1.0f;    // the gain reached so far
    bool hold = false;       // fade out: a pause or a stop is on its way
    bool held = false;       // faded out: silent, holding its place until the hold is lifted
    bool stopping = false;   // a stop: the slot frees itself once faded out
    bool finished = false;   // a voice that does not loop reached its end; the slot waits
  };

  // Starts a voice in a free slot, at `gain` with no ramp. The slot, or -1 when all are taken.
  int start(const int16_t* pcm, uint32_t frames, uint32_t from_frame, bool loop, float gain);

  // Mixes `frames` frames into `out`, which holds silence.
  void mix(int16_t* out, int frames);

  std::array<Voice, VOICES> voices{};
};

}  // namespace sv
