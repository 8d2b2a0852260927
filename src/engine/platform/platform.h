// The backend under the main loop: window, events, presentation and waiting. Nodes reach the
// window mode through EngineServices::window(), which is the running platform.
#pragma once
#include <string>
#include <vector>

#include "engine/core/javascript_bridge.h"
#include "engine/core/rect2i.h"
#include "engine/core/window_control.h"
#include "engine/render/image.h"
#include "engine/scene/input_event.h"

namespace sv {

struct PlatformEvent {
  enum class Kind { INPUT, CLOSE_REQUESTED, FOCUS_OUT, FOCUS_IN, RESIZED, EXPOSED };
  Kind kind = Kind::INPUT;
  // INPUT: pointer events carry physical_position only; the loop maps it to the canvas.
  InputEvent input;
};

struct PlatformConfig {
  // How a desktop window presents its frames: AUTO takes the window's own framebuffer (which
  // sends only the changed rectangles) and falls back to a renderer; the others force one path.
  enum class Present { AUTO, TEXTURE, RENDERER };
  Present present = Present::AUTO;

  std::string title;
  int window_width = 1280;
  int window_height = 720;
  // A PNG for the window's icon ("" for none); a missing or broken file is logged.
  std::string icon_path;
};

class Platform : public WindowControl {
 public:
  virtual ~Platform() = default;

  // False when the backend cannot start (logged).
  virtual bool open(const PlatformConfig& config) = 0;
  virtual void close() {}
  virtual bool is_headless() const = 0;
  // Headless runs step a fixed 1/60 s and never sleep.
  virtual bool uses_fixed_timestep() const { return is_headless(); }

  // The drawable size in physical pixels.
  virtual Vec2i get_window_size() const = 0;

  // Behaves as the window's close button: the tree gets the close request, then the loop ends.
  virtual void request_quit() { quit_requested_ = true; }
  bool take_quit_request() {
    bool q = quit_requested_;
    quit_requested_ = false;
    return q;
  }

  virtual void poll_events(std::vector<PlatformEvent>& out) = 0;
  // Shows a composed frame of get_window_size(), of which only the `changed` rectangles differ
  // from the frame presented before (the first frame, and any after a resize, is changed whole).
  virtual void present(const Image& frame, const std::vector<Rect2i>& changed) {
    (void)frame;
    (void)changed;
  }
  // Sleeps until an event arrives or `seconds` have passed (headless: returns at once).
  virtual void wait_for_events(double seconds) { (void)seconds; }
  // A monotonic clock in seconds.
  virtual double monotonic_seconds() const = 0;

  // The page of a browser build; null elsewhere.
  virtual JavaScriptBridge* javascript_bridge() { return nullptr; }

 private:
  bool quit_requested_ = false;
};

}  // namespace sv
