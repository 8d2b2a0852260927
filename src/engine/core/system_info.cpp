/*
 * Answers questions about the build, the user's language and the folders the program runs from or
 * writes to. Preprocessor branches choose the answer for the platform, and most facts that can't
 * be found come back as an empty string for the caller to check. The Linux data folder is chosen
 * by xdg_user_data_dir from values gathered here, while both folder searches start from
 * executable_path.
 */
#include "engine/core/system_info.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <pwd.h>
#include <unistd.h>
#endif

namespace sv {

namespace {
// getenv returns null for an unset variable, which can't go into a std::string; unset and empty
// therefore look the same to callers.
std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}
}  // namespace

bool is_developer_build() {
#ifdef SV_DEVELOPER_BUILD
  return true;
#else
  return false;
#endif
}

bool is_browser_build() {
#ifdef __EMSCRIPTEN__
  return true;
#else
  return false;
#endif
}

std::string os_locale_language() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::string v = env(name);
    // "C", "POSIX" and forms such as "C.UTF-8" name no language, so the next variable gets its
    // turn.
    if (v.empty() || v == "C" || v == "POSIX" || v.rfind("C.", 0) == 0) continue;
    std::string code;
    for (char c : v) {
      // Reading stops at the first character that is not a letter: "pt_BR.UTF-8" gives "pt". Fewer
      // than two letters count as no answer and the loop goes on.
      if (!std::isalpha(static_cast<unsigned char>(c))) break;
      code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    if (code.size() >= 2) return code.substr(0, 2);
  }
  return "";
}

std::string default_user_data_dir(const std::string& name, const std::string& title) {
  (void)title;
  if (is_browser_build()) return "/userdata";
#if defined(_WIN32)
  std::string appdata = env("APPDATA");
  return (appdata.empty() ? std::string(".") : appdata) + "/" + title;
#elif defined(__APPLE__)
  return env("HOME") + "/Library/Application Support/" + title;
#else
  // The password database only when both variables fail (a service, `env -i`, a cron job).
  const std::string xdg = env("XDG_DATA_HOME"), home = env("HOME");
  const bool env_enough = (!xdg.empty() && xdg[0] == '/') || (!home.empty() && home[0] == '/');
  return xdg_user_data_dir(name, xdg, home, env_enough ? std::string() : password_database_home());
#endif
}

std::string xdg_user_data_dir(const std::string& name, const std::string& xdg_data_home, const std::string& home,
                              const std::string& password_home) {
  // A relative folder is passed over like an unset one: "data" with a home of "/home/u" gives
  // "/home/u/.local/share/<name>".
  auto absolute = [](const std::string& dir) { return !dir.empty() && dir[0] == '/'; };
  if (absolute(xdg_data_home)) return xdg_data_home + "/" + name;
  if (absolute(home)) return home + "/.local/share/" + name;
  if (absolute(password_home)) return password_home + "/.local/share/" + name;
  return "";
}

std::string password_database_home() {
#if defined(__unix__) && !defined(__EMSCRIPTEN__)
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf returns -1 when the system names no size, and 16384 bytes are used instead. The
  // strings of `entry` live in this buffer, so the home folder must be copied into the returned
  // string before the buffer goes away.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  struct passwd entry {};
  struct passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr)
    return found->pw_dir;
#endif
  return "";
}

std::string executable_path() {
#if defined(__linux__)
  std::error_code ec;
  // The link /proc/self/exe points at the running binary. The error_code form reports a failure
  // through `ec` instead of throwing.
  std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) return p.string();
#endif
  return "";
}

std::string find_folder_holding(const std::string& marker) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const std::string exe = executable_path();
  if (!exe.empty()) {
    for (fs::path dir = fs::path(exe).parent_path(); !dir.empty(); dir = dir.parent_path()) {
      if (fs::is_directory(dir / marker, ec)) return dir.string();
      // The root folder is its own parent, so without this check the climb would never end.
      if (dir == dir.parent_path()) break;
    }
  }
  return "";
}

std::string find_installed_data_folder(const std::string& name, const std::string& marker) {
  namespace fs = std::filesystem;
  const std::string exe = executable_path();
  if (exe.empty()) return "";
  std::error_code ec;
  // Two steps up drop the file name and its folder: "/usr/bin/game" leads to "/usr", then
  // "/usr/share/<name>".
  const fs::path data = fs::path(exe).parent_path().parent_path() / "share" / name;
  return fs::is_directory(data / marker, ec) ? data.lexically_normal().string() : std::string();
}

bool path_is_inside(const std::string& path, const std::string& folder) {
  namespace fs = std::filesystem;
  if (path.empty() || folder.empty()) return false;
  std::error_code ec;
  const fs::path p = fs::absolute(path, ec).lexically_normal();
  const fs::path f = fs::absolute(folder, ec).lexically_normal();
  // The comparison works on path text alone, without resolving links. Against "/a/b", "/a/b/c"
  // gives "c" and is inside, "/a/x" gives "../x" and is outside, and the folder itself gives "."
  // and counts as inside.
  const fs::path rel = p.lexically_relative(f);
  return !rel.empty() && *rel.begin() != "..";
}

std::string working_directory() {
  std::error_code ec;
  std::filesystem::path cwd = std::filesystem::current_path(ec);
  return ec ? std::string(".") : cwd.string();
}

}  // namespace sv
