// A room for benchmarks: the room scene started headless on a fake clock at a steady moment
// (12:00:05, so measured frames stay within one minute), in a temporary data folder, with the log
// silenced. Everything is undone when it goes out of scope.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "engine/core/clock.h"
#include "engine/core/engine_services.h"
#include "engine/core/log.h"
#include "engine/core/system_info.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/resources/resource_loader.h"
#include "engine/scene/scene_tree.h"
#include "game/game_entry.h"
#include "game/director/room_director.h"

namespace sv::bench {

class BenchRoom {
 public:
  explicit BenchRoom(int scale = 1)
      : platform_(scale), clock_(*local_to_unix(*parse_local_date_time("2026-07-14T12:00:05"))) {
    setenv("TZ", "UTC", 1);
    tzset();
    dir_ = (std::filesystem::temp_directory_path() / "sillvane_bench_XXXXXX").string();
    if (mkdtemp(dir_.data()) == nullptr) {
      dir_.clear();
      return;
    }
    set_log_sink([](LogLevel, const std::string&) {});
    platform_.open(PlatformConfig{});
    AppConfig config = game_app_config(dir_);
    config.resource_dir = SILLVANE_SOURCE_DIR;
    services_.emplace(clock_, platform_, resolve_app_folders(config));
    register_game_types();
    tree_ = std::make_unique<SceneTree>(*services_);
    GameOptions options;
    options.no_splash = true;
    options.headless = true;
    tree_->set_current_scene(create_main_scene(options, ResourceLoader(services_->resource_dir())));
    tree_->flush_deferred();
  }

  ~BenchRoom() {
    tree_.reset();
    set_log_sink(nullptr);
    ResourceLoader::clear_cache();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }

  BenchRoom(const BenchRoom&) = delete;
  BenchRoom& operator=(const BenchRoom&) = delete;

  // Null when the room could not be started (the benchmark should skip).
  RoomDirector* room() const { return tree_ ? dynamic_cast<RoomDirector*>(tree_->current_scene()) : nullptr; }
  SceneTree& tree() { return *tree_; }

 private:
  std::string dir_;
  HeadlessPlatform platform_;
  FakeClock clock_;
  std::optional<EngineServices> services_;
  std::unique_ptr<SceneTree> tree_;
};

}  // namespace sv::bench
