// Facts about the platform the game runs on.
#pragma once

#include <string>

namespace sv {

// Developer builds carry the developer tools (a CMake option, on for Debug builds).
bool is_developer_build();
// The browser (WebAssembly) build.
bool is_browser_build();

// The operating system's language as a lower-case ISO 639-1 code ("ru", "en", ...), "" if unknown.
// Read from LC_ALL, LC_MESSAGES, LANG (in that order) on desktop.
std::string os_locale_language();

// The per-user data directory for the game, created when missing. An override (the command
// line's --data-dir) wins. Linux: $XDG_DATA_HOME/sillvane, else ~/.local/share/sillvane.
std::string user_data_dir();
void set_user_data_dir_override(const std::string& dir);

}  // namespace sv
