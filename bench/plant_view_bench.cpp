// The plant views' budgets, each at most 0.3 ms: drying the largest adult picture at level 4,
// the bridge analysis of flower_01, and one 60 fps frame of a full crumble (update and draw).
#include <benchmark/benchmark.h>

#include "engine/render/draw_context.h"
#include "engine/resources/resource_loader.h"
#include "game/plant_view/plant_death_controller.h"
#include "game/plant_view/plant_palette_analyzer.h"
#include "game/plant_view/plant_sprout_controller.h"

namespace {

sv::TextureRef flower(const char* name) {
  return sv::ResourceLoader(SILLVANE_SOURCE_DIR).load_texture(std::string("assets/room/sillvane/plant/") + name);
}

void BM_TintFlower15Level4(benchmark::State& state) {
  const sv::TextureRef f15 = flower("flower_15.png");
  if (!f15) {
    state.SkipWithError("flower_15.png not found");
    return;
  }
  for (auto _ : state) {
    sv::TintAnalysis a = sv::PlantPaletteAnalyzer::build_tinted_texture(f15, 4);
    benchmark::DoNotOptimize(a.all_plant_pixels.data());
  }
}
BENCHMARK(BM_TintFlower15Level4)->Unit(benchmark::kMicrosecond);

void BM_BridgeAnalysisFlower01(benchmark::State& state) {
  const sv::TextureRef f1 = flower("flower_01.png");
  if (!f1) {
    state.SkipWithError("flower_01.png not found");
    return;
  }
  // Two distinct pictures of the same content, so every configure analyses again.
  const sv::TextureRef pictures[2] = {sv::Texture::create_from_image(f1->image()),
                                      sv::Texture::create_from_image(f1->image())};
  sv::PlantSproutController sprout;
  sprout.set_visual_state(9, 0, false);
  int i = 0;
  for (auto _ : state) {
    sprout.configure(pictures[i++ & 1], 0, 7);
    benchmark::DoNotOptimize(sprout.get_bridge_pixel_count());
  }
}
BENCHMARK(BM_BridgeAnalysisFlower01)->Unit(benchmark::kMicrosecond);

void BM_CrumbleFrameFlower15(benchmark::State& state) {
  const sv::TextureRef f15 = flower("flower_15.png");
  if (!f15) {
    state.SkipWithError("flower_15.png not found");
    return;
  }
  const sv::PlantVisualSnapshot snap{sv::PlantPaletteAnalyzer::build_tinted_texture(f15, 5).all_plant_pixels, "ADULT"};
  constexpr double kFrame = 1.0 / 60.0;
  sv::PlantDeathController death;
  int frames_left = 0;
  for (auto _ : state) {
    if (frames_left == 0) {
      // From 6.5 s in: the last rows are still releasing and nearly every pixel is in the air.
      state.PauseTiming();
      death.start_death_from_snapshot(snap, 65537);
      for (int f = 0; f < 390; ++f) death._process(kFrame);
      frames_left = 60;
      state.ResumeTiming();
    }
    --frames_left;
    death._process(kFrame);
    sv::DrawContext ctx;
    death._draw(ctx);
    benchmark::DoNotOptimize(ctx.commands().data());
  }
}
BENCHMARK(BM_CrumbleFrameFlower15)->Unit(benchmark::kMicrosecond);

}  // namespace
