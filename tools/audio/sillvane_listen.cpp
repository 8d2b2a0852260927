// Renders what the room's sounds put out through the real SDL2_mixer backend into a WAV file,
// so the levels and the loop seam can be checked by ear and by tools:
//
//   sillvane_listen <out.wav> [seconds]
//
// It plays the theme as the room does (looping on the Music bus), the watering effect at 2 s,
// the wiping effect at 4 s, and a platform pause from 20 s to 21 s. The device is SDL's disk
// driver unless SDL_AUDIODRIVER says otherwise; the mixed output is taken from the mixer's
// post-mix hook.
#include <unistd.h>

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
  std::vector<unsigned char> bytes;
};

void capture(void* user, unsigned char* stream, int len) {
  auto* c = static_cast<Capture*>(user);
  std::lock_guard<std::mutex> lock(c->mutex);
  c->bytes.insert(c->bytes.end(), stream, stream + len);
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
    sdl->set_post_mix(capture, &cap);
    audio.begin(false);
    const std::size_t bytes_per_second = 44100 * 4;
    bool water = false, wipe = false, paused = false, resumed = false;
    for (;;) {
      std::size_t have;
      {
        std::lock_guard<std::mutex> lock(cap.mutex);
        have = cap.bytes.size();
      }
      const double t = static_cast<double>(have) / bytes_per_second;
      if (t >= seconds) break;
      if (!water && t >= 2.0) water = true, audio.play_water_sfx();
      if (!wipe && t >= 4.0) wipe = true, audio.play_wipe_window_sfx();
      if (!paused && t >= 20.0) paused = true, audio.pause_for_platform();
      if (!resumed && t >= 21.0) resumed = true, audio.resume_after_platform();
      server.update(0.0);
      usleep(500);
    }
    sdl->set_post_mix(nullptr, nullptr);
  }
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
