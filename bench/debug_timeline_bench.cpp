// Replaying the developer's simulated year after one event changed (target: 5 ms median).
#include <benchmark/benchmark.h>

#include "game/plant/debug_plant_timeline.h"

namespace {

void BM_DebugPlantTimelineRecompute(benchmark::State& state) {
  sv::DebugPlantTimeline timeline;
  timeline.start("2026-07-14");
  // A busy year: every day watered, a wipe every fifth day, a death and a replant in between.
  for (int i = 0; i < sv::DebugPlantTimeline::MAX_DAYS; ++i) {
    timeline.event(i).care_decision = (i >= 100 && i < 106) ? sv::WaterDecision::DRY : sv::WaterDecision::WATERED;
    timeline.event(i).wipe_window = i % 5 == 0;
  }
  timeline.event(110).replant = true;
  timeline.event(40).trim_shape_id = "heart";
  for (auto _ : state) {
    timeline.recompute();
    benchmark::DoNotOptimize(timeline.get_day_result(359).state_at_end.plant_stage);
  }
}
BENCHMARK(BM_DebugPlantTimelineRecompute)->Unit(benchmark::kMillisecond);

}  // namespace
