/*
 * Loads textures and scenes through process-wide caches keyed by resolved path, and runs
 * background loads that fill those same caches. A lookup takes the shared mutex briefly, releases
 * it for file reading and parsing, then takes it again to store the result. A background load is
 * requested, polled for status, and finally collected, which removes its job. The job loads the
 * scene first and then decodes each texture it lists, so that instantiating the scene finds them
 * ready.
 */
#include "engine/resources/resource_loader.h"

#include <atomic>
#include <filesystem>
#include <future>
#include <map>
#include <mutex>

#include "engine/core/log.h"
#include "engine/core/read_file.h"
#include "engine/core/strings.h"
#include "engine/resources/packed_scene.h"

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// Without threads a request does all its work before returning, so its status is already final.
#define SV_NO_THREADS 1
#endif

namespace sv {

namespace {

// status and progress may be polled while the task runs. result is a plain pointer, read only
// after waiting on done.
struct ThreadJob {
  std::atomic<int> status{ResourceLoader::THREAD_LOAD_IN_PROGRESS};
  std::atomic<float> progress{0.0f};
  std::shared_ptr<const PackedScene> result;
  std::future<void> done;  // last: destroyed first
};

// jobs is declared last and so destroyed first: at exit, futures still held there wait for their
// tasks while the caches and the mutex those tasks use still exist.
struct State {
  std::mutex mutex;
  std::map<std::string, TextureRef> textures;  // nullptr: known to fail (warned once)
  std::map<std::string, std::shared_ptr<const PackedScene>> scenes;
  std::map<std::string, std::shared_ptr<ThreadJob>> jobs;
};

State& state() {
  static State s;
  return s;
}

std::shared_ptr<const PackedScene> parse_scene_file(const std::string& full_path, const std::string& path) {
  std::optional<std::string> text = read_file(full_path);
  if (!text) {
    log_warning(format("ResourceLoader: scene %s not found", path.c_str()));
    return nullptr;
  }
  std::string error;
  auto scene = PackedScene::parse(*text, path, &error);
  if (!scene) log_warning(format("ResourceLoader: scene %s is malformed: %s", path.c_str(), error.c_str()));
  return scene;
}

// Only a scene that fails to load fails the job; a missing texture is passed over. With three
// textures there are four steps, so progress goes 0.25 after the scene, then 0.5, 0.75 and 1.
void run_job(const ResourceLoader& loader, const std::string& path, ThreadJob& job) {
  auto scene = loader.load_scene(path);
  if (!scene) {
    job.status = ResourceLoader::THREAD_LOAD_FAILED;
    return;
  }
  const auto& textures = scene->texture_paths();
  const float steps = static_cast<float>(textures.size() + 1);
  job.progress = 1.0f / steps;
  for (std::size_t i = 0; i < textures.size(); ++i) {
    // Decoded here, off the frame that shows the scene.
    if (TextureRef t = loader.load_texture(textures[i])) t->image();
    job.progress = static_cast<float>(i + 2) / steps;
  }
  // Stored before the status changes, so LOADED is not announced ahead of the result.
  job.result = scene;
  job.progress = 1.0f;
  job.status = ResourceLoader::THREAD_LOAD_LOADED;
}

}  // namespace

// With root "/game", "assets/x.png" becomes "/game/assets/x.png". Nothing is normalized, so two
// spellings of one file, such as "a.png" and "./a.png", are cached separately.
std::string ResourceLoader::resolve(const std::string& path) const {
  if (path.empty()) return path;
  std::filesystem::path p(path);
  if (p.is_absolute()) return path;
  return (std::filesystem::path(root_) / p).string();
}

bool ResourceLoader::exists(const std::string& path) const {
  std::error_code ec;
  // The error_code form makes a filesystem error count as "not there" instead of throwing.
  return !path.empty() && std::filesystem::is_regular_file(resolve(path), ec);
}

TextureRef ResourceLoader::load_texture(const std::string& path) const {
  const std::string key = resolve(path);
  {
    std::lock_guard<std::mutex> lock(state().mutex);
    auto it = state().textures.find(key);
    // May be a remembered nullptr: a picture that failed is not tried again until clear_cache().
    if (it != state().textures.end()) return it->second;
  }
  // The file is read and its header checked now; its pixels are decoded when first drawn.
  std::optional<std::string> bytes = read_file(key);
  std::optional<Vec2i> size;
  if (bytes) size = Image::png_size(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
  TextureRef texture;
  if (!size) {
    log_warning(format("ResourceLoader: could not load picture %s", path.c_str()));
  } else {
    // A valid header with broken pixel data still yields a cached texture; the warning then comes
    // at the first decode and the picture stays transparent at its declared size. The file's bytes
    // live in this function until then.
    texture = Texture::create_deferred(*size, [bytes = std::move(*bytes), path] {
      Image image;
      if (!image.load_png_from_memory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
        log_warning(format("ResourceLoader: could not load picture %s", path.c_str()));
      return image;
    }, path);
  }
  std::lock_guard<std::mutex> lock(state().mutex);
  // Another thread may have won the race; keep one copy.
  auto [it, inserted] = state().textures.emplace(key, texture);
  return it->second;
}

std::optional<Image> ResourceLoader::load_image(const std::string& path) const {
  Image image;
  if (!image.load_png(resolve(path))) {
    log_warning(format("ResourceLoader: could not load picture %s", path.c_str()));
    return std::nullopt;
  }
  return image;
}

std::shared_ptr<const PackedScene> ResourceLoader::load_scene(const std::string& path) const {
  const std::string key = resolve(path);
  {
    std::lock_guard<std::mutex> lock(state().mutex);
    auto it = state().scenes.find(key);
    if (it != state().scenes.end()) return it->second;
  }
  auto scene = parse_scene_file(key, path);
  // Unlike textures, failures are not remembered, so a later call reads the file and warns again.
  if (scene) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().scenes[key] = scene;
  }
  return scene;
}

// Textures and scenes still held elsewhere stay alive through their shared pointers. Background
// jobs are left alone, and may store new entries afterwards.
void ResourceLoader::clear_cache() {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().textures.clear();
  state().scenes.clear();
}

bool ResourceLoader::load_threaded_request(const std::string& path) const {
  if (path.empty()) return false;
  const std::string key = resolve(path);
  std::shared_ptr<ThreadJob> job;
  {
    std::lock_guard<std::mutex> lock(state().mutex);
    // Also true for a job that has finished or failed but was not collected; load_threaded_get()
    // must remove it before the path can be requested afresh.
    if (state().jobs.count(key) != 0) return true;  // already on its way
    job = std::make_shared<ThreadJob>();
    state().jobs[key] = job;
  }
#ifdef SV_NO_THREADS
  // Runs with the mutex released, because load_scene() and load_texture() lock it themselves.
  run_job(*this, path, *job);
#else
  // The job owns the future, so the task holds no owning pointer back (that would be a cycle);
  // a job's future is destroyed first and waits for the task.
  ThreadJob* raw = job.get();
  job->done = std::async(std::launch::async, [loader = *this, path, raw] { run_job(loader, path, *raw); });
#endif
  return true;
}

ResourceLoader::ThreadLoadStatus ResourceLoader::load_threaded_get_status(const std::string& path,
                                                                          float* progress) const {
  std::shared_ptr<ThreadJob> job;
  {
    std::lock_guard<std::mutex> lock(state().mutex);
    auto it = state().jobs.find(resolve(path));
    if (it == state().jobs.end()) {
      if (progress) *progress = 0.0f;
      return THREAD_LOAD_INVALID_RESOURCE;
    }
    job = it->second;
  }
  // Read separately from the status, and progress reaches 1 slightly before LOADED is set, so
  // completion should be judged by the status.
  if (progress) *progress = job->progress.load();
  return static_cast<ThreadLoadStatus>(job->status.load());
}

std::shared_ptr<const PackedScene> ResourceLoader::load_threaded_get(const std::string& path) const {
  std::shared_ptr<ThreadJob> job;
  {
    std::lock_guard<std::mutex> lock(state().mutex);
    auto it = state().jobs.find(resolve(path));
    if (it == state().jobs.end()) return nullptr;
    job = it->second;
    // Removed before waiting, so a second call for the same path gets nullptr, and the wait itself
    // does not hold the mutex the task needs.
    state().jobs.erase(it);
  }
  // Without threads no future was ever set, and the result is already there.
  if (job->done.valid()) job->done.wait();
  return job->result;
}

}  // namespace sv
