// sillvane in the browser: the room on the web backend, driven by the page's animation frames.
// The data folder (/userdata) is already mounted from IndexedDB by the page's pre-run step.
//
// Until the room's platform module takes the bridge over, this program does the bridge's part of
// start-up itself (see InterimBridgeGlue).
#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/command_line.h"
#include "engine/app/main_loop.h"
#include "engine/core/clock.h"
#include "engine/core/file_commit.h"
#include "engine/core/log.h"
#include "engine/core/read_file.h"
#include "engine/core/system_info.h"
#include "engine/platform/platform.h"
#include "engine/platform/web/web_platform.h"
#include "engine/resources/resource_paths.h"
#include "engine/scene/scene_tree.h"
#include "game/game_entry.h"
#include "game/persistence/save_service.h"
#include "game/platform/platform_bridge_choice.h"

namespace {

// The bridge's start-up part, done around the room until the room does it: the cloud save merged
// into the file before the room reads it, a cloud copy after every save, and game_ready with
// gameplay_start after the first frame.
class InterimBridgeGlue {
 public:
  explicit InterimBridgeGlue(sv::Platform& platform)
      : bridge_(sv::choose_platform_bridge(platform.javascript_bridge(), sv::is_browser_build())) {
    bridge_->cloud_data_loaded.connect([](const sv::VariantDict& cloud) {
      sv::SaveService save;
      save.load_game(sv::SaveService::default_save_path(), /*persist_defaults=*/false);
      if (save.merge_cloud_dictionary(cloud)) sv::log_info("Sillvane: the cloud save replaced the local file");
    });
    bridge_->load_cloud_save();
  }

  void file_committed(const std::string& path) {
    if (pushing_ || path != sv::SaveService::default_save_path()) return;
    pushing_ = true;
    sv::SaveService save;
    save.load_game(path, /*persist_defaults=*/false);
    bridge_->save_cloud_data(save.to_cloud_dictionary());
    pushing_ = false;
  }

  void after_first_frame() {
    if (ready_) return;
    ready_ = true;
    bridge_->game_ready();
    bridge_->gameplay_start();
  }

 private:
  std::unique_ptr<sv::PlatformBridge> bridge_;
  bool pushing_ = false;
  bool ready_ = false;
};

struct WebProgram {
  sv::WebPlatform platform;
  std::unique_ptr<InterimBridgeGlue> glue;
  std::unique_ptr<sv::SceneTree> tree;
  std::unique_ptr<sv::MainLoop> loop;
  bool in_frame = false;
  bool over = false;
  double last_iteration = -1.0;

  // The browser asks for a frame 60 times a second. An idle room (nothing animating, no input)
  // skips them until its next timer, at least every 0.1 s as on the desktop, so a page left open
  // costs almost nothing.
  bool idle_now() const {
    if (last_iteration < 0.0 || platform.has_pending_events() || tree->needs_redraw()) return false;
    const double wait = std::min(tree->time_to_next_event(), 0.1);
    return wait > 0.0 && platform.monotonic_seconds() - last_iteration < wait;
  }

  void frame(bool forced = false) {
    if (over || in_frame || (!forced && idle_now())) return;
    in_frame = true;
    last_iteration = platform.monotonic_seconds();
    if (!loop->iterate()) {
      over = true;
      emscripten_cancel_main_loop();
    }
    in_frame = false;
    if (!over) glue->after_first_frame();
  }
};

WebProgram* g_program = nullptr;

void run_frame(void*) { g_program->frame(); }

}  // namespace

int main(int argc, char** argv) {
  // The page passes the few options that make sense here (--now) as arguments.
  std::vector<std::string> args(argv + 1, argv + argc);
  sv::CommandLineResult parsed = sv::parse_command_line(args, /*developer_build=*/false);
  if (!parsed.ok) sv::log_warning("sillvane: ignoring the page's arguments: " + parsed.error);
  if (parsed.ok && parsed.options.now) {
    sv::set_clock(std::make_shared<sv::FakeClock>(sv::local_to_unix(*parsed.options.now).value_or(0)));
  }
  sv::set_resource_root("/");

  g_program = new WebProgram();  // lives as long as the page
  WebProgram& p = *g_program;
  if (!p.platform.open(sv::PlatformConfig{})) return 1;
  sv::set_platform(&p.platform);

  p.glue = std::make_unique<InterimBridgeGlue>(p.platform);
  sv::set_file_commit_hook([&p](const std::string& path) {
    p.platform.store_files();
    p.glue->file_committed(path);
  });

  p.tree = std::make_unique<sv::SceneTree>();
  sv::register_game_types();
  sv::GameOptions game;
  game.no_splash = parsed.options.no_splash;
  std::unique_ptr<sv::Node> scene = sv::create_main_scene(game);
  if (!scene) {
    sv::log_error("no main scene to run");
    return 1;
  }
  p.tree->set_current_scene(std::move(scene));
  p.loop = std::make_unique<sv::MainLoop>(*p.tree, p.platform, sv::MainLoopOptions{});
  p.platform.deliver_events_now = [&p] { p.frame(/*forced=*/true); };
  emscripten_set_main_loop_arg(run_frame, nullptr, 0, 0);
  return 0;
}
