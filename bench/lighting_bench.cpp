// The room's lighting and tree work: a month picture with its analysis (once per month), the
// wind layout (once per day), and one lighting re-application over the room's ~35 subjects.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/render/sprite.h"
#include "engine/resources/resource_loader.h"
#include "engine/scene/scene_tree.h"
#include "game/lighting/time_of_day_controller.h"
#include "game/trees/tree_season_renderer.h"
#include "game/trees/tree_wind_controller.h"

namespace {

using sv::trees::TreeSeasonRenderer;

// The month is an argument that changes on every pass, so the reported time is a mean over
// different month pictures and not the cost of a single one.
void BM_BuildMonthTexture(benchmark::State& state) {
  int month = 0;
  for (auto _ : state) {
    auto analysis = TreeSeasonRenderer::build_month_texture(sv::ResourceLoader(SILLVANE_SOURCE_DIR), month, 12345);
    benchmark::DoNotOptimize(analysis.texture);
    // Runs 0 to 11 and then wraps to 0, so two passes in a row never ask for the same month.
    month = (month + 1) % 12;
  }
}
BENCHMARK(BM_BuildMonthTexture)->Unit(benchmark::kMillisecond);

void BM_WindConfigure(benchmark::State& state) {
  // Built once before the loop, so the picture's cost stays out of the wind timing.
  const auto analysis = TreeSeasonRenderer::build_month_texture(sv::ResourceLoader(SILLVANE_SOURCE_DIR), 6, 12345);
  sv::trees::TreeWindController wind;
  int64_t seed = 0;
  for (auto _ : state) {
    // Both seeds move on with every pass, so no call repeats the arguments of the one before it.
    wind.configure(analysis, sv::trees::TreeWindController::WIND_MEDIUM, 0, seed, seed + 1);
    benchmark::DoNotOptimize(wind.get_accent_count());
    ++seed;
  }
}
BENCHMARK(BM_WindConfigure)->Unit(benchmark::kMillisecond);

void BM_LightingReapply(benchmark::State& state) {
  sv::SceneTree tree;
  auto root = std::make_unique<sv::CanvasItem>("Room");
  auto* layers = root->create_child<sv::CanvasItem>("Layers");
  auto* controller = layers->create_child<sv::lighting::TimeOfDayController>();
  // Moving the unique_ptr hands over ownership but leaves the nodes where they are, so layers and
  // controller stay valid.
  tree.set_current_scene(std::move(root));
  controller->setup(layers);
  const char* roles[] = {"SKY", "CLOUDS", "BUILDINGS", "TREES", "ROOM_WALL", "FURNITURE", "DECOR", "PLANT"};
  for (int i = 0; i < 35; ++i) {
    // With 35 subjects over 8 roles, the first three roles get five subjects each and the other
    // five get four.
    controller->register_subject(layers->create_child<sv::Sprite>("Subject" + std::to_string(i)), roles[i % 8]);
  }
  int mode = 0;
  for (auto _ : state) {
    // All three arguments change on each pass. Since 30 is a multiple of 3 and 5, the combinations
    // repeat after 30 passes: modes 1 and 31 both give 1, 1, 1.
    controller->apply_lighting(mode % 30, mode % 3, mode % 5);
    ++mode;
  }
}
BENCHMARK(BM_LightingReapply)->Unit(benchmark::kMicrosecond);

}  // namespace
