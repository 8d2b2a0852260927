// Renders what the room's sounds put out through the real SDL2_mixer backend into a WAV file,
// so the levels and the loop seam can be checked by ear and by tools:
//
//   sillvane_listen <out.wav> [seconds]
//
// It plays the theme as the room does (looping on the Music bus), the watering effect at 2 s,
// the wiping effect at 4 s, and a platform pause from 20 s to 21 s. The device is SDL's disk
// driver unless SDL_AUDIODRIVER says otherwise; the mixed output is taken from the mixer's
// post-mix hook. The backend plays the theme and the effects on two devices; the file is their
// sum as the system makes it (each sample added and clamped to 16 bits). The loops' device is the
// clock: an effect's device, opened for it, starts where the loops were when it was asked for;
// while that device is open, the loops wait for it (the disk driver takes as long for a short
// buffer as for a long one, so the two would run apart).
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/audio_server.h"
#include "engine/audio/sdl/sdl_audio_backend.h"
#include "game/audio/audio_settings_service.h"
#include "game/audio/room_audio.h"

namespace {

struct Capture {
  std::mutex mutex;
  std::vector<unsigned char> bytes;  // the loops' output
  std::vector<int16_t> one_shots;    // the one-shots' output, from one_shots_at
  std::size_t one_shots_at = 0;      // a sample index into the loops' output
  bool one_shots_open = false;       // the loops wait for the one-shots while it is open
  bool done = false;
  std::condition_variable caught_up;
};

void capture(void* user, unsigned char* stream, int len) {
  auto* c = static_cast<Capture*>(user);
  std::unique_lock<std::mutex> lock(c->mutex);
  c->bytes.insert(c->bytes.end(), stream, stream + len);
  while (!c->done && c->one_shots_open && c->bytes.size() / 2 > c->one_shots_at + c->one_shots.size())
    c->caught_up.wait_for(lock, std::chrono::milliseconds(5));
}

void capture_one_shots(void* user, unsigned char* stream, int len) {
  auto* c = static_cast<Capture*>(user);
  std::lock_guard<std::mutex> lock(c->mutex);
  const auto* s = reinterpret_cast<const int16_t*>(stream);
  c->one_shots.insert(c->one_shots.end(), s, s + len / 2);
  c->caught_up.notify_all();
}

// The sum of both outputs, where the one-shots' recording starts at `at` (samples).
void add_one_shots(std::vector<unsigned char>& bytes, const std::vector<int16_t>& one_shots, std::size_t at) {
  if (bytes.size() < (at + one_shots.size()) * 2) bytes.resize((at + one_shots.size()) * 2, 0);
  auto* out = reinterpret_cast<int16_t*>(bytes.data());
  for (std::size_t i = 0; i < one_shots.size(); ++i) {
    const int sum = out[at + i] + one_shots[i];
    out[at + i] = static_cast<int16_t>(sum < -32768 ? -32768 : sum > 32767 ? 32767 : sum);
  }
}

void put32(std::FILE* f, uint32_t v) { std::fwrite(&v, 4, 1, f); }
void put16(std::FILE* f, uint16_t v) { std::fwrite(&v, 2, 1, f); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: sillvane_listen <out.wav> [seconds]\n");
    return 2;
  }
  const double seconds = argc > 2 ? std::atof(argv[2]) : 185.0;
  setenv("SDL_AUDIODRIVER", "disk", 0);
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);
  setenv("SDL_DISKAUDIODELAY", "2", 0);  // about ten times faster than real time

  auto backend = std::make_unique<sv::SdlAudioBackend>();
  if (!backend->open()) return 1;
  sv::SdlAudioBackend* sdl = backend.get();
  sv::AudioServer server(std::move(backend));
  sv::AudioSettingsService settings(&server);
  Capture cap;
  {
    sv::RoomAudio audio(server, settings, SILLVANE_SOURCE_DIR);
    audio.setup_players();
    // The decodes run on workers; wait for them so the capture starts with the theme.
    audio.music_player()->stream_length();
    audio.water_sfx_player()->stream_length();
    audio.wipe_window_sfx_player()->stream_length();
    // The effects' device closes as soon as they end, so each effect that finds it closed opens it
    // for itself and its recording has a known start.
    sdl->set_close_after_silence(sv::SdlAudioBackend::Output::OneShots, 0.0);
    server.update(0.0);
    sdl->set_post_mix(sv::SdlAudioBackend::Output::Loops, capture, &cap);
    sdl->set_post_mix(sv::SdlAudioBackend::Output::OneShots, capture_one_shots, &cap);
    audio.begin(false);
    // Before an effect: a closed device opens for it, so its recording starts here (the samples
    // of the previous opening are summed in first).
    auto one_shot_starts = [&](std::size_t at_bytes) {
      if (sdl->is_device_open(sv::SdlAudioBackend::Output::OneShots)) return;
      std::lock_guard<std::mutex> lock(cap.mutex);
      add_one_shots(cap.bytes, cap.one_shots, cap.one_shots_at);
      cap.one_shots.clear();
      cap.one_shots_at = at_bytes / 2;
      cap.one_shots_open = true;
    };
    const std::size_t bytes_per_second = 44100 * 4;
    bool water = false, wipe = false, paused = false, resumed = false;
    for (;;) {
      std::size_t have;
      {
        std::lock_guard<std::mutex> lock(cap.mutex);
        have = cap.bytes.size();
      }
      const double t = static_cast<double>(have) / bytes_per_second;
      // Where the effects' device is, on the loops' clock; where the loops are while it is closed.
      double t_one_shots = t;
      {
        std::lock_guard<std::mutex> lock(cap.mutex);
        cap.one_shots_open = sdl->is_device_open(sv::SdlAudioBackend::Output::OneShots);
        if (cap.one_shots_open)
          t_one_shots = static_cast<double>(cap.one_shots_at + cap.one_shots.size()) / 2 / 44100;
      }
      cap.caught_up.notify_all();
      if (t >= seconds) break;
      if (!water && t >= 2.0 && t_one_shots >= 2.0) water = true, one_shot_starts(have), audio.play_water_sfx();
      if (!wipe && t >= 4.0 && t_one_shots >= 4.0) wipe = true, one_shot_starts(have), audio.play_wipe_window_sfx();
      if (!paused && t >= 20.0) paused = true, audio.pause_for_platform();
      if (!resumed && t >= 21.0) resumed = true, audio.resume_after_platform();
      server.update(0.0);
      usleep(500);
    }
    {
      std::lock_guard<std::mutex> lock(cap.mutex);
      cap.done = true;
    }
    cap.caught_up.notify_all();
    sdl->set_post_mix(nullptr, nullptr);
  }
  // The backend is gone with the room's audio: no hook runs any more.
  add_one_shots(cap.bytes, cap.one_shots, cap.one_shots_at);
  const uint32_t data = static_cast<uint32_t>(cap.bytes.size());
  std::FILE* f = std::fopen(argv[1], "wb");
  if (!f) return 1;
  std::fwrite("RIFF", 1, 4, f);
  put32(f, 36 + data);
  std::fwrite("WAVEfmt ", 1, 8, f);
  put32(f, 16);
  put16(f, 1);
  put16(f, 2);
  put32(f, 44100);
  put32(f, 44100 * 4);
  put16(f, 4);
  put16(f, 16);
  std::fwrite("data", 1, 4, f);
  put32(f, data);
  std::fwrite(cap.bytes.data(), 1, data, f);
  std::fclose(f);
  std::printf("%s: %.1f s\n", argv[1], data / (44100.0 * 4));
  return 0;
}
