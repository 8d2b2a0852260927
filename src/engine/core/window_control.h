// What nodes may ask of the window: its mode. The platform backend implements it; scene and
// render code reach it through EngineServices without knowing the backend.
#pragma once

#include <string>

namespace sv {

enum class WindowMode { WINDOWED, FULLSCREEN, EXCLUSIVE_FULLSCREEN };

class WindowControl {
 public:
  virtual ~WindowControl() = default;
  virtual void set_window_mode(WindowMode mode) = 0;
  virtual WindowMode get_window_mode() const = 0;
  // Asks the player a yes-or-no question in a small window of its own and waits for the answer;
  // true for `yes`. Without a window to ask in, the answer is yes.
  virtual bool ask(const std::string& title, const std::string& text, const std::string& yes, const std::string& no) {
    (void)title;
    (void)text;
    (void)yes;
    (void)no;
    return true;
  }
  // The player points with a finger (a phone or a tablet): touch targets must be larger.
  virtual bool has_touch_screen() const { return false; }
};

// Remembers the mode it is given and shows nothing: for trees that run without a backend.
class DetachedWindow : public WindowControl {
 public:
  void set_window_mode(WindowMode mode) override { mode_ = mode; }
  WindowMode get_window_mode() const override { return mode_; }

 private:
  WindowMode mode_ = WindowMode::WINDOWED;
};

}  // namespace sv
