// Why the game is paused. A platform pause (an advert over the game) and a lost window focus are
// separate causes: the game resumes only once both have cleared, so gaining focus during an
// advert does not start play under it.
#pragma once

namespace sv {

class PauseState {
 public:
  enum Cause { PLATFORM = 1, FOCUS = 2 };

  // True when this starts a pause (nothing held the game before): run the pause steps.
  bool pause(Cause cause) {
    const bool was_running = causes_ == 0;
    causes_ |= cause;
    return was_running;
  }
  // True when no cause holds the game any more: run the resume steps. As the resume handler has
  // no guard, a resume while nothing was paused also answers true.
  bool resume(Cause cause) {
    causes_ &= ~cause;
    return causes_ == 0;
  }
  bool is_paused() const { return causes_ != 0; }
  bool is_held_by(Cause cause) const { return (causes_ & cause) != 0; }

 private:
  int causes_ = 0;
};

}  // namespace sv
