// The browser build has no SDL2_mixer; its own backend takes this one's place.
#ifndef __EMSCRIPTEN__
#include "engine/audio/sdl/sdl_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <future>
#include <limits>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/strings.h"

#ifdef SV_HAVE_VORBISFILE
#include <vorbis/vorbisfile.h>
#endif

namespace sv {

namespace {

constexpr int RATE = 44100;
constexpr int CHANNELS = 2;
constexpr int FRAME_BYTES = 2 * CHANNELS;  // signed 16-bit
constexpr int VOICES = 8;
// 2048 frames are 46 ms: a button's sound starts with no delay one hears, and the mixer wakes
// half as often as with 1024.
constexpr int DEVICE_BUFFER_FRAMES = 2048;

// A gain change, a pause and a stop ramp over about 6 ms instead of jumping: a cut in the
// middle of a wave is a click.
constexpr float RAMP_STEP = 1.0f / 256.0f;

// Shared with the audio thread. Only atomics cross between the threads.
struct Channel {
  std::atomic<float> gain{1.0f};    // the gain to ramp to
  std::atomic<uint64_t> bytes{0};   // bytes played since the voice started
  std::atomic<bool> finished{false};
  std::atomic<bool> hold{false};    // fade out: a pause or a stop is on its way
  std::atomic<bool> held{false};    // faded out; silent until the hold is lifted
  std::atomic<float> snap{-1.0f};   // when set (>= 0), the gain the effect starts from, without a ramp
  std::atomic<bool> counted{false}; // the effect counted this buffer's bytes
  std::atomic<bool> unity{false};   // the effect ended its last buffer steady at gain 1
  float current = 1.0f;             // audio thread only
};
std::array<Channel, VOICES> g_channels;

// The hook that records what is heard (tests), called after the bytes are counted.
std::atomic<void (*)(void*, unsigned char*, int)> g_user_post_mix{nullptr};
std::atomic<void*> g_user_post_mix_arg{nullptr};

void SDLCALL on_channel_finished(int channel) {
  if (channel >= 0 && channel < VOICES) g_channels[channel].finished.store(true);
}

void SDLCALL channel_effect(int channel, void* stream, int len, void*) {
  if (channel < 0 || channel >= VOICES) return;
  Channel& c = g_channels[channel];
  c.counted.store(true);
  if (const float s = c.snap.exchange(-1.0f); s >= 0.0f) c.current = s;
  const bool hold = c.hold.load();
  auto* s = static_cast<int16_t*>(stream);
  if (c.held.load()) {
    if (hold) {
      // Waiting for the main thread to pause or halt the channel.
      std::fill(s, s + len / 2, int16_t{0});
      return;
    }
    c.held.store(false);
  }
  c.bytes.fetch_add(static_cast<uint64_t>(len));
  const float target = hold ? 0.0f : c.gain.load();
  const bool unity = c.current == target && target == 1.0f;
  c.unity.store(unity);
  if (unity) return;
  for (int i = 0; i + 1 < len / 2; i += CHANNELS) {
    if (c.current < target)
      c.current = std::min(target, c.current + RAMP_STEP);
    else if (c.current > target)
      c.current = std::max(target, c.current - RAMP_STEP);
    for (int k = 0; k < CHANNELS; ++k) {
      const float v = static_cast<float>(s[i + k]) * c.current;
      s[i + k] = static_cast<int16_t>(std::clamp(v, -32768.0f, 32767.0f));
    }
  }
  if (hold && c.current == 0.0f) c.held.store(true);
}

// A channel at a steady gain of 1 plays without the effect: the mixer then copies no buffer
// for it. Its bytes are counted here instead, after every channel has been mixed.
void SDLCALL post_mix(void*, Uint8* stream, int len) {
  for (int ch = 0; ch < VOICES; ++ch) {
    if (g_channels[ch].counted.exchange(false)) continue;
    if (Mix_Playing(ch) && !Mix_Paused(ch)) g_channels[ch].bytes.fetch_add(static_cast<uint64_t>(len));
  }
  if (auto* fn = g_user_post_mix.load()) fn(g_user_post_mix_arg.load(), stream, len);
}

// Decodes an Ogg Vorbis file already at the device's rate and layout straight into a buffer of
// its exact size. The mixer's own loader grows its buffer as it decodes and peaks near twice the
// clip (the theme: 15 MB of PCM). Null for anything else; the mixer's loader takes that.
Mix_Chunk* decode_vorbis_exact(const std::string& path) {
#ifdef SV_HAVE_VORBISFILE
  OggVorbis_File file;
  if (ov_fopen(path.c_str(), &file) != 0) return nullptr;
  Mix_Chunk* chunk = nullptr;
  const vorbis_info* info = ov_info(&file, -1);
  const ogg_int64_t frames = ov_pcm_total(&file, -1);
  // One logical stream only: a chained file could change its layout midway.
  if (info && info->channels == CHANNELS && info->rate == RATE && ov_streams(&file) == 1 &&
      frames > 0 && frames < (ogg_int64_t{1} << 28)) {
    const auto bytes = static_cast<std::size_t>(frames) * FRAME_BYTES;
    auto* pcm = static_cast<Uint8*>(SDL_malloc(bytes));
    std::size_t got = 0;
    int section = 0;
    while (pcm && got < bytes) {
      const long n = ov_read(&file, reinterpret_cast<char*>(pcm + got),
                             static_cast<int>(std::min<std::size_t>(bytes - got, 1 << 16)),
                             SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &section);
      if (n == OV_HOLE) continue;  // a gap in the data: decoding goes on after it
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    got -= got % FRAME_BYTES;
    if (pcm && got >= static_cast<std::size_t>(FRAME_BYTES)) chunk = Mix_QuickLoad_RAW(pcm, static_cast<Uint32>(got));
    if (chunk)
      chunk->allocated = 1;  // Mix_FreeChunk frees the samples with SDL_free
    else
      SDL_free(pcm);
  }
  ov_clear(&file);
  return chunk;
#else
  (void)path;
  return nullptr;
#endif
}

}  // namespace

struct SdlAudioBackend::Impl {
  struct Clip {
    std::shared_future<Mix_Chunk*> decoding;
    // Null until the decode is collected, and for a file that opened but failed to decode.
    Mix_Chunk* chunk(){ return decoding.valid() ? decoding.get() : nullptr; }
  };
  struct Voice {
    ClipId clip = INVALID_ID;
    int channel = -1;
    uint32_t start_byte = 0;  // where in the clip this voice began
    bool loop = false;
    bool active = false;
    bool pause_pending = false;  // fading out before Mix_Pause
    bool paused = false;
    Mix_Chunk* tail = nullptr;  // the part from start_byte on, when it did not start at 0
  };
  bool open = false;
  bool subsystem = false;
  std::vector<Clip> clips;
  std::vector<Voice> voices;
  std::array<VoiceId, VOICES> channel_voice{};
  // Channels of stopped voices that are still fading out, and the tail chunks they play.
  std::array<bool, VOICES> draining{};
  std::array<Mix_Chunk*, VOICES> draining_tail{};
  // Whether the channel's gain effect is registered. The mixer drops it when the channel ends.
  std::array<bool, VOICES> effect_on{};

  // Before a ramp or a fade. A channel without the effect plays at gain 1, so that is where a
  // newly registered effect starts, unless told otherwise (a negative start keeps its gain).
  void ensure_effect(int channel, float start = 1.0f) {
    if (effect_on[channel]) return;
    g_channels[channel].unity.store(false);
    if (start >= 0.0f) g_channels[channel].snap.store(start);
    Mix_RegisterEffect(channel, channel_effect, nullptr, nullptr);
    effect_on[channel] = true;
  }
  // True while the effect is on only because a ramp to gain 1 has yet to be seen ending.
  bool effect_may_leave(int channel) const {
    const Channel& c = g_channels[channel];
    return effect_on[channel] && c.gain.load() == 1.0f && !c.hold.load() && !c.held.load();
  }

  Voice* voice(VoiceId id) {
    if (id < 0 || id >= static_cast<VoiceId>(voices.size())) return nullptr;
    Voice& v = voices[id];
    return v.active ? &v : nullptr;
  }
  const Voice* voice(VoiceId id) const { return const_cast<Impl*>(this)->voice(id); }

  void release(Voice& v) {
    v.active = false;
    if (v.channel >= 0) channel_voice[v.channel] = INVALID_ID;
    if (v.tail) {
      Mix_FreeChunk(v.tail);
      v.tail = nullptr;
    }
  }
};

SdlAudioBackend::SdlAudioBackend() : impl_(std::make_unique<Impl>()) {
  impl_->channel_voice.fill(INVALID_ID);
}

SdlAudioBackend::~SdlAudioBackend() {
  if (!impl_->open) return;
  Mix_SetPostMix(nullptr, nullptr);
  g_user_post_mix.store(nullptr);
  Mix_HaltChannel(-1);
  Mix_ChannelFinished(nullptr);
  for (auto& v : impl_->voices)
    if (v.tail) Mix_FreeChunk(v.tail);
  for (Mix_Chunk* tail : impl_->draining_tail)
    if (tail) Mix_FreeChunk(tail);
  for (auto& c : impl_->clips)
    if (Mix_Chunk* chunk = c.chunk()) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  Mix_Quit();
  if (impl_->subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::open() {
  if (impl_->open) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log_warning(format("Audio: no audio device (%s); the game stays silent.", SDL_GetError()));
    return false;
  }
  impl_->subsystem = true;
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
  // No allowed changes: SDL converts to the device, so the effect always sees 16-bit stereo.
  if (Mix_OpenAudioDevice(RATE, AUDIO_S16SYS, CHANNELS, DEVICE_BUFFER_FRAMES, nullptr, 0) != 0) {
    log_warning(format("Audio: could not open the audio device (%s); the game stays silent.",
                       Mix_GetError()));
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    impl_->subsystem = false;
    return false;
  }
  Mix_AllocateChannels(VOICES);
  Mix_ChannelFinished(on_channel_finished);
  Mix_SetPostMix(post_mix, nullptr);
  impl_->open = true;
  return true;
}

bool SdlAudioBackend::is_open() const { return impl_->open; }

AudioBackend::ClipId SdlAudioBackend::load_clip(const std::string& path) {
  if (!impl_->open) return INVALID_ID;
  // Opening the file as music reads only its headers: enough to tell a sound from anything
  // else. The whole decode (a tenth of a second and more for the theme) then runs on a worker,
  // so the room's start-up does not stall; the first play waits for it if it has to.
  Mix_Music* probe = Mix_LoadMUS(path.c_str());
  if (!probe) return INVALID_ID;
  Mix_FreeMusic(probe);
  Impl::Clip clip;
  clip.decoding = std::async(std::launch::async, [path]() -> Mix_Chunk* {
                    Mix_Chunk* chunk = decode_vorbis_exact(path);
                    if (!chunk) chunk = Mix_LoadWAV(path.c_str());
                    if (chunk && chunk->alen < static_cast<Uint32>(FRAME_BYTES)) {
                      Mix_FreeChunk(chunk);
                      chunk = nullptr;
                    }
                    return chunk;
                  }).share();
  impl_->clips.push_back(std::move(clip));
  return static_cast<ClipId>(impl_->clips.size() - 1);
}

double SdlAudioBackend::clip_length(ClipId clip) const {
  if (clip < 0 || clip >= static_cast<ClipId>(impl_->clips.size())) return 0.0;
  Mix_Chunk* chunk = impl_->clips[clip].chunk();
  return chunk ? static_cast<double>(chunk->alen / FRAME_BYTES) / RATE : 0.0;
}

AudioBackend::VoiceId SdlAudioBackend::play(ClipId clip, double from_seconds, bool loop,
                                            double gain) {
  if (!impl_->open || clip < 0 || clip >= static_cast<ClipId>(impl_->clips.size())) return INVALID_ID;
  Mix_Chunk* chunk = impl_->clips[clip].chunk();
  if (!chunk) return INVALID_ID;
  const uint32_t frames = chunk->alen / FRAME_BYTES;
  uint32_t start_frame = 0;
  if (from_seconds > 0.0)
    start_frame = static_cast<uint32_t>(std::min<double>(from_seconds * RATE, frames - 1));

  int channel = -1;
  for (int c = 0; c < VOICES; ++c)
    if (impl_->channel_voice[c] == INVALID_ID && !impl_->draining[c] && !Mix_Playing(c)) {
      channel = c;
      break;
    }
  if (channel < 0) return INVALID_ID;

  Impl::Voice v;
  v.clip = clip;
  v.channel = channel;
  v.start_byte = start_frame * FRAME_BYTES;
  v.loop = loop;
  v.active = true;
  Mix_Chunk* source = chunk;
  if (v.start_byte > 0) {
    // A chunk over the same samples from the offset on; it owns no memory of its own.
    v.tail = Mix_QuickLoad_RAW(chunk->abuf + v.start_byte, chunk->alen - v.start_byte);
    if (!v.tail) return INVALID_ID;
    source = v.tail;
  }
  Channel& c = g_channels[channel];
  c.gain.store(static_cast<float>(gain));
  c.bytes.store(0);
  c.finished.store(false);
  c.hold.store(false);
  c.held.store(false);
  c.counted.store(false);
  c.unity.store(false);
  c.snap.store(static_cast<float>(gain));
  // The effect goes on while the channel is idle, so no buffer is mixed without it; at gain 1
  // it is not needed. A looping voice that starts inside the clip plays its tail once; update()
  // then loops the whole clip.
  impl_->effect_on[channel] = false;
  if (c.gain.load() != 1.0f) impl_->ensure_effect(channel, c.gain.load());
  Mix_Volume(channel, MIX_MAX_VOLUME);
  if (Mix_PlayChannel(channel, source, loop && !v.tail ? -1 : 0) < 0) {
    Mix_UnregisterAllEffects(channel);
    impl_->effect_on[channel] = false;
    if (v.tail) Mix_FreeChunk(v.tail);
    return INVALID_ID;
  }
  impl_->voices.push_back(v);
  const auto id = static_cast<VoiceId>(impl_->voices.size() - 1);
  impl_->channel_voice[channel] = id;
  return id;
}

void SdlAudioBackend::stop(VoiceId id) {
  Impl::Voice* v = impl_->voice(id);
  if (!v) return;
  // The voice is gone at once; its channel fades out and update() halts it.
  const int c = v->channel;
  impl_->ensure_effect(c);
  g_channels[c].hold.store(true);
  impl_->draining[c] = true;
  impl_->draining_tail[c] = v->tail;
  v->tail = nullptr;
  impl_->release(*v);
}

void SdlAudioBackend::set_paused(VoiceId id, bool paused) {
  Impl::Voice* v = impl_->voice(id);
  if (!v) return;
  Channel& c = g_channels[v->channel];
  if (paused) {
    if (v->paused || v->pause_pending) return;
    impl_->ensure_effect(v->channel);
    c.hold.store(true);
    v->pause_pending = true;  // update() pauses the channel once it has faded out
    return;
  }
  if (v->pause_pending) {
    v->pause_pending = false;
    c.hold.store(false);
  } else if (v->paused) {
    v->paused = false;
    c.held.store(false);
    c.hold.store(false);
    Mix_Resume(v->channel);
  }
}

void SdlAudioBackend::set_gain(VoiceId id, double gain) {
  Impl::Voice* v = impl_->voice(id);
  if (!v) return;
  if (static_cast<float>(gain) != g_channels[v->channel].gain.load()) impl_->ensure_effect(v->channel);
  g_channels[v->channel].gain.store(static_cast<float>(gain));
}

double SdlAudioBackend::position(VoiceId id) const {
  const Impl::Voice* v = impl_->voice(id);
  if (!v) return 0.0;
  const uint64_t alen = impl_->clips[v->clip].chunk()->alen;
  uint64_t byte = v->start_byte + g_channels[v->channel].bytes.load();
  byte = v->loop ? byte % alen : std::min(byte, alen);
  return static_cast<double>(byte / FRAME_BYTES) / RATE;
}

bool SdlAudioBackend::is_active(VoiceId id) const { return impl_->voice(id) != nullptr; }

double SdlAudioBackend::time_to_next_update() const {
  // A fade lasts a few milliseconds; the end of a first pass is known from the bytes played.
  constexpr double kFadePoll = 0.02;
  constexpr double kLate = 0.005;
  double next = std::numeric_limits<double>::infinity();
  if (!impl_->open) return next;
  for (int c = 0; c < VOICES; ++c)
    if (impl_->draining[c]) return kFadePoll;
  for (const Impl::Voice& v : impl_->voices) {
    // A ramp back to gain 1 lasts a few milliseconds; then update() takes the effect off.
    if (v.active && !v.paused && impl_->effect_may_leave(v.channel)) return kFadePoll;
    if (!v.active || v.paused) continue;
    if (v.pause_pending) return kFadePoll;
    if (v.loop && !v.tail) continue;
    Impl::Clip& clip = impl_->clips[v.clip];
    // A voice plays a decoded clip, so this never waits; checked all the same.
    if (!clip.decoding.valid() || clip.decoding.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
      return kFadePoll;
    const Mix_Chunk* chunk = clip.chunk();
    if (chunk == nullptr) return kFadePoll;
    const double played = static_cast<double>(v.start_byte) + static_cast<double>(g_channels[v.channel].bytes.load());
    const double left = (static_cast<double>(chunk->alen) - played) / (FRAME_BYTES * RATE);
    next = std::min(next, std::max(0.0, left) + kLate);
  }
  return next;
}

void SdlAudioBackend::update(double, std::vector<VoiceId>& ended) {
  if (!impl_->open) return;
  for (int c = 0; c < VOICES; ++c) {
    Channel& ch = g_channels[c];
    if (impl_->draining[c]) {
      if (ch.finished.load() || ch.held.load() || Mix_Paused(c) || !Mix_Playing(c)) {
        Mix_HaltChannel(c);  // runs the finished hook; a stop is not an end
        ch.finished.store(false);
        impl_->draining[c] = false;
        if (impl_->draining_tail[c]) Mix_FreeChunk(impl_->draining_tail[c]);
        impl_->draining_tail[c] = nullptr;
      }
      continue;
    }
    if (Impl::Voice* v = impl_->voice(impl_->channel_voice[c]); v && v->pause_pending && ch.held.load()) {
      Mix_Pause(c);
      v->pause_pending = false;
      v->paused = true;
    }
    // Steady at gain 1 again: the mixer need not copy the channel's buffers for the effect.
    if (impl_->effect_may_leave(c) && ch.unity.load() && !ch.finished.load()) {
      Mix_UnregisterEffect(c, channel_effect);
      impl_->effect_on[c] = false;
      ch.unity.store(false);
    }
    if (!ch.finished.exchange(false)) continue;
    const VoiceId id = impl_->channel_voice[c];
    Impl::Voice* v = impl_->voice(id);
    if (!v) continue;
    if (v->loop && v->tail) {
      // The tail of a looping voice is over: go on with the whole clip, looping.
      Mix_FreeChunk(v->tail);
      v->tail = nullptr;
      ch.bytes.store(0);
      v->start_byte = 0;
      impl_->effect_on[c] = false;  // the mixer dropped it when the tail ended
      if (ch.gain.load() != 1.0f) impl_->ensure_effect(c, -1.0f);  // the tail's ramp goes on
      if (Mix_PlayChannel(c, impl_->clips[v->clip].chunk(), -1) >= 0) continue;
    }
    impl_->release(*v);
    ended.push_back(id);
  }
}

void SdlAudioBackend::set_post_mix(PostMixFn fn, void* user) {
  if (!impl_->open) return;
  // Mix_SetPostMix waits for a running mix to end, so no mix sees the old hook with the new
  // argument.
  g_user_post_mix.store(nullptr);
  Mix_SetPostMix(post_mix, nullptr);
  g_user_post_mix_arg.store(user);
  g_user_post_mix.store(fn);
}

}  // namespace sv

#endif  // __EMSCRIPTEN__
