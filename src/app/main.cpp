// sillvane: the command line around the engine's main loop.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/command_line.h"
#include "app/input_script.h"
#include "app/main_loop.h"
#include "engine/core/clock.h"
#include "engine/core/engine_services.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/read_file.h"
#include "engine/core/system_info.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/resources/resource_loader.h"
#include "engine/scene/scene_tree.h"
#include "game/game_entry.h"

namespace {

// Exit status of a copy started while another one has the data folder.
constexpr int kAlreadyOpenStatus = 3;

int usage_error(const std::string& message, bool developer) {
  std::fprintf(stderr, "sillvane: %s\n%s", message.c_str(), sv::command_line_usage(developer).c_str());
  return 2;
}

// SILLVANE_SDL_PRESENT=texture or =renderer forces one way of presenting a window, to compare them.
sv::PlatformConfig::Present present_from_environment() {
  const char* env = std::getenv("SILLVANE_SDL_PRESENT");
  const std::string choice = env != nullptr ? env : "";
  if (choice == "texture") return sv::PlatformConfig::Present::TEXTURE;
  if (choice == "renderer") return sv::PlatformConfig::Present::RENDERER;
  return sv::PlatformConfig::Present::AUTO;
}

}  // namespace

int main(int argc, char** argv) {
  const bool developer = sv::is_developer_build();
  std::vector<std::string> args(argv + 1, argv + argc);
  sv::CommandLineResult parsed = sv::parse_command_line(args, developer);
  if (!parsed.ok) return usage_error(parsed.error, developer);
  const sv::CommandLineOptions& opt = parsed.options;
  if (opt.version) {
    std::fputs(sv::command_line_version().c_str(), stdout);
    return 0;
  }
  if (opt.help) {
    const sv::AppConfig names = sv::game_app_config("");
    const std::string save_dir =
        opt.data_dir.empty() ? sv::default_user_data_dir(names.name, names.title) : opt.data_dir;
    std::fputs(sv::command_line_help(developer, save_dir).c_str(), stdout);
    return 0;
  }

  sv::MainLoopOptions loop_options;
  if (!opt.input_script_path.empty()) {
    std::optional<std::string> text = sv::read_file(opt.input_script_path);
    if (!text) return usage_error("cannot read input script " + opt.input_script_path, developer);
    sv::InputScriptParseResult script = sv::parse_input_script(*text);
    if (!script.ok) return usage_error(script.error, developer);
    loop_options.script = std::move(script.events);
  }

  // --now and --data-dir end up here, in the services every node reads through its tree.
  std::unique_ptr<sv::Clock> clock;
  if (opt.now) {
    // Checked by the parser; a local time that exists.
    clock = std::make_unique<sv::FakeClock>(sv::local_to_unix(*opt.now).value_or(0));
  } else {
    clock = std::make_unique<sv::SystemClock>();
  }
  const sv::AppConfig app = sv::resolve_app_folders(sv::game_app_config(opt.data_dir));
  if (app.data_dir.empty()) {
    // Never the working folder: a save there would be lost or scattered over every folder the
    // game was started from.
    std::fprintf(stderr,
                 "sillvane: no folder for the save file: HOME and XDG_DATA_HOME are unset and user %u has no "
                 "home in the password database; give one with --data-dir DIR\n",
                 static_cast<unsigned>(getuid()));
    return 1;
  }

  // Held for the whole run: a second copy on the same data folder would write its older state
  // over this one's care when it closes. It says so and touches nothing.
  sv::FolderLock data_lock;
  std::string lock_error;
  switch (data_lock.acquire(app.data_dir, &lock_error)) {
    case sv::FolderLock::State::BUSY: {
      const std::string text = sv::already_open_text(app);
      std::fprintf(stderr, "sillvane: %s (%s)\n", text.c_str(), app.data_dir.c_str());
      if (!opt.headless) sv::SdlPlatform::show_notice(app.title, text);
      return kAlreadyOpenStatus;
    }
    case sv::FolderLock::State::UNAVAILABLE:
      sv::log_warning("sillvane: could not lock the data folder " + app.data_dir + " (" + lock_error +
                      "); a second copy of the game would not be noticed");
      break;
    default: break;
  }

  std::unique_ptr<sv::Platform> platform;
  if (opt.headless) {
    platform = std::make_unique<sv::HeadlessPlatform>(opt.scale > 0 ? opt.scale : 4);
  } else {
    platform = std::make_unique<sv::SdlPlatform>();
  }
  sv::PlatformConfig window;
  window.present = present_from_environment();
  window.title = app.title;
  window.icon_path = sv::game_window_icon(app.resource_dir);
  if (!platform->open(window)) return 1;
  sv::EngineServices services(*clock, *platform, app);

  int status = 1;
  {
    sv::SceneTree tree(services);
    sv::register_game_types();
    sv::GameOptions game;
    game.no_splash = opt.no_splash;
    game.developer_flags = opt.developer_flags;
    game.headless = opt.headless;
    std::unique_ptr<sv::Node> scene = sv::create_main_scene(game, sv::ResourceLoader(services.resource_dir()));
    if (!scene) {
      sv::log_error("no main scene to run");
    } else {
      tree.set_current_scene(std::move(scene));
      loop_options.seconds = opt.seconds;
      loop_options.frames = opt.frames;
      loop_options.screenshot_path = opt.screenshot_path;
      loop_options.dump_ui_path = opt.dump_ui_path;
      loop_options.scale = opt.scale;
      sv::MainLoop loop(tree, *platform, std::move(loop_options));
      status = loop.run();
    }
  }
  platform->close();
  return status;
}
