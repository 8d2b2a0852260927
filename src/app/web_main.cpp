// sillvane in the browser: the room on the web backend, driven by the page's animation frames
// while something moves; at rest the animation frames stop and a timer runs the frame when the
// next thing is due (an event, or the page's answer, starts the animation frames again).
// The data folder (/userdata) is already mounted from IndexedDB by the page's pre-run step; the
// page itself reaches the room's platform module through the services.
#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/main_loop.h"
#include "app/ui_dump.h"
#include "engine/core/clock.h"
#include "engine/core/engine_services.h"
#include "engine/core/log.h"
#include "engine/core/system_info.h"
#include "engine/platform/platform.h"
#include "engine/platform/web/web_platform.h"
#include "engine/resources/resource_loader.h"
#include "engine/scene/scene_tree.h"
#include "game/game_entry.h"

namespace {

// The page reads Module.svResting: 1 while the animation frames are stopped.
struct WebProgram {
  sv::WebPlatform platform;
  std::unique_ptr<sv::Clock> clock;
  std::unique_ptr<sv::EngineServices> services;
  std::unique_ptr<sv::SceneTree> tree;
  std::unique_ptr<sv::MainLoop> loop;
  bool in_frame = false;
  bool over = false;
  bool resting = false;  // the animation frames are stopped
  long wake_timer = 0;   // the pending emscripten_set_timeout, 0 for none

  void frame() {
    if (over || in_frame) return;
    in_frame = true;
    if (!loop->iterate()) {
      over = true;
      emscripten_cancel_main_loop();
    }
    in_frame = false;
    if (!over) plan_next_frame();
  }

  // Running animation frames go on through a wait shorter than a frame; a longer wait stops them
  // and sets the timer. At rest only work due at once starts them: a step due in a few
  // milliseconds is the timer's too.
  void plan_next_frame() {
    constexpr double kFrameSeconds = 1.0 / 60.0;
    const double wait = platform.has_pending_events() ? 0.0 : loop->wait_after_iteration();
    if (wait <= 0.0 || (!resting && wait < kFrameSeconds)) {
      wake();
      return;
    }
    if (!resting) {
      emscripten_pause_main_loop();
      resting = true;
      EM_ASM({ Module['svResting'] = 1; });
    }
    if (wake_timer != 0) emscripten_clear_timeout(wake_timer);
    // A hair late, so that what is due then has surely come; a minute at most.
    wake_timer = emscripten_set_timeout(on_wake_timer, std::min(wait, 60.0) * 1000.0 + 1.0, this);
  }

  void wake() {
    if (over || !resting) return;
    resting = false;
    EM_ASM({ Module['svResting'] = 0; });
    if (wake_timer != 0) {
      emscripten_clear_timeout(wake_timer);
      wake_timer = 0;
    }
    emscripten_resume_main_loop();
  }

  // A step at rest (the rain's, a tree's) is one frame: run it in the timer's own task rather
  // than waking the animation frames for it, which costs the page a whole frame of its own work
  // besides. A hidden tab draws nothing: it waits for its animation frames as before.
  static void on_wake_timer(void* self) {
    auto* p = static_cast<WebProgram*>(self);
    p->wake_timer = 0;
    if (p->resting && p->platform.page_visible()) {
      p->frame();
    } else {
      p->wake();
    }
  }
};

WebProgram* g_program = nullptr;

void run_frame(void*) { g_program->frame(); }

}  // namespace

// The visible controls with their canvas rects (app/ui_dump.h), read by the page as
// Module.svUiDump(): browser tests find a button where a player would, as input scripts do.
extern "C" EMSCRIPTEN_KEEPALIVE const char* sv_web_ui_dump() {
  static std::string text;
  if (g_program == nullptr || !g_program->tree) return "{\"nodes\":[]}";
  const sv::SceneTree& tree = *g_program->tree;
  text = sv::dump_ui_json(tree.current_scene() != nullptr ? *tree.current_scene() : *tree.root());
  return text.c_str();
}

int main(int argc, char** argv) {
  // The page passes the few options that make sense here (--now) as arguments.
  std::vector<std::string> args(argv + 1, argv + argc);
  sv::CommandLineResult parsed = sv::parse_command_line(args, /*developer_build=*/false);
  if (!parsed.ok) sv::log_warning("sillvane: ignoring the page's arguments: " + parsed.error);

  g_program = new WebProgram();  // lives as long as the page
  WebProgram& p = *g_program;
  if (parsed.ok && parsed.options.now) {
    p.clock = std::make_unique<sv::FakeClock>(sv::local_to_unix(*parsed.options.now).value_or(0));
  } else {
    p.clock = std::make_unique<sv::SystemClock>();
  }
  sv::AppConfig app = sv::game_app_config("/userdata");
  app.resource_dir = "/";
  app = sv::resolve_app_folders(app);
  if (!p.platform.open(sv::PlatformConfig{})) return 1;
  p.services = std::make_unique<sv::EngineServices>(*p.clock, p.platform, app);
  p.services->set_page(p.platform.javascript_bridge());
  // Every finished save is copied to IndexedDB.
  p.services->set_file_commit_hook([&p](const std::string&) { p.platform.store_files(); });

  p.tree = std::make_unique<sv::SceneTree>(*p.services);
  sv::register_game_types();
  sv::GameOptions game;
  game.no_splash = parsed.options.no_splash;
  std::unique_ptr<sv::Node> scene = sv::create_main_scene(game, sv::ResourceLoader(p.services->resource_dir()));
  if (!scene) {
    sv::log_error("no main scene to run");
    return 1;
  }
  p.tree->set_current_scene(std::move(scene));
  p.loop = std::make_unique<sv::MainLoop>(*p.tree, p.platform, sv::MainLoopOptions{});
  p.platform.deliver_events_now = [&p] { p.frame(); };
  p.platform.wake = [&p] { p.wake(); };
  emscripten_set_main_loop_arg(run_frame, nullptr, 0, 0);
  return 0;
}
