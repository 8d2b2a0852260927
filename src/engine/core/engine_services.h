// The services the engine hands to the code it runs: the clock, the window, the application's
// folders and, in a browser, the hosting page. main() builds one and the SceneTree holds it, so nodes reach them with
// tree()->services() and nothing is found through a global.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/files.h"
#include "engine/core/javascript_bridge.h"
#include "engine/core/window_control.h"

namespace sv {

struct AppConfig {
  // Lower-case; names the per-user data folder.
  std::string name = "app";
  // The window title ("" means the name).
  std::string title;
  // Where the application keeps its files; "" means the per-user folder named after `name`.
  std::string data_dir;
  // The root that resource paths are relative to; "" means the nearest folder at or above the
  // executable that holds assets/, else the working directory.
  std::string resource_dir;
};

// `config` with both folders filled in; the data folder is created when missing (a failure is
// logged and the path kept, so that the save reports its own error later). The data folder stays
// "" when no per-user folder can be found (no HOME, no XDG_DATA_HOME, no password-database
// entry): the caller refuses to start rather than save into the working folder.
AppConfig resolve_app_folders(AppConfig config);

class EngineServices {
 public:
  // Not owned; both must outlive the services.
  EngineServices(Clock& clock, WindowControl& window, AppConfig config)
      : clock_(clock), window_(window), config_(std::move(config)) {}

  Clock& clock() const { return clock_; }
  WindowControl& window() const { return window_; }
  const AppConfig& config() const { return config_; }
  const std::string& data_dir() const { return config_.data_dir; }
  const std::string& resource_dir() const { return config_.resource_dir; }
  // The hosting page: handed over by the browser program (or a test standing in for one); null
  // elsewhere. Not owned; must outlive the services.
  JavaScriptBridge* page() const { return page_; }
  void set_page(JavaScriptBridge* page) { page_ = page; }
  // The whole scale the interface will be drawn at (window pixels per canvas pixel), set by the
  // main loop before each frame; 0 until known. Text is measured for it before anything draws,
  // so a layout is the same with or without a frame drawn.
  int interface_scale() const { return interface_scale_; }
  void set_interface_scale(int scale) { interface_scale_ = scale; }

  // What the layers above build once per run and share (the UI's built-in theme with its font
  // strikes), by a name of the layer's choosing; empty until someone fills it. Lives as long as
  // the services, so every scene of the run (the splash, the room) shares it.
  std::shared_ptr<const void>& shared_resource(const std::string& key) { return shared_[key]; }

  // Told after every file the application has written in full (the browser program copies its
  // data folder to IndexedDB then); nullptr removes it.
  void set_file_commit_hook(FileCommitHook hook) { file_commit_hook_ = std::move(hook); }
  void notify_file_committed(const std::string& path) const {
    if (file_commit_hook_) file_commit_hook_(path);
  }

 private:
  Clock& clock_;
  WindowControl& window_;
  AppConfig config_;
  JavaScriptBridge* page_ = nullptr;
  std::map<std::string, std::shared_ptr<const void>> shared_;
  FileCommitHook file_commit_hook_;
  int interface_scale_ = 0;
};

}  // namespace sv
