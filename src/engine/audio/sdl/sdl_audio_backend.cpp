// The browser build has no SDL2_mixer; its own backend takes this one's place.
#ifndef __EMSCRIPTEN__
#include "engine/audio/sdl/sdl_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <future>
#include <limits>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/audio/sdl/voice_mixer.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"

#ifdef SV_HAVE_VORBISFILE
#include <vorbis/vorbisfile.h>
#endif

namespace sv {

namespace {

constexpr int RATE = 44100;
constexpr int CHANNELS = VoiceMixer::CHANNELS;
constexpr int FRAME_BYTES = 2 * CHANNELS;  // signed 16-bit
constexpr int VOICES = VoiceMixer::VOICES;
// Loops: 186 ms, so the theme wakes the audio thread five or six times a second (each wake-up
// costs about as much as the mixing); a pause or a volume change heard a buffer late is fine.
// One-shots: 46 ms, a button's sound with no delay one hears.
constexpr int LOOP_BUFFER_FRAMES = SdlAudioBackend::LOOP_BUFFER_FRAMES;
constexpr int ONE_SHOT_BUFFER_FRAMES = SdlAudioBackend::ONE_SHOT_BUFFER_FRAMES;
constexpr int LOOPS = static_cast<int>(SdlAudioBackend::Output::Loops);
constexpr int ONE_SHOTS = static_cast<int>(SdlAudioBackend::Output::OneShots);
// A fade to a pause lasts 256 frames; how soon update() looks again while one runs, so a device
// with nothing left to sound is seen.
constexpr double FADE_POLL = 0.02;


// What an output's audio thread shares with the main thread.
struct Shared {
  std::mutex mutex;   // guards the mixer
  VoiceMixer mixer;
  // The hook that records what is heard (tests), called after the mix, outside the lock.
  std::atomic<SdlAudioBackend::PostMixFn> user_post_mix{nullptr};
  std::atomic<void*> user_post_mix_arg{nullptr};
};

// SDL_mixer's post-mix hook. No channel of SDL_mixer ever plays, so the buffer is silence and
// the voices are mixed here: SDL_mixer's own channels would copy every buffer of a voice with
// an effect, then scale and add it sample by sample even at full volume.
void SDLCALL post_mix(void* arg, Uint8* stream, int len) {
  auto* shared = static_cast<Shared*>(arg);
  {
    std::lock_guard lock(shared->mutex);
    shared->mixer.mix(reinterpret_cast<int16_t*>(stream), len / FRAME_BYTES);
  }
  if (auto* fn = shared->user_post_mix.load()) fn(shared->user_post_mix_arg.load(), stream, len);
}

// The one-shots' device: plain SDL, the same format, the same mix onto silence.
void SDLCALL one_shot_callback(void* arg, Uint8* stream, int len) {
  std::memset(stream, 0, static_cast<std::size_t>(len));  // signed 16-bit silence
  post_mix(arg, stream, len);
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
    int output = LOOPS;
    int slot = -1;
    bool active = false;
  };
  // One device and its voices.
  struct Output {
    Shared shared;
    bool device = false;  // open (it is closed while nothing sounds)
    SDL_AudioDeviceID id = 0;  // the one-shots' device (the loops' is SDL_mixer's)
    // When the device was first seen with nothing to sound; reset by anything that sounds.
    mutable std::optional<std::chrono::steady_clock::time_point> silent_since;
    std::array<VoiceId, VOICES> slot_voice{};
    double close_after = SdlAudioBackend::CLOSE_AFTER_SILENCE;

    // Caller holds the mixer's lock. Whether any voice can still be heard: playing, fading, or
    // held but asked to resume.
    bool sounding() const {
      for (const VoiceMixer::Voice& m : shared.mixer.voices)
        if (m.used && !m.finished && !(m.held && m.hold)) return true;
      return false;
    }
    // Caller holds the mixer's lock. Seconds the open device has had nothing to sound (0 when it
    // sounds, or is closed); the count starts the first time it is asked.
    double seconds_silent() const {
      if (!device || sounding()) {
        silent_since.reset();
        return 0.0;
      }
      const auto now = std::chrono::steady_clock::now();
      if (!silent_since) silent_since = now;
      return std::chrono::duration<double>(now - *silent_since).count();
    }
    bool fading_to_hold() const {
      for (const VoiceMixer::Voice& m : shared.mixer.voices)
        if (m.used && !m.finished && m.hold && !m.held) return true;
      return false;
    }
  };
  bool open = false;
  bool subsystem = false;
  // A driver that opens one device only (SDL's dummy driver): every voice plays on the loops'
  // output, with the short buffer.
  bool single = false;
  std::vector<Clip> clips;
  std::vector<Voice> voices;
  std::array<Output, 2> outputs;

  Voice* voice(VoiceId id) {
    if (id < 0 || id >= static_cast<VoiceId>(voices.size())) return nullptr;
    Voice& v = voices[id];
    return v.active ? &v : nullptr;
  }
  const Voice* voice(VoiceId id) const { return const_cast<Impl*>(this)->voice(id); }
  VoiceMixer::Voice& slot_of(const Voice& v) { return outputs[v.output].shared.mixer.voices[v.slot]; }
  std::mutex& mutex_of(const Voice& v) { return outputs[v.output].shared.mutex; }

  void release(Voice& v) {
    v.active = false;
    if (v.slot >= 0) outputs[v.output].slot_voice[v.slot] = INVALID_ID;
  }

  // The one-shots' device opens paused; start() lets it run once its voice is in the mixer, so
  // its first buffer already carries the sound.
  bool open_device(int which) {
    Output& out = outputs[which];
    out.silent_since.reset();
    if (out.device) return true;
    if (which == LOOPS) {
      // No allowed changes: SDL converts to the device, so the mix is always 16-bit stereo.
      const int frames = single ? ONE_SHOT_BUFFER_FRAMES : LOOP_BUFFER_FRAMES;
      if (Mix_OpenAudioDevice(RATE, AUDIO_S16SYS, CHANNELS, frames, nullptr, 0) != 0) return false;
      // The voices are mixed in the post-mix hook; SDL_mixer's channels stay idle.
      Mix_AllocateChannels(0);
      Mix_SetPostMix(post_mix, &out.shared);
    } else {
      SDL_AudioSpec want{};
      want.freq = RATE;
      want.format = AUDIO_S16SYS;
      want.channels = CHANNELS;
      want.samples = ONE_SHOT_BUFFER_FRAMES;
      want.callback = one_shot_callback;
      want.userdata = &out.shared;
      SDL_AudioSpec have{};
      out.id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
      if (out.id == 0) return false;
    }
    out.device = true;
    return true;
  }
  int output_for(bool loop) const { return loop || single ? LOOPS : ONE_SHOTS; }
  void start(int which) {
    Output& out = outputs[which];
    if (which == ONE_SHOTS && out.device) SDL_PauseAudioDevice(out.id, 0);
  }
  void close_device(int which) {
    Output& out = outputs[which];
    if (!out.device) return;
    if (which == LOOPS) {
      Mix_SetPostMix(nullptr, nullptr);  // waits for a running mix to end
      Mix_CloseAudio();
    } else {
      SDL_CloseAudioDevice(out.id);  // waits for a running mix to end
      out.id = 0;
    }
    out.device = false;
    out.silent_since.reset();
  }
  // The decodes call the mixer's loader, which needs the loops' device open.
  bool decoding() const {
    for (const Clip& c : clips)
      if (c.decoding.valid() && c.decoding.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return true;
    return false;
  }
};

SdlAudioBackend::SdlAudioBackend() : impl_(std::make_unique<Impl>()) {
  for (auto& out : impl_->outputs) out.slot_voice.fill(INVALID_ID);
}

SdlAudioBackend::~SdlAudioBackend() {
  if (!impl_->open) return;
  // Waits for a running mix to end; none starts after it. The decodes end first (chunk() waits).
  impl_->close_device(ONE_SHOTS);
  if (impl_->outputs[LOOPS].device) Mix_SetPostMix(nullptr, nullptr);
  for (auto& c : impl_->clips)
    if (Mix_Chunk* chunk = c.chunk()) Mix_FreeChunk(chunk);
  if (impl_->outputs[LOOPS].device) Mix_CloseAudio();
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
  // Both devices at once, to learn whether the driver has room for two. The one-shots' one
  // closes again at once: a paused SDL device still wakes for every buffer, and the first sound
  // opens it in a millisecond or two.
  const bool one_shots = impl_->open_device(ONE_SHOTS);
  bool loops = impl_->open_device(LOOPS);
  impl_->close_device(ONE_SHOTS);
  if (!(one_shots && loops)) {
    impl_->close_device(LOOPS);
    impl_->single = true;
    loops = impl_->open_device(LOOPS);
  }
  if (!loops) {
    log_warning(format("Audio: could not open the audio device (%s); the game stays silent.",
                       Mix_GetError()));
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    impl_->subsystem = false;
    return false;
  }
  impl_->open = true;
  return true;
}

bool SdlAudioBackend::is_open() const { return impl_->open; }

AudioBackend::ClipId SdlAudioBackend::load_clip(const std::string& path) {
  if (!impl_->open) return INVALID_ID;
  if (!impl_->open_device(LOOPS)) return INVALID_ID;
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
  const int which = impl_->output_for(loop);
  if (!impl_->open_device(which)) return INVALID_ID;
  Impl::Output& out = impl_->outputs[which];
  int slot = -1;
  {
    std::lock_guard lock(out.shared.mutex);
    slot = out.shared.mixer.start(reinterpret_cast<const int16_t*>(chunk->abuf), frames,
                                  start_frame, loop, static_cast<float>(gain));
  }
  impl_->start(which);
  if (slot < 0) return INVALID_ID;
  Impl::Voice v;
  v.clip = clip;
  v.output = which;
  v.slot = slot;
  v.active = true;
  impl_->voices.push_back(v);
  const auto id = static_cast<VoiceId>(impl_->voices.size() - 1);
  out.slot_voice[slot] = id;
  return id;
}

void SdlAudioBackend::stop(VoiceId id) {
  Impl::Voice* v = impl_->voice(id);
  if (!v) return;
  // The voice is gone at once; its slot fades out and frees itself.
  {
    std::lock_guard lock(impl_->mutex_of(*v));
    VoiceMixer::Voice& m = impl_->slot_of(*v);
    m.hold = true;
    m.stopping = true;
    if (m.finished) m.used = false;
  }
  impl_->release(*v);
}

void SdlAudioBackend::set_paused(VoiceId id, bool paused) {
  Impl::Voice* v = impl_->voice(id);
  if (!v) return;
  // A pause fades out and then holds the voice's place; a resume fades back in from there (on a
  // device opened again if it was closed meanwhile).
  if (!paused) impl_->open_device(v->output);
  {
    std::lock_guard lock(impl_->mutex_of(*v));
    impl_->slot_of(*v).hold = paused;
  }
  if (!paused) impl_->start(v->output);
}

void SdlAudioBackend::set_gain(VoiceId id, double gain) {
  Impl::Voice* v = impl_->voice(id);
  if (!v) return;
  std::lock_guard lock(impl_->mutex_of(*v));
  impl_->slot_of(*v).gain = static_cast<float>(gain);
}

double SdlAudioBackend::position(VoiceId id) const {
  const Impl::Voice* v = impl_->voice(id);
  if (!v) return 0.0;
  std::lock_guard lock(impl_->mutex_of(*v));
  const VoiceMixer::Voice& m = impl_->slot_of(*v);
  return static_cast<double>(m.next) / RATE;  // a voice at its end is at its length
}

bool SdlAudioBackend::is_active(VoiceId id) const { return impl_->voice(id) != nullptr; }

double SdlAudioBackend::time_to_next_update() const {
  // An end is known from the frames left; a loop and a ramp need no update(). A device with
  // nothing to sound is closed once it has been silent for a while.
  constexpr double kLate = 0.005;
  double next = std::numeric_limits<double>::infinity();
  if (!impl_->open) return next;
  for (int which : {LOOPS, ONE_SHOTS}) {
    Impl::Output& out = impl_->outputs[which];
    std::lock_guard lock(out.shared.mutex);
    if (out.device && out.fading_to_hold()) next = std::min(next, FADE_POLL);
    if (out.device && !out.sounding()) {
      double due = std::max(0.0, out.close_after - out.seconds_silent());
      // The loops' device closes once the decodes are done.
      if (due == 0.0 && which == LOOPS && impl_->decoding()) due = FADE_POLL;
      next = std::min(next, due);
    }
    for (int slot = 0; slot < VOICES; ++slot) {
      if (out.slot_voice[slot] == INVALID_ID) continue;
      const VoiceMixer::Voice& m = out.shared.mixer.voices[slot];
      if (m.finished) return 0.0;
      if (m.loop || m.held) continue;
      next = std::min(next, static_cast<double>(m.frames - m.next) / RATE + kLate);
    }
  }
  return next;
}

void SdlAudioBackend::update(double, std::vector<VoiceId>& ended) {
  if (!impl_->open) return;
  for (int which : {LOOPS, ONE_SHOTS}) {
    Impl::Output& out = impl_->outputs[which];
    bool close = false;
    {
      std::lock_guard lock(out.shared.mutex);
      for (int slot = 0; slot < VOICES; ++slot) {
        const VoiceId id = out.slot_voice[slot];
        VoiceMixer::Voice& m = out.shared.mixer.voices[slot];
        if (id == INVALID_ID || !m.finished) continue;
        m.used = false;
        if (Impl::Voice* v = impl_->voice(id)) impl_->release(*v);
        ended.push_back(id);
      }
      // Nothing to sound (every voice ended, stopped or paused and faded out): after a while the
      // device is closed, so its thread stops waking to mix silence. Held voices keep their
      // place; the next voice or resume opens the device again.
      const double silent = out.seconds_silent();
      close = out.device && !out.sounding() && silent >= out.close_after;
    }
    if (close && !(which == LOOPS && impl_->decoding())) impl_->close_device(which);
  }
}

bool SdlAudioBackend::is_device_open() const {
  return impl_->outputs[LOOPS].device || impl_->outputs[ONE_SHOTS].device;
}

bool SdlAudioBackend::is_device_open(Output output) const {
  return impl_->outputs[static_cast<int>(output)].device;
}

SdlAudioBackend::Output SdlAudioBackend::output_of(VoiceId id) const {
  const Impl::Voice* v = impl_->voice(id);
  return v ? static_cast<Output>(v->output) : Output::Loops;
}

void SdlAudioBackend::set_close_after_silence(double seconds) {
  for (auto& out : impl_->outputs) out.close_after = seconds;
}

void SdlAudioBackend::set_close_after_silence(Output output, double seconds) {
  impl_->outputs[static_cast<int>(output)].close_after = seconds;
}

void SdlAudioBackend::set_post_mix(PostMixFn fn, void* user) {
  set_post_mix(Output::Loops, fn, user);
  set_post_mix(Output::OneShots, fn, user);
}

void SdlAudioBackend::set_post_mix(Output output, PostMixFn fn, void* user) {
  if (!impl_->open) return;
  // Changed with the device's mix held off, so no mix sees the old hook with the new argument.
  const int which = static_cast<int>(output);
  Impl::Output& out = impl_->outputs[which];
  Shared& shared = out.shared;
  if (which == ONE_SHOTS && out.device) SDL_LockAudioDevice(out.id);
  shared.user_post_mix.store(nullptr);
  if (which == LOOPS && out.device) Mix_SetPostMix(post_mix, &shared);  // waits for a running mix
  shared.user_post_mix_arg.store(user);
  shared.user_post_mix.store(fn);
  if (which == ONE_SHOTS && out.device) SDL_UnlockAudioDevice(out.id);
}

}  // namespace sv

#endif  // __EMSCRIPTEN__
