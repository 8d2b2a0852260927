// Loading pictures and scene descriptions by resource path, with a cache. A background load
// parses a scene description and loads its textures on a thread; the caller instantiates it on
// the main thread. Builds without threads load at once.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace sv {

class PackedScene;

class ResourceLoader {
 public:
  enum ThreadLoadStatus { THREAD_LOAD_INVALID_RESOURCE, THREAD_LOAD_IN_PROGRESS, THREAD_LOAD_FAILED, THREAD_LOAD_LOADED };

  static bool exists(const std::string& path);
  // Cached; nullptr and a warning when the file is missing or not a picture.
  static TextureRef load_texture(const std::string& path);
  // A fresh copy of the picture (for recolouring); nothing and a warning when it fails.
  static std::optional<Image> load_image(const std::string& path);
  // Cached; nullptr and a warning when missing or malformed.
  static std::shared_ptr<const PackedScene> load_scene(const std::string& path);
  static void clear_cache();

  // Starts (or joins) a background load of a scene description. False when it cannot start.
  static bool load_threaded_request(const std::string& path);
  // `progress` (0–1) is filled in when given. INVALID_RESOURCE when never requested.
  static ThreadLoadStatus load_threaded_get_status(const std::string& path, float* progress = nullptr);
  // Waits for the load and hands the result over (nullptr on failure); the request is then gone.
  static std::shared_ptr<const PackedScene> load_threaded_get(const std::string& path);
};

}  // namespace sv
