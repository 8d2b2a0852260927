#include "engine/core/system_info.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace sv {

namespace {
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
    if (v.empty() || v == "C" || v == "POSIX" || v.rfind("C.", 0) == 0) continue;
    std::string code;
    for (char c : v) {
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
  std::string xdg = env("XDG_DATA_HOME");
  if (!xdg.empty() && xdg[0] == '/') return xdg + "/" + name;
  std::string home = env("HOME");
  return (home.empty() ? std::string(".") : home) + "/.local/share/" + name;
#endif
}

std::string executable_path() {
#if defined(__linux__)
  std::error_code ec;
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
      if (dir == dir.parent_path()) break;
    }
  }
  return "";
}

std::string working_directory() {
  std::error_code ec;
  std::filesystem::path cwd = std::filesystem::current_path(ec);
  return ec ? std::string(".") : cwd.string();
}

}  // namespace sv
