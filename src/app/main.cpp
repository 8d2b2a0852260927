// sillvane: the command line around the engine's main loop.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/command_line.h"
#include "engine/app/input_script.h"
#include "engine/app/main_loop.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/read_file.h"
#include "engine/core/system_info.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/platform/platform.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/scene/scene_tree.h"
#include "game/game_entry.h"

namespace {

int usage_error(const std::string& message, bool developer) {
  std::fprintf(stderr, "sillvane: %s\n%s", message.c_str(), sv::command_line_usage(developer).c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const bool developer = sv::is_developer_build();
  std::vector<std::string> args(argv + 1, argv + argc);
  sv::CommandLineResult parsed = sv::parse_command_line(args, developer);
  if (!parsed.ok) return usage_error(parsed.error, developer);
  const sv::CommandLineOptions& opt = parsed.options;
  if (opt.help) {
    std::fputs(sv::command_line_usage(developer).c_str(), stdout);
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

  if (!opt.data_dir.empty()) sv::set_user_data_dir_override(opt.data_dir);
  if (opt.now) {
    // Checked by the parser; a local time that exists.
    sv::set_clock(std::make_shared<sv::FakeClock>(sv::local_to_unix(*opt.now).value_or(0)));
  }

  std::unique_ptr<sv::Platform> platform;
  if (opt.headless) {
    platform = std::make_unique<sv::HeadlessPlatform>(opt.scale > 0 ? opt.scale : 4);
  } else {
    platform = std::make_unique<sv::SdlPlatform>();
  }
  if (!platform->open(sv::PlatformConfig{})) return 1;
  sv::set_platform(platform.get());

  int status = 1;
  {
    sv::SceneTree tree;
    sv::register_game_types();
    sv::GameOptions game;
    game.no_splash = opt.no_splash;
    game.developer_flags = opt.developer_flags;
    game.data_dir = opt.data_dir;
    game.headless = opt.headless;
    std::unique_ptr<sv::Node> scene = sv::create_main_scene(game);
    if (!scene) {
      sv::log_error("no main scene to run");
    } else {
      tree.set_current_scene(std::move(scene));
      loop_options.seconds = opt.seconds;
      loop_options.frames = opt.frames;
      loop_options.screenshot_path = opt.screenshot_path;
      loop_options.scale = opt.scale;
      sv::MainLoop loop(tree, *platform, std::move(loop_options));
      status = loop.run();
    }
  }
  sv::set_platform(nullptr);
  platform->close();
  return status;
}
