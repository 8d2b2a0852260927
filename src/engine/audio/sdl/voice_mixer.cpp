#include "engine/audio/sdl/voice_mixer.h"

#include <algorithm>
#include <cstring>

namespace sv {

namespace {

inline int16_t clamp16(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

// Frames at a steady gain of 1: the samples themselves.
void add_plain(int16_t* out, const int16_t* in, int samples, bool onto_silence) {
  if (onto_silence) {
    std::memcpy(out, in, static_cast<std::size_t>(samples) * sizeof(int16_t));
    return;
  }
  for (int i = 0; i < samples; ++i) out[i] = clamp16(out[i] + in[i]);
}

// Frames at a steady gain other than 1 (a music volume): each sample scaled and clamped on its
// own, then added. No ramp to follow from frame to frame, so the compiler can vectorise it.
void add_scaled(int16_t* out, const int16_t* in, int samples, float gain) {
  for (int i = 0; i < samples; ++i) {
    const float v = std::min(std::max(static_cast<float>(in[i]) * gain, -32768.0f), 32767.0f);
    const int sum = out[i] + static_cast<int>(v);
    out[i] = static_cast<int16_t>(std::min(std::max(sum, -32768), 32767));
  }
}

// Frames whose gain ramps towards `target`: the same sum, the gain stepping every frame.
void add_ramped(int16_t* out, const int16_t* in, int frames, float& current, float target) {
  for (int f = 0; f < frames; ++f) {
    if (current < target)
      current = std::min(target, current + VoiceMixer::RAMP_STEP);
    else if (current > target)
      current = std::max(target, current - VoiceMixer::RAMP_STEP);
    for (int k = 0; k < VoiceMixer::CHANNELS; ++k) {
      const int i = f * VoiceMixer::CHANNELS + k;
      const float v = static_cast<float>(in[i]) * current;
      out[i] = clamp16(out[i] + static_cast<int16_t>(std::clamp(v, -32768.0f, 32767.0f)));
    }
  }
}

}  // namespace

int VoiceMixer::start(const int16_t* pcm, uint32_t frames, uint32_t from_frame, bool loop,
                      float gain) {
  if (!pcm || frames == 0) return -1;
  for (int slot = 0; slot < VOICES; ++slot) {
    Voice& v = voices[slot];
    if (v.used) continue;
    v = Voice{};
    v.used = true;
    v.pcm = pcm;
    v.frames = frames;
    v.next = std::min(from_frame, frames - 1);
    v.loop = loop;
    v.gain = gain;
    v.current = gain;
    return slot;
  }
  return -1;
}

void VoiceMixer::mix(int16_t* out, int frames) {
  bool silent = true;  // nothing added to `out` yet
  for (Voice& v : voices) {
    if (!v.used || v.finished) continue;
    if (v.held) {
      if (v.hold) {
        if (v.stopping) v.used = false;
        continue;
      }
      v.held = false;
    }
    const float target = v.hold ? 0.0f : v.gain;
    int done = 0;
    while (done < frames) {
      const int n = static_cast<int>(std::min<uint32_t>(static_cast<uint32_t>(frames - done), v.frames - v.next));
      const int16_t* in = v.pcm + static_cast<std::size_t>(v.next) * CHANNELS;
      int16_t* to = out + static_cast<std::size_t>(done) * CHANNELS;
      if (v.current != target)
        add_ramped(to, in, n, v.current, target);
      else if (target == 1.0f)
        add_plain(to, in, n * CHANNELS, silent);
      else if (target != 0.0f)  // at a steady 0 it adds nothing
        add_scaled(to, in, n * CHANNELS, target);
      done += n;
      v.next += static_cast<uint32_t>(n);
      if (v.next < v.frames) continue;
      if (v.loop) {
        v.next = 0;
        continue;
      }
      // The rest of the buffer stays silent for this voice.
      if (v.stopping)
        v.used = false;
      else
        v.finished = true;
      break;
    }
    silent = false;
    if (v.hold && v.current == 0.0f) v.held = true;
  }
}

}  // namespace sv
