// The SDL2 desktop backend: a resizable window, keyboard and pointer input, focus and close
// events, and a streaming texture presented with nearest scaling.
#pragma once
#include <memory>

#include "engine/platform/platform.h"

namespace sv {

class SdlPlatform : public Platform {
 public:
  SdlPlatform();
  ~SdlPlatform() override;

  bool open(const PlatformConfig& config) override;
  void close() override;
  bool is_headless() const override { return false; }
  void set_window_mode(WindowMode mode) override;
  WindowMode get_window_mode() const override;
  Vec2i get_window_size() const override;
  void poll_events(std::vector<PlatformEvent>& out) override;
  void present(const Image& frame, const std::vector<Rect2i>& changed) override;
  void wait_for_events(double seconds) override;
  double monotonic_seconds() const override;
  bool ask(const std::string& title, const std::string& text, const std::string& yes, const std::string& no) override;

  // A short notice in a window of its own, shown before (or without) the game's window.
  static void show_notice(const std::string& title, const std::string& text);

 private:
  void present_to_surface(const Image& frame, const std::vector<Rect2i>& changed);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sv
