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
// $XDG_DATA_HOME/<name>, else $HOME/.local/share/<name>, else the same under the home folder of
// the user's password-database entry; "" when none of them is known (never the working folder).
// Windows and macOS use `title`.
std::string default_user_data_dir(const std::string& name, const std::string& title);
// The Linux rule above on given values: XDG_DATA_HOME and HOME (each "" when unset) and the
// password database's home folder ("" when the user has no entry). Only absolute folders count.
std::string xdg_user_data_dir(const std::string& name, const std::string& xdg_data_home, const std::string& home,
                              const std::string& password_home);
// The home folder of the running user's password-database entry, "" when there is none.
std::string password_database_home();

// The running executable's path ("" when unknown).
std::string executable_path();
// The nearest folder at or above the executable's that holds `marker`, "" when none does.
std::string find_folder_holding(const std::string& marker);
// `<prefix>/share/<name>` for an executable installed as `<prefix>/bin/...`, when that folder
// holds `marker`; "" otherwise.
std::string find_installed_data_folder(const std::string& name, const std::string& marker);
// Whether `path` lies inside `folder` (both as given, made absolute; no file is read).
bool path_is_inside(const std::string& path, const std::string& folder);
std::string working_directory();

}  // namespace sv
