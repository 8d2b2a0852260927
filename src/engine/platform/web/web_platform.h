// The browser backend (Emscripten): the frame is put on the page's canvas with putImageData and
// scaled by CSS with pixelated rendering, by a whole factor where the page allows, letterboxed;
// mouse, touch and keyboard input; a hidden tab or a blurred window is a lost focus; full screen
// on a user gesture; the data folder kept in IndexedDB. Sound is the audio layer's Web Audio
// backend (engine/audio/web).
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/platform/platform.h"
#include "engine/platform/web/web_javascript_bridge.h"

namespace sv {

class WebPlatform : public Platform {
 public:
  WebPlatform();
  ~WebPlatform() override;

  bool open(const PlatformConfig& config) override;
  void close() override;
  bool is_headless() const override { return false; }
  // The browser paces frames (requestAnimationFrame, stopped while nothing is due: the program
  // does that); the loop never sleeps itself.
  bool uses_fixed_timestep() const override { return false; }
  void set_window_mode(WindowMode mode) override;
  WindowMode get_window_mode() const override;
  bool has_touch_screen() const override;
  Vec2i get_window_size() const override;
  void poll_events(std::vector<PlatformEvent>& out) override;
  void present(const Image& frame, const std::vector<Rect2i>& changed) override;
  double monotonic_seconds() const override;
  JavaScriptBridge* javascript_bridge() override { return &page_; }

  // Copies the data folder to IndexedDB (coalesced); the program calls it after every finished
  // file (EngineServices::set_file_commit_hook).
  void store_files();

  // Called from the page's event handlers.
  void push(PlatformEvent event) {
    events_.push_back(std::move(event));
    if (wake) wake();
  }
  bool has_pending_events() const { return !events_.empty(); }
  bool page_visible() const { return visible_; }
  void set_page_visible(bool visible);
  void set_window_focused(bool focused);
  // The page is being unloaded: a close request, delivered at once.
  void page_hidden_for_good();
  // Runs one loop iteration at once; set by the program. A hidden or closing tab may never get
  // another animation frame, so its focus loss (which saves) and close request cannot wait.
  std::function<void()> deliver_events_now;
  // Wakes a resting program: an event arrived or the page answered. Set by the program.
  std::function<void()> wake;

 private:
  void _update_focus();

  std::vector<PlatformEvent> events_;
  WebJavaScriptBridge page_;
  bool visible_ = true;
  bool focused_ = true;
  bool reported_focus_ = true;
};

}  // namespace sv
