// The desktop backend's mixer against SDL's own sum (SDL_MixAudioFormat at full volume, which
// SDL_mixer's channels used): voices that overflow 16 bits, a loop wrapping inside a buffer, a
// voice ending inside one, a steady gain, ramps, pauses and stops.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/audio/sdl/voice_mixer.h"

namespace sv {
namespace {

constexpr int BUFFER = 2048;  // frames

std::vector<int16_t> loud_noise(uint32_t frames, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> d(-32768, 32767);
  std::vector<int16_t> pcm(frames * 2);
  for (auto& s : pcm) s = static_cast<int16_t>(d(rng) | 0x4000 * (d(rng) & 1));  // often near the top
  return pcm;
}

// What one voice adds to a buffer at a steady gain: its frames from `next` on, wrapped or cut.
std::vector<int16_t> voice_buffer(const std::vector<int16_t>& pcm, uint32_t& next, bool loop, float gain,
                                  bool& ended) {
  std::vector<int16_t> out(BUFFER * 2, 0);
  const auto frames = static_cast<uint32_t>(pcm.size() / 2);
  for (int f = 0; f < BUFFER && !ended; ++f) {
    for (int k = 0; k < 2; ++k) {
      const float v = static_cast<float>(pcm[next * 2 + k]) * gain;
      out[f * 2 + k] = static_cast<int16_t>(std::clamp(v, -32768.0f, 32767.0f));
    }
    if (++next == frames) {
      if (loop)
        next = 0;
      else
        ended = true;
    }
  }
  return out;
}

TEST(VoiceMixer, SumsVoicesByteForByteAsSdlDoesThroughWrapsEndsAndASteadyGain) {
  struct Case {
    const char* name;
    uint32_t frames;
    uint32_t from;
    bool loop;
    float gain;
  };
  // Voices at once, in slot order: a loop shorter than a buffer (it wraps twice in one), a clip
  // that ends inside the second buffer, a quieter loop, one above 0 dB (clamped before the sum).
  const std::vector<Case> cases = {{"short loop", 900, 700, true, 1.0f},
                                   {"ends midway", 3000, 0, false, 1.0f},
                                   {"quiet loop", 5000, 4000, true, 0.4f},
                                   {"above 0 dB", 2500, 100, true, 1.7f}};
  std::vector<std::vector<int16_t>> pcm;
  VoiceMixer mixer;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    pcm.push_back(loud_noise(cases[i].frames, 7 + static_cast<uint32_t>(i)));
    ASSERT_EQ(mixer.start(pcm[i].data(), cases[i].frames, cases[i].from, cases[i].loop, cases[i].gain),
              static_cast<int>(i));
  }
  std::vector<uint32_t> next;
  std::vector<char> ended(cases.size(), 0);
  for (const Case& c : cases) next.push_back(c.from);
  for (int buffer = 0; buffer < 4; ++buffer) {
    SCOPED_TRACE(buffer);
    std::vector<int16_t> expected(BUFFER * 2, 0);
    for (std::size_t i = 0; i < cases.size(); ++i) {
      bool e = ended[i];
      const auto add = voice_buffer(pcm[i], next[i], cases[i].loop, cases[i].gain, e);
      if (!ended[i])
        SDL_MixAudioFormat(reinterpret_cast<Uint8*>(expected.data()), reinterpret_cast<const Uint8*>(add.data()),
                           AUDIO_S16SYS, BUFFER * 4, SDL_MIX_MAXVOLUME);
      ended[i] = e;
    }
    std::vector<int16_t> got(BUFFER * 2, 0);
    mixer.mix(got.data(), BUFFER);
    ASSERT_EQ(got, expected);
    for (std::size_t i = 0; i < cases.size(); ++i) {
      SCOPED_TRACE(cases[i].name);
      EXPECT_EQ(mixer.voices[i].finished, static_cast<bool>(ended[i]));
      if (!ended[i]) {
        EXPECT_EQ(mixer.voices[i].next, next[i]);
      }
    }
  }
}

// The gain each frame of a constant clip came out at.
std::vector<float> gains_heard(const std::vector<int16_t>& out, int16_t level) {
  std::vector<float> g;
  for (std::size_t f = 0; f < out.size() / 2; ++f) g.push_back(static_cast<float>(out[f * 2]) / level);
  return g;
}

TEST(VoiceMixer, RampsGainsFadesPausesInPlaceAndFreesAStoppedSlotOnceSilent) {
  constexpr int16_t LEVEL = 16384;
  const std::vector<int16_t> pcm(20000 * 2, LEVEL);
  VoiceMixer mixer;
  ASSERT_EQ(mixer.start(pcm.data(), 20000, 0, true, 1.0f), 0);
  VoiceMixer::Voice& v = mixer.voices[0];
  std::vector<int16_t> out(BUFFER * 2);
  auto mix = [&] {
    std::fill(out.begin(), out.end(), int16_t{0});
    mixer.mix(out.data(), BUFFER);
    return gains_heard(out, LEVEL);
  };

  // A gain change steps 1/256 a frame, then stays.
  v.gain = 0.5f;
  auto g = mix();
  EXPECT_NEAR(g[0], 1.0f - VoiceMixer::RAMP_STEP, 1e-3);
  EXPECT_GT(g[100], 0.5f + 0.01f);
  EXPECT_NEAR(g[127], 0.5f, 1e-3);
  EXPECT_NEAR(g[BUFFER - 1], 0.5f, 1e-3);
  EXPECT_EQ(v.next, static_cast<uint32_t>(BUFFER));

  // A pause fades to silence within the buffer, then holds the place: silent buffers, no frame
  // used; the resume fades back in from the frame where it stopped.
  v.hold = true;
  g = mix();
  EXPECT_GT(g[0], 0.49f);
  EXPECT_EQ(g[200], 0.0f);
  EXPECT_TRUE(v.held);
  const uint32_t held_at = v.next;
  g = mix();
  EXPECT_TRUE(std::all_of(g.begin(), g.end(), [](float x) { return x == 0.0f; }));
  EXPECT_EQ(v.next, held_at);
  v.hold = false;
  g = mix();
  EXPECT_FALSE(v.held);
  EXPECT_NEAR(g[0], VoiceMixer::RAMP_STEP, 1e-3);
  EXPECT_NEAR(g[BUFFER - 1], 0.5f, 1e-3);
  EXPECT_EQ(v.next, held_at + BUFFER);

  // A stop fades out; the slot is free for the next voice once the voice is silent.
  v.hold = true;
  v.stopping = true;
  mix();
  EXPECT_TRUE(v.used) << "still fading";
  mix();
  EXPECT_FALSE(v.used);
  EXPECT_EQ(mixer.start(pcm.data(), 20000, 0, false, 0.0f), 0);
  g = mix();
  EXPECT_TRUE(std::all_of(g.begin(), g.end(), [](float x) { return x == 0.0f; })) << "started at 0, no ramp";
}

}  // namespace
}  // namespace sv
