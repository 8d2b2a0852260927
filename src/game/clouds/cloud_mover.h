// One cloud picture drifting across the window with the day's wind, one whole pixel a step.
// Small clouds loop (a new height and pace each flight); the big cloud flies once and hides.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/rng.h"
#include "engine/render/canvas_item.h"
#include "engine/core/color.h"
#include "engine/core/vec2.h"

namespace sv {

// Height offsets and step durations (seconds per one-pixel step) of one cloud's routes.
struct CloudRoutes {
  std::vector<int> y_offsets;
  std::vector<double> none_steps;
  std::vector<double> light_steps;
  std::vector<double> medium_steps;
  std::vector<double> debug_fast_steps;
};

class CloudMover {
 public:
  static constexpr int WIND_LEFT_TO_RIGHT = 0;
  static constexpr int WIND_RIGHT_TO_LEFT = 1;
  static constexpr double EMPTY_LIST_STEP_SECONDS = 10.0;

  // `node` may be null (the mover then only keeps its own position and visibility). The node's
  // position at setup is the height reference of every route. Without a seed the route choices
  // are seeded at random.
  void setup(const std::string& cloud_name, CanvasItem* node, const CloudRoutes& routes,
             int left_hidden_x, int right_hidden_x, int left_start_x, bool loops,
             std::optional<uint64_t> seed = std::nullopt);

  // Back at the start of a route for the day's wind; an inactive cloud waits there hidden.
  void reset_for_day(int wind_direction, int wind_strength, bool debug_fast, bool start_active);
  // reset_for_day of an active cloud, logged (the big cloud's one flight).
  void start_flight(int wind_direction, int wind_strength, bool debug_fast);
  void hide();
  // Shows the cloud at an absolute position and keeps it flying from there on its current route.
  void place_in_view(Vec2i position);
  // True when a flight ended during this update.
  bool update(double delta, bool debug_fast, int wind_strength);
  // Seconds until the next one-pixel step; infinity while the cloud is away.
  double time_to_next_step() const;

  const std::string& cloud_name() const { return cloud_name_; }
  bool is_active() const { return active_; }
  bool is_shown() const { return shown_; }
  Vec2i position() const { return position_; }
  int direction_x() const { return direction_x_; }
  int start_x() const { return start_x_; }
  int end_x() const { return end_x_; }
  int current_y_offset() const { return current_y_offset_; }
  double current_step_seconds() const { return current_step_seconds_; }
  int current_wind_strength() const { return current_wind_strength_; }
  bool loops() const { return loops_; }

 private:
  void _apply_wind(int wind_direction);
  void _choose_route();
  void _pick_step_seconds();
  void _log_route() const;
  void _place_at_start();
  void _set_position(Vec2i position);
  void _set_shown(bool shown);

  std::string cloud_name_;
  CanvasItem* node_ = nullptr;
  Vec2i base_position_;
  CloudRoutes routes_;
  int left_hidden_x_ = 0;
  int left_start_x_ = 0;
  int right_hidden_x_ = 0;
  bool loops_ = true;
  bool active_ = true;
  bool shown_ = true;
  Rng rng_;
  int current_y_offset_ = 0;
  double current_step_seconds_ = EMPTY_LIST_STEP_SECONDS;
  int last_y_offset_ = 999999;
  double timer_ = 0.0;
  int direction_x_ = 1;
  int start_x_ = 0;
  int end_x_ = 0;
  bool current_debug_fast_ = false;
  int current_wind_direction_ = WIND_LEFT_TO_RIGHT;
  int current_wind_strength_ = 0;
  Vec2i position_;
};

const char* cloud_wind_strength_to_string(int strength);
const char* cloud_wind_direction_to_string(int direction);

}  // namespace sv
