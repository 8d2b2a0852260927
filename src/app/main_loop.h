// Runs a scene tree on a platform: events, frames, composition and presentation, an optional
// frame or time limit, an input script and screenshots.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/input_script.h"
#include "engine/platform/platform.h"
#include "engine/render/compositor.h"
#include "engine/render/viewport_mapping.h"
#include "engine/scene/scene_tree.h"

namespace sv {

struct MainLoopOptions {
  std::optional<double> seconds;
  std::optional<long> frames;
  // Final screenshot (after the close request and the last deferred calls).
  std::string screenshot_path;
  // Final UI dump (app/ui_dump.h), written after the screenshot.
  std::string dump_ui_path;
  // 0: fit the window.
  int scale = 0;
  std::vector<InputScriptEvent> script;
};

class MainLoop {
 public:
  MainLoop(SceneTree& tree, Platform& platform, MainLoopOptions options);

  // Until the tree quits, the window closes or the limit is reached; returns the exit status.
  int run();
  // One iteration (exposed for tests): false once the loop is over.
  bool iterate();

  // The mapping of the current window (pointer events and screenshots use it).
  ViewportMapping mapping() const;
  // Composes and writes canvas × scale to `path`; false (logged) when it cannot be written.
  bool write_screenshot(const std::string& path);
  // Seconds until the next frame has work: the tree's next event, the script's next event or
  // the time limit (0 with a frame limit, which counts frames). A window sleeps this long.
  double time_to_next_frame() const;
  // What time_to_next_frame gave at the end of the last iteration of a real-time loop (the page
  // plans its next frame from it without working it out again).
  double wait_after_iteration() const { return wait_after_iteration_; }
  // Seconds of game time to the script's next event or the time limit; infinity for neither.
  double time_to_script_or_limit() const;

 private:
  void handle_platform_event(PlatformEvent& event);
  // The node the script's node paths and the UI dump start from.
  const Node& ui_base() const;
  void run_script_events();
  void begin_close();
  void present_if_needed();
  // The scale frames and screenshots are drawn at; the interface is measured for it.
  int draw_scale() const;
  void update_interface_scale();

  SceneTree& tree_;
  Platform& platform_;
  MainLoopOptions options_;
  Compositor compositor_;
  std::size_t next_script_event_ = 0;
  long frames_done_ = 0;
  double game_time_ = 0.0;
  double last_time_ = -1.0;
  double planned_sleep_ = 0.0;
  double wait_after_iteration_ = 0.0;
  bool closing_ = false;
  bool finished_ = false;
  int exit_status_ = 0;
};

}  // namespace sv
