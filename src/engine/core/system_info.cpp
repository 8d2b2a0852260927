#include "engine/core/system_info.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace sv {

namespace {
std::string g_data_dir_override;

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}
}  // namespace

bool is_developer_build() {
#ifdef SILLVANE_DEV_BUILD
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

void set_user_data_dir_override(const std::string& dir) { g_data_dir_override = dir; }

std::string user_data_dir() {
  std::string dir;
  if (!g_data_dir_override.empty()) {
    dir = g_data_dir_override;
  } else if (is_browser_build()) {
    dir = "/userdata";
  } else {
#if defined(_WIN32)
    std::string appdata = env("APPDATA");
    dir = (appdata.empty() ? std::string(".") : appdata) + "/Sillvane";
#elif defined(__APPLE__)
    dir = env("HOME") + "/Library/Application Support/Sillvane";
#else
    std::string xdg = env("XDG_DATA_HOME");
    if (!xdg.empty() && xdg[0] == '/') {
      dir = xdg + "/sillvane";
    } else {
      std::string home = env("HOME");
      dir = (home.empty() ? std::string(".") : home) + "/.local/share/sillvane";
    }
#endif
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return dir;
}

}  // namespace sv
