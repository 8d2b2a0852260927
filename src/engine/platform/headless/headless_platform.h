// No window: fixed frames, no sleeping, composition only for screenshots.
#pragma once
#include "engine/platform/platform.h"

namespace sv {

class HeadlessPlatform : public Platform {
 public:
  // The frame size is the canvas × `scale`.
  explicit HeadlessPlatform(int scale = 4) : scale_(scale) {}

  bool open(const PlatformConfig& config) override;
  bool is_headless() const override { return true; }
  void set_window_mode(WindowMode mode) override { mode_ = mode; }
  WindowMode get_window_mode() const override { return mode_; }
  // Stands for a touch screen (tests of the touch layout).
  void set_touch_screen(bool touch) { touch_ = touch; }
  bool has_touch_screen() const override { return touch_; }
  Vec2i get_window_size() const override;
  void poll_events(std::vector<PlatformEvent>& out) override;
  double monotonic_seconds() const override;
  // Nobody is there to answer: every question is answered `answer` (yes unless a test says
  // otherwise) and counted.
  bool ask(const std::string& title, const std::string& text, const std::string& yes, const std::string& no) override {
    (void)title, (void)text, (void)yes, (void)no;
    ++questions_asked_;
    return answer_;
  }
  void set_answer(bool answer) { answer_ = answer; }
  int questions_asked() const { return questions_asked_; }

 private:
  bool answer_ = true;
  int questions_asked_ = 0;
  int scale_;
  WindowMode mode_ = WindowMode::WINDOWED;
  bool touch_ = false;
};

}  // namespace sv
