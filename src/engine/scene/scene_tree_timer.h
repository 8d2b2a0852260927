// A one-shot timer made by SceneTree::create_timer.
#pragma once
#include "engine/scene/signal.h"

namespace sv {

class SceneTreeTimer {
 public:
  SceneTreeTimer(double seconds, bool process_always) : time_left_(seconds), process_always_(process_always) {}
  double time_left() const { return time_left_; }
  void set_time_left(double seconds) { time_left_ = seconds; }
  // Counts down while the tree is paused too.
  bool process_always() const { return process_always_; }
  Signal<> timeout;

 private:
  friend class SceneTree;
  double time_left_;
  bool process_always_;
};

}  // namespace sv
