// The command line: sillvane [--headless] [--seconds S | --frames N] [--now YYYY-MM-DDTHH:MM[:SS]]
// [--data-dir DIR] [--screenshot PATH] [--dump-ui PATH] [--scale N] [--no-splash] [--input-script FILE]
// [--help] [--version],
// and in developer builds --set name=value (repeatable).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/variant.h"

namespace sv {

struct CommandLineOptions {
  bool headless = false;
  std::optional<double> seconds;
  std::optional<long> frames;
  std::optional<LocalDateTime> now;
  std::string data_dir;
  std::string screenshot_path;
  std::string dump_ui_path;
  int scale = 0;  // 0: fit the window (headless: 4)
  bool no_splash = false;
  std::string input_script_path;
  bool help = false;
  bool version = false;
  // --set name=value: the value as a JSON literal, else the bare text.
  VariantDict developer_flags;
};

struct CommandLineResult {
  bool ok = true;
  std::string error;  // one line, when !ok
  CommandLineOptions options;
};

// `args` excludes the program name. --set is accepted only when `developer_build`.
CommandLineResult parse_command_line(const std::vector<std::string>& args, bool developer_build);
std::string command_line_usage(bool developer_build);
// --help: the usage, the keys and where the save file lives (`save_dir`, the per-user folder;
// "" when none can be found).
std::string command_line_help(bool developer_build, const std::string& save_dir);
// --version: "sillvane <version>".
std::string command_line_version();

}  // namespace sv
