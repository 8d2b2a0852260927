// The room's sounds at start-up through SDL2_mixer (the dummy device): what the main thread
// spends choosing and opening the three files, and how long the whole decode takes on the
// worker before the first play can start without waiting.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "engine/audio/sdl/sdl_audio_backend.h"

namespace {

const char* const kFiles[] = {"assets/audio/music/main_theme.ogg", "assets/audio/sfx/water_plant.ogg",
                              "assets/audio/sfx/wipe_window.ogg"};

void run(benchmark::State& state, bool wait_for_decode) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  for (auto _ : state) {
    sv::SdlAudioBackend sdl;
    if (!sdl.open()) {
      state.SkipWithError("no SDL audio driver");
      return;
    }
    const auto start = std::chrono::steady_clock::now();
    sv::AudioBackend::ClipId clips[3];
    for (int i = 0; i < 3; ++i) clips[i] = sdl.load_clip((std::string(SILLVANE_SOURCE_DIR) + "/" + kFiles[i]));
    if (wait_for_decode)
      for (auto c : clips) benchmark::DoNotOptimize(sdl.clip_length(c));
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}

void BM_LoadRoomSoundsMainThread(benchmark::State& state) { run(state, false); }
void BM_DecodeRoomSoundsWhole(benchmark::State& state) { run(state, true); }
BENCHMARK(BM_LoadRoomSoundsMainThread)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DecodeRoomSoundsWhole)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
