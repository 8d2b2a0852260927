/*
 * Turns relative resource paths into full ones against a root directory that is remembered once
 * found. resolve_resource_path asks resource_root, which takes the pinned root first, then the
 * remembered one, and searches the disk only when both are empty. One mutex guards both strings,
 * and callers get copies of them.
 */
#include "engine/resources/resource_paths.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace sv {

namespace fs = std::filesystem;

namespace {
std::mutex g_mutex;
std::string g_pinned;
std::string g_found;

bool is_dir(const fs::path& p) {
  // With an error_code, a path that cannot be examined counts as no directory instead of throwing.
  std::error_code ec;
  return fs::is_directory(p, ec);
}

std::string search_root() {
  if (const char* env = std::getenv("SILLVANE_RESOURCE_DIR"); env != nullptr && *env != '\0') return env;
  std::string exe = executable_path();
  if (!exe.empty()) {
    for (fs::path dir = fs::path(exe).parent_path(); !dir.empty(); dir = dir.parent_path()) {
      if (is_dir(dir / "assets")) return dir.string();
      // The parent of "/" is "/" itself, so without this stop the walk up would never end.
      if (dir == dir.parent_path()) break;
    }
  }
#ifdef SILLVANE_SOURCE_DIR
  if (is_dir(SILLVANE_SOURCE_DIR)) return SILLVANE_SOURCE_DIR;
#endif
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  return ec ? std::string(".") : cwd.string();
}
}  // namespace

std::string executable_path() {
#if defined(__linux__)
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) return p.string();
#endif
  return "";
}

std::string resource_root() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!g_pinned.empty()) return g_pinned;
  if (g_found.empty()) g_found = search_root();
  return g_found;
}

void set_resource_root(const std::string& root) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_pinned = root;
  // Makes the next lookup search again once the pin is lifted.
  g_found.clear();
}

std::string resolve_resource_path(const std::string& path) {
  if (path.empty()) return path;
  fs::path p(path);
  if (p.is_absolute()) return path;
  return (fs::path(resource_root()) / p).string();
}

}  // namespace sv
