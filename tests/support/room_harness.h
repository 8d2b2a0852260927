// Runs the room scene headless for integration tests: a fake clock at a chosen local time, a
// temporary data directory, captured log lines, frames of 1/60 s, and restarts that keep the
// save file (as closing and reopening the game does).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/engine_services.h"
#include "engine/core/variant.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/render/image.h"
#include "engine/scene/scene_tree.h"
#include "game/persistence/save_service.h"
#include "game/director/room_director.h"
#include "game/splash/startup_splash.h"

namespace sv::test {

class RoomHarness {
 public:
  RoomHarness();
  ~RoomHarness();
  RoomHarness(const RoomHarness&) = delete;
  RoomHarness& operator=(const RoomHarness&) = delete;

  // "2026-07-14T12:00[:SS]" local time; the clock then moves with the frames.
  void set_now(const std::string& local_date_time);
  // Builds ui/sillvane.json under a fresh tree (the previous room is closed first). The splash
  // marks the room before adding it; `from_splash` does the same.
  RoomDirector& start(const VariantDict& developer_flags = {}, bool from_splash = false);
  // The game's first scene as a start without --no-splash builds it, with `timings`; the room
  // joins the tree beside it later. director() is not set by this.
  StartupSplash& start_splash(const SplashTimings& timings);
  // The current scene as a room (nullptr while the splash is still current).
  RoomDirector* current_room() const;
  // Close request, then the tree goes away; the save file stays.
  void close();
  // Frames of 1/60 s, the clock advancing with them.
  void step_seconds(double seconds);
  void step_frames(int frames);
  // The room drawn at `scale` as the window would show it, its interface laid out for that scale.
  Image frame(int scale = 1);
  // A care request as the menu makes it, then the end of the frame (where the save happens).
  CareOutcome care(CareAction action);
  // The window regains focus (the resume path), then the end of the frame.
  void resume();

  // Whether the next start() is a --headless run (the default) or stands for a windowed one.
  void set_headless(bool headless) { headless_ = headless; }
  // The next start runs as a release build would (developer flags and keys do nothing).
  void set_release_build(bool release) { release_build_ = release; }

  // The window of the next start stands for a touch screen.
  void set_touch_screen(bool touch) { platform_.set_touch_screen(touch); }

  // The hosting page the next start hands the room through the services (null: none).
  void set_page(JavaScriptBridge* page) { page_ = page; }

  RoomDirector& director() { return *director_; }
  SceneTree& tree() { return *tree_; }
  // What the room's window control is (it answers the room's questions).
  HeadlessPlatform& platform() { return platform_; }

  // The save file as the game would read it, without writing anything back.
  SaveService read_save() const;
  std::string save_path() const;
  // Rewrites the save file between runs: each pattern (a regex) replaced by its text.
  void edit_save(const std::vector<std::pair<std::string, std::string>>& edits) const;
  const std::string& data_dir() const { return data_dir_; }

  // Log lines (prefixes included) since the last clear.
  const std::vector<std::string>& log_lines() const { return log_lines_; }
  int count_log_lines_containing(const std::string& text) const;
  void clear_log() { log_lines_.clear(); }

  // A resource root of our own: the repository's ui/ plus pictures written by the test
  // (path relative to the root, e.g. "assets/room/sillvane/sky_blue.png").
  void use_private_resource_root();
  void write_picture(const std::string& relative_path, int width = 160, int height = 90);
  // The nine topiary shape pictures (needed for a trim to be allowed).
  void write_topiary_pictures();

 private:
  // The resource root in use: the sources, or the private root once a test writes pictures.
  std::string resources() const { return resource_root_.empty() ? std::string(SILLVANE_SOURCE_DIR) : resource_root_; }

  std::string data_dir_;
  std::string resource_root_;
  FakeClock clock_{0};
  HeadlessPlatform platform_;
  std::unique_ptr<EngineServices> services_;
  std::unique_ptr<SceneTree> tree_;
  RoomDirector* director_ = nullptr;
  JavaScriptBridge* page_ = nullptr;
  bool headless_ = true;
  bool release_build_ = false;
  std::vector<std::string> log_lines_;
};

}  // namespace sv::test
