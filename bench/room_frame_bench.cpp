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
#include "game/game_entry.h"

namespace {

void BM_RoomIdleFrame(benchmark::State& state) {
  setenv("TZ", "UTC", 1);
  tzset();
  std::string dir = (std::filesystem::temp_directory_path() / "sillvane_bench_XXXXXX").string();
  if (mkdtemp(dir.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  sv::set_log_sink([](sv::LogLevel, const std::string&) {});
  sv::HeadlessPlatform platform(1);
  platform.open(sv::PlatformConfig{});
  // Minute 00:00:05 of a day, so the measured frames stay within one minute.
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
    tree.set_current_scene(sv::create_main_scene(options, sv::ResourceLoader(services.resource_dir())));
    tree.flush_deferred();
    for (auto _ : state) {
      tree.process_frame(0.0);
      benchmark::ClobberMemory();
    }
  }
  sv::set_log_sink(nullptr);
  sv::ResourceLoader::clear_cache();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_RoomIdleFrame);

}  // namespace
