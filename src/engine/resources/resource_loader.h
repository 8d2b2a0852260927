// Loading pictures and scene descriptions by resource path ("assets/x.png", relative to the
// loader's root), with a cache. A loader is a light handle on its root (the application's
// resource folder, EngineServices::resource_dir()); the cache is shared and keyed by the full
// path, so two loaders on one root share what they loaded. A background load parses a scene
// description and loads its textures on a thread; the caller instantiates it on the main thread.
// Builds without threads load at once.
#pragma once
#include <memory>
#include <utility>
#include <optional>
#include <string>

#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace sv {

class PackedScene;

class ResourceLoader {
 public:
  enum ThreadLoadStatus { THREAD_LOAD_INVALID_RESOURCE, THREAD_LOAD_IN_PROGRESS, THREAD_LOAD_FAILED, THREAD_LOAD_LOADED };

  explicit ResourceLoader(std::string root) : root_(std::move(root)) {}

  const std::string& root() const { return root_; }
  // Absolute paths pass through; others are joined to the root.
  std::string resolve(const std::string& path) const;

  bool exists(const std::string& path) const;
  // Cached; nullptr and a warning when the file is missing or not a picture.
  TextureRef load_texture(const std::string& path) const;
  // A fresh copy of the picture (for recolouring); nothing and a warning when it fails.
  std::optional<Image> load_image(const std::string& path) const;
  // Cached; nullptr and a warning when missing or malformed.
  std::shared_ptr<const PackedScene> load_scene(const std::string& path) const;
  static void clear_cache();

  // Starts (or joins) a background load of a scene description. False when it cannot start.
  bool load_threaded_request(const std::string& path) const;
  // `progress` (0–1) is filled in when given. INVALID_RESOURCE when never requested.
  ThreadLoadStatus load_threaded_get_status(const std::string& path, float* progress = nullptr) const;
  // Waits for the load and hands the result over (nullptr on failure); the request is then gone.
  std::shared_ptr<const PackedScene> load_threaded_get(const std::string& path) const;

 private:
  std::string root_;
};

}  // namespace sv
