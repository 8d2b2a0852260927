// Applying one day's trees, wind and lighting to the real room scene, as the day application
// does: a new day in a month already shown (the usual case), and a month seen for the first
// time (the month picture is built too).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/engine_services.h"
#include "engine/core/log.h"
#include "engine/core/system_info.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/resources/resource_loader.h"
#include "engine/scene/scene_tree.h"
#include "bench_room.h"
#include "game/game_entry.h"
#include "game/lighting/lighting_module.h"
#include "game/director/room_director.h"
#include "game/trees/trees_module.h"

namespace {

void BM_ApplyDayTreesWindLighting(benchmark::State& state) {
  const bool new_month_each_day = state.range(0) != 0;
  sv::bench::BenchRoom bench;
  auto* room = bench.room();
  {
    if (!room) {
      state.SkipWithError("no room");
      return;
    }
    sv::RoomContext& ctx = room->context();
    auto trees = std::make_unique<sv::trees::TreesModule>();
    sv::lighting::LightingModule lighting;
    trees->bind(*room, ctx);
    lighting.bind(*room, ctx);
    int day = 0;
    for (auto _ : state) {
      if (new_month_each_day) {
        state.PauseTiming();
        trees = std::make_unique<sv::trees::TreesModule>();
        trees->bind(*room, ctx);
        state.ResumeTiming();
      }
      // Every day a new day, wind and look, as a day change brings them.
      day = (day + (new_month_each_day ? 30 : 1)) % 360;
      ctx.view.visual_day_index = day;
      ctx.view.tree_wind_strength = 1 + day % 2;
      ctx.view.tree_wind_direction = day % 2;
      ctx.view.weather = static_cast<sv::WeatherMode>(day % 3);
      ctx.view.lighting_mode = static_cast<sv::LightingMode>(day % 5);
      trees->apply_day(ctx);
      lighting.apply_phase(ctx);
      benchmark::ClobberMemory();
    }
  }
}
BENCHMARK(BM_ApplyDayTreesWindLighting)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
