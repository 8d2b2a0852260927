// The slowest frame of one open-and-close of the menu in the room: every frame is a scene step
// of 1/60 s and a composition at scale 8 (1280 x 720), from the press of the menu button until
// the menu reports that it has closed. The reported time is the slowest frame of the slides; the
// last frame, in which the menu hides and the room saves its file, is the counter
// closing_frame_ms (it moves nothing on screen, and its time is mostly the file write).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/engine_services.h"
#include "engine/core/log.h"
#include "engine/core/system_info.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/render/compositor.h"
#include "engine/render/image.h"
#include "engine/resources/resource_loader.h"
#include "engine/scene/scene_tree.h"
#include "bench_room.h"
#include "game/game_entry.h"
#include "game/menu/main_menu_controller.h"

namespace {

void BM_MenuOpenCloseSlowestFrame(benchmark::State& state) {
  sv::bench::BenchRoom bench(8);
  sv::SceneTree& tree = bench.tree();
  sv::Node* room = bench.room();
  {
    if (room == nullptr) {
      state.SkipWithError("no room");
      return;
    }
    auto* menu = room->get_node_as<sv::MainMenuController>("UIOverlay/MainMenuOverlay");
    if (menu == nullptr) {
      state.SkipWithError("no menu in the room");
      return;
    }
    bool closed = false;
    menu->menu_closed.connect([&closed] { closed = true; });
    sv::Compositor compositor;
    sv::Image frame;
    const auto mapping = sv::ViewportMapping::exact(8);
    auto timed_frame = [&] {
      const auto t0 = std::chrono::steady_clock::now();
      tree.process_frame(1.0 / 60.0);
      compositor.compose_frame(tree.root(), mapping, frame);
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    for (int i = 0; i < 5; ++i) timed_frame();  // the first frames lay the room out
    double closing_total = 0.0;
    int runs = 0;
    for (auto _ : state) {
      double slowest = 0.0;
      closed = false;
      menu->open_menu();
      for (int f = 0; f < 40; ++f) slowest = std::max(slowest, timed_frame());
      menu->close_menu();
      double closing = 0.0;
      for (int f = 0; f < 60 && !closed; ++f) {
        const double t = timed_frame();
        if (closed) {
          closing = t;
        } else {
          slowest = std::max(slowest, t);
        }
      }
      state.SetIterationTime(slowest);
      closing_total += closing;
      ++runs;
    }
    if (runs > 0) state.counters["closing_frame_ms"] = 1000.0 * closing_total / runs;
  }
}
BENCHMARK(BM_MenuOpenCloseSlowestFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
