/*
 * Moves one cloud sideways between two hidden x positions, a pixel each time its timer has
 * gathered one step's duration. The wind gives a route its ends and direction, and the lists
 * stored by setup give its height and pace, so setup has to come first. reset_for_day puts the
 * cloud at the start of a route, and update carries it along until it loops or hides at the end.
 * Position and visibility are held here and copied to the node when there is one.
 */
#include <limits>
#include "game/clouds/cloud_mover.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/strings.h"

namespace sv {

const char* cloud_wind_strength_to_string(int strength) {
  switch (strength) {
    case 1: return "LIGHT";
    case 2: return "MEDIUM";
    default: return "NONE";
  }
}

const char* cloud_wind_direction_to_string(int direction) {
  return direction == CloudMover::WIND_RIGHT_TO_LEFT ? "RIGHT_TO_LEFT" : "LEFT_TO_RIGHT";
}

void CloudMover::setup(const std::string& cloud_name, CanvasItem* node, const CloudRoutes& routes,
                       int left_hidden_x, int right_hidden_x, int left_start_x, bool loops,
                       std::optional<uint64_t> seed) {
  cloud_name_ = cloud_name;
  node_ = node;
  routes_ = routes;
  left_hidden_x_ = left_hidden_x;
  right_hidden_x_ = right_hidden_x;
  left_start_x_ = left_start_x;
  loops_ = loops;
  // Taken once and rounded down to whole pixels. Each route adds its offset to this height, not to
  // the last one, so offsets never pile up.
  base_position_ = node ? node->get_position().floor_to_int() : Vec2i{};
  position_ = base_position_;
  shown_ = node ? node->is_visible() : true;
  if (seed) {
    rng_.seed(*seed);
  } else {
    rng_.randomize();
  }
}

void CloudMover::_apply_wind(int wind_direction) {
  current_wind_direction_ = wind_direction;
  // Only left-to-right flights use left_start_x_, which can lie further out than the hidden edge.
  // The big cloud then covers 130 pixels, from -80 to 50, against 100 the other way.
  if (wind_direction == WIND_RIGHT_TO_LEFT) {
    direction_x_ = -1;
    start_x_ = right_hidden_x_;
    end_x_ = left_hidden_x_;
  } else {
    direction_x_ = 1;
    start_x_ = left_start_x_;
    end_x_ = right_hidden_x_;
  }
}

void CloudMover::_pick_step_seconds() {
  const std::vector<double>* steps = &routes_.none_steps;
  // The fast developer pace wins over any wind strength.
  if (current_debug_fast_) {
    steps = &routes_.debug_fast_steps;
  } else if (current_wind_strength_ == 1) {
    steps = &routes_.light_steps;
  } else if (current_wind_strength_ == 2) {
    steps = &routes_.medium_steps;
  }
  if (steps->empty()) {
    current_step_seconds_ = EMPTY_LIST_STEP_SECONDS;
    return;
  }
  const auto last = static_cast<int64_t>(steps->size()) - 1;
  // A step of zero or less would never let the update loop end.
  current_step_seconds_ = std::max((*steps)[static_cast<std::size_t>(rng_.randi_range(0, last))], 0.001);
}

void CloudMover::_choose_route() {
  const std::vector<int>& heights = routes_.y_offsets;
  if (heights.empty()) {
    current_y_offset_ = 0;
  } else {
    const auto last = static_cast<int64_t>(heights.size()) - 1;
    int pick = heights[static_cast<std::size_t>(rng_.randi_range(0, last))];
    // Two routes in a row never share a height (unless there is only one).
    while (heights.size() > 1 && pick == last_y_offset_) {
      pick = heights[static_cast<std::size_t>(rng_.randi_range(0, last))];
    }
    current_y_offset_ = pick;
  }
  // A day reset does not clear this, so the first route of a new day also avoids the height of the
  // last one.
  last_y_offset_ = current_y_offset_;
  _pick_step_seconds();
  _log_route();
}

void CloudMover::_log_route() const {
  log_info(format("%s route: x=%d->%d, y_offset=%d, step=%.2f, wind_strength=%s, direction=%s, debug=%s",
                  cloud_name_.c_str(), start_x_, end_x_, current_y_offset_, current_step_seconds_,
                  cloud_wind_strength_to_string(current_wind_strength_),
                  cloud_wind_direction_to_string(current_wind_direction_),
                  current_debug_fast_ ? "true" : "false"));
}

void CloudMover::_set_position(Vec2i position) {
  position_ = position;
  if (node_) node_->set_position(Vec2(static_cast<float>(position.x), static_cast<float>(position.y)));
}

void CloudMover::_set_shown(bool shown) {
  shown_ = shown;
  if (node_) node_->set_visible(shown);
}

void CloudMover::_place_at_start() {
  _set_position({start_x_, base_position_.y + current_y_offset_});
}

void CloudMover::reset_for_day(int wind_direction, int wind_strength, bool debug_fast, bool start_active) {
  active_ = start_active;
  _set_shown(active_);
  timer_ = 0.0;
  // Pace, strength and wind are set before the route is chosen, because the choice of step
  // duration and the log line read them, and the start position needs start_x_.
  current_debug_fast_ = debug_fast;
  current_wind_strength_ = std::clamp(wind_strength, 0, 2);
  _apply_wind(wind_direction);
  if (active_) {
    _choose_route();
  } else {
    // A waiting cloud draws no random numbers and rests at its base height.
    current_y_offset_ = 0;
  }
  _place_at_start();
}

void CloudMover::start_flight(int wind_direction, int wind_strength, bool debug_fast) {
  reset_for_day(wind_direction, wind_strength, debug_fast, true);
  log_info(format("%s started", cloud_name_.c_str()));
}

void CloudMover::hide() {
  active_ = false;
  _set_shown(false);
  timer_ = 0.0;
  _place_at_start();
}

void CloudMover::place_in_view(Vec2i position) {
  // Timer, pace and direction are left as they are, so a route must have been set up by
  // reset_for_day first.
  active_ = true;
  _set_shown(true);
  _set_position(position);
}

double CloudMover::time_to_next_step() const {
  return active_ ? std::max(0.0, current_step_seconds_ - timer_) : std::numeric_limits<double>::infinity();
}

bool CloudMover::update(double delta, bool debug_fast, int wind_strength) {
  if (!active_) return false;
  // Clamped before the comparison: a strength of 5 would otherwise differ from the stored 2 on
  // every call and draw a new pace each time.
  wind_strength = std::clamp(wind_strength, 0, 2);
  if (debug_fast != current_debug_fast_ || wind_strength != current_wind_strength_) {
    // Only the pace changes; the cloud keeps its height.
    current_debug_fast_ = debug_fast;
    current_wind_strength_ = wind_strength;
    // The time already gathered is kept and counts toward the new step, so a shorter step may be
    // due at once.
    _pick_step_seconds();
    _log_route();
  }
  bool completed = false;
  timer_ += std::max(delta, 0.0);
  // A long frame is caught up pixel by pixel: 3.2 s at 1.5 s a step gives two steps and leaves 0.2
  // s. After a loop the remaining time goes on into the new route at its own pace, while hide ends
  // the loop by clearing active_.
  while (active_ && timer_ >= current_step_seconds_) {
    timer_ -= current_step_seconds_;
    Vec2i next = position_;
    next.x += direction_x_;
    _set_position(next);
    const bool reached = direction_x_ > 0 ? next.x >= end_x_ : next.x <= end_x_;
    if (!reached) continue;
    completed = true;
    if (loops_) {
      // The route comes first, because the start position includes its new height.
      _choose_route();
      _place_at_start();
    } else {
      hide();
    }
  }
  return completed;
}

}  // namespace sv
