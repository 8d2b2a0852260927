// Timed property animation. Steps run one after another by default; a step added after
// parallel() (or while set_parallel(true)) runs together with the step before it.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/vec2.h"
#include "engine/scene/signal.h"

namespace sv {

class Node;

class Tween {
 public:
  enum Ease { LINEAR, QUAD_IN, QUAD_OUT, QUAD_IN_OUT, CUBIC_IN, CUBIC_OUT };

  // Eased progress for t in 0–1 (clamped): 0 → 0, 1 → 1.
  static double ease(Ease ease, double t);

  Tween& tween_float(std::function<void(float)> setter, float from, float to, double duration, Ease e = LINEAR);
  Tween& tween_color(std::function<void(const Color&)> setter, Color from, Color to, double duration,
                     Ease e = LINEAR);
  Tween& tween_vec2(std::function<void(Vec2)> setter, Vec2 from, Vec2 to, double duration, Ease e = LINEAR);
  Tween& tween_interval(double duration);
  Tween& tween_callback(std::function<void()> callback);
  // The next step runs together with the previous one.
  Tween& parallel();
  // Every following step runs together with the previous one (until set_parallel(false)).
  Tween& set_parallel(bool parallel = true);
  // Keeps running while the tree is paused (unbound tweens only; bound ones follow their node).
  Tween& set_process_always(bool always = true);

  // Stops at once, without applying more values and without `finished`.
  void kill();
  bool is_valid() const { return !killed_ && !done_; }

  Signal<> finished;

  // Driven by the tree once a frame; false once the tween is over (finished, killed, or its
  // node gone).
  bool step(double delta);
  bool is_bound() const { return bound_; }
  bool bound_node_alive() const { return !bound_ || !bound_alive_.expired(); }
  const Node* bound_node() const { return bound_node_alive() ? bound_node_ : nullptr; }
  bool process_always() const { return process_always_; }
  // Seconds until the tween next changes a value: 0 while it animates, the rest of the wait
  // while only intervals are pending (so an idle loop may sleep through a wait).
  double time_until_change() const;

  Tween() = default;
  void bind_node(const Node* node, std::weak_ptr<void> alive);

 private:
  struct Step {
    double duration = 0.0;
    double elapsed = 0.0;
    Ease ease = LINEAR;
    std::function<void(double)> apply;  // eased progress 0–1
    std::function<void()> callback;
    bool started = false;
    bool done = false;
  };
  Tween& add(Step step);

  std::vector<std::vector<Step>> groups_;
  std::size_t current_ = 0;
  bool parallel_next_ = false;
  bool parallel_all_ = false;
  bool process_always_ = false;
  bool killed_ = false;
  bool done_ = false;
  bool bound_ = false;
  const Node* bound_node_ = nullptr;
  std::weak_ptr<void> bound_alive_;
};

}  // namespace sv
