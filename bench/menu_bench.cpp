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
#include "game/game_entry.h"
#include "game/menu/main_menu_controller.h"

namespace {

void BM_MenuOpenCloseSlowestFrame(benchmark::State& state) {
  setenv("TZ", "UTC", 1);
  tzset();
  std::string dir = (std::filesystem::temp_directory_path() / "sillvane_bench_XXXXXX").string();
  if (mkdtemp(dir.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  sv::set_log_sink([](sv::LogLevel, const std::string&) {});
  sv::HeadlessPlatform platform(8);
  platform.open(sv::PlatformConfig{});
  sv::FakeClock clock(*sv::local_to_unix(*sv::parse_local_date_time("2026-07-14T12:00:05")));
  sv::AppConfig config = sv::game_app_config(dir);
  config.resource_dir = SILLVANE_SOURCE_DIR;
  sv::EngineServices services(clock, platform, sv::resolve_app_folders(config));
  sv::register_game_types();
  {
    sv::SceneTree tree(services);
    sv::GameOptions options;
    options.no_splash = true;
    options.headless = true;
    sv::Node* room = tree.set_current_scene(sv::create_main_scene(options, sv::ResourceLoader(services.resource_dir())));
    tree.flush_deferred();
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
  sv::set_log_sink(nullptr);
  sv::ResourceLoader::clear_cache();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_MenuOpenCloseSlowestFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
