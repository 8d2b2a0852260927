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

// The per-user data folder of an application (not created here). Linux:
// $XDG_DATA_HOME/<name>, else ~/.local/share/<name>; Windows and macOS use `title`.
std::string default_user_data_dir(const std::string& name, const std::string& title);

// The running executable's path ("" when unknown).
std::string executable_path();
// The nearest folder at or above the executable's that holds `marker`, "" when none does.
std::string find_folder_holding(const std::string& marker);
std::string working_directory();

}  // namespace sv
