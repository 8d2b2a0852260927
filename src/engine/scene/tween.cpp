/*
 * Plays a queue of step groups against the clock: the steps of a group run together, and the next
 * group starts when the longest of them is over. The builder methods append to the queue through
 * add(), and step() walks it with the delta it is given, applying eased values and firing
 * callbacks until the queue runs out, the tween is killed or the bound node is gone. Setters and
 * callbacks are the caller's code and may extend or kill the tween while step() is still walking
 * it.
 */
#include "engine/scene/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sv {

double Tween::ease(Ease e, double t) {
  t = std::clamp(t, 0.0, 1.0);
  switch (e) {
    case LINEAR: return t;
    case QUAD_IN: return t * t;
    case QUAD_OUT: return 1.0 - (1.0 - t) * (1.0 - t);
    case QUAD_IN_OUT: return t < 0.5 ? 2.0 * t * t : 1.0 - (2.0 - 2.0 * t) * (2.0 - 2.0 * t) / 2.0;
    case CUBIC_IN: return t * t * t;
    case CUBIC_OUT: {
      double u = 1.0 - t;
      return 1.0 - u * u * u;
    }
  }
  return t;
}

// bound_ stays true after the token expires, which tells a tween whose node is gone from one that
// never had a node.
void Tween::bind_node(const Node* node, std::weak_ptr<void> alive) {
  bound_ = true;
  bound_node_ = node;
  bound_alive_ = std::move(alive);
}

Tween& Tween::add(Step step) {
  // A step can join only a group that is still waiting or running. Once the last group is over it
  // opens a new one, since step() does not go back.
  bool join = (parallel_next_ || parallel_all_) && !groups_.empty() && current_ < groups_.size();
  if (join) {
    groups_.back().push_back(std::move(step));
  } else {
    groups_.push_back({std::move(step)});
  }
  parallel_next_ = false;
  return *this;
}

Tween& Tween::tween_float(std::function<void(float)> setter, float from, float to, double duration, Ease e) {
  Step s;
  s.duration = std::max(0.0, duration);
  s.ease = e;
  // The end value is passed on as given rather than computed, so rounding cannot leave the
  // property just short of it.
  s.apply = [setter = std::move(setter), from, to](double p) {
    setter(p >= 1.0 ? to : static_cast<float>(from + (to - from) * p));
  };
  return add(std::move(s));
}

Tween& Tween::tween_color(std::function<void(const Color&)> setter, Color from, Color to, double duration, Ease e) {
  Step s;
  s.duration = std::max(0.0, duration);
  s.ease = e;
  s.apply = [setter = std::move(setter), from, to](double p) {
    setter(p >= 1.0 ? to : from.lerp(to, static_cast<float>(p)));
  };
  return add(std::move(s));
}

Tween& Tween::tween_vec2(std::function<void(Vec2)> setter, Vec2 from, Vec2 to, double duration, Ease e) {
  Step s;
  s.duration = std::max(0.0, duration);
  s.ease = e;
  s.apply = [setter = std::move(setter), from, to](double p) {
    setter(p >= 1.0 ? to : Vec2::lerp(from, to, static_cast<float>(p)));
  };
  return add(std::move(s));
}

Tween& Tween::tween_interval(double duration) {
  Step s;
  s.duration = std::max(0.0, duration);
  return add(std::move(s));
}

Tween& Tween::tween_callback(std::function<void()> callback) {
  Step s;
  s.callback = std::move(callback);
  return add(std::move(s));
}

Tween& Tween::parallel() {
  parallel_next_ = true;
  return *this;
}

Tween& Tween::set_parallel(bool parallel) {
  parallel_all_ = parallel;
  return *this;
}

Tween& Tween::set_process_always(bool always) {
  process_always_ = always;
  return *this;
}

void Tween::kill() { killed_ = true; }

double Tween::time_until_change() const {
  if (killed_ || done_ || current_ >= groups_.size()) return 0.0;
  double wait = std::numeric_limits<double>::infinity();
  for (const Step& s : groups_[current_]) {
    if (s.done) continue;
    if (s.apply || s.callback) return 0.0;
    wait = std::min(wait, s.duration - s.elapsed);
  }
  return std::isinf(wait) ? 0.0 : std::max(0.0, wait);
}

bool Tween::step(double delta) {
  if (killed_ || done_) return false;
  if (bound_ && bound_alive_.expired()) {
    killed_ = true;
    return false;
  }
  double remaining = std::max(0.0, delta);
  while (current_ < groups_.size()) {
    bool all_done = true;
    double used_max = 0.0;
    // By index: a callback may add steps (and so grow the vectors).
    for (std::size_t i = 0; i < groups_[current_].size(); ++i) {
      Step& s = groups_[current_][i];
      if (s.done) continue;
      s.started = true;
      double need = s.duration - s.elapsed;
      if (remaining >= need) {
        s.elapsed = s.duration;
        s.done = true;
        used_max = std::max(used_max, need);
        // Copied first, because the call may add steps and so move the storage that s refers to.
        auto apply = s.apply;
        auto callback = s.callback;
        if (apply) apply(1.0);
        if (callback) callback();
      } else {
        s.elapsed += remaining;
        used_max = remaining;
        all_done = false;
        auto apply = s.apply;
        Ease e = s.ease;
        double progress = s.duration > 0.0 ? s.elapsed / s.duration : 1.0;
        if (apply) apply(ease(e, progress));
      }
      if (killed_ || (bound_ && bound_alive_.expired())) {
        killed_ = true;
        return false;
      }
    }
    if (!all_done) return true;
    // Time left over goes to the next group: with steps of 0.3 and 0.4 seconds, a delta of 0.5
    // ends the first and brings the second to 0.2, half way.
    remaining = std::max(0.0, remaining - used_max);
    ++current_;
  }
  done_ = true;
  finished.emit();
  return false;
}

}  // namespace sv
