// One headless frame of the room scene at a steady moment (no new minute, day or phase): what
// the room's own bookkeeping costs on every frame of an idle room.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/system_info.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/core/engine_services.h"
#include "engine/resources/resource_loader.h"
#include "engine/scene/scene_tree.h"
#include "bench_room.h"
#include "game/game_entry.h"

namespace {

void BM_RoomIdleFrame(benchmark::State& state) {
  sv::bench::BenchRoom bench;
  if (bench.room() == nullptr) {
    state.SkipWithError("no room");
    return;
  }
  for (auto _ : state) {
    bench.tree().process_frame(0.0);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RoomIdleFrame);

}  // namespace
