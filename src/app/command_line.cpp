/*
 * Turns the program's arguments into an options struct, or into one error line at the first
 * argument that does not fit. The parser walks the arguments once from left to right, checks each
 * value where it reads it, and tests combinations only after the walk, since options may come in
 * any order. A later repeat of an option overwrites the earlier value. The usage text is shared:
 * the help text builds on it, and main prints it under an error.
 */
#include "app/command_line.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/core/json.h"
#include "engine/core/strings.h"
#include "game/persistence/save_service.h"

namespace sv {

namespace {

// The --scale error message spells this limit out as text, so the two change together.
constexpr int kMaxScale = 64;

// The whole text as a whole number, as parse_finite_double reads reals: strtol alone takes " 3".
bool parse_long(const std::string& text, long& out) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  // strtol sets errno on overflow but does not clear it on success, so a value left by an earlier
  // call would make a good number fail.
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  // Refuses a number outside long's range, text without digits (end stays at the start) and
  // trailing characters: "12x" stops at the x.
  if (errno != 0 || end == text.c_str() || *end != '\0') return false;
  out = v;
  return true;
}

bool valid_flag_name(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

}  // namespace

std::string command_line_usage(bool developer_build) {
  std::string u =
      "usage: sillvane [--headless] [--seconds S | --frames N] [--now YYYY-MM-DDTHH:MM[:SS]]\n"
      "                [--data-dir DIR] [--screenshot PATH] [--dump-ui PATH] [--scale N] [--no-splash]\n"
      "                [--input-script FILE] [--help] [--version]";
  if (developer_build) u += " [--set name=value ...]";
  u +=
      "\n"
      "  --headless           run without a window (fixed 1/60 s frames)\n"
      "  --seconds S          stop after S seconds of game time, as a window close does\n"
      "  --frames N           stop after N frames, as a window close does\n"
      "  --now TIME           start the clock at this local time; it advances with game time\n"
      "  --data-dir DIR       keep the save file in DIR\n"
      "  --screenshot PATH    write the last frame (canvas x scale) as PNG on exit\n"
      "  --dump-ui PATH       write the visible controls as JSON on exit\n"
      "  --scale N            whole-pixel scale (default: fit the window; headless 4)\n"
      "  --no-splash          start in the room at once\n"
      "  --input-script FILE  timed input events, one a line\n"
      "  --help               show this text, the keys and where the save lives\n"
      "  --version            show the game's version\n";
  if (developer_build) u += "  --set name=value     set a developer flag of the room (value: JSON literal or text)\n";
  return u;
}

std::string command_line_help(bool developer_build, const std::string& save_dir) {
  std::string h = command_line_usage(developer_build);
  h +=
      "\n"
      "Keys:\n"
      "  F11                  full screen on and off\n"
      "  Escape, M            open and close the menu\n"
      "  Tab, Shift+Tab       move between the menu's controls (arrow keys too)\n"
      "  Enter, Space         press the focused button\n";
  if (developer_build) h += "  F10                  the developer panel (with --set debug_mode=true)\n";
  h += "\nThe save file:\n  ";
  h += save_dir.empty() ? std::string("no per-user folder (HOME and XDG_DATA_HOME unset, no password-database entry);"
                                      " give one with --data-dir DIR")
                        : save_dir + "/" + SaveService::SAVE_FILE_NAME + " (another folder with --data-dir DIR)";
  h += "\n";
  return h;
}

std::string command_line_version() { return std::string("sillvane ") + SILLVANE_VERSION + "\n"; }

CommandLineResult parse_command_line(const std::vector<std::string>& args, bool developer_build) {
  CommandLineResult result;
  CommandLineOptions& o = result.options;
  // Returns a copy of the result with the options read so far still in it, so a caller has to test
  // ok before using them.
  auto fail = [&result](const std::string& message) {
    result.ok = false;
    result.error = message;
    return result;
  };

  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::string value;
    bool has_inline = false;
    if (starts_with(arg, "--")) {
      // Splits at the first equals sign, so "--set=a=b" gives "--set" and the value "a=b".
      std::size_t eq = arg.find('=');
      if (eq != std::string::npos) {
        value = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
        has_inline = true;
      }
    }
    // An inline value wins; otherwise the next argument is consumed by moving i, whatever it looks
    // like, so "--seconds -5" reaches the number check and is refused there.
    auto take = [&](std::string& out) -> bool {
      if (has_inline) {
        out = value;
        return true;
      }
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    // A switch given a value, such as "--headless=1", matches no branch below and ends as an
    // unknown option.
    auto no_value = [&]() { return !has_inline; };

    if (arg == "--headless" && no_value()) {
      o.headless = true;
    } else if (arg == "--no-splash" && no_value()) {
      o.no_splash = true;
    } else if ((arg == "--help" || arg == "-h") && no_value()) {
      o.help = true;
    } else if (arg == "--version" && no_value()) {
      o.version = true;
    } else if (arg == "--seconds") {
      std::string v;
      double s = 0;
      if (!take(v)) return fail("--seconds needs a value");
      if (!parse_finite_double(v, s) || s <= 0.0) return fail("--seconds: not a positive number of seconds: " + v);
      o.seconds = s;
    } else if (arg == "--frames") {
      std::string v;
      long n = 0;
      if (!take(v)) return fail("--frames needs a value");
      if (!parse_long(v, n) || n <= 0) return fail("--frames: not a positive whole number: " + v);
      o.frames = n;
    } else if (arg == "--now") {
      std::string v;
      if (!take(v)) return fail("--now needs a value");
      auto t = parse_local_date_time(v);
      if (!t) return fail("--now: not a date and time YYYY-MM-DDTHH:MM[:SS]: " + v);
      // A well-formed time may still not exist, such as one in the hour skipped when clocks go
      // forward. main converts the time again and relies on this check.
      if (!local_to_unix(*t)) return fail("--now: no such local time: " + v);
      o.now = *t;
    } else if (arg == "--data-dir") {
      // An empty path in the options means the option was not given, so "--data-dir=" is refused
      // as well as a missing value.
      if (!take(o.data_dir) || o.data_dir.empty()) return fail("--data-dir needs a directory");
    } else if (arg == "--screenshot") {
      if (!take(o.screenshot_path) || o.screenshot_path.empty()) return fail("--screenshot needs a path");
    } else if (arg == "--dump-ui") {
      if (!take(o.dump_ui_path) || o.dump_ui_path.empty()) return fail("--dump-ui needs a path");
    } else if (arg == "--scale") {
      std::string v;
      long n = 0;
      if (!take(v)) return fail("--scale needs a value");
      // The range is tested on the long, before the cast, so the value is known to fit an int.
      if (!parse_long(v, n) || n < 1 || n > kMaxScale) return fail("--scale: not a whole number from 1 to 64: " + v);
      o.scale = static_cast<int>(n);
    } else if (arg == "--input-script") {
      if (!take(o.input_script_path) || o.input_script_path.empty()) return fail("--input-script needs a file");
    } else if (arg == "--set" && developer_build) {
      std::string v;
      if (!take(v)) return fail("--set needs name=value");
      std::size_t eq = v.find('=');
      // npos is tested first: with it, substr would return the whole text, which could pass as a
      // name.
      if (eq == std::string::npos || !valid_flag_name(v.substr(0, eq)))
        return fail("--set: expected name=value: " + v);
      std::string text = v.substr(eq + 1);
      // "x=3" stores a number and "x=true" a boolean, while "x=hello" does not parse and stays
      // text.
      std::optional<Variant> parsed = parse_json(text);
      // JSON literals only; bare words (and anything else) stay text.
      o.developer_flags[v.substr(0, eq)] = parsed ? *parsed : Variant(text);
    } else {
      // Reports args[i], as arg has already lost any inline value.
      return fail("unknown option: " + args[i]);
    }
  }
  if (o.seconds && o.frames) return fail("--seconds and --frames exclude each other");
  // Headless frames never sleep: without a limit the run would spin one core for ever.
  if (o.headless && !o.seconds && !o.frames) return fail("--headless needs --seconds or --frames");
  return result;
}

}  // namespace sv
